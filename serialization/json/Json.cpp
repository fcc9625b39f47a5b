#include "serialization/json/Json.h"

#include "platform/AsciiText.h"

namespace GameFramework {

Json& Json::Instance() {
    static Json& instance = *new Json();
    return instance;
}

namespace {

// Line breaks go before reading: CR + blank, LF + blank, then every remaining CR
// and LF, in that order.
std::string RemoveLineBreaks(std::string_view text) {
    auto removeAll = [](std::string& s, std::string_view what) {
        size_t w = 0, r = 0;
        while (r < s.size()) {
            if (s.compare(r, what.size(), what) == 0) {
                r += what.size();
                continue;
            }
            s[w++] = s[r++];
        }
        s.resize(w);
    };
    std::string s(text);
    removeAll(s, "\r ");
    removeAll(s, "\n ");
    removeAll(s, "\r");
    removeAll(s, "\n");
    return s;
}

}  // namespace

JsonDataPtr Json::Parse(std::string_view text, bool& closed) {
    JsonHelper reader;
    JsonDataPtr tree;
    if (text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos) {
        tree = reader.GetJsonData(text);
    } else {
        const std::string flat = RemoveLineBreaks(text);
        tree = reader.GetJsonData(flat);
    }
    closed = reader.ReachedClose();
    return tree;
}

JsonDataPtr Json::ToObject(std::string_view text) {
    try {
        bool closed = false;
        return Parse(text, closed);
    } catch (const std::exception&) {
        return nullptr;
    }
}

JsonDataPtr Json::ToCompleteObject(std::string_view text) {
    try {
        bool closed = false;
        JsonDataPtr tree = Parse(text, closed);
        return closed ? tree : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool Json::IsCutShort(std::string_view text) {
    try {
        bool closed = false;
        return Parse(text, closed) && !closed;
    } catch (const std::exception&) {
        return true;  // the reader fails only inside an object or array
    }
}

namespace JsonDetail {

void WriteTree(std::string& out, const JsonData& node, int depth) {
    if (depth > JsonHelper::MaxDepth) throw JsonMapError("Node nests deeper than the JSON nesting limit.");
    const std::string& type = node.Type();
    if (type == DataType::NUMBER) {
        out.append(node.ToString());
    } else if (type == DataType::STRING) {
        JsonText::AppendQuoted(out, node.ToString());
    } else if (type == DataType::BOOL) {
        out.append(Engine::AsciiLower(node.ToString()));
    } else if (type == DataType::ARRAY) {
        out.push_back('[');
        const auto list = node.GetList();
        bool first = true;
        for (const JsonDataPtr& e : *list) {
            if (!first) out.push_back(',');
            first = false;
            if (e)
                WriteTree(out, *e, depth + 1);
            else
                out.append("null");
        }
        out.push_back(']');
    } else if (type == DataType::OBJECT) {
        out.push_back('{');
        bool first = true;
        for (const std::string& name : *node.GetKeys()) {
            if (!first) out.push_back(',');
            first = false;
            JsonText::AppendQuoted(out, name);
            out.push_back(':');
            if (const JsonData* c = node.GetMember(name))
                WriteTree(out, *c, depth + 1);
            else
                out.append("null");
        }
        out.push_back('}');
    }
}

}  // namespace JsonDetail
}  // namespace GameFramework
