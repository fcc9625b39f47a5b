/*
 * Keeps one shared current activity, which entering replaces and a progress change edits in place,
 * so everyone holding the same record sees the new numbers.
 */
#include "data/models/ActivityManager.h"

#include "core/log/CLog.h"

namespace GameFramework {

void ActivityManager::EnterActivity(std::shared_ptr<Activity> activity) { currentActivity = std::move(activity); }

// The record is filled completely before it replaces the current one. Holders of the previous
// record keep it unchanged.
void ActivityManager::EnterActivity(const std::string& text1, const std::string& text2, const std::string& text3,
                                    int progress1, int progress2) {
    auto activity = std::make_shared<Activity>();
    activity->text1 = text1;
    activity->text2 = text2;
    activity->text3 = text3;
    activity->progress1 = progress1;
    activity->progress2 = progress2;
    currentActivity = std::move(activity);
}

void ActivityManager::ChangeProgress(int progress1, int progress2) {
    if (!currentActivity) {
        CLog::Log("Activity:请先进入某个活动");
        return;
    }
    currentActivity->progress1 = progress1;
    currentActivity->progress2 = progress2;
}

}  // namespace GameFramework
