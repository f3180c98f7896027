#include "engine/sdk/desktop_sdks.h"

#include "engine/platform/java_bridge.h"
#include "engine/platform/platform_record.h"

namespace engine::sdk {
namespace {
bool installed = false;
}

void InstallDesktopStandIns() {
    installed = true;
    PlatformRecord::Clear();
    JavaRuntime::ClearCalls();
    ClearStartedIntents();
    JavaRuntime::RegisterBuiltinClasses();
}

void RemoveDesktopStandIns() { installed = false; }
bool desktopStandInsInstalled() { return installed; }

}  // namespace engine::sdk
