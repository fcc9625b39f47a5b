#include "game/MineGameMain.h"

#include <memory>
#include <utility>
#include <vector>

#include "core/registry/GameFrameEntry.h"
#include "game/config/ConfigMgr.h"
#include "media/audio/AudioManager.h"
#include "media/effect/EffectModule.h"
#include "ui/lang/LangModule.h"

namespace GameFramework::MineGame {

void MineGameMain::InitLanguageTable() {
    auto table = std::make_unique<LangModule::LangMap>();
    const auto& rows = ConfigMgr::Instance().dicLanguage;
    table->reserve(rows.size());
    for (const auto& [key, row] : rows) {
        auto data = std::make_unique<LangData>();
        data->id = row.id;
        data->zh_cn = row.zh_cn;
        data->zh_tw = row.zh_tw;
        data->en = row.en;
        data->ja = row.ja;
        data->ko = row.ko;
        table->emplace(row.id, std::move(data));
    }
    GameFrameEntry::GetModule<LangModule>()->SetLangData(std::move(table));
}

void MineGameMain::InitAudioTable() {
    std::vector<AudioData> list;
    const auto& rows = ConfigMgr::Instance().dicAudio;
    list.reserve(rows.size());
    for (const auto& [key, row] : rows) {
        AudioData data;
        data.id = row.id;
        data.VoiceType = static_cast<GameFramework::VoiceType>(row.VoiceType);
        data.Atype = row.Atype;
        data.Ptype = row.Ptype;
        data.StartTime = row.StartTime;
        data.EndTime = row.EndTime;
        data.Vol = static_cast<float>(row.Vol) / 100.0f;
        data.ResPath = row.ResPath;
        list.push_back(std::move(data));
    }
    AudioManager::Instance().InitAudioManager(list);
}

void MineGameMain::InitEffectTable() {
    EffectModule::EffectTable table;
    for (const auto& [key, row] : ConfigMgr::Instance().dicEffect) {
        EffectData data;
        data.id = row.id;
        data.type = row.type;
        data.res = row.res;
        data.duration = row.duration;
        table.emplace(row.id, std::move(data));
    }
    GameFrameEntry::GetModule<EffectModule>()->SetEffectData(std::move(table));
}

}  // namespace GameFramework::MineGame
