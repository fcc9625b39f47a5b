#pragma once
// Helpers over the engine's scene model shared by the framework's modules:
// creating, re-parenting, finding and clearing objects, null-safe destroy and clone,
// showing and hiding by scale, random ids, value conversions, the touch-over-UI test
// and a formatted log line.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

namespace UtilsDetail {
// General value conversions: null gives 0, numbers (fractions to the nearest
// integer, ties to even), texts parsed as decimal integers; failures throw
// std::invalid_argument (bad text) or std::overflow_error (out of range).
int64_t ToInteger(std::string_view text, int64_t min, int64_t max);
int64_t ToInteger(double value, int64_t min, int64_t max);
double ToDouble(std::string_view text);
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

template <class R, class T>
R Convert(const T& v) {
    using D = std::decay_t<T>;
    constexpr int64_t kMin = static_cast<int64_t>(std::numeric_limits<R>::min());
    constexpr int64_t kMax = static_cast<int64_t>(std::numeric_limits<R>::max());
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
        return 0;
    } else if constexpr (std::is_same_v<D, bool>) {
        return v ? 1 : 0;
    } else if constexpr (std::is_integral_v<D>) {
        if constexpr (std::is_unsigned_v<D>) {
            if (static_cast<uint64_t>(v) > static_cast<uint64_t>(kMax)) throw std::overflow_error("Value was either too large or too small.");
        } else {
            if (static_cast<int64_t>(v) < kMin || static_cast<int64_t>(v) > kMax)
                throw std::overflow_error("Value was either too large or too small.");
        }
        return static_cast<R>(v);
    } else if constexpr (std::is_floating_point_v<D>) {
        return static_cast<R>(ToInteger(static_cast<double>(v), kMin, kMax));
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return static_cast<R>(ToInteger(std::string_view(v), kMin, kMax));
    } else if constexpr (is_optional<D>::value) {
        return v ? Convert<R>(*v) : R{0};
    } else {
        static_assert(sizeof(D) == 0, "no integer conversion for this type");
    }
}
}  // namespace UtilsDetail

class Utils {
public:
    // Places child under parent keeping its local values; with reset the child gets
    // local position zero, rotation identity, scale one and the parent's layer.
    static void SetParent(Engine::GameObject* parent, Engine::GameObject* child, bool reset);
    static Engine::GameObject* NewGameObject(Engine::GameObject* parent, const std::string& name);
    static Engine::GameObject* AddChildByGUI(Engine::GameObject* parent, const Engine::GameObject* prefab);
    // Destroys every child, from the last index down to the first.
    static void ClearChild(Engine::Transform* t);
    static Engine::GameObject* Child(const Engine::Transform* t, const std::string& name);
    static Engine::GameObject* Peer(const Engine::Transform* t, const std::string& name);
    static Engine::GameObject* Peer(const Engine::GameObject* go, const std::string& name);

    template <class T>
    static T* FindInParents(const Engine::GameObject* go) {
        if (!Engine::IsAlive(go)) return nullptr;
        if (T* own = go->GetComponent<T>()) return own;
        for (Engine::Transform* t = go->transform()->parent(); t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    template <class T>
    static int32_t Int(const T& value) {
        return UtilsDetail::Convert<int32_t>(value);
    }
    template <class T>
    static int64_t Long(const T& value) {
        return UtilsDetail::Convert<int64_t>(value);
    }
    // To a float, then rounded to two decimals (ties to even).
    template <class T>
    static float Float(const T& value) {
        using D = std::decay_t<T>;
        float f;
        if constexpr (std::is_same_v<D, std::nullptr_t>) {
            f = 0;
        } else if constexpr (std::is_same_v<D, bool>) {
            f = value ? 1.0f : 0.0f;
        } else if constexpr (std::is_arithmetic_v<D>) {
            f = static_cast<float>(value);
        } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
            f = static_cast<float>(UtilsDetail::ToDouble(std::string_view(value)));
        } else if constexpr (UtilsDetail::is_optional<D>::value) {
            return value ? Float(*value) : 0.0f;
        } else {
            static_assert(sizeof(D) == 0, "no float conversion for this type");
        }
        return RoundTwoDecimals(f);
    }
    static float RoundTwoDecimals(float f);

    // Uniform in [min, max] (floats) / [min, max) (integers) from the engine's generator.
    static float Random(float min, float max);
    static int Random(int min, int max);
    // A draw from [min, max) that is not among the excluded ids; -1 (with an error
    // line) when every value of the range is excluded.
    static int RandomId(int min, int max, const std::vector<int>* excluded);
    // What follows the last "_" (the whole text when there is none).
    static std::string Uid(const std::string& text);
    static void ResetShader(const Engine::Object* obj);
    // Whether touch 0 lies over UI; false without touches (the mouse is not asked).
    static bool IsClickOnUI();
    // Whether a screen point lies over UI (ClickIsOverUI::IsPointerOverUIObject);
    // the UI folder installs it when it registers. Without it every point counts
    // as over UI, as with no event system to ask.
    static inline std::function<bool(float x, float y)> PointerOverUIQuery;
    // Fills "{0}", "{1}", ... with the texts and writes one line on the GFDefault channel.
    static void LogForMat(const std::string& format, const std::vector<std::string>& args);
};

class ExtensionMethods {
public:
    // World position zero, local rotation identity, local scale one.
    static void ResetTransformation(Engine::Transform* t);
    // Activates the object when needed, then scale one (visible) or zero (hidden).
    static void SetVisible(Engine::GameObject* go, bool visible);
    static bool IsVisible(const Engine::GameObject* go);
};

class GlobalVantorEngineAPI {
public:
    static void Destroy(Engine::Object* obj);
    static void Destroy(Engine::Object* obj, float delaySeconds);
    // Copies a scene object (or a component's object, returning the copy's component).
    static Engine::Object* Instantiate(const Engine::Object* original);
    static Engine::GameObject* Instantiate(const Engine::GameObject* original) {
        return Engine::GameObject::Instantiate(original);
    }
    template <class T>
    static T* Instantiate(const T* original) {
        return dynamic_cast<T*>(Instantiate(static_cast<const Engine::Object*>(original)));
    }
    template <class T>
    static T* Instantiate(const T* original, const Engine::Vector3& position, const Engine::Quaternion& rotation) {
        T* copy = Instantiate(original);
        if (copy) {
            Engine::Transform* t = nullptr;
            if constexpr (std::is_base_of_v<Engine::GameObject, T>)
                t = copy->transform();
            else
                t = copy->transform();
            t->setPosition(position);
            t->setRotation(rotation);
        }
        return copy;
    }
};

class Helper {
public:
    // A new object named after T (without namespace) carrying a new T.
    template <class T>
    static T* CreateHelper() {
        Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeRegistry::Name<T>());
        return go->AddComponent<T>();
    }
};

class UIFormHelper {
public:
    static Engine::Object* InstantiateUIForm(const Engine::Object* uiFormAsset);
    // The asset is not used; the instance is destroyed (a null instance is ignored).
    static void ReleaseUIForm(const void* uiFormAsset, Engine::Object* uiFormInstance);
};

}  // namespace GameFramework
