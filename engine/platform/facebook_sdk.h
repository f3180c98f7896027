#pragma once
// The Facebook SDK: start-up and activation, log-in with read permissions, Graph API requests
// answered with raw JSON text, link sharing, the share dialog mode and app events. Callbacks
// arrive on the thread the SDK chooses (main by default; see the stand-in's "thread").
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/service_slot.h"

namespace engine::facebook {

struct ILoginResult {
    std::string Error;  // empty on success
    bool Cancelled = false;
    std::string RawResult;
};
struct IGraphResult {
    std::string Error;
    bool Cancelled = false;
    std::string RawResult;  // the reply's JSON text
};
struct IShareResult {
    std::string Error;
    bool Cancelled = false;
    std::string PostId;
    std::string RawResult;
};

enum class HttpMethod { GET, POST, DELETE };
enum class ShareDialogMode { AUTOMATIC, NATIVE, WEB, FEED };

using AppEventParameter = std::variant<int, double, std::string>;

class FB {
public:
    virtual ~FB() = default;
    virtual bool IsInitialized() = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual bool IsLoggedIn() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const ILoginResult&)> callback) = 0;
    virtual void LogOut() = 0;
    // query as the app writes it ("me?fields=name", "/me/picture?...&redirect=false").
    virtual void API(const std::string& query, HttpMethod method, std::function<void(const IGraphResult&)> callback) = 0;
    virtual void ShareLink(const std::string& contentURL, const std::string& contentTitle,
                           const std::string& contentDescription, const std::string& photoURL,
                           std::function<void(const IShareResult&)> callback) = 0;
    virtual void SetShareDialogMode(ShareDialogMode mode) = 0;
    virtual ShareDialogMode shareDialogMode() = 0;
    // Dropped by the SDK while it is not initialised.
    virtual void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                             const std::map<std::string, AppEventParameter>& parameters = {}) = 0;

    static FB& Get() { return ServiceSlot<FB>::Get(); }
    static void Install(std::shared_ptr<FB> impl) { ServiceSlot<FB>::Install(std::move(impl)); }
    // Never initialises; log-ins and requests fail with "no SDK".
    static std::shared_ptr<FB> MakeNull();
};

}  // namespace engine::facebook
