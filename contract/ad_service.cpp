#include "contract/ad_service.h"

namespace contract {

namespace {
class NullAdService final : public AdService {
public:
    void Request(AdFormat) override {}
    void ShowRewarded(AdPlacement, std::function<void()>) override {}
    void ShowInterstitial(AdMoment) override {}
};
}  // namespace

std::shared_ptr<AdService> AdService::MakeNull() { return std::make_shared<NullAdService>(); }

}  // namespace contract
