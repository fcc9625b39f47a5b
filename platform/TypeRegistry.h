#pragma once
// Type identity: every framework and component type that code or data picks by name
// is registered with its namespace-qualified full name ("GameFramework.X") and a
// factory. No name from a file or a peer can pick a type that is not registered.
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Object;
struct FieldContext;
using ObjectMap = std::unordered_map<const Object*, Object*>;

// One described field of a registered type (see platform/Fields.h).
struct FieldInfo {
    std::string name;
    // Reads the field from data; false with the reason in error (the field keeps its value).
    std::function<bool(Object&, const boost::json::value&, const FieldContext&, std::string& error)> read;
    std::function<void(Object& dst, const Object& src)> copy;
    // Re-points references at copies; null for fields without references.
    std::function<void(Object&, const ObjectMap&)> remap;
};

struct TypeInfo {
    std::string fullName;   // "GameFramework.UIModule"
    std::string name;       // "UIModule" (after the last '.')
    std::string nameSpace;  // "GameFramework" (empty when none)
    std::type_index type;
    std::function<std::shared_ptr<void>()> create;  // null for abstract types
    // Casters from the created object to each registered base (and to the type itself).
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>> casts;
    // Described fields in declaration order (empty when none were registered).
    std::vector<FieldInfo> fields;
    bool hasFields = false;
};

class TypeRegistry {
public:
    // Registers T under fullName, castable to each of Bases. Registering the same
    // type again with the same name is allowed; another name for a type, or another
    // type for a name, throws std::logic_error.
    template <class T, class... Bases>
    static const TypeInfo& Register(const std::string& fullName) {
        TypeInfo info{fullName, ShortName(fullName), Namespace(fullName), std::type_index(typeid(T)), nullptr, {}, {}, false};
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        info.casts.emplace(std::type_index(typeid(T)), [](const std::shared_ptr<void>& p) { return p; });
        (info.casts.emplace(std::type_index(typeid(Bases)),
                            [](const std::shared_ptr<void>& p) {
                                return std::static_pointer_cast<void>(
                                    std::static_pointer_cast<Bases>(std::static_pointer_cast<T>(p)));
                            }),
         ...);
        return Add(std::move(info));
    }

    static const TypeInfo* Find(const std::string& fullName);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() { return Find(std::type_index(typeid(T))); }

    // Full name of a registered type; for an unregistered type a readable fallback
    // built from the compiler's name ("Ns::X" -> "Ns.X").
    static std::string FullName(std::type_index type);
    template <class T>
    static std::string FullName() { return FullName(std::type_index(typeid(T))); }
    static std::string Name(std::type_index type);
    template <class T>
    static std::string Name() { return Name(std::type_index(typeid(T))); }

    // Creates the registered type of that name as Base; null when the name is not
    // registered, has no factory, or is not a Base.
    template <class Base>
    static std::shared_ptr<Base> CreateAs(const std::string& fullName) {
        const TypeInfo* info = Find(fullName);
        if (!info || !info->create) return nullptr;
        auto it = info->casts.find(std::type_index(typeid(Base)));
        if (it == info->casts.end()) return nullptr;
        return std::static_pointer_cast<Base>(it->second(info->create()));
    }
    template <class Base>
    static bool IsA(const std::string& fullName) {
        const TypeInfo* info = Find(fullName);
        return info && info->casts.count(std::type_index(typeid(Base))) > 0;
    }

    static std::vector<const TypeInfo*> All();
    // Sets the described fields of a registered type (RegisterFields<T>() in
    // platform/Fields.h); throws std::logic_error for a type not registered.
    static void SetFields(std::type_index type, std::vector<FieldInfo> fields);

    static std::string ShortName(const std::string& fullName);
    static std::string Namespace(const std::string& fullName);
    static std::string Demangle(const char* mangled);

private:
    static const TypeInfo& Add(TypeInfo info);
};

}  // namespace Engine
