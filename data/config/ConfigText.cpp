#include "data/config/ConfigText.h"

#include <cmath>
#include <exception>
#include <limits>

#include "serialization/json/JsonText.h"

namespace GameFramework::ConfigText {

std::optional<boost::json::value> ParseFrom(std::string_view text, char open) {
    if (open != 0) {
        const size_t at = text.find(open);
        if (at == std::string_view::npos) return std::nullopt;
        text.remove_prefix(at);
    }
    boost::json::parser parser;
    boost::system::error_code ec;
    parser.write_some(text.data(), text.size(), ec);
    if (ec) return std::nullopt;
    try {
        return parser.release();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string RecordKey(std::string_view piece) {
    const size_t colon = piece.find(':');
    if (colon == std::string_view::npos) return std::string();
    const size_t comma = piece.find(',', colon + 1);
    if (comma == std::string_view::npos) return std::string();
    std::string_view key = piece.substr(colon + 1, comma - colon - 1);
    while (!key.empty() && key.front() == '"') key.remove_prefix(1);
    while (!key.empty() && key.back() == '"') key.remove_suffix(1);
    return std::string(key);
}

std::optional<OnceAudioData::AudioList> ParseOnceAudio(std::string_view text) {
    std::optional<boost::json::value> v = ParseFrom(text, 0);
    if (!v || !v->is_object()) return std::nullopt;
    OnceAudioData::AudioList list;
    Engine::JsonUtility::FillFromObject(v->get_object(), list);
    return list;
}

std::optional<float> ParseSeconds(std::string_view text) {
    double seconds = 0;
    try {
        seconds = JsonText::ParseDouble(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!std::isfinite(seconds) || std::fabs(seconds) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(seconds);
}

}  // namespace GameFramework::ConfigText
