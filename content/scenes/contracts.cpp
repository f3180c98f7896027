#include "content/scenes/contracts.h"

#include "content/trains/train_catalog.h"
#include "framework/hub/hub_ad_service.h"

namespace content {

void InstallContracts() {
    PublishTrainTable();
    framework::InstallHubAdService();
}

}  // namespace content
