#pragma once
// The entry component of the game scene "MineGameMain". For now it holds the
// hand-overs of the configuration tables at game start: the texts to the language
// module, the sounds to the audio manager and the effects to the effect module,
// each from the rows ConfigMgr has read, in table order. The rest of the entry
// (its fields, the module start-up one per frame, the loading of the config bundle,
// the start of the game logic, focus, quit and exit handling) comes later.
#include "platform/GameObject.h"

namespace GameFramework::MineGame {

class MineGameMain : public Engine::Cloneable<MineGameMain> {
public:
    // Each "LanguageConfig" row becomes a text row with its five languages (the
    // other language columns empty); the table goes to LangModule::SetLangData.
    void InitLanguageTable();
    // Each "AudioConfig" row becomes an audio row with its volume in percent as a
    // fraction (50 -> 0.5); the rows go to AudioManager::InitAudioManager.
    void InitAudioTable();
    // Each "EffectConfig" row becomes an effect row; the table goes to
    // EffectModule::SetEffectData.
    void InitEffectTable();
};

}  // namespace GameFramework::MineGame
