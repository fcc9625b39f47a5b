#pragma once
// Described fields of component types: what object templates and scenes load by
// name, and what instantiate copies. A component type declares its public fields
// with BOOST_DESCRIBE_STRUCT (or BOOST_DESCRIBE_CLASS inside the class) and
// registers them next to its type; only described bases go in the bases list (their
// fields come first):
//
//   struct Coin : Engine::Behaviour { int value = 1; Engine::Ref<Engine::GameObject> target; };
//   BOOST_DESCRIBE_STRUCT(Coin, (), (value, target))
//   TypeRegistry::Register<Coin, Engine::Component>("GameFramework.Coin");
//   RegisterFields<Coin>();
//
// Field kinds and their data form: integers and enumerations (numbers), float,
// bool, text, Vector2/3/4, Color, Rect, Quaternion (arrays of numbers), Color32 (four
// whole numbers 0..255), references
// to objects and components of the same tree ({"ref":"a/b"} or {"ref":"a/b#Full.Type"},
// the path from the root, "" the root itself), assets ({"asset":"path"}, as
// std::shared_ptr of an asset class) and lists of these (arrays).
#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11.hpp>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/Color.h"
#include "platform/JsonUtility.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

namespace Engine {

class Component;

// What a field value read from data refers to outside itself.
struct FieldContext {
    // An object or component of the tree being loaded by its reference text; null
    // when nothing answers to it.
    std::function<Object*(const std::string& ref)> resolveRef;
    // An asset by path and type name; null when there is none.
    std::function<std::shared_ptr<Object>(const std::string& path, const std::string& typeName)> resolveAsset;
};

// Original object -> its copy, for references re-pointed into an instantiated copy.
using ObjectMap = std::unordered_map<const Object*, Object*>;

namespace FieldKinds {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Object, T>> {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// Reads an array of n numbers.
bool Numbers(const boost::json::value& v, float* out, size_t n, std::string& error);
bool Number(const boost::json::value& v, double& out, std::string& error);
// The text of {"ref":...} or {"asset":...}; false when v is not that form.
bool Tagged(const boost::json::value& v, const char* key, std::string& out, std::string& error);

template <class M>
bool Read(const boost::json::value& v, M& out, const FieldContext& ctx, std::string& error) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!v.is_bool()) return error = "expected true or false", false;
        out = v.as_bool();
        return true;
    } else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>) {
        using Int = std::conditional_t<std::is_enum_v<M>, std::underlying_type<M>, std::type_identity<M>>;
        typename Int::type i{};
        if (!JsonUtility::detail::ToInteger(v, i)) return error = "expected a whole number in range", false;
        out = static_cast<M>(i);
        return true;
    } else if constexpr (std::is_floating_point_v<M>) {
        double d = 0;
        if (!Number(v, d, error)) return false;
        out = static_cast<M>(d);
        return true;
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!v.is_string()) return error = "expected a text", false;
        out = std::string(v.as_string());
        return true;
    } else if constexpr (std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> || std::is_same_v<M, Vector4> || std::is_same_v<M, Quaternion> ||
                         std::is_same_v<M, Color> || std::is_same_v<M, Rect>) {
        static_assert(std::is_standard_layout_v<M>);
        float tmp[4] = {};
        constexpr size_t n = sizeof(M) / sizeof(float);
        if (!Numbers(v, tmp, n, error)) return false;
        std::memcpy(static_cast<void*>(&out), tmp, sizeof(M));
        return true;
    } else if constexpr (std::is_same_v<M, Color32>) {
        float tmp[4] = {};
        if (!Numbers(v, tmp, 4, error)) return false;
        uint8_t* channels[4] = {&out.r, &out.g, &out.b, &out.a};
        for (int i = 0; i < 4; ++i) {
            if (!(tmp[i] >= 0 && tmp[i] <= 255) || tmp[i] != static_cast<float>(static_cast<int>(tmp[i])))
                return error = "expected four whole numbers 0..255", false;
            *channels[i] = static_cast<uint8_t>(tmp[i]);
        }
        return true;
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        std::string ref;
        if (v.is_null()) return out = M(), true;
        if (!Tagged(v, "ref", ref, error)) return false;
        Object* target = ctx.resolveRef ? ctx.resolveRef(ref) : nullptr;
        T* typed = dynamic_cast<T*>(target);
        if (!typed) return error = "no " + std::string(TypeRegistry::Name<T>()) + " at \"" + ref + "\"", false;
        out = M(typed);
        return true;
    } else if constexpr (IsAsset<M>::value) {
        using T = typename M::element_type;
        std::string path;
        if (v.is_null()) return out = nullptr, true;
        if (!Tagged(v, "asset", path, error)) return false;
        auto asset = ctx.resolveAsset ? std::dynamic_pointer_cast<T>(ctx.resolveAsset(path, T::kTypeName)) : nullptr;
        if (!asset) return error = "no " + std::string(T::kTypeName) + " asset \"" + path + "\"", false;
        out = std::move(asset);
        return true;
    } else if constexpr (IsList<M>::value) {
        if (!v.is_array()) return error = "expected a list", false;
        M list;
        for (const auto& item : v.as_array()) {
            typename M::value_type e{};
            if (!Read(item, e, ctx, error)) return false;
            list.push_back(std::move(e));
        }
        out = std::move(list);
        return true;
    } else {
        static_assert(sizeof(M) == 0, "field kind not supported");
    }
}

// Re-points references to objects of the original tree at their copies.
template <class M>
void Remap(M& field, const ObjectMap& map) {
    if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        auto it = map.find(static_cast<const Object*>(field.raw()));
        if (it != map.end()) field = M(dynamic_cast<T*>(it->second));
    } else if constexpr (IsList<M>::value) {
        if constexpr (!std::is_same_v<M, std::vector<bool>>)
            for (auto& e : field) Remap(e, map);
    }
}

template <class M>
constexpr bool HasReferences() {
    if constexpr (IsRef<M>::value) return true;
    else if constexpr (IsList<M>::value) return HasReferences<typename M::value_type>();
    else return false;
}

}  // namespace FieldKinds

// Registers the described public fields of a registered component type T (its own
// and its bases', in declaration order).
template <class T>
void RegisterFields() {
    std::vector<FieldInfo> fields;
    using Members = boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>;
    boost::mp11::mp_for_each<Members>([&](auto d) {
        using M = std::remove_cvref_t<decltype(std::declval<T&>().*d.pointer)>;
        FieldInfo f;
        f.name = d.name;
        f.read = [](Object& obj, const boost::json::value& v, const FieldContext& ctx, std::string& error) {
            M value{};
            if (!FieldKinds::Read(v, value, ctx, error)) return false;
            static_cast<T&>(obj).*decltype(d)::pointer = std::move(value);
            return true;
        };
        f.copy = [](Object& dst, const Object& src) {
            static_cast<T&>(dst).*decltype(d)::pointer = static_cast<const T&>(src).*decltype(d)::pointer;
        };
        if constexpr (FieldKinds::HasReferences<M>()) {
            f.remap = [](Object& obj, const ObjectMap& map) {
                FieldKinds::Remap(static_cast<T&>(obj).*decltype(d)::pointer, map);
            };
        }
        fields.push_back(std::move(f));
    });
    TypeRegistry::SetFields(std::type_index(typeid(T)), std::move(fields));
}

}  // namespace Engine
