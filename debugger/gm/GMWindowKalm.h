#pragma once
// The GM command registry: named debug actions any folder may add at any time,
// each run with the text typed beside the command's button. Registered commands
// wait in the pending list until a shown GM window gives them buttons. Main thread
// only.
#include <functional>
#include <string>
#include <vector>

#include "platform/Delegate.h"

namespace GameFramework {

class GMWindowKalm {
public:
    // A command's action: it receives the typed text. Two callbacks are equal when
    // they call the same method on the same object.
    using Callback = Engine::Delegate<void(const std::string&)>;
    struct GMItem {
        std::string name;
        Callback callback;
    };

    // Adds a command; an empty name, a missing callback or a name already taken is a
    // log line and adds nothing (the first command of a name stays).
    static void RegistGM(const std::string& name, const Callback& callback);
    // Gives every command of that callback the new name.
    static void RenameGM(const std::string& name, const Callback& callback);
    static void UnregistGMByName(const std::string& name);
    static void UnregistGMByCallback(const Callback& callback);

    // Runs the command of that name with the text ("GM action:" + name in the log);
    // false when no command has the name.
    static bool InvokeGM(const std::string& name, const std::string& text);

    static const std::vector<GMItem>& createdItems() { return created_; }
    static const std::vector<GMItem>& pendingItems() { return pending_; }
    static bool isDirty() { return dirty_; }
    static void ResetForTests();

private:
    static inline std::vector<GMItem> created_;
    static inline std::vector<GMItem> pending_;
    static inline bool dirty_ = false;
};

}  // namespace GameFramework
