#pragma once
// The text side of the configuration readers: cutting a table's text, parsing its
// JSON and mapping it onto rows, without logging (ConfigRead writes the lines).
#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/config/BaseConfig.h"
#include "platform/JsonUtility.h"

namespace GameFramework {

// The play-once audio lengths table "OnceAudioConfig".
struct OnceAudioData {
    struct AudioInfo {
        std::string Name;
        std::string Length;  // seconds, a decimal number in text
    };
    struct AudioList {
        std::vector<AudioInfo> AudioInfos;
    };
};
BOOST_DESCRIBE_STRUCT(OnceAudioData::AudioInfo, (), (Name, Length))
BOOST_DESCRIBE_STRUCT(OnceAudioData::AudioList, (), (AudioInfos))

namespace ConfigText {

// The JSON value that starts at the first `open` character of the text (0: at the
// start); what follows the value is not read. None when the text has no such
// character or no readable JSON there.
std::optional<boost::json::value> ParseFrom(std::string_view text, char open);

// The rows of the list form (from the first '[') or of the wrapper form (from the
// first '{', rows in "Datas"); elements that are not objects are passed over. None
// when the text cannot be read.
template <class T>
std::optional<std::vector<T>> ParseRows(std::string_view text, char open, bool wrapper) {
    std::optional<boost::json::value> v = ParseFrom(text, open);
    if (!v) return std::nullopt;
    const boost::json::array* rows = nullptr;
    if (wrapper) {
        const boost::json::object* o = v->if_object();
        if (!o) return std::nullopt;
        if (const boost::json::value* datas = o->if_contains("Datas")) rows = datas->if_array();
        UnSerialization<T> table;
        if (rows) {
            table.Datas.reserve(rows->size());
            for (const boost::json::value& e : *rows) {
                if (!e.is_object()) continue;
                T row{};
                Engine::JsonUtility::FillFromObject(e.get_object(), row);
                table.Add(std::move(row));
            }
        }
        return std::move(table.Datas);
    }
    rows = v->if_array();
    if (!rows) return std::nullopt;
    std::vector<T> out;
    out.reserve(rows->size());
    for (const boost::json::value& e : *rows) {
        if (!e.is_object()) continue;
        T row{};
        Engine::JsonUtility::FillFromObject(e.get_object(), row);
        out.push_back(std::move(row));
    }
    return out;
}

// One row object from the first '{'.
template <class T>
std::optional<T> ParseSingle(std::string_view text) {
    std::optional<boost::json::value> v = ParseFrom(text, '{');
    if (!v || !v->is_object()) return std::nullopt;
    T row{};
    Engine::JsonUtility::FillFromObject(v->get_object(), row);
    return row;
}

// The key of a '^' record: the text between its first ':' and the first ','
// after it, without double quotes at either end; empty when there is none.
std::string RecordKey(std::string_view piece);

// Calls fn(piece) for every non-empty piece of the text cut at '^', except the
// piece after the last '^'.
template <class F>
void ForEachRecord(std::string_view text, F&& fn) {
    size_t pos = 0;
    for (size_t caret = text.find('^'); caret != std::string_view::npos; caret = text.find('^', pos)) {
        const std::string_view piece = text.substr(pos, caret - pos);
        pos = caret + 1;
        if (!piece.empty()) fn(piece);
    }
}

// The whole text as the play-once audio table; none when it cannot be read.
std::optional<OnceAudioData::AudioList> ParseOnceAudio(std::string_view text);
// Seconds from a decimal number text ("." as the point, blanks around allowed);
// none when it is no number or beyond the float range.
std::optional<float> ParseSeconds(std::string_view text);

}  // namespace ConfigText
}  // namespace GameFramework
