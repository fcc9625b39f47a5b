#pragma once
// Base of every configuration row. A row's fields are plain public fields named
// after the members of its JSON object, described with BOOST_DESCRIBE_STRUCT
// (BaseConfig as the base):
//
//   struct LevelConfig : BaseConfig {
//       int32_t id = 0;
//       std::string picture;
//       ConfigKey UniqueID() const override { return id; }
//   };
//   BOOST_DESCRIBE_STRUCT(LevelConfig, (BaseConfig), (id, picture))
#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace GameFramework {

// A row's key: an int or a text. Keys compare by value; an int never equals a text.
using ConfigKey = std::variant<int32_t, std::string>;

// The text form of a key (decimal for an int).
inline std::string ToString(const ConfigKey& key) {
    if (const int32_t* i = std::get_if<int32_t>(&key)) return std::to_string(*i);
    return std::get<std::string>(key);
}

class BaseConfig {
public:
    virtual ~BaseConfig() = default;
    // The row's key. Every row type read through a keyed reader defines it; the
    // base has none.
    virtual ConfigKey UniqueID() const { throw std::logic_error("The method or operation is not implemented."); }

    // Lists of arrays in the engine's JSON form.
    struct ListArrayInt {
        std::vector<int32_t> datas;
    };
    struct ListArrayString {
        std::vector<std::string> datas;
    };
};
BOOST_DESCRIBE_STRUCT(BaseConfig, (), ())
BOOST_DESCRIBE_STRUCT(BaseConfig::ListArrayInt, (), (datas))
BOOST_DESCRIBE_STRUCT(BaseConfig::ListArrayString, (), (datas))

// A table in the wrapper form of the engine's JSON utility: {"Datas":[rows]}.
template <class T>
struct UnSerialization {
    std::vector<T> Datas;
    void Add(T row) { Datas.push_back(std::move(row)); }
};

}  // namespace GameFramework
