#pragma once
// Handle of a loaded bundle, shared by every requester of that bundle: the engine
// asset bundle, its main object (the first-listed asset), typed loads by asset
// name, clones of object templates, the user arguments of the latest request and
// a notification when the handle is unloaded. The configuration reader keeps the
// config bundle's handle and reads its tables through LoadAsset.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/events/ObjectArray.h"
#include "platform/AssetBundle.h"
#include "platform/Delegate.h"
#include "platform/Math.h"
#include "platform/Texture.h"

namespace Engine {
class GameObject;
}

namespace GameFramework {

// The user argument at an index as T: T{} (null) when there are no arguments, the
// index is out of range or the element is empty; the element when it holds a T;
// any other element throws std::bad_any_cast (the caller asked for the wrong type).
template <class T>
T ArgAt(const ObjectArray* args, int index) {
    if (!args || index < 0 || index >= static_cast<int>(args->size())) return T{};
    const std::any& element = (*args)[static_cast<size_t>(index)];
    if (!element.has_value() || element.type() == typeid(std::nullptr_t)) return T{};
    return std::any_cast<T>(element);
}

// The first user argument that holds a T; T{} when none does.
template <class T>
T FirstArgOf(const ObjectArray* args) {
    if (!args) return T{};
    for (const std::any& element : *args)
        if (element.type() == typeid(T)) return std::any_cast<T>(element);
    return T{};
}

// What the loading generations hand to their requesters.
class IResCallBackInfo {
public:
    virtual ~IResCallBackInfo() = default;
    virtual std::shared_ptr<Engine::Object> mainObject() = 0;
    template <class T>
    T GetArg(int index) const {
        return ArgAt<T>(UserArgs(), index);
    }
    template <class T>
    T GetArg() const {
        return FirstArgOf<T>(UserArgs());
    }
    virtual Engine::GameObject* Instantiate(bool active) = 0;
    virtual Engine::GameObject* Instantiate(const std::string& assetName, bool active) = 0;

protected:
    // The user arguments of the latest request; null when there are none.
    virtual const ObjectArray* UserArgs() const = 0;
};

class ResourcesInfo;
using OnUnloadedHandler = Engine::Delegate<void(ResourcesInfo&)>;

class ResourcesInfo : public IResCallBackInfo {
public:
    ResourcesInfo() = default;
    explicit ResourcesInfo(std::shared_ptr<Engine::AssetBundle> bundle) : assetBundle(std::move(bundle)) {}

    // The first-listed asset of the bundle, loaded untyped once the handle is ready.
    std::shared_ptr<Engine::Object> mainObject() override { return mainObjectInner(); }
    virtual std::shared_ptr<Engine::Object> mainObjectInner();

    // The asset of that name and type from the held bundle; null when the handle
    // holds no bundle or the bundle has no such asset. The first argument is not
    // used (callers pass none).
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::any& /*unused*/, const std::string& name) const {
        if (!assetBundle || !assetBundle->loaded()) return nullptr;
        return assetBundle->LoadAsset<T>(name);
    }

    // Clones of the main object or of a named asset, named as the template, active
    // as asked; null when the template is missing or no object template. A clone the
    // engine could not make throws GameFrameworkException("Please set the user!").
    Engine::GameObject* Instantiate(bool active) override;
    Engine::GameObject* Instantiate(const std::string& assetName, bool active) override;
    virtual Engine::GameObject* Instantiate() { return Instantiate(true); }
    virtual Engine::GameObject* Instantiate(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                            bool active);

    // A sprite over the whole main texture (pivot normalised, default pixels per
    // unit), made once: later calls return it whatever pivot they give. None when
    // the main object is no texture.
    virtual std::shared_ptr<Engine::Sprite> LoadSprite(float pivotX, float pivotY);
    // A texture copied out of the main atlas: the pixels of the named sprite's
    // texture rectangle; made once per sprite name. None when the main object is no
    // atlas or has no such sprite.
    virtual std::shared_ptr<Engine::Texture2D> LoadTextureForAtlas(const std::string& spriteName);

    // Drops the bundle, the caches of sprite and main object and the arguments; with
    // notify, tells onUnloaded (once). The handle is released afterwards.
    virtual void Unload(bool notify);

    const std::shared_ptr<Engine::AssetBundle>& MyAssetBundle() const { return assetBundle; }
    bool isReleased() const { return isReleased_; }
    bool isReady() const { return isReady_; }
    void setReady(bool ready) { isReady_ = ready; }
    int refCount() const { return 0; }
    void SetUserArgs(const ObjectArray& args) {
        userArgs_ = args;
        hasArgs_ = true;
    }

    OnUnloadedHandler onUnloaded;
    std::shared_ptr<Engine::AssetBundle> assetBundle;
    // The lower-cased bundle name, the handle's key in the queued module.
    std::string bundleName;

protected:
    const ObjectArray* UserArgs() const override { return hasArgs_ ? &userArgs_ : nullptr; }

private:
    Engine::GameObject* Clone(const std::shared_ptr<Engine::Object>& asset, const Engine::Vector3* position,
                              const Engine::Quaternion* rotation, bool active) const;

    bool isReleased_ = false;
    bool isReady_ = false;
    bool hasArgs_ = false;
    std::shared_ptr<Engine::Object> mainObjectCache_;
    std::shared_ptr<Engine::Sprite> spriteCache_;
    std::map<std::string, std::shared_ptr<Engine::Texture2D>> textureCache_;
    ObjectArray userArgs_;
};

}  // namespace GameFramework
