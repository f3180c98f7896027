// The window and network libraries (SDL2, libcurl and the dozens of libraries behind them) are
// opened only when a window, a controller or a transfer wants them: the modes that need none of
// them start without loading them. The dynamic loader names every file it opens (LD_DEBUG=files).
#include <gtest/gtest.h>

#include <string>

#include "tests/app/binary_case.h"

namespace app::test {
namespace {

struct StartCase {
    const char* name;
    const char* args;  // {dir}: the case's folder
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartsWithout : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartsWithout, TheWindowOrNetworkLibraries) {
    const StartCase& c = GetParam();
    const fs::path dir = MakeCaseFolder("railrun-start");
    ASSERT_FALSE(dir.empty());
    std::string args = c.args;
    for (size_t at; (at = args.find("{dir}")) != std::string::npos;) args.replace(at, 5, dir.string());
    const CommandRun run = RunCommand(std::string("LD_DEBUG=files ") + RAILRUN_BINARY + " " + args, dir);
    EXPECT_EQ(run.status, 0) << run.stderrText.substr(0, 2000);
    // The loader's own lines show it at work: the check below is not vacuous.
    EXPECT_NE(run.stderrText.find("file=libc.so.6"), std::string::npos);
    for (const char* lib : {"file=libSDL2", "file=libcurl"})
        EXPECT_EQ(run.stderrText.find(lib), std::string::npos) << lib << " was loaded";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    App, StartsWithout,
    ::testing::Values(StartCase{"Version", "--version"},
                      StartCase{"Autoplay", "autoplay --level 1 --json --data-dir {dir}/data"},
                      StartCase{"Screenshot", "shot --scene Menu --out {dir}/menu.png --data-dir {dir}/data"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::test
