#pragma once
// The game's nine configuration tables, read once at start-up from the config
// bundle "data/config" through the configuration reader, and the hand-over of the
// video-button rows to the video-button table. Two generic table operations go
// with them: replacing a table by an online parameter's rows, and copying rows of
// one type into another by field position. Main thread only.
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/config/ConfigRead.h"
#include "data/config/ConfigText.h"
#include "game/config/ConfigRows.h"
#include "sdk/AppInfoManager.h"

namespace GameFramework {
class ResourcesInfo;
}

namespace GameFramework::MineGame {

namespace ConfigCopy {

// The public fields of a row type in declaration order (its bases' first).
template <class T>
using Fields = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;

// A row's key from its first field: a text, or a number taken as an int.
template <class F>
ConfigKey KeyOf(const F& value) {
    if constexpr (std::is_same_v<F, std::string>) {
        return value;
    } else {
        static_assert(std::is_integral_v<F> || std::is_enum_v<F>,
                      "CopyRows: the first field of the source row must be an integer or a text");
        return static_cast<int32_t>(value);
    }
}

// Sets a field from the field at the same position of another row type: the same
// type is copied; integers and enumerations convert among themselves, floating
// numbers among themselves. Any other pair does not compile.
template <class To, class From>
void Assign(To& to, const From& from) {
    if constexpr (std::is_same_v<To, From>) {
        to = from;
    } else if constexpr ((std::is_integral_v<To> || std::is_enum_v<To>) &&
                         (std::is_integral_v<From> || std::is_enum_v<From>)) {
        to = static_cast<To>(from);
    } else if constexpr (std::is_floating_point_v<To> && std::is_floating_point_v<From>) {
        to = static_cast<To>(from);
    } else {
        static_assert(sizeof(To) == 0, "CopyRows: fields at the same position have types that do not convert");
    }
}

}  // namespace ConfigCopy

class ConfigMgr {
public:
    template <class T>
    using Table = ConfigRead::Table<T>;

    // The single instance, created on first access with empty tables.
    static ConfigMgr& Instance();

    bool IsInitialize = false;
    Table<ChannelConfig> dicChannel;
    Table<ChannelProcedureConfig> dicChannelProcedure;
    Table<LevelConfig> dicLevel;
    Table<VideoBtnConfig> dicVideoBtn;
    Table<MLanguageImageConfig> dicMLanguageImage;
    Table<EffectConfig> dicEffect;
    Table<LanguageConfig> dicLanguage;
    Table<AudioConfig> dicAudio;
    // The first "SettingConfig" row; none when the table is missing or empty.
    std::optional<SettingConfig> settingConfig;

    // Until the tables are read, makes the bundle the reader's source; afterwards
    // nothing.
    void SetConfigABRes(std::shared_ptr<ResourcesInfo> bundle);
    // Reads the nine tables once; later calls do nothing.
    void Initialize();
    // Hands the video-button rows, in table order, to the video-button table.
    void InitChanelData();

    // Replaces the table by the rows of the online parameter `key`, a JSON array
    // of rows of T. An empty parameter, no array or no rows leave the table as it
    // is. A repeated id keeps its first row, with the reader's duplicate-key line.
    template <class T>
    static void OverrideFromOnlineParams(Table<T>& dict, const std::string& key) {
        const AppInfoManager* info = AppInfoManager::Instance();
        const SdkText text = info ? info->GetOnlineConfigParams(key) : SdkText();
        if (!text || text->empty()) return;
        std::optional<std::vector<T>> rows = ConfigText::ParseRows<T>(*text, 0, false);
        if (!rows || rows->empty()) return;
        dict.clear();
        for (T& row : *rows) {
            ConfigKey id = row.UniqueID();
            if (dict.ContainsKey(id)) {
                ConfigRead::DuplicateKey(ConfigRead::TableName<T>(), id);
                continue;
            }
            dict.TryAdd(std::move(id), std::move(row));
        }
    }

    // Empties the target, then adds a new target row for each source row, in the
    // source's order, under the value of the source row's first field (a key
    // already added skips the row). The new row's second and later fields are set
    // from the source row's fields at the same positions; its first field keeps its
    // default, and fields beyond the source's keep theirs.
    template <class TTarget, class TSource>
    static void CopyRows(Table<TTarget>& target, const Table<TSource>& source) {
        if (static_cast<const void*>(&target) == static_cast<const void*>(&source)) {
            const Table<TSource> rows = source;  // the rows are taken before the target is emptied
            CopyRows<TTarget, TSource>(target, rows);
            return;
        }
        using TargetFields = ConfigCopy::Fields<TTarget>;
        using SourceFields = ConfigCopy::Fields<TSource>;
        constexpr size_t kTarget = boost::mp11::mp_size<TargetFields>::value;
        constexpr size_t kSource = boost::mp11::mp_size<SourceFields>::value;
        static_assert(kSource > 0, "CopyRows: the source row type has no described field");
        constexpr size_t kShared = kTarget < kSource ? kTarget : kSource;
        target.clear();
        for (const auto& entry : source) {
            const TSource& from = entry.second;
            ConfigKey key = ConfigCopy::KeyOf(from.*boost::mp11::mp_front<SourceFields>::pointer);
            if (target.ContainsKey(key)) continue;
            TTarget row{};
            boost::mp11::mp_for_each<boost::mp11::mp_iota_c<kShared>>([&](auto index) {
                constexpr size_t i = decltype(index)::value;
                if constexpr (i > 0) {
                    ConfigCopy::Assign(row.*boost::mp11::mp_at_c<TargetFields, i>::pointer,
                                       from.*boost::mp11::mp_at_c<SourceFields, i>::pointer);
                }
            });
            target.TryAdd(std::move(key), std::move(row));
        }
    }

    // A fresh instance (tests).
    static void ResetForTests();
};

}  // namespace GameFramework::MineGame
