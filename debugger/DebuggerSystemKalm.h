#pragma once
// The in-game debugger's root: one scene component, the facade through which other
// folders add GM commands. So far it carries its instance and the command
// operations; its windows come with the debugger itself.
#include <string>

#include "debugger/gm/GMWindowKalm.h"
#include "platform/GameObject.h"

namespace GameFramework {

class DebuggerSystemKalm : public Engine::Behaviour {
public:
    using Callback = GMWindowKalm::Callback;

    // The debugger's single instance; none when no debugger exists.
    static DebuggerSystemKalm* I() { return instance_; }
    // Makes the debugger's object (kept across scene loads) with its root, unless
    // one exists; the root.
    static DebuggerSystemKalm* Create();

    void Awake() override;
    void OnDestroy() override;

    void AddFunction(const std::string& name, const Callback& callback) { GMWindowKalm::RegistGM(name, callback); }
    void RenameFunction(const std::string& name, const Callback& callback) { GMWindowKalm::RenameGM(name, callback); }
    void RemoveFunctionByName(const std::string& name) { GMWindowKalm::UnregistGMByName(name); }
    void RemoveFunctionByCallback(const Callback& callback) { GMWindowKalm::UnregistGMByCallback(callback); }

private:
    static inline DebuggerSystemKalm* instance_ = nullptr;
};

// The static facade for GM commands: adding forwards only while the root exists.
class DebugCostomControl {
public:
    static void AddFunction(const std::string& name, const DebuggerSystemKalm::Callback& callback) {
        if (DebuggerSystemKalm* root = DebuggerSystemKalm::I()) root->AddFunction(name, callback);
    }
    static void SetFunName(const DebuggerSystemKalm::Callback& callback, const std::string& name) {
        GMWindowKalm::RenameGM(name, callback);
    }
};

}  // namespace GameFramework
