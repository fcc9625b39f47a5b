#include "serialization/json/JsonData.h"

#include <stdexcept>

#include "serialization/json/JsonText.h"

namespace GameFramework {

namespace {

constexpr size_t kLinearLimit = 8;

std::string ArrayValueText(const JsonScalarArray&) { return std::string(); }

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

void JsonData::SetValue(const char* v) {
    if (!v) throw std::invalid_argument("Value cannot be null.");
    SetValue(std::string(v));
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

void JsonData::InitNumber(double v, std::string sourceText) {
    value_ = v;
    type_ = DataType::NUMBER;
    numberText_ = std::move(sourceText);
}

size_t JsonData::Find(const JsonScalar& key) const {
    if (positional_) {
        if (const int32_t* i = std::get_if<int32_t>(&key))
            return *i >= 0 && static_cast<size_t>(*i) < children_.size() ? static_cast<size_t>(*i) : npos;
        return npos;
    }
    if (!index_ && children_.size() <= kLinearLimit) {
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i].key == key) return i;
        return npos;
    }
    if (!index_) BuildIndex();
    auto it = index_->find(key);
    return it == index_->end() ? npos : it->second;
}

void JsonData::BuildIndex() const {
    index_ = std::make_unique<std::unordered_map<JsonScalar, uint32_t, KeyHash>>();
    index_->reserve(children_.size() * 2);
    for (size_t i = 0; i < children_.size(); ++i) index_->emplace(children_[i].key, static_cast<uint32_t>(i));
}

size_t JsonData::Insert(const JsonScalar& key, JsonDataPtr node) {
    const size_t pos = Find(key);
    if (pos != npos) {
        children_[pos].node = std::move(node);
        return pos;
    }
    const size_t at = children_.size();
    if (positional_) {
        const int32_t* i = std::get_if<int32_t>(&key);
        if (!i || *i < 0 || static_cast<size_t>(*i) != at) positional_ = false;
    }
    children_.push_back(Child{key, std::move(node), false});
    if (index_)
        index_->emplace(key, static_cast<uint32_t>(at));
    else if (!positional_ && children_.size() > kLinearLimit)
        BuildIndex();
    return at;
}

void JsonData::ListKey(size_t pos) {
    Child& c = children_[pos];
    if (c.listed) return;
    c.listed = true;
    const int alt = static_cast<int>(c.key.index());
    // Keys of one alternative among text, bool, int32 and int64 have distinct texts
    // when they are distinct, so no search is needed while all listed keys share one.
    const bool distinctTexts = alt == 1 || alt == 2 || alt == 3 || alt == 6;
    std::string text = ScalarText(c.key);
    if (distinctTexts && (listedAlt_ == -1 || listedAlt_ == alt)) {
        listedAlt_ = alt;
        keys_.push_back(std::move(text));
        return;
    }
    listedAlt_ = -2;
    for (const std::string& k : keys_)
        if (k == text) return;
    keys_.push_back(std::move(text));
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
    type_ = DataType::ARRAY;
    const size_t n = list ? list->size() : 0;
    count_ = static_cast<int32_t>(n);
    children_.reserve(children_.size() + n);
    for (size_t i = 0; i < n; ++i) SetValue(JsonScalar(static_cast<int32_t>(i)), (*list)[i]);
}

void JsonData::InitArray(std::vector<JsonDataPtr> items) {
    // The same state as SetValue(list) on a new node.
    type_ = DataType::ARRAY;
    count_ = static_cast<int32_t>(items.size());
    children_.reserve(items.size());
    keys_.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        children_.push_back(Child{JsonScalar(static_cast<int32_t>(i)), std::move(items[i]), true});
        std::string k;
        JsonText::AppendNumber(k, static_cast<int32_t>(i));
        keys_.push_back(std::move(k));
    }
    if (!items.empty()) listedAlt_ = 2;
}

JsonData* JsonData::Get(const JsonScalar& key) const {
    const size_t pos = Find(key);
    return pos == npos ? nullptr : children_[pos].node.get();
}

const std::vector<std::string>* JsonData::GetKeys() const { return type_ == DataType::OBJECT ? &keys_ : nullptr; }

std::optional<std::vector<JsonDataPtr>> JsonData::GetList() const {
    if (type_ != DataType::ARRAY) return std::nullopt;
    std::vector<JsonDataPtr> out;
    if (const auto* arr = std::get_if<JsonScalarArray>(&value_)) {
        out.reserve(arr->size());
        for (const JsonScalar& e : *arr) {
            auto node = std::make_shared<JsonData>();
            JsonValue v;
            std::visit([&](const auto& x) { v = x; }, e);
            if (e.index() != 0) node->SetValue(v);
            out.push_back(std::move(node));
        }
        return out;
    }
    out.reserve(count_ > 0 ? static_cast<size_t>(count_) : 0);
    for (int32_t i = 0; i < count_; ++i) {
        const size_t pos = Find(JsonScalar(i));
        if (pos != npos) out.push_back(children_[pos].node);
    }
    return out;
}

std::string JsonData::ToString() const {
    switch (value_.index()) {
        case 0: return std::string();
        case 7: return ArrayValueText(std::get<JsonScalarArray>(value_));
        default: {
            JsonScalar s;
            std::visit(
                [&](const auto& x) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, JsonScalarArray>) s = x;
                },
                value_);
            return ScalarText(s);
        }
    }
}

int32_t JsonData::ToInt() const {
    if (value_.index() == 0) return 0;
    if (!numberText_.empty() && JsonText::IsIntegerText(numberText_)) return JsonText::ParseInt32(numberText_);
    return JsonText::ParseInt32(ToString());
}

float JsonData::ToFloat() const {
    if (value_.index() == 0) return 0;
    return JsonText::ToSingle(JsonText::ParseDouble(ToString()));
}

bool JsonData::ToBool() const {
    if (value_.index() == 0) return false;
    return JsonText::EqualsLower(ToString(), "true");
}

JsonData::ValueResult JsonData::ToValue() const {
    if (type_ == DataType::ARRAY) return GetList();
    if (type_ == DataType::BOOL) return ToBool();
    if (type_ == DataType::NUMBER) return ToFloat();
    return ToString();
}

}  // namespace GameFramework
