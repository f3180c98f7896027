#include <gtest/gtest.h>

#include <string>

#include "engine/render/gles/sdl_library.h"

namespace engine::sdl_detail {
namespace {

struct LoadCase {
    const char* name;
    const char* file;
    bool complete;
    const char* why;  // a part of the reason given; empty when it loads
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SdlLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SdlLoad, FindsEveryEntryPointOrSaysWhatIsMissing) {
    const LoadCase& c = GetParam();
    std::string why;
    const SdlLibrary lib = SdlLibrary::Load(c.file, why);
    EXPECT_EQ(lib.complete(), c.complete) << why;
    if (*c.why) {
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    } else {
        EXPECT_TRUE(why.empty()) << why;
    }
    // A library that lacks some entry points hands back none of them.
    if (!c.complete) {
        EXPECT_EQ(lib.CreateWindow, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, SdlLoad,
    ::testing::Values(LoadCase{"System", "libSDL2-2.0.so.0", true, ""},
                      LoadCase{"NoSuchFile", "libno-such-window-library.so.0", false, "cannot load libno-such-window-library.so.0"},
                      LoadCase{"NotSdl", "libc.so.6", false, "libc.so.6 lacks SDL_GetError, SDL_GL_SetAttribute"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlOpen, OpensOnceAndTheNamesCallIntoIt) {
    std::string why;
    ASSERT_TRUE(OpenSdl(why)) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_NE(Sdl().GetKeyName, nullptr);
    // SDL_ names call the opened library: a key name without any video started.
    EXPECT_STREQ(SDL_GetKeyName(SDLK_F11), "F11");
}

}  // namespace
}  // namespace engine::sdl_detail
