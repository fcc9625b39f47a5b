#pragma once
// Outlets: named references, stored in an object template, from the template's root
// to its objects. Code finds a template's objects through the map built from the
// root's outlet component. Also the node map of 3D models, the click component of
// 3D models, the atlas holder and the names of the shared atlases.
#include <boost/describe.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace Engine {
class SpriteAtlas;
}

namespace GameFramework {

struct OutletInfo {
    std::string Name;
    // A label set with the entry; no code reads it.
    std::string ComponentType;
    // A game object, or a component, of the template.
    Engine::Ref<Engine::Object> Object;
};

class IUIoutlet {
public:
    virtual ~IUIoutlet() = default;
    // The game object carrying the list.
    virtual Engine::GameObject* MgameObject() const = 0;
    virtual const std::vector<OutletInfo>& outletInfos() const = 0;
};

class UIOutlet : public Engine::Cloneable<UIOutlet>, public IUIoutlet {
public:
    std::vector<OutletInfo> OutletInfos;

    Engine::GameObject* MgameObject() const override { return gameObject(); }
    const std::vector<OutletInfo>& outletInfos() const override { return OutletInfos; }
};

// Outlet name to game object (none for an entry whose object is no game object).
using OutletMap = std::map<std::string, Engine::Ref<Engine::GameObject>>;

// Fills the map from the object's outlet component, in list order. Without an
// outlet component: the warning "[<name>]对象未挂载Outlet组件" and false. A repeated
// name keeps its first entry, with an error line naming it.
bool FillOutletMap(const Engine::GameObject* go, OutletMap& map);

// The outlet map of one object, for code that instantiates templates itself.
class OutletObjects {
public:
    explicit OutletObjects(const Engine::GameObject* go);
    virtual ~OutletObjects() = default;

    std::string OwnerName;
    OutletMap Objects;

    // Null with a warning when the name is not in the map.
    Engine::GameObject* GetGameObject(const std::string& name) const;
    template <class T>
    T* GetComponen(const std::string& name) const {
        auto it = Objects.find(name);
        if (it == Objects.end()) {
            WarnMissing(name);
            return nullptr;
        }
        Engine::GameObject* go = it->second.get();
        return go ? go->GetComponent<T>() : nullptr;
    }
    virtual void Dispose();

private:
    void WarnMissing(const std::string& name) const;
};

struct ModelOutletInfo {
    std::string NodeName;
    Engine::Ref<Engine::Transform> transform;
};

// Named nodes of a 3D model; the map is built on the first lookup.
class ModelOutlet : public Engine::Cloneable<ModelOutlet> {
public:
    std::vector<ModelOutletInfo> OutletInfos;

    // Null, without a log line, for a name that is not listed.
    Engine::Transform* GetNode(const std::string& name);
    using Component::GetComponent;
    template <class T>
    T* GetComponent(const std::string& name) {
        Engine::Transform* t = GetNode(name);
        return t ? t->GetComponent<T>() : nullptr;
    }
    std::shared_ptr<Engine::Component> CloneComponent() const override;

private:
    bool built_ = false;
    std::map<std::string, Engine::Ref<Engine::Transform>> dicOutletInfo_;
};

// Click on a 3D model's collider: the engine's pointer-down notice calls MouseDown.
class ModelClick : public Engine::Cloneable<ModelClick> {
public:
    Engine::Button::ClickEvent vantorEvent;
    bool needCheck = true;

    // Invokes the event unless the touch is over UI and the check is on.
    virtual void MouseDown();
    virtual bool NeedCheck() { return needCheck; }
};

class SpriteAtlasList : public Engine::Cloneable<SpriteAtlasList> {
public:
    std::vector<std::shared_ptr<Engine::SpriteAtlas>> AtlasList;
};

struct UIAtlas {
    static constexpr const char* PublickIcon = "PublickIcon";
    static constexpr const char* PublickBg = "PublickBK";
    static constexpr const char* ItemIcon = "ItemIcon";
};

// Registers the outlet components with their template fields.
void RegisterOutletTypes();

BOOST_DESCRIBE_STRUCT(OutletInfo, (), (Name, ComponentType, Object))
BOOST_DESCRIBE_STRUCT(ModelOutletInfo, (), (NodeName, transform))
BOOST_DESCRIBE_STRUCT(ModelClick, (), (needCheck))
BOOST_DESCRIBE_STRUCT(SpriteAtlasList, (), (AtlasList))

}  // namespace GameFramework
