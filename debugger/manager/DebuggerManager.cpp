/*
 * Keeps a tree of windows addressed by path: a group handles the first segment and passes the rest
 * to the child group of that name. Registration creates missing groups on the way, while lookup,
 * selection and removal only follow groups that exist. The manager checks the arguments, lets the
 * root group store the window and then initialises it. Updates run the other way: from the root
 * they go down through the selected window of each group, and only while the manager is active.
 */
#include "debugger/manager/DebuggerManager.h"

#include "core/base/GameFrameworkException.h"

namespace GameFramework {

namespace DebuggerManagerDetail {

// Splits at the first "/": a name at this level when there is none or it is the
// last character; otherwise the group name and the rest.
bool Split(const std::string& path, std::string& group, std::string& rest) {
    const size_t i = path.find('/');
    // The outputs stay untouched here, so callers use the whole path as the name. "A/B/C" gives
    // group "A" and rest "B/C"; "A/" is a plain name.
    if (i == std::string::npos || i + 1 == path.size()) return false;
    group = path.substr(0, i);
    rest = path.substr(i + 1);
    return true;
}

}  // namespace DebuggerManagerDetail

using Group = DebuggerManager::DebuggerWindowGroup;

IDebuggerWindow* Group::Find(const std::string& name) const {
    for (const auto& [n, w] : windows_)
        if (n == name) return w.get();
    return nullptr;
}

int Group::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < windows_.size(); ++i)
        if (windows_[i].first == name) return static_cast<int>(i);
    return -1;
}

// Has to follow each registration or removal, because names_ is a separate copy of the names in
// windows_.
void Group::RefreshNames() {
    names_.clear();
    for (const auto& [n, w] : windows_) names_.push_back(n);
}

IDebuggerWindow* Group::SelectedWindow() const {
    // The index is stored unchecked and can point past the end once windows are gone. An empty
    // group with index 0 also ends here, as 0 >= 0.
    if (selectedIndex_ < 0 || selectedIndex_ >= DebuggerWindowCount()) return nullptr;
    return windows_[static_cast<size_t>(selectedIndex_)].second.get();
}

void Group::RegisterDebuggerWindow(const std::string& path, std::shared_ptr<IDebuggerWindow> window) {
    if (path.empty()) throw GameFrameworkException("Path is invalid.");
    std::string groupName, rest;
    if (!DebuggerManagerDetail::Split(path, groupName, rest)) {
        if (Find(path)) throw GameFrameworkException("Debugger window has been registered.");
        windows_.emplace_back(path, std::move(window));
        RefreshNames();
        return;
    }
    if (IDebuggerWindow* existing = Find(groupName)) {
        auto* group = dynamic_cast<Group*>(existing);
        // A name held by a plain window cannot also serve as a group.
        if (!group)
            throw GameFrameworkException("Debugger window has been registered, can not create debugger window group.");
        group->RegisterDebuggerWindow(rest, std::move(window));
        return;
    }
    auto group = std::make_shared<Group>();
    // The new group enters the list before the rest is registered in it. For "A/B/C" this level
    // adds A, the recursive call adds B, and the next one stores C.
    windows_.emplace_back(groupName, group);
    RefreshNames();
    group->RegisterDebuggerWindow(rest, std::move(window));
}

IDebuggerWindow* Group::GetDebuggerWindow(const std::string& path) const {
    if (path.empty()) return nullptr;
    std::string groupName, rest;
    if (!DebuggerManagerDetail::Split(path, groupName, rest)) return Find(path);
    // The cast yields null both for an unknown name and for a window that is no group.
    const auto* group = dynamic_cast<const Group*>(Find(groupName));
    return group ? group->GetDebuggerWindow(rest) : nullptr;
}

bool Group::SelectDebuggerWindow(const std::string& path) {
    if (path.empty()) return false;
    std::string groupName, rest;
    if (!DebuggerManagerDetail::Split(path, groupName, rest)) {
        const int i = IndexOf(path);
        if (i < 0) return false;
        selectedIndex_ = i;
        return true;
    }
    auto* group = dynamic_cast<Group*>(Find(groupName));
    if (!group) return false;
    // Each level selects its own child, so that calls from the root can reach the chosen window.
    selectedIndex_ = IndexOf(groupName);
    return group->SelectDebuggerWindow(rest);
}

bool Group::UnregisterDebuggerWindow(const std::string& path) {
    if (path.empty()) return false;
    std::string groupName, rest;
    if (DebuggerManagerDetail::Split(path, groupName, rest)) {
        auto* group = dynamic_cast<Group*>(Find(groupName));
        return group && group->UnregisterDebuggerWindow(rest);
    }
    const int i = IndexOf(path);
    if (i < 0) return false;
    // This copy keeps the window alive after the erase, so that Shutdown can still be called on
    // it.
    const std::shared_ptr<IDebuggerWindow> window = windows_[static_cast<size_t>(i)].second;
    windows_.erase(windows_.begin() + i);
    window->Shutdown();
    RefreshNames();
    return true;
}

void Group::Shutdown() {
    for (auto& [n, w] : windows_) w->Shutdown();
    windows_.clear();
}

void Group::OnEnter() {
    if (IDebuggerWindow* w = SelectedWindow()) w->OnEnter();
}

void Group::OnLeave() {
    if (IDebuggerWindow* w = SelectedWindow()) w->OnLeave();
}

void Group::OnUpdate(float elapse, float realElapse) {
    if (IDebuggerWindow* w = SelectedWindow()) w->OnUpdate(elapse, realElapse);
}

void DebuggerManager::RegisterDebuggerWindow(const std::string& path, std::shared_ptr<IDebuggerWindow> window,
                                             const ObjectArray& args) {
    if (path.empty()) throw GameFrameworkException("Path is invalid.");
    if (!window) throw GameFrameworkException("Debugger window is invalid.");
    // Taken before the move, which leaves the parameter empty. If registration throws, the window
    // is not initialised.
    IDebuggerWindow* raw = window.get();
    root_->RegisterDebuggerWindow(path, std::move(window));
    raw->Initialize(args);
}

void DebuggerManager::Update(float elapse, float realElapse) {
    if (active_) root_->OnUpdate(elapse, realElapse);
}

void DebuggerManager::Shutdown() {
    active_ = false;
    root_->Shutdown();
}

}  // namespace GameFramework
