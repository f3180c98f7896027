#pragma once
// The Twitter kit: start-up, log-in answered with a session or an error, log-out.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/service_slot.h"

namespace engine::twitter {

struct TwitterSession {
    long long id = 0;
    std::string userName;
    std::string authToken;
};
struct ApiError {
    int code = 0;
    std::string message;
};

class Twitter {
public:
    virtual ~Twitter() = default;
    virtual void Init() = 0;
    virtual void LogIn(std::function<void(const TwitterSession&)> success, std::function<void(const ApiError&)> failure) = 0;
    virtual void LogOut() = 0;
    virtual std::optional<TwitterSession> Session() = 0;

    static Twitter& Get() { return ServiceSlot<Twitter>::Get(); }
    static void Install(std::shared_ptr<Twitter> impl) { ServiceSlot<Twitter>::Install(std::move(impl)); }
    static std::shared_ptr<Twitter> MakeNull();
};

}  // namespace engine::twitter
