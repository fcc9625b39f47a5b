#pragma once
// JSON analytics event records. A record's class name is the event id and its
// properties are the event's keys; it writes itself as one flat JSON object of the
// properties that hold a value: its own properties in declaration order, then
// game_name. A text property that is empty and an optional number that holds no
// value are absent. Numbers are bare, optional bools "true" / "false", texts quoted
// with '"', '\\' and control characters escaped and bytes that are not UTF-8
// written as U+FFFD; a text free of those comes out byte for byte. A record with
// nothing to write writes the empty text.
//
// Both writers share one text builder each (main thread only); a warm ToJson
// allocates nothing but its result.
#include <boost/describe.hpp>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace GameFramework {

class NewReportJsonProperties {
public:
    virtual ~NewReportJsonProperties() = default;
    virtual const std::string& get_game_name() const = 0;
    virtual void set_game_name(std::string name) = 0;
    // Empties every property but game_name.
    virtual void ClearProperties() = 0;
    // The record's class name.
    virtual std::string_view GetEventKey() const = 0;
    virtual std::string ToJson() const = 0;
};

enum class ReportPropertyKind : uint8_t { Int, Text, Bool };

// One property of a record class: its name and where its value lives.
template <class T>
struct ReportProperty {
    const char* name;
    ReportPropertyKind kind;
    std::string T::*text = nullptr;
    std::optional<int32_t> T::*number = nullptr;
    std::optional<bool> T::*flag = nullptr;

    static constexpr ReportProperty Make(const char* n, std::string T::*m) {
        return {n, ReportPropertyKind::Text, m, nullptr, nullptr};
    }
    static constexpr ReportProperty Make(const char* n, std::optional<int32_t> T::*m) {
        return {n, ReportPropertyKind::Int, nullptr, m, nullptr};
    }
    static constexpr ReportProperty Make(const char* n, std::optional<bool> T::*m) {
        return {n, ReportPropertyKind::Bool, nullptr, nullptr, m};
    }
};

namespace ReportJsonWriter {
// The shared text builder of the record writer.
std::string& Builder();
// Appends the text quoted and escaped, bytes that are not UTF-8 as U+FFFD.
void AppendText(std::string& out, std::string_view text);
// Whether the text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
void AppendKey(std::string& out, const char* name);
void AppendInt(std::string& out, int32_t v);
}  // namespace ReportJsonWriter

class NewReportJsonPropertiesBase : public NewReportJsonProperties {
public:
    std::string game_name;

    const std::string& get_game_name() const override { return game_name; }
    void set_game_name(std::string name) override { game_name = std::move(name); }
};

// The base of the catalogue's record classes: T declares its properties and lists
// them in T::Properties().
template <class T>
class ReportRecord : public NewReportJsonPropertiesBase {
public:
    std::string_view GetEventKey() const override { return T::EventId; }

    void ClearProperties() override {
        T& self = static_cast<T&>(*this);
        for (const auto& p : T::Properties()) {
            if (p.text) (self.*p.text).clear();
            if (p.number) (self.*p.number).reset();
            if (p.flag) (self.*p.flag).reset();
        }
    }

    std::string ToJson() const override {
        std::string& out = ReportJsonWriter::Builder();
        out.clear();
        const T& self = static_cast<const T&>(*this);
        bool any = false;
        const auto key = [&](const char* name) {
            out.push_back(any ? ',' : '{');
            any = true;
            ReportJsonWriter::AppendKey(out, name);
        };
        for (const auto& p : T::Properties()) {
            switch (p.kind) {
                case ReportPropertyKind::Text:
                    if (const std::string& v = self.*p.text; !v.empty()) {
                        key(p.name);
                        ReportJsonWriter::AppendText(out, v);
                    }
                    break;
                case ReportPropertyKind::Int:
                    if (const auto& v = self.*p.number) {
                        key(p.name);
                        ReportJsonWriter::AppendInt(out, *v);
                    }
                    break;
                case ReportPropertyKind::Bool:
                    if (const auto& v = self.*p.flag) {
                        key(p.name);
                        out.append(*v ? "true" : "false");
                    }
                    break;
            }
        }
        if (!game_name.empty()) {
            key("game_name");
            ReportJsonWriter::AppendText(out, game_name);
        }
        if (!any) return {};
        out.push_back('}');
        return out;
    }
};

// The base of attribution records: sent by ReportManager::ReportAttEvent whatever
// the style, written by the framework's JSON serializer (every public member).
struct AFReportBaseData {
    bool att = false;
};
BOOST_DESCRIBE_STRUCT(AFReportBaseData, (), (att))

namespace ReportHelper {
std::string& Builder();
// The second flat writer: every value quoted (numbers too, a bool as "True" /
// "False"), absent values skipped; "{}" when nothing is written, "" for no object.
template <class T>
std::string ToNewReportJsonProperties(const T* obj) {
    if (!obj) return {};
    std::string& out = Builder();
    out.assign("{");
    bool any = false;
    const auto key = [&](const char* name) {
        if (any) out.push_back(',');
        any = true;
        ReportJsonWriter::AppendKey(out, name);
    };
    std::string number;
    for (const auto& p : T::Properties()) {
        switch (p.kind) {
            case ReportPropertyKind::Text:
                if (const std::string& v = obj->*p.text; !v.empty()) {
                    key(p.name);
                    ReportJsonWriter::AppendText(out, v);
                }
                break;
            case ReportPropertyKind::Int:
                if (const auto& v = obj->*p.number) {
                    key(p.name);
                    number.clear();
                    ReportJsonWriter::AppendInt(number, *v);
                    ReportJsonWriter::AppendText(out, number);
                }
                break;
            case ReportPropertyKind::Bool:
                if (const auto& v = obj->*p.flag) {
                    key(p.name);
                    out.append(*v ? "\"True\"" : "\"False\"");
                }
                break;
        }
    }
    if constexpr (std::is_base_of_v<NewReportJsonPropertiesBase, T>) {
        if (!obj->game_name.empty()) {
            key("game_name");
            ReportJsonWriter::AppendText(out, obj->game_name);
        }
    }
    out.push_back('}');
    return out;
}
}  // namespace ReportHelper

}  // namespace GameFramework
