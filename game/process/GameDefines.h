#pragma once
// The game's small constant holders: the A/B channel of a run, the interstitial
// modes (declared, not used), the sound ids of "AudioConfig" and the game's own
// message name.
#include <string>

namespace GameFramework::MineGame {

enum class ABChannelType : int { NOAB = -1, channelA = 0, channelB = 1, channelC = 2 };
// The member name of a channel, or the number itself when it has none.
std::string ToString(ABChannelType channel);

enum class InsertADMode { LevelOver, LevelStart };

// Sound ids of the "AudioConfig" table; the game passes the numbers.
struct AudioDefine {
    static constexpr int bgm1 = 101;
    static constexpr int ClickId = 1001;
    static constexpr int PaopaoId = 1002;
    static constexpr int PlaceId = 1003;
    static constexpr int WinId = 1004;
};

// The game's message names (the framework's are core/events/GlobalEventType.h).
struct GlobalEventType {
    static constexpr const char* GamePause = "GamePause";
};

struct GlobalDefine {};
struct EffectDefine {};

}  // namespace GameFramework::MineGame
