#pragma once
// One node of the framework's JSON value tree: an object, an array, a text, a
// number or a bool. Object members are keyed by their name text, array elements
// by their integer index; the keys list holds the text form of each key in order
// of first insertion (through SetValue), without repeats.
//
// A number node read from text keeps the number's source text beside its double,
// so that integer targets can read integers beyond 2^53 exactly.
//
// Storage. A node is small (24 bytes: a kind, a scalar, and a text or a pointer to
// its container part). The reader builds a whole tree in one JsonArena: nodes, texts
// and child tables are carved from large blocks, and the tree lives until the last
// pointer to any of its nodes is gone (every JsonDataPtr into it shares the arena).
// Nodes made by callers (std::make_shared<JsonData>()) own their parts themselves;
// a node handed to SetValue is kept alive by the parent that holds it.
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
class JsonArena;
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
    // A child as the children map shows it.
    struct Child {
        JsonScalar key;
        JsonDataPtr node;
        bool listed = false;  // its key's text is in the keys list
    };
    using Children = std::vector<Child>;

    JsonData() = default;
    ~JsonData();
    JsonData(const JsonData&) = delete;
    JsonData& operator=(const JsonData&) = delete;
    // Moves the node's value and children into a new node; the source is left an
    // empty node. Pointers to the source do not follow.
    JsonData(JsonData&& other) noexcept;
    JsonData& operator=(JsonData&& other) noexcept;

    // value := v; type := the kind of v's type. A null value raises
    // std::invalid_argument.
    void SetValue(bool v);
    void SetValue(int32_t v);
    void SetValue(int64_t v);
    void SetValue(float v);
    void SetValue(double v);
    void SetValue(std::string v);
    void SetValue(const char* v);
    void SetValue(JsonScalarArray v);
    void SetValue(const JsonValue& v);
    // Stores node under key (replacing or adding), then lists the key's text in
    // the keys list unless it is there already. `type` is not changed. A null key
    // raises std::invalid_argument and stores nothing.
    void SetValue(const JsonScalar& key, JsonDataPtr node);
    // type := "array", count := number of items (0 for none), then SetValue(i, item i).
    void SetValue(const std::vector<JsonDataPtr>* list);
    void SetValue(const std::vector<JsonDataPtr>& list) { SetValue(&list); }

    // The child stored under key, or null.
    JsonData* Get(const JsonScalar& key) const;
    JsonData* operator[](const JsonScalar& key) const { return Get(key); }
    // The child stored under the text key name (as Get with a text key).
    JsonData* GetMember(std::string_view name) const;
    // The same, trying the child at position hint first; hint then moves past the
    // child found, so members looked up in their stored order are found at once.
    JsonData* GetMember(std::string_view name, size_t& hint) const;
    // Stores node under key without listing the key (the indexer's set).
    void Set(const JsonScalar& key, JsonDataPtr node);

    // The keys list when the type is "object", else null.
    const std::vector<std::string>* GetKeys() const;
    // Every child in the order it was first stored.
    Children GetObjDict() const;
    // Number of children stored (listed or not).
    size_t ChildCount() const;
    // Calls fn(key text, child) for every child in the order it was first stored;
    // the child may be null.
    template <class F>
    void ForEachChild(F&& fn) const;
    // Null unless the type is "array": a node per element of an array value, else
    // the children under the integer keys 0 .. count - 1 that exist, in order.
    std::optional<std::vector<JsonDataPtr>> GetList() const;

    const std::string& Type() const;
    int32_t Count() const;
    void SetType(std::string type);
    JsonValue Value() const;
    // The source text of a number read from JSON text ("" otherwise).
    std::string NumberText() const;
    // The text of a text node (none for any other value).
    std::optional<std::string_view> TextValue() const {
        if (vkind_ != kVString) return std::nullopt;
        return std::string_view(Text(), len_);
    }
    // A number read from a plain decimal integer text (at most 15 digits): its value.
    bool PlainInteger(int64_t& v) const {
        if (!(flags_ & kIntegerText)) return false;
        v = static_cast<int64_t>(num_.d);
        return true;
    }
    // Whether the node is a number read from a text of at most 15 significant
    // digits, whose double writes back (15 digits) as the same number.
    bool ShortNumberText() const;
    // Whether the node is a number read from JSON text.
    bool FromNumberText() const { return (flags_ & (kNumberText | kIntegerText)) != 0; }
    // The double of a node whose value is a double (null otherwise).
    const double* DoubleValue() const { return vkind_ == kVDouble ? &num_.d : nullptr; }

    std::string ToString() const;
    // 0 for a null value, else the integer of ToString() (std::invalid_argument for a
    // text that is not an integer, std::overflow_error beyond the range).
    int32_t ToInt() const;
    float ToFloat() const;
    bool ToBool() const;
    using ValueResult = std::variant<std::optional<std::vector<JsonDataPtr>>, bool, float, std::string>;
    // By type: "array" GetList(), "bool" ToBool(), "number" ToFloat(), else ToString().
    ValueResult ToValue() const;

private:
    friend class JsonArena;
    friend class JsonHelper;

    enum Kind : uint8_t { kNone, kObject, kArray, kString, kNumber, kBool, kCustom };
    enum VKind : uint8_t { kVNull, kVBool, kVInt32, kVInt64, kVFloat, kVDouble, kVString, kVArray };

    // A key in a compact form: a text key points at characters owned by the arena
    // or by the node's own store.
    // A scalar's bits (p: a text key's characters).
    union Bits {
        bool b;
        int32_t i;
        int64_t l;
        float f;
        double d;
        const char* p;
    };
    struct Key {
        Bits u{};
        uint32_t len = 0;
        uint8_t alt = 0;  // the JsonScalar alternative
        bool listed = false;
        bool kept = false;  // the node is one a caller handed in (kept alive by us)
        bool operator==(const Key& o) const;
        std::string_view text() const { return std::string_view(u.p, len); }
    };
    struct Slot {
        Key key;
        JsonData* node = nullptr;
    };
    // A member as the reader collects it: its key and its node in place.
    struct Member;
    struct Container;

    enum Flag : uint8_t {
        kNumberText = 1,    // the text is a number's source text
        kIntegerText = 2,   // the number's source text is the plain decimal of its value (not stored)
        kNullChild = 4,     // a child in place that stands for a JSON null
        kHasParts = 8,      // ptr_ holds the container part (which then holds the text)
    };

    bool HasParts() const { return (flags_ & kHasParts) != 0; }
    Container* PartsOrNull() const { return HasParts() ? ptr_.parts : nullptr; }
    const char* Text() const;
    void SetText(const char* text, uint32_t len);
    void ClearValue();
    void SetScalar(VKind vk, Kind k, Bits bits);
    Container& Parts();
    Key MakeKey(const JsonScalar& key);
    // A key that refers to the caller's text, for a lookup.
    static Key LookupKey(const JsonScalar& key);
    void ToSlots();
    void DropKeysMirror();
    static JsonScalar KeyScalar(const Key& k);
    static std::string KeyText(const Key& k);
    size_t Find(const Key& key) const;
    JsonData* NodeAt(size_t pos) const;
    Key KeyAt(size_t pos) const;
    size_t Insert(const JsonScalar& key, JsonDataPtr node);
    void ListKey(size_t pos);
    JsonDataPtr Share(size_t pos) const;

    Kind kind_ = kNone;
    VKind vkind_ = kVNull;
    uint8_t flags_ = 0;
    uint32_t len_ = 0;  // length of the text
    Bits num_{};
    union {
        const char* text;
        Container* parts;
    } ptr_{};
};

// The blocks a parsed tree lives in. Shared by every pointer into the tree.
class JsonArena {
public:
    JsonArena() = default;
    ~JsonArena();
    JsonArena(const JsonArena&) = delete;
    JsonArena& operator=(const JsonArena&) = delete;

    static std::shared_ptr<JsonArena> Create();
    // A copy of the characters, kept for the arena's life.
    const char* CopyText(std::string_view text);
    void* Allocate(size_t bytes);
    // Gives back the blocks that finished trees left for the calling thread's next
    // parses (at most 4 MB are kept).
    static void ReleaseCachedBlocks();
    std::shared_ptr<JsonArena> Self() const { return self_.lock(); }

    // An object node holding the members, or an array node holding the elements
    // (both moved into the arena).
    void SetMembers(JsonData& node, JsonData::Member* members, size_t n);
    void SetElements(JsonData& node, JsonData* elements, size_t n);
    // The node moved into the arena.
    JsonData* Adopt(JsonData&& node);
    // Sizes the first blocks for a text of this many bytes.
    void Expect(size_t textBytes);

private:
    struct Block {
        char* data;
        size_t size;
    };
    char* Grow(size_t bytes);

    std::weak_ptr<JsonArena> self_;
    std::vector<Block> blocks_;
    char* cur_ = nullptr;
    char* end_ = nullptr;
    // Runs of nodes in place; destroyed with the arena.
    std::vector<std::pair<JsonData*, size_t>> nodes_;
    size_t firstBlock_ = 4096;
    JsonData::Container* NewContainer(JsonData& node);
    JsonData* MoveNodes(JsonData* from, size_t n);
};

// The container part of a node: its children, keys list and what it owns.
// Children are held in one of two forms: in place, as the reader builds them (the
// nodes one after another, with their keys or keyed by position), or as slots of
// key and pointer once a caller changes them.
struct JsonData::Container {
    // What only some nodes need: those changed by callers, big objects and
    // objects whose keys list was asked for.
    struct Owned {
        std::unordered_map<const JsonData*, JsonDataPtr> kept;  // nodes handed in by callers
        std::vector<std::unique_ptr<char[]>> texts;             // text keys stored by callers
        std::string customType;
        std::string text;              // a text value stored by a caller
        JsonScalarArray scalarArray;   // the value of a node built from an array of scalars
        std::unique_ptr<std::vector<std::string>> keys;  // the keys list, once asked for or changed
        std::unique_ptr<std::vector<uint32_t>> index;    // open addressing: slot position + 1
    };

    const char* text = nullptr;  // the node's text
    JsonData* nodes = nullptr;   // children in place (in-place form)
    Key* names = nullptr;        // their keys; none for an array (keyed by position)
    Slot* slots = nullptr;       // slot form
    uint32_t size = 0;
    uint32_t capacity = 0;
    int32_t count = 0;           // number of elements of an array node
    bool inPlace = false;
    bool tableOwned = false;     // the slots came from the heap (else from the arena)
    bool inArena = false;        // this part was carved from an arena
    bool positional = true;      // every key equals its position as an int32
    bool keysMirror = false;     // the keys list is the keys of all children, in order
    int8_t listedAlt = -1;       // alternative of every listed key when they share one; -2 mixed
    JsonArena* arena = nullptr;  // where the children that are not kept live
    mutable std::unique_ptr<Owned> owned;

    Owned& Own() const {
        if (!owned) owned = std::make_unique<Owned>();
        return *owned;
    }
    ~Container();
};

struct JsonData::Member {
    Key key;
    JsonData node;
};

inline int32_t JsonData::Count() const { return HasParts() ? ptr_.parts->count : 0; }

template <class F>
void JsonData::ForEachChild(F&& fn) const {
    const Container* c = PartsOrNull();
    if (!c) return;
    for (uint32_t i = 0; i < c->size; ++i) fn(KeyText(KeyAt(i)), static_cast<const JsonData*>(NodeAt(i)));
}

}  // namespace GameFramework
