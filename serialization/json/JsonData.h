#pragma once
// One node of the framework's JSON value tree: an object, an array, a text, a
// number or a bool. Object members are keyed by their name text, array elements
// by their integer index; `keys` lists the text form of each key in order of first
// insertion (through SetValue), without repeats.
//
// A number node read from text keeps the number's source text beside its double,
// so that integer targets can read integers beyond 2^53 exactly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "serialization/json/DataType.h"

namespace GameFramework {

class JsonData;
using JsonDataPtr = std::shared_ptr<JsonData>;

// A scalar value or key. Keys are equal when their type and value are equal (the
// integer 0 and the text "0" are different keys).
using JsonScalar = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;
// The value of a node built from an array of scalars.
using JsonScalarArray = std::vector<JsonScalar>;
using JsonValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JsonScalarArray>;

// The text form of a scalar: the text itself, numbers in their number text form,
// "True" / "False", "" for null.
std::string ScalarText(const JsonScalar& v);

class JsonData {
public:
    struct Child {
        JsonScalar key;
        JsonDataPtr node;
        bool listed = false;  // its key's text has been put into `keys`
    };
    using Children = std::vector<Child>;

    JsonData() = default;
    JsonData(const JsonData&) = delete;
    JsonData& operator=(const JsonData&) = delete;

    // value := v; type := the kind of v's type. A null value raises
    // std::invalid_argument.
    void SetValue(bool v) { Assign(v, DataType::BOOL); }
    void SetValue(int32_t v) { Assign(v, DataType::NUMBER); }
    void SetValue(int64_t v) { Assign(v, DataType::NUMBER); }
    void SetValue(float v) { Assign(v, DataType::NUMBER); }
    void SetValue(double v) { Assign(v, DataType::NUMBER); }
    void SetValue(std::string v) { Assign(std::move(v), DataType::STRING); }
    void SetValue(const char* v);
    void SetValue(JsonScalarArray v) { Assign(std::move(v), DataType::ARRAY); }
    void SetValue(const JsonValue& v);
    // Stores node under key (replacing or adding), then lists the key's text in
    // `keys` unless it is there already. `type` is not changed. A null key raises
    // std::invalid_argument and stores nothing.
    void SetValue(const JsonScalar& key, JsonDataPtr node);
    // type := "array", count := number of items (0 for none), then SetValue(i, item i).
    void SetValue(const std::vector<JsonDataPtr>* list);
    void SetValue(const std::vector<JsonDataPtr>& list) { SetValue(&list); }

    // The child stored under key, or null.
    JsonData* Get(const JsonScalar& key) const;
    JsonData* operator[](const JsonScalar& key) const { return Get(key); }
    // Stores node under key without listing the key in `keys` (the indexer's set).
    void Set(const JsonScalar& key, JsonDataPtr node);

    // `keys` when the type is "object", else null.
    const std::vector<std::string>* GetKeys() const;
    const Children& GetObjDict() const { return children_; }
    // Null unless the type is "array": a node per element of an array value, else
    // the children under the integer keys 0 .. count - 1 that exist, in order.
    std::optional<std::vector<JsonDataPtr>> GetList() const;

    const std::string& Type() const { return type_; }
    int32_t Count() const { return count_; }
    void SetType(std::string type) { type_ = std::move(type); }
    const JsonValue& Value() const { return value_; }
    // The source text of a number read from JSON text ("" otherwise).
    const std::string& NumberText() const { return numberText_; }

    std::string ToString() const;
    // 0 for a null value, else the integer of ToString() (std::invalid_argument for a
    // text that is not an integer, std::overflow_error beyond the range).
    int32_t ToInt() const;
    float ToFloat() const;
    bool ToBool() const;
    using ValueResult = std::variant<std::optional<std::vector<JsonDataPtr>>, bool, float, std::string>;
    // By type: "array" GetList(), "bool" ToBool(), "number" ToFloat(), else ToString().
    ValueResult ToValue() const;

    // Reader fast paths: a number with its source text, a text, a bool; a member or
    // element appended by the reader.
    void InitNumber(double v, std::string sourceText);
    void InitString(std::string v) { Assign(std::move(v), DataType::STRING); }
    void InitArray(std::vector<JsonDataPtr> items);

private:
    template <class V>
    void Assign(V&& v, const char* type) {
        value_ = std::forward<V>(v);
        type_ = type;
        numberText_.clear();
    }
    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t Find(const JsonScalar& key) const;
    size_t Insert(const JsonScalar& key, JsonDataPtr node);
    void ListKey(size_t pos);
    void BuildIndex() const;

    struct KeyHash {
        size_t operator()(const JsonScalar& k) const noexcept { return std::hash<JsonScalar>{}(k); }
    };

    std::string type_;
    int32_t count_ = 0;
    JsonValue value_;
    std::string numberText_;
    Children children_;
    std::vector<std::string> keys_;
    // Whether every key equals its position as an int32 (arrays); lookups then
    // need no index.
    bool positional_ = true;
    // Alternative of every listed key when they all share one whose values have
    // distinct texts (text, bool, int32, int64); -1 none yet, -2 mixed.
    int listedAlt_ = -1;
    mutable std::unique_ptr<std::unordered_map<JsonScalar, uint32_t, KeyHash>> index_;
};

}  // namespace GameFramework
