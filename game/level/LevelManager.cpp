/*
 * Stores the progress record as JSON and replaces it whole on loading, so text without a record
 * resets the level to 0.
 */
#include "game/level/LevelManager.h"

#include "serialization/json/Json.h"

namespace GameFramework::MineGame {

void LevelManager::UpdateDataCallBack(const std::string& text) {
    if (auto record = Json::ToObject<LevelUserData>(text)) {
        levelUserData = *record;
    } else {
        levelUserData = LevelUserData{};
    }
}

void LevelManager::OnSave() { SaveLocalData(Json::ToJson(levelUserData)); }

}  // namespace GameFramework::MineGame
