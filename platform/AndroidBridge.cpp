#include "platform/AndroidBridge.h"

#include <map>
#include <mutex>

namespace Engine {

struct AndroidClassEntry {
    std::string name;
    std::shared_ptr<const std::vector<AndroidMethod>> methods;
    std::map<std::string, std::vector<size_t>, std::less<>> byName;
    AndroidBridge::Handler handler;
    std::function<void()> constructor;
};

namespace {

struct BridgeState {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AndroidClassEntry>, std::less<>> classes;
    std::map<std::string, int, std::less<>> instances;
    // "<class>.<field>" -> the class of the object the field holds.
    std::map<std::string, std::string, std::less<>> staticObjects;
};

BridgeState& Bridge() {
    static BridgeState& s = *new BridgeState();
    return s;
}

std::string Signature(std::string_view method, std::span<const AndroidValue> args, AndroidKind result) {
    std::string s(method);
    s += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += AndroidKindName(KindOf(args[i]));
    }
    s += ") -> ";
    s += AndroidKindName(result);
    return s;
}

}  // namespace

const char* AndroidKindName(AndroidKind kind) {
    switch (kind) {
        case AndroidKind::None: return "none";
        case AndroidKind::Bool: return "bool";
        case AndroidKind::Int: return "int";
        case AndroidKind::Long: return "long";
        case AndroidKind::Float: return "float";
        case AndroidKind::Text: return "text";
        case AndroidKind::IntArray: return "int[]";
        case AndroidKind::TextArray: return "text[]";
    }
    return "?";
}

AndroidValue ZeroOf(AndroidKind kind) {
    switch (kind) {
        case AndroidKind::None: return std::monostate{};
        case AndroidKind::Bool: return false;
        case AndroidKind::Int: return int32_t{0};
        case AndroidKind::Long: return int64_t{0};
        case AndroidKind::Float: return 0.0f;
        case AndroidKind::Text: return AndroidText{};
        case AndroidKind::IntArray: return std::vector<int32_t>{};
        case AndroidKind::TextArray: return std::vector<std::string>{};
    }
    return std::monostate{};
}

void AndroidBridge::RegisterClass(const std::string& className,
                                  std::shared_ptr<const std::vector<AndroidMethod>> methods, Handler handler,
                                  std::function<void()> constructor) {
    auto entry = std::make_shared<AndroidClassEntry>();
    entry->name = className;
    entry->methods = std::move(methods);
    for (size_t i = 0; i < entry->methods->size(); ++i) entry->byName[(*entry->methods)[i].name].push_back(i);
    entry->handler = std::move(handler);
    entry->constructor = std::move(constructor);
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    s.classes[className] = std::move(entry);
}

bool AndroidBridge::HasClass(const std::string& className) {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    return s.classes.count(className) != 0;
}

void AndroidBridge::RegisterStaticObject(const std::string& className, const std::string& field,
                                         const std::string& objectClassName) {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    s.staticObjects[className + "." + field] = objectClassName;
}

int AndroidBridge::InstancesMade(const std::string& className) {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    auto it = s.instances.find(className);
    return it == s.instances.end() ? 0 : it->second;
}

void AndroidBridge::ResetForTests() {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    s.classes.clear();
    s.instances.clear();
    s.staticObjects.clear();
}

AndroidObject::AndroidObject(const std::string& className) {
    auto& s = Bridge();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.classes.find(className);
        if (it == s.classes.end()) throw AndroidException("ClassNotFoundException: " + className);
        entry_ = it->second;
        s.instances[className] += 1;
    }
    if (entry_->constructor) entry_->constructor();
}

const std::string& AndroidObject::className() const { return entry_->name; }

AndroidValue AndroidObject::CallStatic(std::string_view method, AndroidKind result,
                                       std::span<const AndroidValue> args) const {
    auto it = entry_->byName.find(method);
    if (it != entry_->byName.end()) {
        for (size_t index : it->second) {
            const AndroidMethod& m = (*entry_->methods)[index];
            if (m.result != result || m.params.size() != args.size()) continue;
            bool same = true;
            for (size_t i = 0; i < args.size() && same; ++i) same = m.params[i] == KindOf(args[i]);
            if (!same) continue;
            AndroidValue answer = entry_->handler(entry_->name, m, args);
            if (KindOf(answer) != result)
                throw AndroidException("ClassCastException: " + entry_->name + "." + Signature(method, args, result) +
                                       " answered " + AndroidKindName(KindOf(answer)));
            return answer;
        }
    }
    throw AndroidException("NoSuchMethodError: " + entry_->name + "." + Signature(method, args, result));
}

AndroidObject AndroidObject::GetStaticObject(std::string_view field) const {
    auto& s = Bridge();
    std::lock_guard lock(s.mutex);
    const std::string key = entry_->name + "." + std::string(field);
    auto it = s.staticObjects.find(key);
    if (it == s.staticObjects.end()) throw AndroidException("NoSuchFieldError: " + key);
    auto cls = s.classes.find(it->second);
    if (cls == s.classes.end()) throw AndroidException("ClassNotFoundException: " + it->second);
    return AndroidObject(cls->second);
}

AndroidValue AndroidObject::Call(std::string_view method, AndroidKind result, std::span<const AndroidValue> args) const {
    return CallStatic(method, result, args);
}

}  // namespace Engine
