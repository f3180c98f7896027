#pragma once
// A multicast event of an outside SDK. Handlers attach and detach by id; the SDK may raise the
// event on any thread, so the handler list is locked and each raise calls the handlers that were
// attached at that moment, without holding the lock (a handler may detach itself).
#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the id that Remove takes.
    int Add(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(next_, std::move(handler));
        return next_++;
    }
    // False when no handler has that id (already removed, or 0).
    bool Remove(int id) {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](auto& h) { return h.first == id; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    // Raised by the SDK (or its stand-in).
    void Invoke(Args... args) const {
        std::vector<Handler> now;
        {
            std::lock_guard lock(mutex_);
            for (auto& h : handlers_) now.push_back(h.second);
        }
        for (auto& h : now) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int next_ = 1;
};

}  // namespace engine
