#pragma once
// Runtime flags and player settings. For now only the logged-in user's id, kept in
// memory; it moves into the user key-value store with the player-data work.
#include <string>

namespace GameFramework {

class GlobalData {
public:
    static const std::string& LoginUserID() { return loginUserID_; }
    static void SetLoginUserID(std::string id) { loginUserID_ = std::move(id); }

private:
    static inline std::string loginUserID_;
};

}  // namespace GameFramework
