/*
 * Turns the reference lists carried by templates and models into lookups by name, and registers
 * the component types that hold them. FillOutletMap does the work for window templates;
 * OutletObjects runs it once at construction and afterwards answers from its own map. ModelOutlet
 * keeps a separate map, filled on the first GetNode.
 */
#include "ui/window/UIOutlet.h"

#include "core/log/CLog.h"
#include "core/util/Utils.h"
#include "platform/Texture.h"
#include "ui/window/RecordListField.h"

namespace GameFramework {

bool FillOutletMap(const Engine::GameObject* go, OutletMap& map) {
    if (!Engine::IsAlive(go)) return false;
    const IUIoutlet* outlet = go->GetComponent<IUIoutlet>();
    if (!outlet) {
        CLog::Warning("[" + go->name() + "]对象未挂载Outlet组件");
        return false;
    }
    for (const OutletInfo& info : outlet->outletInfos()) {
        if (map.count(info.Name)) {
            CLog::Error("[" + go->name() + "]的Outlet名称重复:" + info.Name);
            continue;
        }
        // The cast gives null for an entry that refers to a component or to nothing. The name is
        // still stored, so GetGameObject later returns null for it without the missing-name
        // warning.
        map.emplace(info.Name, Engine::Ref<Engine::GameObject>(dynamic_cast<Engine::GameObject*>(info.Object.get())));
    }
    return true;
}

OutletObjects::OutletObjects(const Engine::GameObject* go) {
    if (!Engine::IsAlive(go)) return;
    OwnerName = go->name();
    // The result is not needed: without an outlet component Objects stays empty, and each lookup
    // then warns with OwnerName, which is why the name is set first.
    FillOutletMap(go, Objects);
}

void OutletObjects::WarnMissing(const std::string& name) const {
    CLog::Warning("在[" + OwnerName + "]未找到GameObject对象,请在UIOutlet中设置:" + name);
}

Engine::GameObject* OutletObjects::GetGameObject(const std::string& name) const {
    auto it = Objects.find(name);
    if (it == Objects.end()) {
        WarnMissing(name);
        return nullptr;
    }
    return it->second.get();
}

void OutletObjects::Dispose() {
    OwnerName.clear();
    Objects.clear();
}

Engine::Transform* ModelOutlet::GetNode(const std::string& name) {
    if (!built_) {
        // The list is read once, so entries added to OutletInfos after the first lookup are not
        // found.
        built_ = true;
        for (const auto& info : OutletInfos) {
            if (dicOutletInfo_.count(info.NodeName)) {
                CLog::Error("[" + this->name() + "]的ModelOutlet节点名称重复:" + info.NodeName);
                continue;
            }
            dicOutletInfo_.emplace(info.NodeName, info.transform);
        }
    }
    auto it = dicOutletInfo_.find(name);
    return it == dicOutletInfo_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Engine::Component> ModelOutlet::CloneComponent() const {
    // A copy builds its own map from its own (remapped) list.
    auto copy = std::make_shared<ModelOutlet>(*this);
    // The copy constructor also takes over the flag and the filled map, whose references point to
    // the source's nodes. Left in place, they would make GetNode on the copy return transforms of
    // the source model.
    copy->built_ = false;
    copy->dicOutletInfo_.clear();
    return copy;
}

void RegisterOutletTypes() {
    using Engine::TypeRegistry;
    // IUIoutlet is listed with the bases because FillOutletMap asks for the component by that
    // interface.
    TypeRegistry::Register<UIOutlet, Engine::Behaviour, Engine::Component, Engine::Object, IUIoutlet>(
        "GameFramework.UIOutlet");
    TypeRegistry::SetFields(std::type_index(typeid(UIOutlet)),
                            {RecordListField<UIOutlet, OutletInfo>("OutletInfos", &UIOutlet::OutletInfos)});
    TypeRegistry::Register<ModelOutlet, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.ModelOutlet");
    TypeRegistry::SetFields(std::type_index(typeid(ModelOutlet)),
                            {RecordListField<ModelOutlet, ModelOutletInfo>("OutletInfos", &ModelOutlet::OutletInfos)});
    TypeRegistry::Register<ModelClick, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.ModelClick");
    Engine::RegisterFields<ModelClick>();
    TypeRegistry::Register<SpriteAtlasList, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.SpriteAtlasList");
    Engine::RegisterFields<SpriteAtlasList>();
}

void ModelClick::MouseDown() {
    // With needCheck false the event fires even when the touch is over UI; a subclass can decide
    // this per click by overriding NeedCheck.
    if (Utils::IsClickOnUI() && NeedCheck()) return;
    vantorEvent.Invoke();
}

}  // namespace GameFramework
