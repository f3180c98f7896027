#include "engine/net/net.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/net_internal.h"
#include "engine/net/net_worker.h"
#include "engine/platform/application.h"
#include "engine/render/texture.h"
#include "engine/time/time.h"

namespace engine {
namespace {

using net_detail::Kind;
using net_detail::Outcome;
using net_detail::RequestState;
using net_detail::Transfer;
using Result = WebRequest::Result;

struct Completions {
    std::mutex mutex;
    std::vector<std::shared_ptr<Transfer>> done;
};

struct NetState {
    bool installed = false;
    int hook = 0;
    bool delivering = false;
    // Shared with the worker through its callback, so it outlives any worker.
    std::shared_ptr<Completions> completions = std::make_shared<Completions>();
    std::unique_ptr<net_detail::NetWorker> worker;

    std::string caFile;
    std::uint64_t maxBytes = Net::kDefaultMaxResponseBytes;
    std::vector<RequestLogEntry> log;
    // Requests keep a running number, so one finishing after a clear cannot touch a new entry.
    size_t logBase = 0;

    // Transfers the worker holds, with the request kept alive when it waits for a callback.
    struct InFlight {
        std::shared_ptr<Transfer> transfer;
        std::shared_ptr<RequestState> held;
    };
    std::unordered_map<Transfer*, InFlight> inFlight;
    // Requests that are done without the worker and still owe their callback.
    std::vector<std::shared_ptr<RequestState>> immediate;
};

// Never destroyed: requests held in statics elsewhere may end after this would have.
NetState& netState() {
    static NetState* s = new NetState;
    return *s;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

RequestLogEntry* logEntry(size_t id) {
    NetState& st = netState();
    if (id < st.logBase || id - st.logBase >= st.log.size()) return nullptr;  // cleared meanwhile
    return &st.log[id - st.logBase];
}

void finishLog(size_t id, const RequestState* s, const Transfer& t) {
    RequestLogEntry* entry = logEntry(id);
    if (!entry) return;
    RequestLogEntry& e = *entry;
    e.done = true;
    if (s) {
        e.ok = s->result == Result::Success;
        e.status = s->status;
        e.error = s->error;
    } else {
        e.ok = false;
        e.status = t.status;
        e.error = t.error.empty() ? "aborted" : t.error;
    }
}

size_t addLog(const std::string& url) {
    RequestLogEntry e;
    e.t = Time::realtimeSinceStartupAsDouble();
    e.url = url;
    netState().log.push_back(std::move(e));
    return netState().logBase + netState().log.size() - 1;
}

void complete(RequestState& s, Transfer& t) {
    s.transfer.reset();
    s.status = t.status;
    s.downloaded = t.received.load();
    s.error = t.error;
    switch (t.outcome) {
        case Outcome::Finished:
            s.bytes = std::move(t.bytes);
            if (s.status >= 400) {
                s.result = Result::ProtocolError;
                s.error = "HTTP " + std::to_string(s.status);
            } else if (s.kind == Kind::Picture) {
                auto tex = std::make_shared<Texture>();
                if (tex->LoadImage(s.bytes)) {
                    s.texture = std::move(tex);
                    s.result = Result::Success;
                } else {
                    s.result = Result::DataProcessingError;
                    s.error = "the reply is not a PNG or JPEG picture";
                }
            } else {
                s.result = Result::Success;
            }
            break;
        case Outcome::Data: s.result = Result::DataProcessingError; break;
        case Outcome::Connection:
        case Outcome::Aborted: s.result = Result::ConnectionError; break;
    }
    s.done = true;
}

void runCallback(const std::shared_ptr<RequestState>& s) {
    if (!s->callback) return;
    WebRequest::Callback cb = std::move(s->callback);
    s->callback = nullptr;
    WebRequest handle(s);
    try {
        cb(handle);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("WebRequest callback stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("WebRequest callback stopped by an exception");
    }
}

void deliver(bool runCallbacks) {
    NetState& st = netState();
    std::vector<std::shared_ptr<Transfer>> batch;
    {
        std::lock_guard lock(st.completions->mutex);
        batch.swap(st.completions->done);
    }
    std::vector<std::shared_ptr<RequestState>> immediate;
    immediate.swap(st.immediate);

    for (auto& t : batch) {
        std::shared_ptr<RequestState> held;
        if (auto it = st.inFlight.find(t.get()); it != st.inFlight.end()) {
            held = std::move(it->second.held);
            st.inFlight.erase(it);
        }
        std::shared_ptr<RequestState> s = t->owner.lock();
        if (!s) {
            finishLog(t->logIndex, nullptr, *t);
            continue;
        }
        if (s->done) continue;  // aborted by its owner; logged then
        complete(*s, *t);
        finishLog(s->logIndex, s.get(), *t);
        if (runCallbacks) runCallback(s);
        else s->callback = nullptr;
    }
    for (auto& s : immediate) {
        if (runCallbacks) runCallback(s);
        else s->callback = nullptr;
    }
}

std::shared_ptr<Transfer> makeTransfer(const RequestState& s) {
    auto t = std::make_shared<Transfer>();
    t->url = s.url;
    t->method = s.method;
    t->headers = s.headers;
    t->hasBody = s.hasBody;
    t->body = s.body;
    t->totalTimeout = s.timeout > 0 ? s.timeout : Net::kDefaultTimeout;
    t->connectTimeout = std::min(Net::kDefaultConnectTimeout, t->totalTimeout);
    t->stallSeconds = Net::kStallTimeout;
    t->maxBytes = s.maxBytes > 0 ? s.maxBytes : netState().maxBytes;
    if (s.kind == Kind::File) t->filePath = s.filePath;
    t->caFile = netState().caFile;
    return t;
}

void failAtOnce(const std::shared_ptr<RequestState>& s, const std::string& why) {
    s->done = true;
    s->result = Result::ConnectionError;
    s->error = why;
    if (RequestLogEntry* e = logEntry(s->logIndex)) {
        e->done = true;
        e->error = why;
    }
}

}  // namespace

namespace net_detail {

RequestState::~RequestState() {
    if (transfer && !done) {
        transfer->cancel.store(true);
        if (netState().worker) netState().worker->Wake();
    }
}

void Start(const std::shared_ptr<RequestState>& s) {
    if (s->sent) return;
    s->sent = true;
    Net::Install();
    s->logIndex = addLog(s->url);
    if (!Application::online()) return failAtOnce(s, "offline");
    if (!startsWithNoCase(s->url, "http://") && !startsWithNoCase(s->url, "https://"))
        return failAtOnce(s, "not a web address (http or https)");

    auto t = makeTransfer(*s);
    t->owner = s;
    t->logIndex = s->logIndex;
    s->transfer = t;
    netState().inFlight[t.get()] = {t, nullptr};
    netState().worker->Submit(std::move(t));
}

void HoldForCallback(const std::shared_ptr<RequestState>& s) {
    if (s->done) {
        netState().immediate.push_back(s);
        return;
    }
    if (auto it = netState().inFlight.find(s->transfer.get()); it != netState().inFlight.end()) it->second.held = s;
}

void Abort(RequestState& s) {
    if (!s.sent || s.done) return;
    s.callback = nullptr;
    s.done = true;
    s.result = Result::ConnectionError;
    s.error = "aborted";
    if (s.transfer) {
        s.downloaded = s.transfer->received.load();
        s.transfer->cancel.store(true);
        if (netState().worker) netState().worker->Wake();
        // The worker reports it; until then the transfer stays counted but holds nobody.
        if (auto it = netState().inFlight.find(s.transfer.get()); it != netState().inFlight.end()) it->second.held.reset();
        s.transfer.reset();
    }
    if (RequestLogEntry* e = logEntry(s.logIndex)) {
        e->done = true;
        e->error = s.error;
    }
}

}  // namespace net_detail

void Net::Install() {
    NetState& st = netState();
    if (st.installed) return;
    std::weak_ptr<Completions> sink = st.completions;
    st.worker = std::make_unique<net_detail::NetWorker>([sink](std::shared_ptr<Transfer> t) {
        if (auto c = sink.lock()) {
            std::lock_guard lock(c->mutex);
            c->done.push_back(std::move(t));
        }
    });
    st.hook = World::Get().AddHook(FrameHook::Input, [] { Net::DeliverCompletions(); });
    st.installed = true;
}

void Net::Shutdown() {
    NetState& st = netState();
    if (!st.installed || st.delivering) return;
    st.worker->Stop();  // every transfer it held is now in the completion queue
    deliver(false);
    st.worker.reset();
    // Release outside the table: a released request may start another request's clean-up.
    auto rest = std::move(st.inFlight);
    st.inFlight.clear();
    auto immediate = std::move(st.immediate);
    st.immediate.clear();
    for (auto& [t, f] : rest)
        if (auto s = f.transfer->owner.lock(); s && !s->done) {
            f.transfer->outcome = Outcome::Aborted;
            f.transfer->error = "aborted: the network was shut down";
            complete(*s, *f.transfer);
            finishLog(s->logIndex, s.get(), *f.transfer);
        }
    for (auto& s : immediate) s->callback = nullptr;
    World::Get().RemoveHook(st.hook);
    st.hook = 0;
    st.installed = false;
}

bool Net::installed() { return netState().installed; }

void Net::DeliverCompletions() {
    NetState& st = netState();
    if (st.delivering) return;
    st.delivering = true;
    deliver(true);
    st.delivering = false;
}

void Net::SetCaFile(const std::string& pemPath) { netState().caFile = pemPath; }
void Net::SetMaxResponseBytes(std::uint64_t bytes) { netState().maxBytes = bytes ? bytes : kDefaultMaxResponseBytes; }
std::uint64_t Net::maxResponseBytes() { return netState().maxBytes; }

const std::vector<RequestLogEntry>& Net::RequestLog() { return netState().log; }
void Net::ClearRequestLog() {
    netState().logBase += netState().log.size();
    netState().log.clear();
}

size_t Net::inFlight() { return netState().inFlight.size(); }

size_t Net::completionsWaiting() {
    std::lock_guard lock(netState().completions->mutex);
    return netState().completions->done.size();
}

}  // namespace engine
