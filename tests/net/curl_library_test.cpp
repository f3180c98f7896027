#include <gtest/gtest.h>

#include <string>

#include "engine/net/curl_library.h"

namespace engine::net_detail {
namespace {

struct LoadCase {
    const char* name;
    const char* file;
    bool complete;
    const char* why;  // a part of the reason given; empty when it loads
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class CurlLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(CurlLoad, FindsEveryEntryPointOrSaysWhatIsMissing) {
    const LoadCase& c = GetParam();
    std::string why;
    const CurlLibrary lib = CurlLibrary::Load(c.file, why);
    EXPECT_EQ(lib.complete(), c.complete) << why;
    if (*c.why) {
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    } else {
        EXPECT_TRUE(why.empty()) << why;
    }
    // A library that lacks some entry points hands back none of them.
    if (!c.complete) {
        EXPECT_EQ(lib.easy_init, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Net, CurlLoad,
    ::testing::Values(LoadCase{"System", "libcurl.so.4", true, ""},
                      LoadCase{"NoSuchFile", "libno-such-transfer-library.so.0", false, "cannot load libno-such-transfer-library.so.0"},
                      // The C library opens, but it is not libcurl: the first missing names are listed.
                      LoadCase{"NotLibcurl", "libc.so.6", false, "libc.so.6 lacks curl_global_init, curl_easy_init"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CurlOpen, OpensOnceForTheProcess) {
    std::string why;
    const CurlLibrary* a = CurlLibrary::Open(why);
    ASSERT_NE(a, nullptr) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(CurlLibrary::Open(why), a);
    // Initialised and usable: a handle can be made and given back.
    CURL* easy = a->easy_init();
    ASSERT_NE(easy, nullptr);
    a->easy_cleanup(easy);
}

}  // namespace
}  // namespace engine::net_detail
