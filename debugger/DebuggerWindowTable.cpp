/*
 * Collects the debugger's windows as ordered entries and supplies the helpers their makers call.
 * Entries wait in added_ until Seal moves them to sealed_, and Ordered merges both with the
 * built-in set into a fresh list. The makers only run later, when a caller passes them a
 * DebuggerWindowBuild.
 */
#include "debugger/DebuggerWindowTable.h"

#include <algorithm>

#include "debugger/DebuggerSystemKalm.h"

namespace GameFramework {

Engine::GameObject* DebuggerWindowBuild::Instantiate(const Engine::GameObject* windowTemplate) const {
    if (!windowTemplate) return nullptr;
    Engine::GameObject* go = Engine::GameObject::Instantiate(windowTemplate, root_.transform());
    // Switches the copy on even if its template is stored inactive.
    go->SetActive(true);
    return go;
}

Engine::GameObject* DebuggerWindowBuild::Shared(const std::string& key, const Engine::GameObject* windowTemplate) {
    // A null result is remembered too, so a key first asked for without a template stays null for
    // this build object.
    auto [it, fresh] = shared_.try_emplace(key, nullptr);
    if (fresh) it->second = Instantiate(windowTemplate);
    return it->second;
}

IDebuggerWindowKalm* DebuggerWindowBuild::Keep(std::unique_ptr<IDebuggerWindowKalm> window) {
    return root_.KeepWindow(std::move(window));
}

namespace DebuggerWindowTableDetail {

// The window component of a new copy of a template.
IDebuggerWindowKalm* WindowOf(Engine::GameObject* go) { return go ? go->GetComponent<IDebuggerWindowKalm>() : nullptr; }

// The makers read the template fields from the root they are given, so this static list holds no
// scene objects and can outlive a root.
const std::vector<DebuggerWindowTable::Entry>& BuiltIn() {
    static const std::vector<DebuggerWindowTable::Entry> entries = {
        {DebuggerWindowTable::kGM, "GM",
         [](DebuggerWindowBuild& b) { return WindowOf(b.Instantiate(b.root().m_GMWindowPrefab.get())); }},
        {DebuggerWindowTable::kLog, "Log",
         [](DebuggerWindowBuild& b) { return WindowOf(b.Instantiate(b.root().m_ConsoleWindowPrefab.get())); }},
        {DebuggerWindowTable::kSetting, "Other/Setting",
         [](DebuggerWindowBuild& b) { return WindowOf(b.Instantiate(b.root().SettingsWindowPrefab.get())); }},
    };
    return entries;
}

}  // namespace DebuggerWindowTableDetail

void DebuggerWindowTable::Add(int order, std::string path, Maker make) {
    added_.push_back({order, std::move(path), std::move(make)});
}

void DebuggerWindowTable::Seal() {
    // A registration run again replaces its entries rather than listing them twice.
    for (Entry& e : added_) {
        auto same = std::find_if(sealed_.begin(), sealed_.end(), [&](const Entry& s) { return s.path == e.path; });
        // Overwriting in place takes the new order number and maker but keeps the slot in sealed_,
        // which decides ties between equal numbers.
        if (same != sealed_.end()) *same = std::move(e);
        else sealed_.push_back(std::move(e));
    }
    added_.clear();
}

std::vector<DebuggerWindowTable::Entry> DebuggerWindowTable::Ordered() {
    std::vector<Entry> all = DebuggerWindowTableDetail::BuiltIn();
    if (useSealed_) all.insert(all.end(), sealed_.begin(), sealed_.end());
    all.insert(all.end(), added_.begin(), added_.end());
    // Needs a stable sort: an entry added at 400 lands after the built-in "Other/Setting", as
    // built-ins are put in first, while one at 300 falls between "Log" and it.
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return all;
}

void DebuggerWindowTable::ResetForTests() {
    // sealed_ is left alone, so type registration need not run again between tests.
    added_.clear();
    useSealed_ = true;
}

}  // namespace GameFramework
