#include "engine/net/curl_library.h"

#include <mutex>

#include "engine/core/runtime_library.h"

namespace engine::net_detail {

// The soname of libcurl's current interface (version 4 since 2006).
constexpr const char* kCurlFile = "libcurl.so.4";

bool CurlLibrary::complete() const {
    return global_init && easy_init && easy_setopt && easy_getinfo && easy_cleanup && easy_strerror && slist_append &&
           slist_free_all && multi_init && multi_cleanup && multi_add_handle && multi_remove_handle && multi_perform &&
           multi_poll && multi_wakeup && multi_info_read;
}

CurlLibrary CurlLibrary::Load(const char* file, std::string& why) {
    CurlLibrary c;
    RuntimeLibrary lib;
    if (!lib.Open(file, why)) return c;
    lib.Find(c.global_init, "curl_global_init");
    lib.Find(c.easy_init, "curl_easy_init");
    lib.Find(c.easy_setopt, "curl_easy_setopt");
    lib.Find(c.easy_getinfo, "curl_easy_getinfo");
    lib.Find(c.easy_cleanup, "curl_easy_cleanup");
    lib.Find(c.easy_strerror, "curl_easy_strerror");
    lib.Find(c.slist_append, "curl_slist_append");
    lib.Find(c.slist_free_all, "curl_slist_free_all");
    lib.Find(c.multi_init, "curl_multi_init");
    lib.Find(c.multi_cleanup, "curl_multi_cleanup");
    lib.Find(c.multi_add_handle, "curl_multi_add_handle");
    lib.Find(c.multi_remove_handle, "curl_multi_remove_handle");
    lib.Find(c.multi_perform, "curl_multi_perform");
    lib.Find(c.multi_poll, "curl_multi_poll");
    lib.Find(c.multi_wakeup, "curl_multi_wakeup");
    lib.Find(c.multi_info_read, "curl_multi_info_read");
    // Kept open for the rest of the process: handles made from it may live until exit.
    return lib.Keep(why) ? c : CurlLibrary{};
}

const CurlLibrary* CurlLibrary::Open(std::string& why) {
    static std::once_flag once;
    static CurlLibrary lib;
    static std::string error;
    std::call_once(once, [] {
        CurlLibrary c = Load(kCurlFile, error);
        if (!c.complete()) return;
        if (const CURLcode rc = c.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
            error = std::string("libcurl would not start: ") + c.easy_strerror(rc);
            return;
        }
        lib = c;
    });
    why = error;
    return lib.complete() ? &lib : nullptr;
}

}  // namespace engine::net_detail
