#pragma once
// The player data model of the game's progress: the highest level won so far. Its
// data key is "LevelManager"; its file holds {"levelId":n}.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>

#include "data/models/DataManagerBase.h"

namespace GameFramework::MineGame {

struct LevelUserData {
    // The highest level number won; 0 before the first win.
    int32_t levelId = 0;
};
BOOST_DESCRIBE_STRUCT(LevelUserData, (), (levelId))

class LevelManager : public DataManagerBase {
public:
    LevelUserData levelUserData;

    std::string DataKey() const override { return "LevelManager"; }
    // Asks for the data (the model file without a game server).
    void OnInit() override { UpdataData(true); }
    // The record from the text; a fresh one when the text gives none.
    void UpdateDataCallBack(const std::string& text) override;
    void OnSave() override;
    void OnRelease() override {}
};

}  // namespace GameFramework::MineGame
