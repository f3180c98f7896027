#pragma once
// The thread that runs every transfer: one libcurl multi handle, so many requests share one
// thread and one connection cache, and a wake-up lets the main thread cancel or stop it at
// once instead of waiting for a slow server. libcurl is opened when the first transfer comes.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/transfer.h"

namespace engine::net_detail {

struct CurlLibrary;

class NetWorker {
public:
    // `finished` runs on the worker thread, exactly once for every submitted transfer.
    using Finished = std::function<void(std::shared_ptr<Transfer>)>;

    explicit NetWorker(Finished finished);
    ~NetWorker();  // stops
    NetWorker(const NetWorker&) = delete;
    NetWorker& operator=(const NetWorker&) = delete;

    void Submit(std::shared_ptr<Transfer> t);
    // Makes the worker look at cancel flags now rather than at its next poll.
    void Wake();
    // Aborts whatever is running (each reported as Aborted) and joins the thread.
    void Stop();

private:
    struct Loop;
    Finished finished_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Transfer>> incoming_;
    bool stopping_ = false;
    std::condition_variable wake_;  // until libcurl is open: work has come, or stop
    const CurlLibrary* curl_ = nullptr;
    void* multi_ = nullptr;  // CURLM*, kept out of this header; made for the first transfer
    std::thread thread_;

    void run();
};

}  // namespace engine::net_detail
