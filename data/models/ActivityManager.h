#pragma once
// Holds the activity the player entered last and changes its progress. A plain
// object a game keeps itself; nothing is saved.
#include <memory>
#include <string>

#include "data/models/Activity.h"

namespace GameFramework {

class ActivityManager {
public:
    ActivityManager() = default;

    // The caller's record becomes current (no copy); null clears it.
    void EnterActivity(std::shared_ptr<Activity> activity);
    // A new record of these values becomes current.
    void EnterActivity(const std::string& text1, const std::string& text2, const std::string& text3, int progress1,
                       int progress2);
    // Sets both numbers of the current activity; without one it logs
    // "Activity:请先进入某个活动" and changes nothing.
    void ChangeProgress(int progress1, int progress2);

    const std::shared_ptr<Activity>& CurrentActivity() const { return currentActivity; }

private:
    std::shared_ptr<Activity> currentActivity;
};

}  // namespace GameFramework
