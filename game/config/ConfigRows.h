#pragma once
// The rows of the game's nine configuration tables. Each table is one text asset
// of the config bundle "data/config", named after its row type, holding a JSON
// array of objects whose keys are the field names below (in this order: CopyRows
// copies by position). The rows live in the game's namespace, apart from the
// framework's own rows of the same tables (LangData, AudioData, EffectData).
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "data/config/BaseConfig.h"

namespace GameFramework::MineGame {

// Procedure ids by A/B channel for one release platform (id: an EReleasePlatform value).
struct ChannelConfig : BaseConfig {
    int32_t id = 0;
    int32_t noAB = 0;
    int32_t channelA = 0;
    int32_t channelB = 0;
    int32_t channelC = 0;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(ChannelConfig, (BaseConfig), (id, noAB, channelA, channelB, channelC))

// One procedure row; AD_startLevel is read by nothing.
struct ChannelProcedureConfig : BaseConfig {
    int32_t id = 0;
    int32_t AD_startLevel = 0;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(ChannelProcedureConfig, (BaseConfig), (id, AD_startLevel))

// A level: its number (keys 1..n without gaps) and its object template's name.
struct LevelConfig : BaseConfig {
    int32_t levelId = 0;
    std::string levelName;
    ConfigKey UniqueID() const override { return levelId; }
};
BOOST_DESCRIBE_STRUCT(LevelConfig, (BaseConfig), (levelId, levelName))

// A rewarded-video button row (handed to the video-button table at game start).
struct VideoBtnConfig : BaseConfig {
    int32_t id = 0;
    int32_t VideFlag = 0;
    int32_t showType = 0;
    int32_t AudioId = 0;
    std::string ReportLable;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(VideoBtnConfig, (BaseConfig), (id, VideFlag, showType, AudioId, ReportLable))

// Sprite and atlas names of an image key in the five shipped languages; read, used by nothing.
struct MLanguageImageConfig : BaseConfig {
    std::string id;
    std::vector<std::string> zh_cn, zh_tw, en, ja, ko;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(MLanguageImageConfig, (BaseConfig), (id, zh_cn, zh_tw, en, ja, ko))

// An effect: its kind (an EffectType value), template name and lifetime in seconds.
struct EffectConfig : BaseConfig {
    int32_t id = 0;
    int32_t type = 0;
    std::string res;
    double duration = 0;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(EffectConfig, (BaseConfig), (id, type, res, duration))

// A text key in the five shipped languages.
struct LanguageConfig : BaseConfig {
    std::string id;
    std::string zh_cn, zh_tw, en, ja, ko;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(LanguageConfig, (BaseConfig), (id, zh_cn, zh_tw, en, ja, ko))

// A sound as the game authors it: the volume in percent (0..100).
struct AudioConfig : BaseConfig {
    int32_t id = 0;
    int32_t VoiceType = 0;
    int32_t Atype = 0;
    int32_t Ptype = 0;
    int32_t StartTime = 0;
    int32_t EndTime = 0;
    int32_t Vol = 0;
    std::string ResPath;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(AudioConfig, (BaseConfig), (id, VoiceType, Atype, Ptype, StartTime, EndTime, Vol, ResPath))

// The game's settings: the interstitial's first level and cool-down (seconds);
// AllMusic_PlayWaitTime is the key and is read by nothing.
struct SettingConfig : BaseConfig {
    int32_t AllMusic_PlayWaitTime = 0;
    int32_t InterstLevel = 0;
    int32_t InterstColdTime = 0;
    ConfigKey UniqueID() const override { return AllMusic_PlayWaitTime; }
};
BOOST_DESCRIBE_STRUCT(SettingConfig, (BaseConfig), (AllMusic_PlayWaitTime, InterstLevel, InterstColdTime))

}  // namespace GameFramework::MineGame
