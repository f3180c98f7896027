#include "engine/net/net_worker.h"

#include "engine/net/curl_library.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace engine::net_detail {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

long milliseconds(double seconds) { return std::max(1L, long(seconds * 1000.0 + 0.5)); }

// A proxy from the environment must never see traffic meant for this machine.
const std::string& noProxyList() {
    static const std::string list = [] {
        std::string l;
        for (const char* name : {"no_proxy", "NO_PROXY"})
            if (const char* v = std::getenv(name); v && *v) {
                l = v;
                break;
            }
        if (l == "*") return l;
        if (!l.empty()) l += ',';
        return l + "localhost,127.0.0.1,::1";
    }();
    return list;
}

std::string systemError(const std::string& what, int err) { return what + ": " + std::strerror(err); }

struct Active {
    std::shared_ptr<Transfer> t;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};
    int fd = -1;
    std::string tempPath;
    bool tooLarge = false;
    int fileErrno = 0;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    Transfer& t = *a->t;
    const size_t len = size * count;
    if (t.cancel.load(std::memory_order_relaxed)) return CURL_WRITEFUNC_ERROR;
    const std::uint64_t got = t.received.load(std::memory_order_relaxed);
    if (got + len > t.maxBytes) {
        a->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (a->fd >= 0) {
        size_t done = 0;
        while (done < len) {
            ssize_t w = ::write(a->fd, data + done, len - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                a->fileErrno = w < 0 ? errno : EIO;
                return CURL_WRITEFUNC_ERROR;
            }
            done += size_t(w);
        }
    } else {
        t.bytes.insert(t.bytes.end(), data, data + len);
    }
    t.received.store(got + len, std::memory_order_relaxed);
    return len;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Active*>(user)->t->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

// The temporary file sits beside the target, so the final rename never crosses file systems.
bool openTemp(Active& a) {
    namespace fs = std::filesystem;
    const fs::path target(a.t->filePath);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    fs::path tmpl = target.parent_path() / ("." + target.filename().string() + ".part-XXXXXX");
    std::string name = tmpl.string();
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        a.t->error = systemError("cannot create a file beside " + a.t->filePath, errno);
        return false;
    }
    a.fd = fd;
    a.tempPath = name;
    return true;
}

// Only a complete, accepted reply replaces the target; anything else leaves it as it was.
void settleFile(Active& a) {
    Transfer& t = *a.t;
    if (a.fd < 0) return;
    bool keep = t.outcome == Outcome::Finished && t.status < 400;
    if (keep && ::fsync(a.fd) != 0) {
        t.outcome = Outcome::Data;
        t.error = systemError("cannot write " + t.filePath, errno);
        keep = false;
    }
    ::close(a.fd);
    a.fd = -1;
    if (keep && ::rename(a.tempPath.c_str(), t.filePath.c_str()) != 0) {
        t.outcome = Outcome::Data;
        t.error = systemError("cannot write " + t.filePath, errno);
        keep = false;
    }
    if (!keep) ::unlink(a.tempPath.c_str());
}

void configure(const CurlLibrary& c, Active& a) {
    Transfer& t = *a.t;
    CURL* e = a.easy;
    c.easy_setopt(e, CURLOPT_URL, t.url.c_str());
    c.easy_setopt(e, CURLOPT_PRIVATE, &a);
    c.easy_setopt(e, CURLOPT_ERRORBUFFER, a.errbuf);
    c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    c.easy_setopt(e, CURLOPT_WRITEDATA, &a);
    c.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    c.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    c.easy_setopt(e, CURLOPT_XFERINFODATA, &a);

    // Web addresses only; a secure request may only be redirected to another secure one.
    const bool secure = startsWithNoCase(t.url, "https://");
    c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    c.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c.easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    c.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!t.caFile.empty()) c.easy_setopt(e, CURLOPT_CAINFO, t.caFile.c_str());
    c.easy_setopt(e, CURLOPT_NOPROXY, noProxyList().c_str());

    c.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(t.connectTimeout));
    if (t.totalTimeout > 0) c.easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(t.totalTimeout));
    if (t.stallSeconds > 0) {
        c.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        c.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(t.stallSeconds)));
    }
    // Refuses an announced oversized reply before any of it arrives; onData caps the rest.
    c.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.maxBytes));
    c.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    c.easy_setopt(e, CURLOPT_USERAGENT, "RailRun/" RAILRUN_VERSION);

    for (const std::string& h : t.headers) a.headers = c.slist_append(a.headers, h.c_str());
    if (t.hasBody) {
        // No "100 continue" round trip: the bodies sent here are small.
        a.headers = c.slist_append(a.headers, "Expect:");
        c.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.body.size()));
        c.easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data());
    }
    if (t.method != "GET" && t.method != "POST") c.easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    if (a.headers) c.easy_setopt(e, CURLOPT_HTTPHEADER, a.headers);
}

}  // namespace

struct NetWorker::Loop {
    NetWorker& w;
    const CurlLibrary& c;
    CURLM* multi;
    std::vector<std::unique_ptr<Active>> active;

    void finish(Active& a, CURLcode rc, const char* abortReason) {
        Transfer& t = *a.t;
        if (a.easy) {
            c.multi_remove_handle(multi, a.easy);
            long status = 0;
            c.easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &status);
            t.status = status;
        }
        if (abortReason) {
            t.outcome = Outcome::Aborted;
            t.error = abortReason;
        } else if (t.cancel.load()) {
            t.outcome = Outcome::Aborted;
            t.error = "aborted";
        } else if (rc == CURLE_OK) {
            t.outcome = Outcome::Finished;
        } else if (a.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            t.outcome = Outcome::Data;
            t.error = "the reply is larger than " + std::to_string(t.maxBytes) + " bytes";
        } else if (a.fileErrno) {
            t.outcome = Outcome::Data;
            t.error = systemError("cannot write " + t.filePath, a.fileErrno);
        } else if (rc == CURLE_BAD_CONTENT_ENCODING) {
            t.outcome = Outcome::Data;
            t.error = a.errbuf[0] ? a.errbuf : c.easy_strerror(rc);
        } else {
            t.outcome = Outcome::Connection;
            t.error = a.errbuf[0] ? a.errbuf : c.easy_strerror(rc);
        }
        settleFile(a);
        if (a.easy) c.easy_cleanup(a.easy);
        a.easy = nullptr;
        c.slist_free_all(a.headers);
        a.headers = nullptr;
        w.finished_(std::move(a.t));
    }

    void start(std::shared_ptr<Transfer> t) {
        auto a = std::make_unique<Active>();
        a->t = std::move(t);
        if (!a->t->filePath.empty() && !openTemp(*a)) {
            a->t->outcome = Outcome::Data;
            w.finished_(std::move(a->t));
            return;
        }
        a->easy = c.easy_init();
        if (!a->easy) {
            finish(*a, CURLE_FAILED_INIT, nullptr);
            return;
        }
        configure(c, *a);
        if (c.multi_add_handle(multi, a->easy) != CURLM_OK) {
            c.easy_cleanup(a->easy);
            a->easy = nullptr;
            finish(*a, CURLE_FAILED_INIT, nullptr);
            return;
        }
        active.push_back(std::move(a));
    }

    void finishAll(const char* reason) {
        for (auto& a : active) finish(*a, CURLE_OK, reason);
        active.clear();
    }

    void collect() {
        int left = 0;
        while (CURLMsg* m = c.multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* easy = m->easy_handle;
            const CURLcode rc = m->data.result;
            auto it = std::find_if(active.begin(), active.end(), [easy](auto& a) { return a->easy == easy; });
            if (it == active.end()) continue;
            std::unique_ptr<Active> a = std::move(*it);
            active.erase(it);
            finish(*a, rc, nullptr);
        }
    }

    void dropCancelled() {
        for (auto it = active.begin(); it != active.end();) {
            if ((*it)->t->cancel.load()) {
                std::unique_ptr<Active> a = std::move(*it);
                it = active.erase(it);
                finish(*a, CURLE_OK, "aborted");
            } else {
                ++it;
            }
        }
    }
};

NetWorker::NetWorker(Finished finished) : finished_(std::move(finished)) {
    thread_ = std::thread([this] { run(); });
}

NetWorker::~NetWorker() { Stop(); }

void NetWorker::Submit(std::shared_ptr<Transfer> t) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(t));
    }
    Wake();
}

void NetWorker::Wake() {
    std::lock_guard lock(mutex_);
    if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    else wake_.notify_all();
}

void NetWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

void NetWorker::run() {
    // A peer closing a socket must end its transfer, not the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    constexpr const char* kStopped = "aborted: the network was shut down";

    // libcurl is opened for the first transfer: until then nothing needs it.
    std::string why;
    const CurlLibrary* lib = nullptr;
    CURLM* multi = nullptr;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
        if (!stopping_) {
            lock.unlock();
            lib = CurlLibrary::Open(why);
            multi = lib ? lib->multi_init() : nullptr;
            if (lib && !multi) why = "libcurl could not make a transfer queue";
            lock.lock();
            curl_ = lib;
            multi_ = multi;
        }
    }
    if (!multi) {
        // Without libcurl every transfer fails at once, with the reason, until the network stops.
        for (;;) {
            std::vector<std::shared_ptr<Transfer>> fresh;
            bool stop;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
                fresh.swap(incoming_);
                stop = stopping_;
            }
            for (auto& t : fresh) {
                t->outcome = stop ? Outcome::Aborted : Outcome::Connection;
                t->error = stop ? kStopped : why;
                finished_(std::move(t));
            }
            if (stop) return;
        }
    }

    Loop loop{*this, *lib, multi, {}};
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> fresh;
        bool stop;
        {
            std::lock_guard lock(mutex_);
            fresh.swap(incoming_);
            stop = stopping_;
        }
        if (stop) {
            for (auto& t : fresh) {
                t->outcome = Outcome::Aborted;
                t->error = kStopped;
                finished_(std::move(t));
            }
            loop.finishAll(kStopped);
            return;
        }
        for (auto& t : fresh) loop.start(std::move(t));
        loop.dropCancelled();
        int running = 0;
        lib->multi_perform(loop.multi, &running);
        loop.collect();
        lib->multi_poll(loop.multi, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace engine::net_detail
