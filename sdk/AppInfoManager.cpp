#include "sdk/AppInfoManager.h"

namespace GameFramework {
namespace {
AppInfoManager* instance = nullptr;
}

AppInfoManager* AppInfoManager::Instance() { return instance; }

void AppInfoManager::Awake() { instance = this; }

void AppInfoManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace GameFramework
