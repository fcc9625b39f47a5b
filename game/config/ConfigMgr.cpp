/*
 * Holds the game's configuration in one instance that is created on first use. The calls have an
 * order: SetConfigABRes names the source, Initialize reads the tables from it, and InitChanelData
 * passes on the video-button rows. IsInitialize turns the first two into no-ops once reading is
 * done.
 */
#include "game/config/ConfigMgr.h"

#include "ads_analytics/VideoBtnManager.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework::MineGame {

namespace {
// Instance and ResetForTests share this one pointer; a reset empties it, and the next Instance
// call builds a fresh object.
std::unique_ptr<ConfigMgr>& Slot() {
    static std::unique_ptr<ConfigMgr> instance;
    return instance;
}
}  // namespace

ConfigMgr& ConfigMgr::Instance() {
    std::unique_ptr<ConfigMgr>& slot = Slot();
    if (!slot) slot = std::make_unique<ConfigMgr>();
    return *slot;
}

void ConfigMgr::ResetForTests() { Slot().reset(); }

void ConfigMgr::SetConfigABRes(std::shared_ptr<ResourcesInfo> bundle) {
    if (IsInitialize) return;
    ConfigRead::configRes = std::move(bundle);
}

void ConfigMgr::Initialize() {
    if (IsInitialize) return;
    ConfigRead::readConfig(dicChannel);
    ConfigRead::readConfig(dicChannelProcedure);
    ConfigRead::readConfig(dicLevel);
    ConfigRead::readConfig(dicVideoBtn);
    ConfigRead::readConfig(dicMLanguageImage);
    ConfigRead::readConfig(dicEffect);
    ConfigRead::readConfig(dicLanguage);
    ConfigRead::readConfig(dicAudio);
    settingConfig = ConfigRead::readConfigV<SettingConfig>();
    IsInitialize = true;
}

void ConfigMgr::InitChanelData() {
    auto table = std::make_shared<VideoBtnManager::VideoBtnTable>();
    table->reserve(dicVideoBtn.size());
    for (const auto& [key, row] : dicVideoBtn) {
        auto data = std::make_shared<VideoBtnData>();
        data->id = row.id;
        data->VideFlag = static_cast<VideFlag>(row.VideFlag);
        data->showType = static_cast<BtnShowType>(row.showType);
        data->AudioId = row.AudioId;
        data->ReportLable = row.ReportLable;
        // The id is copied first because data is moved from in the next call, and argument
        // evaluation order is not fixed.
        const int32_t id = data->id;
        table->TryAdd(id, std::move(data));
    }
    VideoBtnManager::SetVideoBtnData(std::move(table));
}

}  // namespace GameFramework::MineGame
