#include "net/server/HttpResponseData.h"

#include <algorithm>
#include <boost/json/basic_parser_impl.hpp>
#include <limits>

#include "serialization/json/JsonText.h"

namespace GameFramework {

namespace HttpEnvelopeReading {

// The integer of a number node read from its source text, or none for anything
// else (a text, a bool, a fraction, an exponent, a value beyond the int range).
std::optional<int32_t> IntegerOf(const JsonData& node) {
    if (node.Type() != DataType::NUMBER) return std::nullopt;
    int64_t v = 0;
    if (!node.PlainInteger(v)) {
        const std::string src = node.NumberText();
        if (src.empty() || !JsonText::IsIntegerText(src)) return std::nullopt;
        try {
            v = JsonText::ParseInt64(src);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(v);
}

bool Listed(const JsonData& node, std::string_view name) {
    const std::vector<std::string>* keys = node.GetKeys();
    return keys && std::find(keys->begin(), keys->end(), name) != keys->end();
}

// Collects the members of the object at "data"."version" of the top-level object.
class VersionPairsHandler {
public:
    static constexpr std::size_t max_object_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_array_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_key_size = static_cast<std::size_t>(-1);
    static constexpr std::size_t max_string_size = static_cast<std::size_t>(-1);

    std::vector<std::pair<std::string, int32_t>> pairs;
    bool badVersion = false;

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }
    bool on_object_begin(boost::system::error_code&) { return Enter(true); }
    bool on_object_end(std::size_t, boost::system::error_code&) { return Leave(); }
    bool on_array_begin(boost::system::error_code&) { return Enter(false); }
    bool on_array_end(std::size_t, boost::system::error_code&) { return Leave(); }
    bool on_key_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        key_.append(s.data(), s.size());
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        key_.append(s.data(), s.size());
        if (!frames_.empty()) frames_.back().key = std::move(key_);
        key_.clear();
        return true;
    }
    bool on_string_part(boost::json::string_view, std::size_t, boost::system::error_code&) { return true; }
    bool on_string(boost::json::string_view, std::size_t, boost::system::error_code&) { return Scalar(std::nullopt); }
    bool on_number_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_int64(int64_t v, boost::json::string_view, boost::system::error_code&) {
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return Scalar(std::nullopt);
        return Scalar(static_cast<int32_t>(v));
    }
    bool on_uint64(uint64_t v, boost::json::string_view, boost::system::error_code&) {
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return Scalar(std::nullopt);
        return Scalar(static_cast<int32_t>(v));
    }
    bool on_double(double, boost::json::string_view, boost::system::error_code&) { return Scalar(std::nullopt); }
    bool on_bool(bool, boost::system::error_code&) { return Scalar(std::nullopt); }
    bool on_null(boost::system::error_code&) { return Scalar(std::nullopt); }
    bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

private:
    struct Frame {
        bool object = false;
        std::string name;  // the key it stands under in its parent object
        std::string key;   // its current member's key
    };
    bool InVersion() const {
        return frames_.size() == 3 && frames_[0].object && frames_[1].object && frames_[2].object &&
               frames_[1].name == "data" && frames_[2].name == "version";
    }
    bool Enter(bool object) {
        if (InVersion()) badVersion = true;
        Frame frame;
        frame.object = object;
        if (!frames_.empty() && frames_.back().object) frame.name = frames_.back().key;
        frames_.push_back(std::move(frame));
        if (InVersion()) pairs.clear();  // a later "version" replaces an earlier one
        return true;
    }
    bool Leave() {
        frames_.pop_back();
        return true;
    }
    bool Scalar(std::optional<int32_t> v) {
        if (!InVersion()) return true;
        if (!v) {
            badVersion = true;
            return true;
        }
        pairs.emplace_back(frames_.back().key, *v);
        return true;
    }

    std::vector<Frame> frames_;
    std::string key_;
};

}  // namespace HttpEnvelopeReading

std::optional<std::vector<std::pair<std::string, int32_t>>> HttpResponse::VersionPairs(std::string_view text) {
    boost::json::basic_parser<HttpEnvelopeReading::VersionPairsHandler> parser{boost::json::parse_options{}};
    boost::system::error_code ec;
    const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    if (ec || used != text.size() || parser.handler().badVersion) return std::nullopt;
    return std::move(parser.handler().pairs);
}

JsonDataPtr HttpResponse::Detail::EnvelopeTree(std::string_view text, IResponseData& envelope) {
    JsonDataPtr tree = Json::ToCompleteObject(text);
    if (!tree || tree->Type() != DataType::OBJECT) return nullptr;
    envelope = IResponseData();
    if (const JsonData* code = tree->GetMember("code")) {
        const std::optional<int32_t> v = HttpEnvelopeReading::IntegerOf(*code);
        if (!v) return nullptr;
        envelope.code = *v;
    } else if (HttpEnvelopeReading::Listed(*tree, "code")) {
        return nullptr;  // "code": null
    }
    if (const JsonData* msg = tree->GetMember("msg")) {
        if (const auto t = msg->TextValue())
            envelope.msg.assign(t->data(), t->size());
        else if (msg->Type() != DataType::OBJECT && msg->Type() != DataType::ARRAY)
            envelope.msg = msg->ToString();
    }
    return tree;
}

std::optional<IResponseData> HttpResponse::ReadEnvelope(std::string_view text) {
    IResponseData envelope;
    if (!Detail::EnvelopeTree(text, envelope)) return std::nullopt;
    return envelope;
}

}  // namespace GameFramework
