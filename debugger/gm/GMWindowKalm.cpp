#include "debugger/gm/GMWindowKalm.h"

#include <algorithm>

#include "core/log/CLog.h"

namespace GameFramework {

namespace {
template <class Pred>
void RemoveIf(std::vector<GMWindowKalm::GMItem>& items, Pred pred) {
    items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
}
}  // namespace

void GMWindowKalm::RegistGM(const std::string& name, const Callback& callback) {
    if (!callback || name.empty()) {
        CLog::Log("注册GM参数异常");
        return;
    }
    auto named = [&name](const GMItem& item) { return item.name == name; };
    if (std::any_of(created_.begin(), created_.end(), named) || std::any_of(pending_.begin(), pending_.end(), named)) {
        CLog::Log("重复注册GM", name);
        return;
    }
    pending_.push_back({name, callback});
    dirty_ = true;
}

void GMWindowKalm::RenameGM(const std::string& name, const Callback& callback) {
    for (auto* list : {&pending_, &created_})
        for (GMItem& item : *list)
            if (item.callback == callback) item.name = name;
}

void GMWindowKalm::UnregistGMByName(const std::string& name) {
    for (auto* list : {&pending_, &created_}) RemoveIf(*list, [&name](const GMItem& item) { return item.name == name; });
}

void GMWindowKalm::UnregistGMByCallback(const Callback& callback) {
    for (auto* list : {&pending_, &created_})
        RemoveIf(*list, [&callback](const GMItem& item) { return item.callback == callback; });
}

bool GMWindowKalm::InvokeGM(const std::string& name, const std::string& text) {
    for (auto* list : {&created_, &pending_})
        for (const GMItem& item : *list)
            if (item.name == name) {
                CLog::Log("GM action:" + item.name);
                // A copy runs: the command may change the registry.
                const Callback callback = item.callback;
                if (callback) callback(text);
                return true;
            }
    return false;
}

void GMWindowKalm::ResetForTests() {
    created_.clear();
    pending_.clear();
    dirty_ = false;
}

}  // namespace GameFramework
