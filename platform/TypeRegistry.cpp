/*
 * Keeps one process-wide table of registered types, reachable by full name or by type_index, and
 * derives readable names for types that are not in it. Add feeds both indexes under one lock, and
 * Find and SetFields take the same lock. The TypeInfo objects live on the heap, owned by the name
 * index, so the references and pointers handed out stay valid as the table grows. A type has to be
 * added before its fields can be set.
 */
#include "platform/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

namespace Engine {
namespace {
struct Reg {
    std::recursive_mutex m;
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// The function-local static is built on first use, so a registration running during static
// initialization finds the table ready.
Reg& R() {
    static Reg r;
    return r;
}
}  // namespace

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& r = R();
    std::lock_guard lock(r.m);
    auto byType = r.byType.find(info.type);
    if (byType != r.byType.end()) {
        if (byType->second->fullName != info.fullName)
            throw std::logic_error("type registered twice under different names: " + byType->second->fullName +
                                   ", " + info.fullName);
        // A repeated registration may list further bases: new casters are merged in, and emplace
        // keeps those already present.
        for (auto& [k, v] : info.casts) byType->second->casts.emplace(k, v);
        return *byType->second;
    }
    if (r.byName.count(info.fullName))
        throw std::logic_error("two types registered under one name: " + info.fullName);
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    r.byName.emplace(raw->fullName, std::move(owned));
    r.byType.emplace(raw->type, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(const std::string& fullName) {
    auto& r = R();
    std::lock_guard lock(r.m);
    auto it = r.byName.find(fullName);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = R();
    std::lock_guard lock(r.m);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

void TypeRegistry::SetFields(std::type_index type, std::vector<FieldInfo> fields) {
    auto& r = R();
    std::lock_guard lock(r.m);
    auto it = r.byType.find(type);
    if (it == r.byType.end()) throw std::logic_error("fields for an unregistered type: " + Demangle(type.name()));
    it->second->fields = std::move(fields);
    // Set even for an empty list, which tells a type described without fields from one not
    // described.
    it->second->hasFields = true;
}

std::string TypeRegistry::Demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : mangled;
    // With a null buffer, __cxa_demangle allocates the result with malloc, so it is freed here
    // once copied; free accepts the null of a failed call.
    std::free(d);
    return out;
}

std::string TypeRegistry::FullName(std::type_index type) {
    if (const TypeInfo* info = Find(type)) return info->fullName;
    std::string n = Demangle(type.name());
    std::string out;
    for (size_t i = 0; i < n.size(); ++i) {
        if (n[i] == ':' && i + 1 < n.size() && n[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(n[i]);
        }
    }
    return out;
}

std::string TypeRegistry::Name(std::type_index type) { return ShortName(FullName(type)); }

std::vector<const TypeInfo*> TypeRegistry::All() {
    auto& r = R();
    std::lock_guard lock(r.m);
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the list comes out sorted by full name.
    for (auto& [k, v] : r.byName) out.push_back(v.get());
    return out;
}

std::string TypeRegistry::ShortName(const std::string& fullName) {
    // Generic arguments ("X`1[...]" or "X<...>") are part of the name, not of the namespace.
    size_t end = fullName.find_first_of("<[`");
    if (end == std::string::npos) end = fullName.size();
    // Searching back from the bracket skips dots inside arguments: "A.B<C.D>" has end 3, finds the
    // dot at 1 and gives "B<C.D>".
    const size_t dot = fullName.rfind('.', end);
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

std::string TypeRegistry::Namespace(const std::string& fullName) {
    size_t end = fullName.find_first_of("<[`");
    if (end == std::string::npos) end = fullName.size();
    const size_t dot = fullName.rfind('.', end);
    return dot == std::string::npos ? std::string() : fullName.substr(0, dot);
}

}  // namespace Engine
