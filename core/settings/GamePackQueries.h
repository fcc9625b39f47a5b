#pragma once
// How a game's content is delivered (inside the app or as a store asset pack) and
// the queries about it that the bundle layer asks of the SDK layer. The SDK layer
// installs the queries; until then the game-information wait ends at once, every
// game counts as delivered inside the app, no pack is on the phone and a toast
// shows nothing.
#include <functional>
#include <string>

#include "platform/Routine.h"

namespace GameFramework {

enum class GPAssetPackType : int { Disable = 0, InstallTime = 1, FastFollow = 2, Ondemand = 3 };

struct GamePackQueries {
    // A routine that ends once the game information file has been read.
    static inline std::function<Engine::Routine()> AwaitLoadGameInfo;
    // The delivery kind of a game.
    static inline std::function<GPAssetPackType(const std::string& gameName)> GetGameAssetType;
    // The local folder of a downloaded pack; empty when it is not on the phone.
    static inline std::function<std::string(const std::string& moduleName)> GetGoogleAssetPath;
    static inline std::function<void(const std::string& text)> ShowToast;

    static void ResetForTests() {
        AwaitLoadGameInfo = nullptr;
        GetGameAssetType = nullptr;
        GetGoogleAssetPath = nullptr;
        ShowToast = nullptr;
    }
};

}  // namespace GameFramework
