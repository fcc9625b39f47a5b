#include "serialization/json/JsonData.h"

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
    if (slotsOwned) delete[] slots;
}

JsonData::~JsonData() {
    if (!parts_) return;
    if (parts_->inArena)
        parts_->~Container();
    else
        delete parts_;
}

JsonData::Container& JsonData::Parts() {
    if (!parts_) parts_ = new Container();
    return *parts_;
}

void JsonData::ClearValue() {
    vkind_ = kVNull;
    isNumberText_ = false;
    text_ = nullptr;
    textLen_ = 0;
    num_.l = 0;
    if (parts_ && parts_->owned) {
        parts_->owned->text.clear();
        parts_->owned->scalarArray.clear();
    }
}

void JsonData::AssignScalar(VKind vk, Kind k) {
    vkind_ = vk;
    kind_ = k;
}

void JsonData::SetValue(bool v) {
    ClearValue();
    num_.b = v;
    AssignScalar(kVBool, kBool);
}
void JsonData::SetValue(int32_t v) {
    ClearValue();
    num_.i = v;
    AssignScalar(kVInt32, kNumber);
}
void JsonData::SetValue(int64_t v) {
    ClearValue();
    num_.l = v;
    AssignScalar(kVInt64, kNumber);
}
void JsonData::SetValue(float v) {
    ClearValue();
    num_.f = v;
    AssignScalar(kVFloat, kNumber);
}
void JsonData::SetValue(double v) {
    ClearValue();
    num_.d = v;
    AssignScalar(kVDouble, kNumber);
}
void JsonData::SetValue(std::string v) {
    ClearValue();
    std::string& store = Parts().Own().text;
    store = std::move(v);
    text_ = store.data();
    textLen_ = static_cast<uint32_t>(store.size());
    AssignScalar(kVString, kString);
}

void JsonData::SetValue(const char* v) {
    if (!v) throw std::invalid_argument("Value cannot be null.");
    SetValue(std::string(v));
}

void JsonData::SetValue(JsonScalarArray v) {
    ClearValue();
    Parts().Own().scalarArray = std::move(v);
    AssignScalar(kVArray, kArray);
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
        case kVString: return JsonValue(std::string(text_, textLen_));
        case kVArray: return JsonValue(parts_->owned->scalarArray);
    }
    return JsonValue();
}

const std::string& JsonData::Type() const {
    if (kind_ == kCustom) return parts_->owned->customType;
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
            float f = k.u.f == 0.0f ? 0.0f : k.u.f;  // 0 and -0 are one key
            uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            bits = b;
            break;
        }
        case 5: {
            double d = k.u.d == 0.0 ? 0.0 : k.u.d;
            std::memcpy(&bits, &d, sizeof bits);
            break;
        }
    }
    return HashKey(k.alt, bits);
}

}  // namespace

size_t JsonData::Find(const Key& key) const {
    if (!parts_) return npos;
    const Container& c = *parts_;
    if (c.positional) {
        if (key.alt == 2 && key.u.i >= 0 && static_cast<uint32_t>(key.u.i) < c.size) return static_cast<size_t>(key.u.i);
        return npos;
    }
    if (c.size <= kLinearLimit) {
        for (uint32_t i = 0; i < c.size; ++i)
            if (c.slots[i].key == key) return i;
        return npos;
    }
    if (!c.index || c.index->size() < static_cast<size_t>(c.size) * 2) {
        size_t cap = 16;
        while (cap < static_cast<size_t>(c.size) * 3) cap *= 2;
        c.index = std::make_unique<std::vector<uint32_t>>(cap, 0u);
        for (uint32_t i = 0; i < c.size; ++i) {
            size_t h = HashKeyOf(c.slots[i].key) & (cap - 1);
            while ((*c.index)[h] != 0) h = (h + 1) & (cap - 1);
            (*c.index)[h] = i + 1;
        }
    }
    const std::vector<uint32_t>& table = *c.index;
    const size_t mask = table.size() - 1;
    for (size_t h = HashKeyOf(key) & mask;; h = (h + 1) & mask) {
        const uint32_t at = table[h];
        if (at == 0) return npos;
        if (c.slots[at - 1].key == key) return at - 1;
    }
}

size_t JsonData::FindText(std::string_view name) const {
    Key k;
    k.alt = 6;
    k.u.p = name.data();
    k.len = static_cast<uint32_t>(name.size());
    return Find(k);
}

JsonData* JsonData::Get(const JsonScalar& key) const {
    const size_t pos = Find(LookupKey(key));
    return pos == npos ? nullptr : parts_->slots[pos].node;
}

JsonData* JsonData::GetMember(std::string_view name) const {
    const size_t pos = FindText(name);
    return pos == npos ? nullptr : parts_->slots[pos].node;
}

size_t JsonData::ChildCount() const { return parts_ ? parts_->size : 0; }

JsonDataPtr JsonData::Share(const Slot& s) const {
    if (!s.node) return nullptr;
    if (s.kept != kNotKept) return parts_->owned->kept[s.kept];
    return JsonDataPtr(parts_->arena->Self(), s.node);
}

void JsonData::DropKeysMirror() {
    Container& c = *parts_;
    if (!c.keysMirror) return;
    // From here on the keys list is kept as callers change it.
    c.keys = std::make_unique<std::vector<std::string>>();
    c.keys->reserve(c.size);
    for (uint32_t i = 0; i < c.size; ++i) {
        c.slots[i].key.listed = true;
        c.keys->push_back(KeyText(c.slots[i].key));
    }
    c.keysMirror = false;
}

size_t JsonData::Insert(const JsonScalar& key, JsonDataPtr node) {
    Container& c = Parts();
    DropKeysMirror();
    JsonData* raw = node.get();
    const auto keep = [&](uint32_t reuse) -> uint32_t {
        if (!node) return kNotKept;
        std::vector<JsonDataPtr>& keptNodes = c.Own().kept;
        if (reuse != kNotKept) {
            keptNodes[reuse] = std::move(node);
            return reuse;
        }
        keptNodes.push_back(std::move(node));
        return static_cast<uint32_t>(keptNodes.size() - 1);
    };
    const size_t pos = Find(LookupKey(key));
    if (pos != npos) {
        Slot& s = c.slots[pos];
        s.kept = keep(s.kept);
        s.node = raw;
        return pos;
    }
    if (c.size == c.capacity) {
        const uint32_t cap = c.capacity ? c.capacity * 2 : 4;
        Slot* grown = new Slot[cap];
        for (uint32_t i = 0; i < c.size; ++i) grown[i] = c.slots[i];
        if (c.slotsOwned) delete[] c.slots;
        c.slots = grown;
        c.capacity = cap;
        c.slotsOwned = true;
    }
    const uint32_t at = c.size;
    Slot s;
    s.key = MakeKey(key);
    s.node = raw;
    s.kept = keep(kNotKept);
    if (c.positional && !(s.key.alt == 2 && s.key.u.i >= 0 && static_cast<uint32_t>(s.key.u.i) == at)) c.positional = false;
    c.slots[at] = s;
    ++c.size;
    if (c.index) {
        // Add to the table, or drop it to be rebuilt larger at the next lookup.
        std::vector<uint32_t>& table = *c.index;
        if (table.size() >= static_cast<size_t>(c.size) * 2) {
            const size_t mask = table.size() - 1;
            size_t h = HashKeyOf(s.key) & mask;
            while (table[h] != 0) h = (h + 1) & mask;
            table[h] = at + 1;
        } else {
            c.index.reset();
        }
    }
    return at;
}

void JsonData::ListKey(size_t pos) {
    Container& c = *parts_;
    Slot& s = c.slots[pos];
    if (s.key.listed) return;
    s.key.listed = true;
    if (!c.keys) c.keys = std::make_unique<std::vector<std::string>>();
    const int alt = s.key.alt;
    // Keys of one alternative among text, bool, int32 and int64 have distinct texts
    // when they are distinct, so no search is needed while all listed keys share one.
    const bool distinctTexts = alt == 1 || alt == 2 || alt == 3 || alt == 6;
    std::string text = KeyText(s.key);
    if (distinctTexts && (c.listedAlt == -1 || c.listedAlt == alt)) {
        c.listedAlt = static_cast<int8_t>(alt);
        c.keys->push_back(std::move(text));
        return;
    }
    c.listedAlt = -2;
    for (const std::string& k : *c.keys)
        if (k == text) return;
    c.keys->push_back(std::move(text));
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
    count_ = static_cast<int32_t>(n);
    for (size_t i = 0; i < n; ++i) SetValue(JsonScalar(static_cast<int32_t>(i)), (*list)[i]);
}

const std::vector<std::string>* JsonData::GetKeys() const {
    static const std::vector<std::string> none;
    if (kind_ != kObject) return nullptr;
    if (!parts_) return &none;
    const Container& c = *parts_;
    if (c.keysMirror && !c.keys) {
        c.keys = std::make_unique<std::vector<std::string>>();
        c.keys->reserve(c.size);
        for (uint32_t i = 0; i < c.size; ++i) c.keys->push_back(KeyText(c.slots[i].key));
    }
    return c.keys ? c.keys.get() : &none;
}

JsonData::Children JsonData::GetObjDict() const {
    Children out;
    if (!parts_) return out;
    out.reserve(parts_->size);
    for (uint32_t i = 0; i < parts_->size; ++i) {
        const Slot& s = parts_->slots[i];
        out.push_back(Child{KeyScalar(s.key), Share(s), parts_->keysMirror || s.key.listed});
    }
    return out;
}

std::optional<std::vector<JsonDataPtr>> JsonData::GetList() const {
    if (kind_ != kArray) return std::nullopt;
    std::vector<JsonDataPtr> out;
    if (vkind_ == kVArray) {
        const JsonScalarArray& arr = parts_->owned->scalarArray;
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
    if (!parts_) return out;
    out.reserve(count_ > 0 ? static_cast<size_t>(count_) : 0);
    for (int32_t i = 0; i < count_; ++i) {
        Key k;
        k.alt = 2;
        k.u.i = i;
        const size_t pos = Find(k);
        if (pos != npos) out.push_back(Share(parts_->slots[pos]));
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
        case kVString: out.assign(text_, textLen_); break;
        case kVArray: break;
    }
    return out;
}

int32_t JsonData::ToInt() const {
    if (vkind_ == kVNull) return 0;
    const std::string_view src = NumberText();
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
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 1 << 20;
constexpr size_t kFirstNodeBlock = 64;
constexpr size_t kLargestNodeBlock = 16384;
}  // namespace

std::shared_ptr<JsonArena> JsonArena::Create() {
    auto arena = std::make_shared<JsonArena>();
    arena->self_ = arena;
    return arena;
}

JsonArena::~JsonArena() {
    size_t blockSize = kFirstNodeBlock;
    for (size_t b = 0; b < nodeBlocks_.size(); ++b) {
        const size_t n = b + 1 == nodeBlocks_.size() ? nodesInLast_ : blockSize;
        for (size_t i = 0; i < n; ++i) nodeBlocks_[b][i].~JsonData();
        ::operator delete(nodeBlocks_[b]);
        if (blockSize < kLargestNodeBlock) blockSize *= 2;
    }
    for (const Block& b : blocks_) ::operator delete(b.data);
}

JsonData* JsonArena::NewNode() {
    if (nodeBlocks_.empty() || nodesInLast_ == nodeBlockSize_) {
        nodeBlockSize_ = nodeBlockSize_ == 0 ? kFirstNodeBlock : std::min(nodeBlockSize_ * 2, kLargestNodeBlock);
        nodeBlocks_.push_back(static_cast<JsonData*>(::operator new(nodeBlockSize_ * sizeof(JsonData))));
        reserved_ += nodeBlockSize_ * sizeof(JsonData);
        nodesInLast_ = 0;
    }
    JsonData* node = new (nodeBlocks_.back() + nodesInLast_) JsonData();
    ++nodesInLast_;
    node->inArena_ = true;
    return node;
}

char* JsonArena::Grow(size_t bytes) {
    const size_t last = blocks_.empty() ? kFirstBlock / 2 : blocks_.back().size;
    size_t size = std::min(last * 2, kLargestBlock);
    if (bytes > size / 4) {
        // A large piece gets a block of its own; the current block stays in use.
        char* own = static_cast<char*>(::operator new(bytes));
        blocks_.insert(blocks_.end() - (blocks_.empty() ? 0 : 1), Block{own, bytes});
        reserved_ += bytes;
        return own;
    }
    char* data = static_cast<char*>(::operator new(size));
    blocks_.push_back(Block{data, size});
    reserved_ += size;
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

void JsonArena::SetChildren(JsonData* node, const JsonData::Slot* slots, size_t n, bool array) {
    node->kind_ = array ? JsonData::kArray : JsonData::kObject;
    node->count_ = array ? static_cast<int32_t>(n) : 0;
    if (n == 0) return;
    auto* c = new (Allocate(sizeof(JsonData::Container))) JsonData::Container();
    c->inArena = true;
    c->arena = this;
    c->slots = static_cast<JsonData::Slot*>(Allocate(n * sizeof(JsonData::Slot)));
    std::memcpy(static_cast<void*>(c->slots), slots, n * sizeof(JsonData::Slot));
    c->size = c->capacity = static_cast<uint32_t>(n);
    c->positional = array;
    c->keysMirror = true;
    c->listedAlt = array ? 2 : 6;
    node->parts_ = c;
}

}  // namespace GameFramework
