#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <mutex>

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
    void* lib = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        why = std::string("cannot load ") + file + ": " + (e ? e : "unknown error");
        return c;
    }
    std::string missing;
    auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        if (!fn) missing += (missing.empty() ? "" : ", ") + std::string(name);
    };
    find(c.global_init, "curl_global_init");
    find(c.easy_init, "curl_easy_init");
    find(c.easy_setopt, "curl_easy_setopt");
    find(c.easy_getinfo, "curl_easy_getinfo");
    find(c.easy_cleanup, "curl_easy_cleanup");
    find(c.easy_strerror, "curl_easy_strerror");
    find(c.slist_append, "curl_slist_append");
    find(c.slist_free_all, "curl_slist_free_all");
    find(c.multi_init, "curl_multi_init");
    find(c.multi_cleanup, "curl_multi_cleanup");
    find(c.multi_add_handle, "curl_multi_add_handle");
    find(c.multi_remove_handle, "curl_multi_remove_handle");
    find(c.multi_perform, "curl_multi_perform");
    find(c.multi_poll, "curl_multi_poll");
    find(c.multi_wakeup, "curl_multi_wakeup");
    find(c.multi_info_read, "curl_multi_info_read");
    if (!missing.empty()) {
        why = std::string(file) + " lacks " + missing;
        dlclose(lib);
        return CurlLibrary{};
    }
    // Kept open for the rest of the process: handles made from it may live until exit.
    return c;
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
