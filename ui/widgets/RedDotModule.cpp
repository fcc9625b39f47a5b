/*
 * Decides which badge views are lit by asking the triggers of their types, and redraws a view when
 * the answer changes. FindTriggers fills triggers_ from the class list, views enter items_ from
 * Awake, and NotifyAll and CheckRedDot both decide through CheckShow. Trigger classes must be
 * registered before Start, and Init must come before views register, since it empties both maps.
 */
#include "ui/widgets/RedDotModule.h"

#include <algorithm>

#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/util/UtilityText.h"
#include "platform/Log.h"

namespace GameFramework {

std::vector<RedDotTriggerClass>& RedDotModule::TriggerClasses() {
    static auto& classes = *new std::vector<RedDotTriggerClass>();
    return classes;
}

void RedDotModule::Init(const ObjectArray&) {
    triggers_.clear();
    items_.clear();
    Engine::Debug::Log("初始化RedDotModule完成");
    CompleteInit();
}

void RedDotModule::FindTriggers() {
    for (const RedDotTriggerClass& type : TriggerClasses()) {
        Engine::Debug::Log(type.fullName);
        if (type.attribute.GameName != AppSetting::MineGameName()) continue;
        const int badge = type.attribute.RedDotType;
        if (triggers_.count(badge))
            Engine::Debug::LogWarning(Utility::Text::Format(
                "RedDotModule---注册红点触发器时，检测到有红点类型【{0}】有重复的触发器，程序将使用最新的触发器", badge));
        // Assigning destroys the earlier trigger of the type, so the class registered last for the
        // running game wins.
        triggers_[badge] = type.create();
    }
}

void RedDotModule::NotifyAll(int type, const RedDotArgsBase* args) {
    const auto it = items_.find(type);
    if (it == items_.end()) return;
    // By index, re-reading the length: a refresh may register or remove views.
    for (size_t i = 0; i < items_[type].size(); ++i) {
        RedDotItemBase* item = items_[type][i].get();
        if (!item) continue;
        // Asks all the view's types, not just the notified one: a view of types 1 and 2 stays lit
        // after NotifyAll(1) if trigger 2 still shows. A trigger can therefore receive arguments
        // meant for another type.
        const bool state = CheckShow(&item->redDotTypes, args);
        if (state == item->lastState) continue;
        item->RefreshRedDot(state);
        item->lastState = state;
    }
}

void RedDotModule::RegisterItem(const std::vector<int>* types, RedDotItemBase* item) {
    if (!types) return;
    for (int type : *types) items_[type].emplace_back(item);
}

void RedDotModule::UnregisterItem(RedDotItemBase* item) {
    // From every list: a destroyed view left behind would be touched by NotifyAll.
    for (auto& [type, list] : items_)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [item](const Engine::Ref<RedDotItemBase>& r) {
                                      return r.get() == item || !r.get();
                                  }),
                   list.end());
}

bool RedDotModule::CheckShow(const std::vector<int>* types, const RedDotArgsBase* args) const {
    if (!types) return false;
    for (int type : *types) {
        const auto it = triggers_.find(type);
        if (it != triggers_.end() && it->second && it->second->ShowRedDot(args)) return true;
    }
    return false;
}

void RedDotItemBase::Awake() {
    // The list must be filled first, as RegisterItem reads it once; types added later bring no
    // notices.
    SaveRedDotTyoes();
    GameFrameEntry::GetModule<RedDotModule>()->RegisterItem(&redDotTypes, this);
}

void RedDotItemBase::CheckRedDot() {
    auto module = GameFrameEntry::GetModule<RedDotModule>();
    const bool state = module->CheckShow(&redDotTypes, nullptr);
    // Refreshes without comparing, so the badge is drawn even when the state equals the initial
    // false of lastState. Triggers get null arguments on this path and must accept them.
    RefreshRedDot(state);
    lastState = state;
}

void RedDotItemBase::OnDestroy() {
    if (auto module = GameFrameEntry::HaveModule<RedDotModule>()) module->UnregisterItem(this);
}

}  // namespace GameFramework
