#pragma once
// The kinds of values the framework's JSON knows, and the kind of a C++ type.
//
//   number      int32_t, int64_t, float, double
//   string      std::string (and string views / C texts when written)
//   bool        bool
//   dictionary  a map (a type with key_type and mapped_type)
//   array       a list (vector, deque, list), a fixed array (std::array) or
//               another sequence (set, ...)
//   object      a record that describes its members with BOOST_DESCRIBE_STRUCT /
//               BOOST_DESCRIBE_CLASS
//   other       anything else (small and unsigned integers, enumerations, types
//               without a description)
//
// std::optional, std::shared_ptr and std::unique_ptr are the nullable forms of a
// value; their kind is the kind of what they hold.
#include <array>
#include <boost/describe.hpp>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace GameFramework {

struct DataType {
    static constexpr const char* NUMBER = "number";
    static constexpr const char* STRING = "string";
    static constexpr const char* BOOL = "bool";
    static constexpr const char* ARRAY = "array";
    static constexpr const char* DICTIONARY = "dictionary";
    static constexpr const char* OBJECT = "object";
    static constexpr const char* OTHER = "other";
};

namespace JsonTraits {

enum class Kind { Number, String, Bool, Array, Dictionary, Object, Other };

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};
template <class T> struct is_shared : std::false_type {};
template <class T> struct is_shared<std::shared_ptr<T>> : std::true_type {};
template <class T> struct is_unique : std::false_type {};
template <class T, class D> struct is_unique<std::unique_ptr<T, D>> : std::true_type {};

// Nullable wrappers and what they hold.
template <class T>
constexpr bool is_nullable = is_optional<T>::value || is_shared<T>::value || is_unique<T>::value;
template <class T, class = void> struct unwrap { using type = T; };
template <class T> struct unwrap<std::optional<T>> { using type = T; };
template <class T> struct unwrap<std::shared_ptr<T>> { using type = T; };
template <class T, class D> struct unwrap<std::unique_ptr<T, D>> { using type = T; };

// Lists: growable sequences the reader can append to.
template <class T> struct is_list : std::false_type {};
template <class T, class A> struct is_list<std::vector<T, A>> : std::true_type {};
template <class T, class A> struct is_list<std::deque<T, A>> : std::true_type {};
template <class T, class A> struct is_list<std::list<T, A>> : std::true_type {};

// Fixed arrays.
template <class T> struct is_fixed_array : std::false_type {};
template <class T, size_t N> struct is_fixed_array<std::array<T, N>> : std::true_type {};

template <class T, class = void> struct is_map : std::false_type {};
template <class T>
struct is_map<T, std::void_t<typename T::key_type, typename T::mapped_type, decltype(std::declval<T&>().begin())>>
    : std::true_type {};

template <class T, class = void> struct is_sequence : std::false_type {};
template <class T>
struct is_sequence<T, std::void_t<typename T::value_type, decltype(std::declval<const T&>().begin()),
                                  decltype(std::declval<const T&>().end())>> : std::true_type {};

template <class T>
constexpr bool is_text = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                         std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <class T>
constexpr bool is_number = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, long long> ||
                           std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
constexpr bool is_record = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;

template <class T>
constexpr Kind KindOf() {
    using D = std::remove_cv_t<T>;
    if constexpr (is_nullable<D>) {
        return KindOf<typename unwrap<D>::type>();
    } else if constexpr (is_number<D>) {
        return Kind::Number;
    } else if constexpr (is_text<D>) {
        return Kind::String;
    } else if constexpr (std::is_same_v<D, bool>) {
        return Kind::Bool;
    } else if constexpr (is_map<D>::value) {
        return Kind::Dictionary;
    } else if constexpr (is_fixed_array<D>::value || is_list<D>::value || is_sequence<D>::value) {
        return Kind::Array;
    } else if constexpr (is_record<D>) {
        return Kind::Object;
    } else {
        return Kind::Other;
    }
}

}  // namespace JsonTraits

struct JsonTools {
    // The kind name of a type (one of the DataType texts).
    template <class T>
    static const char* GetDataType() {
        return KindName(JsonTraits::KindOf<T>());
    }
    static const char* KindName(JsonTraits::Kind k) {
        switch (k) {
            case JsonTraits::Kind::Number: return DataType::NUMBER;
            case JsonTraits::Kind::String: return DataType::STRING;
            case JsonTraits::Kind::Bool: return DataType::BOOL;
            case JsonTraits::Kind::Array: return DataType::ARRAY;
            case JsonTraits::Kind::Dictionary: return DataType::DICTIONARY;
            case JsonTraits::Kind::Object: return DataType::OBJECT;
            case JsonTraits::Kind::Other: return DataType::OTHER;
        }
        return DataType::OTHER;
    }
};

}  // namespace GameFramework
