#include "serialization/json/JsonHelper.h"

#include <limits>

#include "core/util/Encoding.h"
#include "serialization/json/JsonText.h"

namespace GameFramework {

int JsonHelper::Next() {
    while (position_ < length_) {
        const char c = text_[static_cast<size_t>(position_)];
        currentPos_ = position_++;
        if (c == '\r' || c == '\n') continue;
        return static_cast<unsigned char>(c);
    }
    currentPos_ = length_;
    return kEnd;
}

int JsonHelper::NextSignificant() {
    for (;;) {
        const int c = Next();
        if (c != ' ') return c;
    }
}

void JsonHelper::Enter() {
    if (++depth_ > MaxDepth) throw JsonReadError("JSON nesting is deeper than " + std::to_string(MaxDepth) + " levels.");
}

JsonDataPtr JsonHelper::GetJsonData(std::string_view text) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw JsonReadError("JSON text is too long.");
    text_ = text;
    length_ = static_cast<int32_t>(text.size());
    position_ = 0;
    depth_ = 0;
    current_ = NextSignificant();
    if (current_ == '{') return ReadObject();
    if (current_ == '[') return ReadArray();
    return nullptr;
}

JsonDataPtr JsonHelper::ReadObject() {
    Enter();
    auto node = std::make_shared<JsonData>();
    node->SetType(DataType::OBJECT);
    std::string name;
    while (current_ != '}' && position_ < length_) {
        if (current_ == kEnd) break;
        if (current_ != ',') {
            // The member name: everything up to ":" but quotes and "{", stopping
            // early at "}" or the end of the text.
            name.clear();
            int c = current_;
            for (;;) {
                if (c == ':' || c == '}' || c == kEnd) break;
                if (c == '\\') {
                    ReadEscape(name);
                } else if (c != '"' && c != '{') {
                    name.push_back(static_cast<char>(c));
                }
                c = Next();
            }
            current_ = c;
            const std::string_view trimmed = JsonText::Trim(name);
            if (trimmed.empty()) break;
            std::string key(trimmed);
            node->SetValue(JsonScalar(std::move(key)), ReadMemberValue());
        }
        current_ = NextSignificant();
    }
    --depth_;
    return node;
}

JsonDataPtr JsonHelper::ReadMemberValue() {
    current_ = NextSignificant();
    if (current_ == '{') return ReadObject();
    if (current_ == '[') return ReadArray();
    return ReadScalar();
}

JsonDataPtr JsonHelper::ReadArray() {
    Enter();
    std::vector<JsonDataPtr> items;
    for (;;) {
        current_ = NextSignificant();
        if (current_ == ']' || current_ == kEnd) break;
        if (current_ == ',') continue;
        // A "}" where an element should be is malformed; it is skipped.
        if (current_ == '}') continue;
        if (current_ == '{') {
            items.push_back(ReadObject());
        } else if (current_ == '[') {
            items.push_back(ReadArray());
        } else if (JsonDataPtr v = ReadScalar()) {
            items.push_back(std::move(v));
        }
    }
    auto node = std::make_shared<JsonData>();
    node->InitArray(std::move(items));
    --depth_;
    return node;
}

void JsonHelper::ReadWord(std::string& out) {
    for (;;) {
        const int c = Next();
        if (c == kEnd || c == ',' || c == '"') return;
        if (c == '}' || c == ']') {
            // Read again by the enclosing object or array.
            position_ = currentPos_;
            return;
        }
        out.push_back(static_cast<char>(c));
    }
}

bool JsonHelper::ReadHex4(uint32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = Next();
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else return false;
        unit = unit * 16 + d;
    }
    return true;
}

void JsonHelper::ReadEscape(std::string& out) {
    const int32_t afterBackslash = position_;
    const int c = Next();
    switch (c) {
        case '"': out.push_back('"'); return;
        case '\\': out.push_back('\\'); return;
        case '/': out.push_back('/'); return;
        case 'b': out.push_back('\b'); return;
        case 'f': out.push_back('\f'); return;
        case 'n': out.push_back('\n'); return;
        case 'r': out.push_back('\r'); return;
        case 't': out.push_back('\t'); return;
        case 'u': {
            uint32_t unit;
            if (!ReadHex4(unit)) break;
            char32_t cp = unit;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                // A high surrogate pairs with a following \uDC00..\uDFFF.
                const int32_t afterFirst = position_;
                uint32_t low;
                if (Next() == '\\' && Next() == 'u' && ReadHex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                    cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                } else {
                    position_ = afterFirst;
                    cp = 0xFFFD;
                }
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                cp = 0xFFFD;
            }
            Encoding::AppendUtf8(out, cp);
            return;
        }
        default: break;
    }
    // No escape: the backslash stands for itself and what follows is read as usual.
    out.push_back('\\');
    position_ = afterBackslash;
}

void JsonHelper::ReadText(std::string& out) {
    for (;;) {
        const int c = Next();
        if (c == kEnd || c == '"') return;
        if (c == '\\') {
            ReadEscape(out);
            continue;
        }
        out.push_back(static_cast<char>(c));
    }
}

JsonDataPtr JsonHelper::ReadScalar() {
    const int first = current_;
    const int32_t firstPos = currentPos_;
    if (first == '"') {
        std::string s;
        ReadText(s);
        auto node = std::make_shared<JsonData>();
        node->InitString(std::move(s));
        return node;
    }
    if (first == 't' || first == 'T' || first == 'f' || first == 'F') {
        std::string word(1, static_cast<char>(first));
        ReadWord(word);
        auto node = std::make_shared<JsonData>();
        node->SetValue(JsonText::EqualsLower(word, "true"));
        return node;
    }
    if (first == 'n' || first == 'N') {
        std::string word;
        ReadWord(word);
        return nullptr;
    }
    std::string word;
    if (first != kEnd) word.push_back(static_cast<char>(first));
    ReadWord(word);
    if (JsonText::EqualsLower(word, "null")) return nullptr;
    if (word == "}" || word == "]") {
        // A missing value: the enclosing object reads that bracket again.
        position_ = firstPos;
        return nullptr;
    }
    const std::string_view trimmed = JsonText::Trim(word);
    const double v = JsonText::ParseDouble(trimmed);
    auto node = std::make_shared<JsonData>();
    node->InitNumber(v, std::string(trimmed));
    return node;
}

}  // namespace GameFramework
