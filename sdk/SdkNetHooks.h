#pragma once
// What the SDK facades ask of the network folder above them. The network folder
// installs the hooks when it registers; without them the answers are empty.
#include <functional>
#include <string>

namespace GameFramework {

struct SdkNetHooks {
    // The business domain of a game from the mini-game domain table (an empty
    // business key is the "default" one); empty, with an error line, when the table
    // is missing or lists no such domain.
    static inline std::function<std::string(const std::string& gameKey, const std::string& bizKey)> GetGameDonmain;
};

}  // namespace GameFramework
