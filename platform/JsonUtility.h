#pragma once
// The engine's record JSON utility: fills a record's public fields by name (missing
// members keep their values, extra members are ignored) and writes them in
// declaration order. A member of another kind, or a number beyond the field's
// range, leaves the field as it was. Records describe their fields with
// BOOST_DESCRIBE_STRUCT. A record type that is not marked serializable (it
// declares `static constexpr bool kSerializable = false;`) is left out: a field of
// that type, or a list of it, is neither written nor read.
#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::JsonUtility {
namespace detail {

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_string_map : std::false_type {};
template <class V, class C, class A>
struct is_string_map<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
constexpr bool is_record = boost::describe::has_describe_members<T>::value;

template <class T, class = void>
struct marked_serializable : std::true_type {};
template <class T>
struct marked_serializable<T, std::void_t<decltype(T::kSerializable)>> : std::bool_constant<T::kSerializable> {};
// Whether a field of this type takes part in the JSON text.
template <class T>
constexpr bool field_written() {
    if constexpr (is_vector<T>::value)
        return field_written<typename T::value_type>();
    else if constexpr (is_record<T>)
        return marked_serializable<T>::value;
    else
        return true;
}

// A whole number that fits the field; false (field unchanged) otherwise.
template <class I>
bool ToInteger(const boost::json::value& v, I& out) {
    using L = std::numeric_limits<I>;
    if (v.is_int64()) {
        const int64_t x = v.get_int64();
        if constexpr (std::is_signed_v<I>) {
            if (x < static_cast<int64_t>(L::min()) || x > static_cast<int64_t>(L::max())) return false;
        } else {
            if (x < 0 || static_cast<uint64_t>(x) > static_cast<uint64_t>(L::max())) return false;
        }
        out = static_cast<I>(x);
        return true;
    }
    if (v.is_uint64()) {
        const uint64_t x = v.get_uint64();
        if (x > static_cast<uint64_t>(L::max())) return false;
        out = static_cast<I>(x);
        return true;
    }
    if (v.is_double()) {
        // A whole number written with a point or an exponent (3.0, 1e2).
        const double d = v.get_double();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        if (d < static_cast<double>(L::min()) || d >= static_cast<double>(L::max()) + 1.0) return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

template <class T>
void Read(const boost::json::value& v, T& out);

template <class T>
void ReadRecord(const boost::json::object& o, T& out) {
    using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto D) {
        using F = std::remove_cvref_t<decltype(out.*D.pointer)>;
        if constexpr (field_written<F>())
            if (const auto* v = o.if_contains(D.name)) Read(*v, out.*D.pointer);
    });
}

// A member of another kind (a text for a number, a number beyond the field's
// range) leaves the field as it was.
template <class T>
void Read(const boost::json::value& v, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_bool()) out = v.as_bool();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (ToInteger(v, raw)) out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        T raw{};
        if (ToInteger(v, raw)) out = raw;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) {
            const double d = v.to_number<double>();
            if constexpr (std::is_same_v<T, float>) {
                if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return;
            }
            out = static_cast<T>(d);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) out = std::string(v.as_string());
    } else if constexpr (is_vector<T>::value) {
        if (v.is_array()) {
            out.clear();
            for (const auto& e : v.as_array()) {
                typename T::value_type item{};
                Read(e, item);
                out.push_back(std::move(item));
            }
        }
    } else if constexpr (is_string_map<T>::value) {
        if (v.is_object()) {
            out.clear();
            for (const auto& [k, e] : v.as_object()) {
                typename T::mapped_type item{};
                Read(e, item);
                out.insert_or_assign(std::string(k), std::move(item));
            }
        }
    } else if constexpr (is_record<T>) {
        if (v.is_object()) ReadRecord(v.as_object(), out);
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by the record JSON utility");
    }
}

inline void WriteString(std::string& out, std::string_view s) {
    out.push_back('"');
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
}

template <class T>
void Write(std::string& out, const T& v);

template <class T>
void WriteRecord(std::string& out, const T& obj) {
    using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    out.push_back('{');
    bool first = true;
    boost::mp11::mp_for_each<Members>([&](auto D) {
        using F = std::remove_cvref_t<decltype(obj.*D.pointer)>;
        if constexpr (field_written<F>()) {
            if (!first) out.push_back(',');
            first = false;
            WriteString(out, D.name);
            out.push_back(':');
            Write(out, obj.*D.pointer);
        }
    });
    out.push_back('}');
}

template <class T>
void Write(std::string& out, const T& v) {
    char buf[40];
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        out += std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(v);
    } else if constexpr (std::is_same_v<T, float>) {
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        out += buf;
    } else if constexpr (std::is_floating_point_v<T>) {
        std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
        out += buf;
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteString(out, v);
    } else if constexpr (is_vector<T>::value) {
        out.push_back('[');
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out.push_back(',');
            Write(out, v[i]);
        }
        out.push_back(']');
    } else if constexpr (is_string_map<T>::value) {
        out.push_back('{');
        bool first = true;
        for (const auto& [k, e] : v) {
            if (!first) out.push_back(',');
            first = false;
            WriteString(out, k);
            out.push_back(':');
            Write(out, e);
        }
        out.push_back('}');
    } else if constexpr (is_record<T>) {
        WriteRecord(out, v);
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by the record JSON utility");
    }
}

}  // namespace detail

// Fills obj from the text; false (obj unchanged) when the text is not a JSON object.
template <class T>
bool FromJsonOverwrite(std::string_view text, T& obj) {
    boost::system::error_code ec;
    auto v = boost::json::parse(text, ec);
    if (ec || !v.is_object()) return false;
    detail::ReadRecord(v.as_object(), obj);
    return true;
}

// Fills obj from an already parsed JSON object.
template <class T>
void FillFromObject(const boost::json::object& o, T& obj) {
    detail::ReadRecord(o, obj);
}

// A new record from the text; none when the text is not a JSON object.
template <class T>
std::optional<T> FromJson(std::string_view text) {
    T obj{};
    if (!FromJsonOverwrite(text, obj)) return std::nullopt;
    return obj;
}

template <class T>
std::string ToJson(const T& obj) {
    std::string out;
    detail::Write(out, obj);
    return out;
}

}  // namespace Engine::JsonUtility
