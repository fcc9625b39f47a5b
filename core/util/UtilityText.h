#pragma once
// Utility::Text: the framework's one composite formatter and a few text helpers.
//
// A format item is "{index[,alignment][:format]}"; "{{" and "}}" stand for literal
// braces. Values print as ObjectText prints them (texts as
// they are, "True"/"False", float G7, double G15, invariant culture); a null value
// (null pointer or text, empty optional) prints as "". A format string is applied
// to numbers (standard formats such as "x8", "F2", "N0" and custom ones such as
// "00", "#,##0.00", "0.0%", "0.00E+00", "0;(0);-": see NumberFormat.h), to
// enumerations (D and X give the number) and to any type with a member
// ToString(std::string_view format); other values ignore it. An alignment pads
// with spaces to a width counted in UTF-16 code units (a character outside the
// basic plane counts two). A malformed format (an unclosed item, a lone "}", an
// index past the arguments, a standard format a number does not know) raises
// std::invalid_argument; a null format raises GameFrameworkException "Format is
// invalid.".
//
// Each thread formats into its own reused builder (created with 1024 characters of
// capacity), so a call allocates nothing beyond the returned text.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/base/NumberFormat.h"
#include "core/base/ObjectText.h"

namespace GameFramework {
namespace Utility {

// The format argument of Text::Format: any text, including a null C string.
class FormatText {
public:
    FormatText(const char* s) : data_(s ? std::string_view(s) : std::string_view()), null_(s == nullptr) {}
    FormatText(std::nullptr_t) : null_(true) {}
    FormatText(const std::string& s) : data_(s) {}
    FormatText(std::string_view s) : data_(s) {}
    bool IsNull() const { return null_; }
    std::string_view View() const { return data_; }

private:
    std::string_view data_;
    bool null_ = false;
};

namespace TextDetail {

// One type-erased argument: a pointer to the value and the function that appends it
// under a format string.
struct FormatArg {
    const void* value;
    void (*append)(std::string& out, const void* value, std::string_view spec);
};

template <class T, class = void>
struct has_format_to_string : std::false_type {};
template <class T>
struct has_format_to_string<T, std::void_t<decltype(std::declval<const T&>().ToString(std::string_view()))>>
    : std::true_type {};

template <class T>
void AppendValue(std::string& out, const T& v, std::string_view spec) {
    using D = std::decay_t<T>;
    if (IsNullValue(v)) return;
    if (spec.empty()) {
        if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool> && !std::is_same_v<D, char>) {
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, v);
            out.append(buf, static_cast<size_t>(r.ptr - buf));
        } else {
            AppendText(out, v);
        }
    } else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, char> || std::is_same_v<D, const char*> ||
                         std::is_same_v<D, char*>) {
        AppendText(out, v);
    } else if constexpr (std::is_integral_v<D>) {
        NumberFormat::AppendInteger(out, static_cast<uint64_t>(v), std::is_signed_v<D>, static_cast<int>(sizeof(D)), spec);
    } else if constexpr (std::is_floating_point_v<D>) {
        NumberFormat::AppendFloating(out, static_cast<double>(v), std::is_same_v<D, float>, spec);
    } else if constexpr (has_format_to_string<D>::value) {
        out.append(v.ToString(spec));
    } else if constexpr (std::is_enum_v<D>) {
        const char c = spec[0];
        if (c == 'D' || c == 'd' || c == 'X' || c == 'x') {
            using U = std::underlying_type_t<D>;
            NumberFormat::AppendInteger(out, static_cast<uint64_t>(static_cast<U>(v)), std::is_signed_v<U>, static_cast<int>(sizeof(U)), spec);
        } else {
            AppendText(out, v);
        }
    } else if constexpr (ObjectTextDetail::is_optional<D>::value) {
        AppendValue(out, *v, spec);
    } else if constexpr (std::is_pointer_v<D> || ObjectTextDetail::is_smart_ptr<D>::value) {
        AppendValue(out, *v, spec);
    } else {
        AppendText(out, v);
    }
}

template <class T>
void AppendErased(std::string& out, const void* p, std::string_view spec) {
    AppendValue(out, *static_cast<const T*>(p), spec);
}

inline void AppendCString(std::string& out, const void* p, std::string_view) {
    if (p) out.append(static_cast<const char*>(p));
}

template <class T>
FormatArg MakeArg(const T& v) {
    if constexpr (std::is_array_v<T>) {
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>, "no text form for this array type");
        return FormatArg{static_cast<const void*>(&v[0]), &AppendCString};
    } else {
        return FormatArg{static_cast<const void*>(&v), &AppendErased<T>};
    }
}

// Formats into the calling thread's builder and returns the text.
std::string FormatArgs(FormatText format, const FormatArg* args, size_t count);
// Appends the formatted text to out (no builder involved).
void AppendFormat(std::string& out, std::string_view format, const FormatArg* args, size_t count);

}  // namespace TextDetail

class Text {
public:
    // Composite formatting of any number of values ("{0}", "{1:x8}", "{2,-6}").
    template <class... Args>
    static std::string Format(FormatText format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return TextDetail::FormatArgs(format, nullptr, 0);
        } else {
            const TextDetail::FormatArg list[] = {TextDetail::MakeArg(args)...};
            return TextDetail::FormatArgs(format, list, sizeof...(Args));
        }
    }
    // The same over an argument array of texts.
    static std::string Format(FormatText format, const std::vector<std::string>& args);
    // The same over an argument array that may be missing: a null array raises
    // GameFrameworkException "Args is invalid." (after the format check).
    static std::string Format(FormatText format, const std::vector<std::string>* args);

    // The lines of a text: breaks are "\r\n", "\r" or "\n" and are not part of the
    // lines; empty lines between breaks are kept, a break at the very end adds no
    // empty line. A null text gives no lines.
    static std::vector<std::string> SplitToLines(const char* text);
    static std::vector<std::string> SplitToLines(std::string_view text);

    // The type's full name, followed by "." and the name when the name is not empty.
    template <class T>
    static std::string GetFullName(std::string_view name) {
        return GetFullName(std::type_index(typeid(T)), name);
    }
    static std::string GetFullName(std::type_index type, std::string_view name);

    // A field name as shown to people: "m_MaxHP" -> "Max HP", "m_speed" -> "speed".
    static std::string FieldNameForDisplay(std::string_view fieldName);
};

}  // namespace Utility
}  // namespace GameFramework
