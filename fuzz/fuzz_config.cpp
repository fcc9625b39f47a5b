// Fuzz target: the configuration readers' text side over arbitrary table texts:
// the list, wrapper and single-row forms mapped onto rows and keyed, the '^'
// records and the play-once audio lengths.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/ConfigDictionary.h"
#include "data/config/ConfigText.h"

namespace FuzzConfig {
using GameFramework::BaseConfig;
using GameFramework::ConfigKey;

enum class Kind : int32_t { A = 0, B = 1 };

struct Inner {
    std::string name;
    std::vector<double> values;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (name, values))

struct Row : BaseConfig {
    int32_t id = 0;
    int64_t big = 0;
    uint8_t small = 0;
    uint64_t wide = 0;
    float speed = 0;
    double ratio = 0;
    bool flag = false;
    Kind kind = Kind::A;
    std::string text;
    std::vector<int32_t> list;
    std::map<std::string, std::vector<float>> table;
    Inner inner;
    std::vector<Inner> inners;
    ConfigKey UniqueID() const override {
        if (flag) return text;
        return id;
    }
};
BOOST_DESCRIBE_STRUCT(Row, (BaseConfig), (id, big, small, wide, speed, ratio, flag, kind, text, list, table, inner, inners))
}  // namespace FuzzConfig

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    using FuzzConfig::Row;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ConfigDictionary<ConfigKey, Row> keyed;
    for (const auto& [open, wrapper] : {std::pair{'[', false}, std::pair{'{', true}, std::pair{'\0', false}}) {
        if (auto rows = ConfigText::ParseRows<Row>(text, open, wrapper))
            for (Row& row : *rows) keyed.TryAdd(row.UniqueID(), std::move(row));
    }
    if (auto row = ConfigText::ParseSingle<Row>(text)) keyed.TryAdd(row->UniqueID(), std::move(*row));

    ConfigDictionary<std::string, std::string> records;
    ConfigText::ForEachRecord(text, [&](std::string_view piece) {
        std::string key = ConfigText::RecordKey(piece);
        if (!key.empty()) records.TryAdd(std::move(key), std::string(piece));
    });

    ConfigDictionary<std::string, float> lengths;
    if (auto audio = ConfigText::ParseOnceAudio(text))
        for (const auto& info : audio->AudioInfos)
            if (auto seconds = ConfigText::ParseSeconds(info.Length)) lengths.TryAdd(info.Name, *seconds);
    return 0;
}
