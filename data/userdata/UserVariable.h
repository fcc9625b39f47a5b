#pragma once
// One record of the user key-value store and the file's root record. The JSON
// member names are the field names, in declaration order.
#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace GameFramework {

struct UserVariable {
    std::string Key;
    std::optional<std::string> StrVar;  // missing until set; written as null
    int32_t IntVar = 0;
    float FloatVar = 0;

    static UserVariable BuildVariable(const std::string& key, const std::string& str) {
        UserVariable v;
        v.Key = key;
        v.StrVar = str;
        return v;
    }
    static UserVariable BuildVariable(const std::string& key, int32_t i) {
        UserVariable v;
        v.Key = key;
        v.IntVar = i;
        return v;
    }
    static UserVariable BuildVariable(const std::string& key, float f) {
        UserVariable v;
        v.Key = key;
        v.FloatVar = f;
        return v;
    }
    static UserVariable BuildVariable(const std::string& key, const std::string& str, int32_t i, float f) {
        UserVariable v;
        v.Key = key;
        v.StrVar = str;
        v.IntVar = i;
        v.FloatVar = f;
        return v;
    }
};
BOOST_DESCRIBE_STRUCT(UserVariable, (), (Key, StrVar, IntVar, FloatVar))

struct UserData {
    std::optional<std::vector<UserVariable>> UserDataList;
};
BOOST_DESCRIBE_STRUCT(UserData, (), (UserDataList))

}  // namespace GameFramework
