#pragma once
// Reader of the configuration tables of the config bundle. A table is one text
// asset holding JSON, named after the short class name of its row type (or named
// by the caller for readConfigList), read into rows keyed by their UniqueID, into
// a list or into a single row. Text forms:
//   list      everything before the first '[' is ignored; a JSON array of rows
//   wrapper   from the first '{': {"Datas":[rows]}
//   single    from the first '{': one row object
//   records   '^'-separated records (readConfigB)
// Problems are error lines, never exceptions to the caller: a missing table
// ("配置文件不存在" + name), a table whose JSON cannot be read (treated as a
// missing table after its error line), a repeated key (the first row stays).
// Main thread only.
#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/CLog.h"
#include "data/config/BaseConfig.h"
#include "data/config/ConfigDictionary.h"
#include "data/config/ConfigText.h"
#include "platform/AssetBundle.h"
#include "platform/Routine.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

// The loaded bundle's handle of the bundle layer; the reader only keeps it.
class ResourcesInfo;

class ConfigRead {
public:
    template <class T>
    using Table = ConfigDictionary<ConfigKey, T>;
    using RecordTable = ConfigDictionary<std::string, std::string>;

    // readConfigList reads the wrapper form instead of the list form; the module
    // registry's shutdown sets it back to false.
    static inline bool IsUserJsonUtility = false;
    // Handle of the loaded config bundle; the game sets it before it reads.
    static inline std::shared_ptr<ResourcesInfo> configRes;
    // Take text assets from the package loading module instead of configRes; the
    // value of AppSetting::UseNewRes when the reader is first used.
    static inline std::optional<bool> isUseNewRes;
    // The package loading module's synchronous text-asset load by name (it
    // lower-cases the name); set by that module. Null: no package asset is found.
    using PackageTextLoad = std::function<std::shared_ptr<Engine::TextAsset>(const std::string& name)>;
    static inline PackageTextLoad PackageTextLoader;
    // The text asset of a name from a bundle handle (ResourcesInfo::LoadAsset);
    // the bundle folder installs it when it registers. Without it the handle
    // gives no asset.
    using HandleTextLoad = std::function<std::shared_ptr<Engine::TextAsset>(const ResourcesInfo&, const std::string&)>;
    static inline HandleTextLoad HandleTextLoader;
    // Counted reads begun and finished.
    static inline int loadStartCount = 0;
    static inline int loadCompleteCount = 0;

    // Keyed read of the list form into the caller's dictionary (not emptied).
    template <class T>
    static void readConfig(Table<T>& dict) {
        ReadKeyed<T>(dict, false);
    }
    // Keyed read of the wrapper form.
    template <class T>
    static void readConfigByVantorJson(Table<T>& dict) {
        ReadKeyed<T>(dict, true);
    }
    // Empties the dictionary, then reads the whole text in the list form.
    template <class T>
    static void ReloadConfig(Table<T>& dict) {
        CheckHandle();
        dict.clear();
        const std::string name = TableName<T>();
        const std::optional<std::string> text = FetchTable(name);
        if (!text) return;
        if (auto rows = ParseRows<T>(*text, name, 0, false)) AddKeyed(dict, std::move(*rows), name);
    }
    // The rows of the list form; null when the table is missing.
    template <class T>
    static std::optional<std::vector<T>> readConfig() {
        const std::string name = TableName<T>();
        const std::optional<std::string> text = FetchTable(name);
        if (!text) return std::nullopt;
        return ParseRows<T>(*text, name, '[', false);
    }
    // The first row of the list form; null when missing or empty.
    template <class T>
    static std::optional<T> readConfigV() {
        CheckHandle();
        const std::string name = TableName<T>();
        const std::optional<std::string> text = FetchTable(name);
        if (!text) return std::nullopt;
        std::optional<std::vector<T>> rows = ParseRows<T>(*text, name, '[', false);
        if (!rows || rows->empty()) return std::nullopt;
        return std::move(rows->front());
    }
    // One row in the single-row form.
    template <class T>
    static std::optional<T> readConfigVByVantorJson() {
        CheckHandle();
        const std::string name = TableName<T>();
        const std::optional<std::string> text = FetchTable(name);
        if (!text) return std::nullopt;
        std::optional<T> row = ConfigText::ParseSingle<T>(*text);
        if (!row) Unreadable(name);
        return row;
    }
    // The rows of the named table (wrapper form when IsUserJsonUtility, else the
    // list form); null, without a log line, when the table is missing.
    template <class T>
    static std::optional<std::vector<T>> readConfigList(const std::string& name) {
        const std::optional<std::string> text = FetchText(name);
        if (!text) return std::nullopt;
        return ParseRows<T>(*text, name, IsUserJsonUtility ? '{' : '[', IsUserJsonUtility);
    }
    // The '^' records of T's table: key -> whole record; null when missing.
    template <class T>
    static std::optional<RecordTable> readConfigB() {
        return ReadRecords(TableName<T>());
    }
    // Adds name -> seconds of "OnceAudioConfig" to the dictionary (not emptied).
    // A repeated name keeps its first length; a length that is no number is left
    // out; both with an error line.
    static void readOnceAudioConfig(ConfigDictionary<std::string, float>& dict);
    // Finishes once every counted read has finished, testing once per frame.
    static Engine::Task<void> waitLoadComplate();

    // The table name of a row type: its class name without namespace.
    template <class T>
    static std::string TableName() {
        return Engine::TypeRegistry::Name<T>();
    }

    // Start values, no handle (tests).
    static void ResetForTests();

    // ---- shared steps (public for the readers' templates)
    // The text of the named asset, or none when it is not found. The asset's bytes
    // are decoded as UTF-8 text, an ill-formed sequence becoming U+FFFD, so one bad
    // byte costs one character, not the table.
    static std::optional<std::string> FetchText(const std::string& name);
    // FetchText, with the missing-table error line when it finds nothing.
    static std::optional<std::string> FetchTable(const std::string& name);
    // "ResourcesInfo为NULL" when no handle is set and the package path is off.
    static void CheckHandle();
    static void MissingTable(const std::string& name);
    // "配置文件解析失败" + name: the table's text holds no readable JSON.
    static void Unreadable(const std::string& name);
    static void DuplicateKey(const std::string& table, const ConfigKey& key);
    static std::optional<RecordTable> ReadRecords(const std::string& name);
    static bool UseNewRes();

private:
    template <class T>
    static std::optional<std::vector<T>> ParseRows(std::string_view text, const std::string& name, char open,
                                                   bool wrapper) {
        std::optional<std::vector<T>> rows = ConfigText::ParseRows<T>(text, open, wrapper);
        if (!rows) Unreadable(name);
        return rows;
    }

    template <class T>
    static void AddKeyed(Table<T>& dict, std::vector<T> rows, const std::string& name) {
        dict.reserve(dict.size() + rows.size());
        for (T& row : rows) {
            ConfigKey key = row.UniqueID();
            if (dict.ContainsKey(key)) {
                DuplicateKey(name, key);
                continue;
            }
            dict.TryAdd(std::move(key), std::move(row));
        }
    }

    template <class T>
    static void ReadKeyed(Table<T>& dict, bool wrapper) {
        CheckHandle();
        ++loadStartCount;
        struct Complete {
            ~Complete() { ++loadCompleteCount; }
        } complete;
        const std::string name = TableName<T>();
        const std::optional<std::string> text = FetchTable(name);
        if (!text) return;
        if (auto rows = ParseRows<T>(*text, name, wrapper ? '{' : '[', wrapper)) AddKeyed(dict, std::move(*rows), name);
    }
};

}  // namespace GameFramework
