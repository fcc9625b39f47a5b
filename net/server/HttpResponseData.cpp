#include "net/server/HttpResponseData.h"

#include <algorithm>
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

}  // namespace HttpEnvelopeReading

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
