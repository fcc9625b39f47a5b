#include "serialization/json/JsonData.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

#include "serialization/json/JsonText.h"

namespace GameFramework {

namespace {

constexpr size_t kLinearLimit = 8;
constexpr size_t npos = static_cast<size_t>(-1);

const std::string& KindName(uint8_t kind) {
    static const std::string names[] = {"", DataType::OBJECT, DataType::ARRAY, DataType::STRING, DataType::NUMBER,
                                        DataType::BOOL};
    return names[kind];
}

}  // namespace

std::string ScalarText(const JsonScalar& v) {
    std::string out;
    switch (v.index()) {
        case 0: break;
        case 1: out = std::get<bool>(v) ? "True" : "False"; break;
        case 2: JsonText::AppendNumber(out, std::get<int32_t>(v)); break;
        case 3: JsonText::AppendNumber(out, std::get<int64_t>(v)); break;
        case 4: JsonText::AppendNumber(out, std::get<float>(v)); break;
        case 5: JsonText::AppendNumber(out, std::get<double>(v)); break;
        case 6: out = std::get<std::string>(v); break;
    }
    return out;
}

// ---- keys

bool JsonData::Key::operator==(const Key& o) const {
    if (alt != o.alt) return false;
    switch (alt) {
        case 1: return u.b == o.u.b;
        case 2: return u.i == o.u.i;
        case 3: return u.l == o.u.l;
        case 4: return u.f == o.u.f;
        case 5: return u.d == o.u.d;
        case 6: return len == o.len && std::memcmp(u.p, o.u.p, len) == 0;
    }
    return true;
}

namespace {
size_t HashKey(uint8_t alt, uint64_t bits) { return std::hash<uint64_t>{}(bits * 0x9E3779B97F4A7C15ull + alt); }
}  // namespace

JsonScalar JsonData::KeyScalar(const Key& k) {
    switch (k.alt) {
        case 1: return JsonScalar(k.u.b);
        case 2: return JsonScalar(k.u.i);
        case 3: return JsonScalar(k.u.l);
        case 4: return JsonScalar(k.u.f);
        case 5: return JsonScalar(k.u.d);
        case 6: return JsonScalar(std::string(k.text()));
    }
    return JsonScalar();
}

std::string JsonData::KeyText(const Key& k) {
    if (k.alt == 6) return std::string(k.text());
    return ScalarText(KeyScalar(k));
}

JsonData::Key JsonData::MakeKey(const JsonScalar& key) {
    Key k = LookupKey(key);
    if (k.alt == 6) {
        // A text key stored by a caller: the node keeps its own copy.
        auto copy = std::make_unique<char[]>(k.len ? k.len : 1);
        if (k.len) std::memcpy(copy.get(), k.u.p, k.len);
        k.u.p = copy.get();
        Parts().Own().texts.push_back(std::move(copy));
    }
    return k;
}

// ---- storage

JsonData::Container::~Container() {
    if (tableOwned) delete[] slots;
}

JsonData::JsonData(JsonData&& o) noexcept
    : kind_(o.kind_), vkind_(o.vkind_), flags_(o.flags_), len_(o.len_), num_(o.num_), ptr_(o.ptr_) {
    o.kind_ = kNone;
    o.vkind_ = kVNull;
    o.flags_ = 0;
    o.len_ = 0;
    o.ptr_.text = nullptr;
}

JsonData& JsonData::operator=(JsonData&& o) noexcept {
    if (this != &o) {
        this->~JsonData();
        new (this) JsonData(std::move(o));
    }
    return *this;
}

JsonData::~JsonData() {
    Container* c = PartsOrNull();
    if (!c) return;
    if (c->inArena)
        c->~Container();
    else
        delete c;
}

const char* JsonData::Text() const { return HasParts() ? ptr_.parts->text : ptr_.text; }

void JsonData::SetText(const char* text, uint32_t len) {
    if (HasParts())
        ptr_.parts->text = text;
    else
        ptr_.text = text;
    len_ = len;
}

JsonData::Container& JsonData::Parts() {
    if (!HasParts()) {
        auto* c = new Container();
        c->text = ptr_.text;
        ptr_.parts = c;
        flags_ |= kHasParts;
    }
    return *ptr_.parts;
}

void JsonData::ClearValue() {
    vkind_ = kVNull;
    flags_ &= static_cast<uint8_t>(~(kNumberText | kIntegerText));
    SetText(nullptr, 0);
    num_.l = 0;
    if (Container* c = PartsOrNull(); c && c->owned) {
        c->owned->text.clear();
        c->owned->scalarArray.clear();
    }
}

void JsonData::SetScalar(VKind vk, Kind k, Bits bits) {
    ClearValue();
    num_ = bits;
    vkind_ = vk;
    kind_ = k;
}

void JsonData::SetValue(bool v) { SetScalar(kVBool, kBool, Bits{.b = v}); }
void JsonData::SetValue(int32_t v) { SetScalar(kVInt32, kNumber, Bits{.i = v}); }
void JsonData::SetValue(int64_t v) { SetScalar(kVInt64, kNumber, Bits{.l = v}); }
void JsonData::SetValue(float v) { SetScalar(kVFloat, kNumber, Bits{.f = v}); }
void JsonData::SetValue(double v) { SetScalar(kVDouble, kNumber, Bits{.d = v}); }
void JsonData::SetValue(std::string v) {
    ClearValue();
    std::string& store = Parts().Own().text;
    store = std::move(v);
    SetText(store.data(), static_cast<uint32_t>(store.size()));
    vkind_ = kVString;
    kind_ = kString;
}

void JsonData::SetValue(const char* v) {
    if (!v) throw std::invalid_argument("Value cannot be null.");
    SetValue(std::string(v));
}

void JsonData::SetValue(JsonScalarArray v) {
    ClearValue();
    Parts().Own().scalarArray = std::move(v);
    vkind_ = kVArray;
    kind_ = kArray;
}

void JsonData::SetValue(const JsonValue& v) {
    switch (v.index()) {
        case 0: throw std::invalid_argument("Value cannot be null.");
        case 1: SetValue(std::get<bool>(v)); break;
        case 2: SetValue(std::get<int32_t>(v)); break;
        case 3: SetValue(std::get<int64_t>(v)); break;
        case 4: SetValue(std::get<float>(v)); break;
        case 5: SetValue(std::get<double>(v)); break;
        case 6: SetValue(std::get<std::string>(v)); break;
        default: SetValue(std::get<JsonScalarArray>(v)); break;
    }
}

JsonValue JsonData::Value() const {
    switch (vkind_) {
        case kVNull: return JsonValue();
        case kVBool: return JsonValue(num_.b);
        case kVInt32: return JsonValue(num_.i);
        case kVInt64: return JsonValue(num_.l);
        case kVFloat: return JsonValue(num_.f);
        case kVDouble: return JsonValue(num_.d);
        case kVString: return JsonValue(std::string(Text(), len_));
        case kVArray: return JsonValue(ptr_.parts->owned->scalarArray);
    }
    return JsonValue();
}

std::string JsonData::NumberText() const {
    if (flags_ & kNumberText) return std::string(Text(), len_);
    if (flags_ & kIntegerText) {
        std::string out;
        JsonText::AppendNumber(out, static_cast<int64_t>(num_.d));
        return out;
    }
    return std::string();
}

bool JsonData::ShortNumberText() const {
    if (flags_ & kIntegerText) return true;
    return (flags_ & kNumberText) && JsonText::FitsNumberText(std::string_view(Text(), len_));
}

const std::string& JsonData::Type() const {
    if (kind_ == kCustom) return ptr_.parts->owned->customType;
    return KindName(kind_);
}

void JsonData::SetType(std::string type) {
    for (uint8_t k = kNone; k < kCustom; ++k) {
        if (type == KindName(k)) {
            kind_ = static_cast<Kind>(k);
            return;
        }
    }
    Parts().Own().customType = std::move(type);
    kind_ = kCustom;
}

// ---- children

JsonData::Key JsonData::LookupKey(const JsonScalar& key) {
    Key k;
    k.alt = static_cast<uint8_t>(key.index());
    switch (key.index()) {
        case 1: k.u.b = std::get<bool>(key); break;
        case 2: k.u.i = std::get<int32_t>(key); break;
        case 3: k.u.l = std::get<int64_t>(key); break;
        case 4: k.u.f = std::get<float>(key); break;
        case 5: k.u.d = std::get<double>(key); break;
        case 6: {
            const std::string& s = std::get<std::string>(key);
            k.u.p = s.data();
            k.len = static_cast<uint32_t>(s.size());
            break;
        }
        default: break;
    }
    return k;
}

namespace {

template <class K>
size_t HashKeyOf(const K& k) {
    if (k.alt == 6) return std::hash<std::string_view>{}(k.text());
    uint64_t bits = 0;
    switch (k.alt) {
        case 1: bits = k.u.b; break;
        case 2: bits = static_cast<uint32_t>(k.u.i); break;
        case 3: bits = static_cast<uint64_t>(k.u.l); break;
        case 4: {
            const float f = k.u.f == 0.0f ? 0.0f : k.u.f;  // 0 and -0 are one key
            uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            bits = b;
            break;
        }
        case 5: {
            const double d = k.u.d == 0.0 ? 0.0 : k.u.d;
            std::memcpy(&bits, &d, sizeof bits);
            break;
        }
    }
    return HashKey(k.alt, bits);
}

}  // namespace

JsonData* JsonData::NodeAt(size_t pos) const {
    const Container& c = *ptr_.parts;
    if (!c.inPlace) return c.slots[pos].node;
    JsonData* n = &c.nodes[pos];
    return (n->flags_ & kNullChild) ? nullptr : n;
}

JsonData::Key JsonData::KeyAt(size_t pos) const {
    const Container& c = *ptr_.parts;
    if (!c.inPlace) return c.slots[pos].key;
    if (c.names) return c.names[pos];
    Key k;
    k.alt = 2;
    k.u.i = static_cast<int32_t>(pos);
    return k;
}

size_t JsonData::Find(const Key& key) const {
    const Container* cp = PartsOrNull();
    if (!cp) return npos;
    const Container& c = *cp;
    if (c.positional) {
        if (key.alt == 2 && key.u.i >= 0 && static_cast<uint32_t>(key.u.i) < c.size) return static_cast<size_t>(key.u.i);
        return npos;
    }
    // Not positional: slots, or members in place (which always have names).
    const Key* keys = c.inPlace ? c.names : nullptr;
    const auto keyAt = [&](uint32_t i) -> const Key& { return keys ? keys[i] : c.slots[i].key; };
    if (c.size <= kLinearLimit) {
        for (uint32_t i = 0; i < c.size; ++i)
            if (keyAt(i) == key) return i;
        return npos;
    }
    std::unique_ptr<std::vector<uint32_t>>& index = c.Own().index;
    if (!index || index->size() < static_cast<size_t>(c.size) * 2) {
        size_t cap = 16;
        while (cap < static_cast<size_t>(c.size) * 3) cap *= 2;
        index = std::make_unique<std::vector<uint32_t>>(cap, 0u);
        for (uint32_t i = 0; i < c.size; ++i) {
            size_t h = HashKeyOf(keyAt(i)) & (cap - 1);
            while ((*index)[h] != 0) h = (h + 1) & (cap - 1);
            (*index)[h] = i + 1;
        }
    }
    const std::vector<uint32_t>& table = *index;
    const size_t mask = table.size() - 1;
    for (size_t h = HashKeyOf(key) & mask;; h = (h + 1) & mask) {
        const uint32_t at = table[h];
        if (at == 0) return npos;
        if (keyAt(at - 1) == key) return at - 1;
    }
}

JsonData* JsonData::Get(const JsonScalar& key) const {
    const size_t pos = Find(LookupKey(key));
    return pos == npos ? nullptr : NodeAt(pos);
}

JsonData* JsonData::GetMember(std::string_view name) const {
    Key k;
    k.alt = 6;
    k.u.p = name.data();
    k.len = static_cast<uint32_t>(name.size());
    const size_t pos = Find(k);
    return pos == npos ? nullptr : NodeAt(pos);
}

JsonData* JsonData::GetMember(std::string_view name, size_t& hint) const {
    const Container* c = PartsOrNull();
    if (!c) return nullptr;
    if (hint < c->size && !c->positional) {
        const Key& k = c->inPlace ? c->names[hint] : c->slots[hint].key;
        if (k.alt == 6 && k.len == name.size() && std::memcmp(k.u.p, name.data(), name.size()) == 0) return NodeAt(hint++);
    }
    Key k;
    k.alt = 6;
    k.u.p = name.data();
    k.len = static_cast<uint32_t>(name.size());
    const size_t pos = Find(k);
    if (pos == npos) return nullptr;
    hint = pos + 1;
    return NodeAt(pos);
}

size_t JsonData::ChildCount() const {
    const Container* c = PartsOrNull();
    return c ? c->size : 0;
}

JsonDataPtr JsonData::Share(size_t pos) const {
    JsonData* node = NodeAt(pos);
    if (!node) return nullptr;
    const Container& c = *ptr_.parts;
    if (!c.inPlace && c.slots[pos].key.kept) return c.owned->kept.at(node);
    return JsonDataPtr(c.arena->Self(), node);
}

void JsonData::ToSlots() {
    Container& c = *ptr_.parts;
    if (!c.inPlace) return;
    // The nodes stay in place (the arena keeps them); slots point at them.
    const uint32_t cap = c.size ? c.size : 1;
    Slot* slots = new Slot[cap];
    for (uint32_t i = 0; i < c.size; ++i) {
        slots[i].key = KeyAt(i);
        slots[i].node = NodeAt(i);
    }
    c.nodes = nullptr;
    c.names = nullptr;
    c.slots = slots;
    c.capacity = cap;
    c.tableOwned = true;
    c.inPlace = false;
}

void JsonData::DropKeysMirror() {
    Container& c = *ptr_.parts;
    if (!c.keysMirror) return;
    // From here on the keys list is kept as callers change it.
    auto keys = std::make_unique<std::vector<std::string>>();
    keys->reserve(c.size);
    for (uint32_t i = 0; i < c.size; ++i) {
        c.slots[i].key.listed = true;
        keys->push_back(KeyText(c.slots[i].key));
    }
    c.Own().keys = std::move(keys);
    c.keysMirror = false;
}

size_t JsonData::Insert(const JsonScalar& key, JsonDataPtr node) {
    Container& c = Parts();
    ToSlots();
    DropKeysMirror();
    JsonData* raw = node.get();
    if (node) c.Own().kept[raw] = std::move(node);
    const size_t pos = Find(LookupKey(key));
    if (pos != npos) {
        Slot& s = c.slots[pos];
        s.node = raw;
        s.key.kept = raw != nullptr;
        return pos;
    }
    if (c.size == c.capacity) {
        const uint32_t cap = c.capacity ? c.capacity * 2 : 4;
        Slot* grown = new Slot[cap];
        for (uint32_t i = 0; i < c.size; ++i) grown[i] = c.slots[i];
        if (c.tableOwned) delete[] c.slots;
        c.slots = grown;
        c.capacity = cap;
        c.tableOwned = true;
    }
    const uint32_t at = c.size;
    Slot s;
    s.key = MakeKey(key);
    s.key.kept = raw != nullptr;
    s.node = raw;
    if (c.positional && !(s.key.alt == 2 && s.key.u.i >= 0 && static_cast<uint32_t>(s.key.u.i) == at)) c.positional = false;
    c.slots[at] = s;
    ++c.size;
    if (c.owned && c.owned->index) {
        // Add to the table, or drop it to be rebuilt larger at the next lookup.
        std::vector<uint32_t>& table = *c.owned->index;
        if (table.size() >= static_cast<size_t>(c.size) * 2) {
            const size_t mask = table.size() - 1;
            size_t h = HashKeyOf(s.key) & mask;
            while (table[h] != 0) h = (h + 1) & mask;
            table[h] = at + 1;
        } else {
            c.owned->index.reset();
        }
    }
    return at;
}

void JsonData::ListKey(size_t pos) {
    Container& c = *ptr_.parts;
    Slot& s = c.slots[pos];
    if (s.key.listed) return;
    s.key.listed = true;
    std::unique_ptr<std::vector<std::string>>& keys = c.Own().keys;
    if (!keys) keys = std::make_unique<std::vector<std::string>>();
    const int alt = s.key.alt;
    // Keys of one alternative among text, bool, int32 and int64 have distinct texts
    // when they are distinct, so no search is needed while all listed keys share one.
    const bool distinctTexts = alt == 1 || alt == 2 || alt == 3 || alt == 6;
    std::string text = KeyText(s.key);
    if (distinctTexts && (c.listedAlt == -1 || c.listedAlt == alt)) {
        c.listedAlt = static_cast<int8_t>(alt);
        keys->push_back(std::move(text));
        return;
    }
    c.listedAlt = -2;
    for (const std::string& k : *keys)
        if (k == text) return;
    keys->push_back(std::move(text));
}

void JsonData::SetValue(const JsonScalar& key, JsonDataPtr node) {
    if (key.index() == 0) throw std::invalid_argument("Key cannot be null.");
    ListKey(Insert(key, std::move(node)));
}

void JsonData::Set(const JsonScalar& key, JsonDataPtr node) {
    if (key.index() == 0) throw std::invalid_argument("Key cannot be null.");
    Insert(key, std::move(node));
}

void JsonData::SetValue(const std::vector<JsonDataPtr>* list) {
    kind_ = kArray;
    const size_t n = list ? list->size() : 0;
    Parts().count = static_cast<int32_t>(n);
    for (size_t i = 0; i < n; ++i) SetValue(JsonScalar(static_cast<int32_t>(i)), (*list)[i]);
}

const std::vector<std::string>* JsonData::GetKeys() const {
    static const std::vector<std::string> none;
    if (kind_ != kObject) return nullptr;
    const Container* cp = PartsOrNull();
    if (!cp) return &none;
    const Container& c = *cp;
    if (c.keysMirror && !(c.owned && c.owned->keys)) {
        auto keys = std::make_unique<std::vector<std::string>>();
        keys->reserve(c.size);
        for (uint32_t i = 0; i < c.size; ++i) keys->push_back(KeyText(KeyAt(i)));
        c.Own().keys = std::move(keys);
    }
    return c.owned && c.owned->keys ? c.owned->keys.get() : &none;
}

JsonData::Children JsonData::GetObjDict() const {
    Children out;
    const Container* c = PartsOrNull();
    if (!c) return out;
    out.reserve(c->size);
    for (uint32_t i = 0; i < c->size; ++i) {
        const Key k = KeyAt(i);
        out.push_back(Child{KeyScalar(k), Share(i), c->keysMirror || k.listed});
    }
    return out;
}

std::optional<std::vector<JsonDataPtr>> JsonData::GetList() const {
    if (kind_ != kArray) return std::nullopt;
    std::vector<JsonDataPtr> out;
    if (vkind_ == kVArray) {
        const JsonScalarArray& arr = ptr_.parts->owned->scalarArray;
        out.reserve(arr.size());
        for (const JsonScalar& e : arr) {
            auto node = std::make_shared<JsonData>();
            JsonValue v;
            std::visit([&](const auto& x) { v = x; }, e);
            if (e.index() != 0) node->SetValue(v);
            out.push_back(std::move(node));
        }
        return out;
    }
    const Container* c = PartsOrNull();
    if (!c) return out;
    out.reserve(c->count > 0 ? static_cast<size_t>(c->count) : 0);
    for (int32_t i = 0; i < c->count; ++i) {
        Key k;
        k.alt = 2;
        k.u.i = i;
        const size_t pos = Find(k);
        if (pos != npos) out.push_back(Share(pos));
    }
    return out;
}

// ---- values

std::string JsonData::ToString() const {
    std::string out;
    switch (vkind_) {
        case kVNull: break;
        case kVBool: out = num_.b ? "True" : "False"; break;
        case kVInt32: JsonText::AppendNumber(out, num_.i); break;
        case kVInt64: JsonText::AppendNumber(out, num_.l); break;
        case kVFloat: JsonText::AppendNumber(out, num_.f); break;
        case kVDouble: JsonText::AppendNumber(out, num_.d); break;
        case kVString: out.assign(Text(), len_); break;
        case kVArray: break;
    }
    return out;
}

int32_t JsonData::ToInt() const {
    if (vkind_ == kVNull) return 0;
    const std::string src = NumberText();
    if (!src.empty() && JsonText::IsIntegerText(src)) return JsonText::ParseInt32(src);
    return JsonText::ParseInt32(ToString());
}

float JsonData::ToFloat() const {
    if (vkind_ == kVNull) return 0;
    return JsonText::ToSingle(JsonText::ParseDouble(ToString()));
}

bool JsonData::ToBool() const {
    if (vkind_ == kVNull) return false;
    return JsonText::EqualsLower(ToString(), "true");
}

JsonData::ValueResult JsonData::ToValue() const {
    if (kind_ == kArray) return GetList();
    if (kind_ == kBool) return ToBool();
    if (kind_ == kNumber) return ToFloat();
    return ToString();
}

// ---- arena

namespace {
// Blocks stay below the size at which the C library maps memory for each one, so
// that parse after parse reuses the same heap.
constexpr size_t kLargestBlock = 64 * 1024;
}  // namespace

std::shared_ptr<JsonArena> JsonArena::Create() {
    auto arena = std::make_shared<JsonArena>();
    arena->self_ = arena;
    return arena;
}

void JsonArena::Expect(size_t textBytes) {
    // A tree of records takes about five bytes per byte of text; later blocks
    // double.
    firstBlock_ = std::clamp<size_t>(textBytes * 6, 256, kLargestBlock);
}

namespace {
// Full-size blocks of finished trees, kept per thread for the next parse (at most
// kCachedBlocks of them): parse after parse then reuses memory that is already
// mapped instead of asking the system again.
constexpr size_t kCachedBlocks = 64;
struct BlockCache {
    std::vector<void*> blocks;
    ~BlockCache() {
        for (void* b : blocks) ::operator delete(b);
    }
};
thread_local BlockCache t_blockCache;
}  // namespace

void JsonArena::ReleaseCachedBlocks() {
    for (void* b : t_blockCache.blocks) ::operator delete(b);
    t_blockCache.blocks.clear();
}

JsonArena::~JsonArena() {
    // Only a node with a container part has anything to release.
    for (const auto& [nodes, n] : nodes_)
        for (size_t i = 0; i < n; ++i)
            if (nodes[i].HasParts()) nodes[i].~JsonData();
    for (const Block& b : blocks_) {
        if (b.size == kLargestBlock && t_blockCache.blocks.size() < kCachedBlocks)
            t_blockCache.blocks.push_back(b.data);
        else
            ::operator delete(b.data);
    }
}

char* JsonArena::Grow(size_t bytes) {
    const size_t size = blocks_.empty() ? firstBlock_ : std::min(blocks_.back().size * 2, kLargestBlock);
    if (bytes > size / 4) {
        // A large piece gets a block of its own; the current block stays in use.
        char* own = static_cast<char*>(::operator new(bytes));
        blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, Block{own, bytes});
        return own;
    }
    char* data;
    if (size == kLargestBlock && !t_blockCache.blocks.empty()) {
        data = static_cast<char*>(t_blockCache.blocks.back());
        t_blockCache.blocks.pop_back();
    } else {
        data = static_cast<char*>(::operator new(size));
    }
    blocks_.push_back(Block{data, size});
    cur_ = data;
    end_ = data + size;
    return nullptr;
}

void* JsonArena::Allocate(size_t bytes) {
    bytes = (bytes + 7) & ~static_cast<size_t>(7);
    if (static_cast<size_t>(end_ - cur_) < bytes) {
        if (char* own = Grow(bytes)) return own;
    }
    void* p = cur_;
    cur_ += bytes;
    return p;
}

const char* JsonArena::CopyText(std::string_view text) {
    if (text.empty()) return "";
    char* p = static_cast<char*>(Allocate(text.size()));
    std::memcpy(p, text.data(), text.size());
    return p;
}

JsonData::Container* JsonArena::NewContainer(JsonData& node) {
    auto* c = new (Allocate(sizeof(JsonData::Container))) JsonData::Container();
    c->inArena = true;
    c->arena = this;
    c->keysMirror = true;
    c->inPlace = true;
    node.ptr_.parts = c;
    node.flags_ |= JsonData::kHasParts;
    return c;
}

JsonData* JsonArena::MoveNodes(JsonData* from, size_t n) {
    auto* to = static_cast<JsonData*>(Allocate(n * sizeof(JsonData)));
    for (size_t i = 0; i < n; ++i) new (to + i) JsonData(std::move(from[i]));
    nodes_.emplace_back(to, n);
    return to;
}

JsonData* JsonArena::Adopt(JsonData&& node) { return MoveNodes(&node, 1); }

void JsonArena::SetMembers(JsonData& node, JsonData::Member* members, size_t n) {
    node.kind_ = JsonData::kObject;
    if (n == 0) return;
    JsonData::Container* c = NewContainer(node);
    auto* names = static_cast<JsonData::Key*>(Allocate(n * sizeof(JsonData::Key)));
    auto* nodes = static_cast<JsonData*>(Allocate(n * sizeof(JsonData)));
    for (size_t i = 0; i < n; ++i) {
        new (names + i) JsonData::Key(members[i].key);
        new (nodes + i) JsonData(std::move(members[i].node));
    }
    nodes_.emplace_back(nodes, n);
    c->names = names;
    c->nodes = nodes;
    c->size = c->capacity = static_cast<uint32_t>(n);
    c->positional = false;
    c->listedAlt = 6;
}

void JsonArena::SetElements(JsonData& node, JsonData* elements, size_t n) {
    node.kind_ = JsonData::kArray;
    if (n == 0) return;
    JsonData::Container* c = NewContainer(node);
    c->nodes = MoveNodes(elements, n);
    c->size = c->capacity = static_cast<uint32_t>(n);
    c->count = static_cast<int32_t>(n);
    c->positional = true;
    c->listedAlt = 2;
}

}  // namespace GameFramework
