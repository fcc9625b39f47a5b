#pragma once
// Whether a file exists among the app's packaged streaming assets. On Android the
// running activity is asked ("CheckAssetExist") once per path (paths compare
// case-sensitively) and every answer is kept for the rest of the process; a failing
// call raises and keeps nothing. Off Android the file under the streaming-assets
// folder is tested, each time.
#include <string>
#include <unordered_map>

#include "platform/AndroidBridge.h"

namespace GameFramework {

class StreamingAssetsHelper2 {
public:
    static bool FileExists(const std::string& path);
    // The engine's player class and the activity its "currentActivity" holds, made
    // on first use and kept.
    static const Engine::AndroidObject& VantorPlayerClass();
    static const Engine::AndroidObject& CurrentActivity();
    static size_t CachedCount();
    static void ResetForTests();
};

}  // namespace GameFramework
