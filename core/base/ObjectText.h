#pragma once
// The text form of a value as the framework prints it: texts as they are, "True" /
// "False", integers in decimal, floats in general format with 7 significant digits
// and doubles with 15 (invariant culture), enumerations through their ToString when
// they have one. Every text the framework builds from values goes through here.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace GameFramework {
namespace ObjectTextDetail {

template <class T, class = void>
struct has_member_to_string : std::false_type {};
template <class T>
struct has_member_to_string<T, std::void_t<decltype(std::declval<const T&>().ToString())>> : std::true_type {};

template <class T, class = void>
struct has_free_to_string : std::false_type {};
template <class T>
struct has_free_to_string<T, std::void_t<decltype(ToString(std::declval<const T&>()))>> : std::true_type {};

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class T>
struct is_smart_ptr : std::false_type {};
template <class T>
struct is_smart_ptr<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct is_smart_ptr<std::unique_ptr<T, D>> : std::true_type {};

}  // namespace ObjectTextDetail

// Appends a floating-point number in general format ("G7", "G15") with the given digits.
void AppendGeneral(std::string& out, double v, int digits);

// True for values that print as a null argument (null pointers and texts, empty
// optionals).
template <class T>
bool IsNullValue(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_array_v<T>) {
        (void)v;
        return false;
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return true;
    } else if constexpr (std::is_pointer_v<D>) {
        return v == nullptr;
    } else if constexpr (ObjectTextDetail::is_optional<D>::value) {
        return !v.has_value();
    } else if constexpr (ObjectTextDetail::is_smart_ptr<D>::value) {
        return v == nullptr;
    } else {
        (void)v;
        return false;
    }
}

// Appends the text form of a non-null value (a null value appends nothing).
template <class T>
void AppendText(std::string& out, const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        out.append(v);
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        out.append(v);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        if (v) out.append(v);
    } else if constexpr (std::is_same_v<D, std::nullptr_t>) {
    } else if constexpr (std::is_same_v<D, bool>) {
        out.append(v ? "True" : "False");
    } else if constexpr (std::is_same_v<D, char>) {
        out.push_back(v);
    } else if constexpr (std::is_integral_v<D>) {
        char buf[24];
        std::to_chars_result r;
        if constexpr (std::is_signed_v<D>)
            r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        else
            r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(v));
        out.append(buf, static_cast<size_t>(r.ptr - buf));
    } else if constexpr (std::is_same_v<D, float>) {
        AppendGeneral(out, static_cast<double>(v), 7);
    } else if constexpr (std::is_floating_point_v<D>) {
        AppendGeneral(out, static_cast<double>(v), 15);
    } else if constexpr (ObjectTextDetail::has_member_to_string<D>::value) {
        out.append(v.ToString());
    } else if constexpr (ObjectTextDetail::has_free_to_string<D>::value) {
        out.append(ToString(v));
    } else if constexpr (std::is_enum_v<D>) {
        AppendText(out, static_cast<std::underlying_type_t<D>>(v));
    } else if constexpr (ObjectTextDetail::is_optional<D>::value) {
        if (v) AppendText(out, *v);
    } else if constexpr (std::is_pointer_v<D> || ObjectTextDetail::is_smart_ptr<D>::value) {
        if (v) AppendText(out, *v);
    } else {
        static_assert(sizeof(D) == 0, "no text form for this type: give it a ToString()");
    }
}

template <class T>
std::string ToText(const T& v) {
    std::string s;
    AppendText(s, v);
    return s;
}

}  // namespace GameFramework
