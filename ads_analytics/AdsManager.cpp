#include "ads_analytics/AdsManager.h"

#include "core/log/CLog.h"

namespace GameFramework {
void AdsManager::NotifyScreenSizeChanged() { StartCoroutine(RelayoutLater()); }

Engine::Routine AdsManager::RelayoutLater() {
    co_await Engine::WaitForSeconds{0.2f};
    ++relayouts;
    CLog::AdsLog("屏幕尺寸变化，重新布局原生广告");
}

}  // namespace GameFramework
