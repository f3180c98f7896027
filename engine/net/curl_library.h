#pragma once
// libcurl, opened when the first transfer runs rather than when the program starts: a run that
// never goes on the network (a headless drive, most tests) does not pay for loading it and the
// thirty-odd libraries it pulls in.
#include <curl/curl.h>

#include <string>

namespace engine::net_detail {

struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;

    // Every entry point found (and the library initialised, for Open's result).
    bool complete() const;
    // The library by its file name, or why not: a missing file or entry point. Each call opens
    // it again (the loader keeps one copy); it does not initialise it.
    static CurlLibrary Load(const char* file, std::string& why);
    // The system's libcurl, opened and initialised once for the whole process; null when it
    // cannot be (`why` then says why). Thread-safe.
    static const CurlLibrary* Open(std::string& why);
};

}  // namespace engine::net_detail
