#pragma once
// The framework's own interface texts: the built-in table addressed by
// GameFrameWorkLangKey, five languages (zh-CN, zh-TW, EN, JA, KO), following the app
// language; a language without a column of its own reads the EN column.
#include <string>

namespace GameFramework {

// The value is the row of the built-in table.
enum class GameFrameWorkLangKey : int {
    VideoNoReady = 0,
    AntiAddictionTips = 1,
    True = 4,
    Fasle = 5,
    Evaluate_Title = 9,
    Evaluate_unLike = 10,
    Evaluate_wait = 11,
    Evaluate_GoEvaluate = 12,
    Login_Reconnect = 13,
    Login_GoLogin = 15,
    Login_LoginTimeOut = 16,
};

class GameFrameWorkLang {
public:
    // The row's text in the app language's column; empty for a key beyond the table.
    static std::string Get(GameFrameWorkLangKey key);
};

}  // namespace GameFramework
