#pragma once
// The framework's reflection JSON serializer. Writing walks a value by its C++
// type (see DataType.h for the kinds): numbers, texts and bools become scalars,
// lists and fixed arrays arrays, maps and records objects. A record contributes its
// public per-instance members in declaration order, as described with
// BOOST_DESCRIBE_STRUCT / BOOST_DESCRIBE_CLASS (static members are not written).
// Map keys that are numbers are written unquoted. Texts are written with '"', '\\'
// and control characters escaped; any other text is written byte for byte.
//
// Reading parses the text with JsonHelper and maps the tree onto the requested
// type by the declared types of the record's members. A null result is
// std::nullopt.
//
//   struct UserVariable { std::string Key; std::optional<std::string> StrVar; int IntVar; float FloatVar; };
//   BOOST_DESCRIBE_STRUCT(UserVariable, (), (Key, StrVar, IntVar, FloatVar))
//   std::string text = Json::ToJson(v);
//   std::optional<UserVariable> back = Json::ToObject<UserVariable>(text);
#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "serialization/json/DataType.h"
#include "serialization/json/JsonData.h"
#include "serialization/json/JsonHelper.h"
#include "serialization/json/JsonText.h"

namespace GameFramework {

// A value the serializer cannot write or map (a null where a value is needed, a
// map key that does not convert or repeats, a JSON null as a map value).
class JsonMapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace JsonDetail {

using JsonTraits::Kind;
using JsonTraits::KindOf;

// Thrown when a mapping goes deeper than the reader's nesting limit; GetT turns it
// into a null result.
struct DepthExceeded {};

template <class T>
bool IsNull(const T& v) {
    if constexpr (JsonTraits::is_nullable<T>)
        return !v;
    else if constexpr (std::is_pointer_v<T>)
        return v == nullptr;
    else
        return false;
}

template <class T>
const auto& Deref(const T& v) {
    if constexpr (JsonTraits::is_nullable<T>)
        return *v;
    else
        return v;
}

template <class T>
void Write(std::string& out, const T& v, int depth);

template <class T>
void WriteRecord(std::string& out, const T& v, int depth) {
    using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    out.push_back('{');
    bool first = true;
    boost::mp11::mp_for_each<Members>([&](auto D) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('"');
        out.append(D.name);
        out.append("\":");
        const auto& field = v.*D.pointer;
        if (IsNull(field))
            out.append("null");
        else
            Write(out, Deref(field), depth + 1);
    });
    out.push_back('}');
}

template <class T>
void Write(std::string& out, const T& v, int depth) {
    using D = std::remove_cv_t<T>;
    if (depth > JsonHelper::MaxDepth) throw JsonMapError("Value nests deeper than the JSON nesting limit.");
    if constexpr (JsonTraits::is_nullable<D>) {
        if (!v) throw JsonMapError("Value cannot be null.");
        Write(out, *v, depth);
    } else if constexpr (std::is_same_v<D, int32_t>) {
        JsonText::AppendNumber(out, v);
    } else if constexpr (std::is_same_v<D, int64_t> || std::is_same_v<D, long long>) {
        JsonText::AppendNumber(out, static_cast<int64_t>(v));
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        JsonText::AppendRoundTrip(out, v);
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        if (!v) throw JsonMapError("Value cannot be null.");
        JsonText::AppendQuoted(out, v);
    } else if constexpr (JsonTraits::is_text<D>) {
        JsonText::AppendQuoted(out, v);
    } else if constexpr (std::is_same_v<D, bool>) {
        out.append(v ? "true" : "false");
    } else if constexpr (KindOf<D>() == Kind::Dictionary) {
        out.push_back('{');
        bool first = true;
        for (const auto& [key, value] : v) {
            if (IsNull(key) || IsNull(value)) continue;
            if (!first) out.push_back(',');
            first = false;
            Write(out, Deref(key), depth + 1);
            out.push_back(':');
            Write(out, Deref(value), depth + 1);
        }
        out.push_back('}');
    } else if constexpr (KindOf<D>() == Kind::Array) {
        out.push_back('[');
        bool first = true;
        for (const auto& e : v) {
            if (!first) out.push_back(',');
            first = false;
            if (IsNull(e)) throw JsonMapError("A sequence holds a null element.");
            Write(out, Deref(e), depth + 1);
        }
        out.push_back(']');
    } else if constexpr (KindOf<D>() == Kind::Object) {
        WriteRecord(out, v, depth);
    } else {
        // "other": no text.
    }
}

void WriteTree(std::string& out, const JsonData& node, int depth);

// Mapping a node onto a type. Each returns false for a null result.
template <class T>
bool Read(const JsonData& node, T& out, int depth);

template <class T>
constexpr bool HasAnyPublicField() {
    using Inst = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    using Stat = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited |
                                                          boost::describe::mod_static>;
    return boost::mp11::mp_size<Inst>::value + boost::mp11::mp_size<Stat>::value > 0;
}

template <class T>
bool ReadRecord(const JsonData& node, T& out, int depth) {
    if constexpr (!HasAnyPublicField<T>()) {
        return false;
    } else {
        static_assert(std::is_default_constructible_v<T>, "a record read from JSON needs a no-argument constructor");
        out = T();
        using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
        size_t hint = 0;  // members written by this serializer come in field order
        boost::mp11::mp_for_each<Members>([&](auto D) {
            using F = std::remove_cv_t<std::remove_reference_t<decltype(out.*D.pointer)>>;
            using U = typename JsonTraits::unwrap<F>::type;
            const JsonData* c = node.GetMember(D.name, hint);
            if (!c) return;
            constexpr Kind k = KindOf<U>();
            if constexpr (k == Kind::Other) {
                return;
            } else if constexpr (k == Kind::Array && !JsonTraits::is_list<U>::value &&
                                 !JsonTraits::is_fixed_array<U>::value) {
                return;
            } else {
                if constexpr (k == Kind::Dictionary) {
                    if (c->ChildCount() == 0) return;
                }
                F& field = out.*D.pointer;
                if (!Read(*c, field, depth + 1)) {
                    // A null result: a nullable field becomes null, any other gets
                    // its type's empty value.
                    if constexpr (JsonTraits::is_nullable<F>)
                        field.reset();
                    else
                        field = F();
                }
            }
        });
        return true;
    }
}

template <class K>
K ConvertKey(const std::string& n) {
    if constexpr (std::is_same_v<K, std::string>) {
        return n;
    } else if constexpr (std::is_same_v<K, int32_t>) {
        return JsonText::ParseInt32(n);
    } else if constexpr (std::is_same_v<K, float>) {
        return JsonText::ToSingle(JsonText::ParseDouble(n));
    } else if constexpr (std::is_same_v<K, double>) {
        return JsonText::ParseDouble(n);
    } else {
        throw JsonMapError("Map key type cannot be read from JSON: \"" + n + "\"");
    }
}

template <class T>
bool Read(const JsonData& node, T& out, int depth) {
    using D = std::remove_cv_t<T>;
    if (depth > JsonHelper::MaxDepth) throw DepthExceeded{};
    if constexpr (JsonTraits::is_nullable<D>) {
        using U = typename JsonTraits::unwrap<D>::type;
        U value{};
        if (!Read(node, value, depth)) {
            out.reset();
            return false;
        }
        if constexpr (JsonTraits::is_optional<D>::value)
            out = std::move(value);
        else if constexpr (JsonTraits::is_shared<D>::value)
            out = std::make_shared<U>(std::move(value));
        else
            out = std::make_unique<U>(std::move(value));
        return true;
    } else if constexpr (std::is_same_v<D, bool>) {
        out = JsonText::EqualsLower(node.ToString(), "true");
        return true;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (const auto text = node.TextValue())
            out.assign(text->data(), text->size());
        else
            out = node.ToString();
        return true;
    } else if constexpr (std::is_same_v<D, int32_t> || std::is_same_v<D, int64_t> || std::is_same_v<D, long long>) {
        // A number read from text parses its source text when that is an integer,
        // so integers beyond 2^53 read back exactly.
        int64_t plain = 0;
        if (node.PlainInteger(plain)) {
            if constexpr (std::is_same_v<D, int32_t>) {
                if (plain < std::numeric_limits<int32_t>::min() || plain > std::numeric_limits<int32_t>::max())
                    throw std::overflow_error("Value was either too large or too small.");
            }
            out = static_cast<D>(plain);
            return true;
        }
        const std::string src = node.NumberText();
        const bool exact = !src.empty() && JsonText::IsIntegerText(src);
        if constexpr (std::is_same_v<D, int32_t>)
            out = JsonText::ParseInt32(exact ? src : node.ToString());
        else
            out = static_cast<D>(JsonText::ParseInt64(exact ? src : node.ToString()));
        return true;
    } else if constexpr (std::is_same_v<D, float>) {
        // The double read back from its number text form (15 digits). A number read
        // from a text of at most 15 significant digits is that double already.
        const double* d = node.DoubleValue();
        out = JsonText::ToSingle(d && node.ShortNumberText() ? *d : JsonText::ParseDouble(node.ToString()));
        return true;
    } else if constexpr (std::is_same_v<D, double>) {
        // A number read from text parses its source text, so that a double written
        // with more than 15 digits reads back the same.
        const double* d = node.DoubleValue();
        out = d && node.FromNumberText() ? *d : JsonText::ParseDouble(node.ToString());
        return true;
    } else if constexpr (JsonTraits::is_list<D>::value) {
        out.clear();
        if constexpr (std::is_same_v<D, std::vector<typename D::value_type, typename D::allocator_type>>)
            out.reserve(static_cast<size_t>(std::max(node.Count(), 0)));
        for (int32_t i = 0; i < node.Count(); ++i) {
            const JsonData* e = node.Get(JsonScalar(i));
            if (!e) continue;
            typename D::value_type item{};
            if (Read(*e, item, depth + 1)) out.push_back(std::move(item));
        }
        return true;
    } else if constexpr (JsonTraits::is_fixed_array<D>::value) {
        const int32_t n = static_cast<int32_t>(std::size(out));
        for (int32_t i = 0; i < n; ++i) out[i] = std::remove_reference_t<decltype(out[0])>{};
        for (int32_t i = 0; i < node.Count() && i < n; ++i) {
            const JsonData* e = node.Get(JsonScalar(i));
            if (!e) continue;
            std::remove_reference_t<decltype(out[0])> item{};
            if (Read(*e, item, depth + 1)) out[i] = std::move(item);
        }
        return true;
    } else if constexpr (KindOf<D>() == Kind::Dictionary) {
        using K = typename D::key_type;
        using V = typename D::mapped_type;
        if (node.ChildCount() == 0) return false;
        out.clear();
        node.ForEachChild([&](const std::string& name, const JsonData* child) {
            if (!child) throw JsonMapError("Map value of key \"" + name + "\" is null.");
            V value{};
            if (!Read(*child, value, depth + 1)) return;
            if (!out.emplace(ConvertKey<K>(name), std::move(value)).second)
                throw JsonMapError("An item with the same key has already been added: \"" + name + "\"");
        });
        return true;
    } else if constexpr (KindOf<D>() == Kind::Object) {
        return ReadRecord(node, out, depth);
    } else {
        // "other" and sequences that are neither lists nor fixed arrays.
        return false;
    }
}

}  // namespace JsonDetail

class Json {
public:
    // A shared object; every operation is static and needs nothing stored in it.
    static Json& Instance();

    // The JSON text of a value. A null value (an empty optional or pointer), a null
    // element of a sequence, or nesting beyond the limit raise JsonMapError.
    template <class T>
    static std::string ToJson(const T& value) {
        std::string out;
        if constexpr (std::is_same_v<T, JsonData>) {
            JsonDetail::WriteTree(out, value, 0);
        } else if constexpr (std::is_same_v<T, JsonDataPtr> || std::is_same_v<T, JsonData*> ||
                             std::is_same_v<T, const JsonData*>) {
            if (!value) throw JsonMapError("Node cannot be null.");
            JsonDetail::WriteTree(out, *value, 0);
        } else {
            JsonDetail::Write(out, value, 0);
        }
        return out;
    }

    // The root node of the text, or null when it has no object or array at its
    // start or cannot be read. Line breaks (and one blank after each) are removed
    // before reading.
    static JsonDataPtr ToObject(std::string_view text);
    // As ToObject, but only when the reader reached the closing bracket of the
    // top-level object or array: a text cut short, which the lenient reader would
    // close itself, gives null. For stored files that are always written whole.
    static JsonDataPtr ToCompleteObject(std::string_view text);
    // Whether the text starts an object or array (its first significant character
    // is "{" or "[") that the reader cannot read or does not close with its own
    // bracket: a JSON text cut short.
    static bool IsCutShort(std::string_view text);

    // A new T filled from the text; nullopt when there is no tree or nothing is made.
    // Mapping errors (a fraction for an integer, a map key that does not convert)
    // are raised to the caller.
    template <class T>
    static std::optional<T> ToObject(std::string_view text) {
        JsonDataPtr tree = ToObject(text);
        if (!tree) return std::nullopt;
        return GetT<T>(tree.get());
    }

    // A new value of T filled from the node (not null).
    template <class T>
    static std::optional<T> GetT(const JsonData* node) {
        if (!node) throw std::invalid_argument("Node cannot be null.");
        try {
            T value{};
            if (!JsonDetail::Read(*node, value, 0)) return std::nullopt;
            return std::optional<T>(std::move(value));
        } catch (const JsonDetail::DepthExceeded&) {
            return std::nullopt;
        }
    }

    // A new record filled from the node's members; nullopt when T has no public field.
    template <class T>
    static std::optional<T> GetObjT(const JsonData* node) {
        static_assert(JsonTraits::KindOf<T>() == JsonTraits::Kind::Object, "GetObjT takes a described record type");
        return GetT<T>(node);
    }

private:
    Json() = default;
    // The tree of the text (line breaks removed first); closed tells whether the
    // top-level value was closed. Throws what the reader throws.
    static JsonDataPtr Parse(std::string_view text, bool& closed);
};

}  // namespace GameFramework
