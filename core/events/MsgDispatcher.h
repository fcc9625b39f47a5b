#pragma once
// The global event bus: handlers register under a message name and every send of
// that name runs them, synchronously and in registration order. A send runs the
// handlers registered when it began: registrations and removals made by a handler
// during the send count from the next send. Main thread only.
//
// Lifetimes: the owner of a handler's object removes the handler (with an equal
// one) before the object dies, usually where its life ends (a module's shutdown, a
// window's closing, a component's destruction), or holds the scoped registration of
// AddScopedEventListener, which does it. A handler bound to an engine object (a
// component or scene object) is skipped once that object is destroyed, so a
// forgotten removal cannot call into freed memory; other objects get no such net.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/events/DelegateList.h"
#include "core/events/ObjectArray.h"
#include "core/events/ScopedRegistration.h"
#include "platform/Delegate.h"

namespace GameFramework {

class MsgDispatcher {
public:
    // A handler receives the message's argument array, which may be null. Two
    // handlers are equal when they call the same method on the same object.
    using EventHandler = Engine::Delegate<void(ObjectArray*)>;
    using HandlerList = DelegateList<void(ObjectArray*)>;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // Event name (case-sensitive) -> its handlers; a name is present only while it
    // has at least one handler.
    using Table = std::unordered_map<std::string, HandlerList, NameHash, std::equal_to<>>;

    // Removes one registration from the dispatcher it was made on; nothing once
    // ClearEvent has replaced that dispatcher (its registrations are gone already).
    struct ListenerRemoval {
        std::string eventName;
        EventHandler handler;
        uint64_t generation = 0;
        void operator()() const;
    };
    using ScopedListener = ScopedRegistration<ListenerRemoval>;

    static MsgDispatcher& Instance();

    // Appends the handler under the name (an equal handler already there is
    // registered again and then runs twice). An empty handler is ignored.
    static void AddEventListener(std::string_view eventName, const EventHandler& handler);
    // Removes the last registration equal to the handler; the name goes when its
    // last handler goes.
    static void RemoveEventListener(std::string_view eventName, const EventHandler& handler);
    // Registers as AddEventListener does; the result's end removes that registration.
    [[nodiscard]] static ScopedListener AddScopedEventListener(std::string_view eventName, const EventHandler& handler);
    // Runs the name's handlers with the array (every handler gets the same array).
    // An exception from a handler stops the send and reaches the sender.
    static void SendMessage(std::string_view eventName, ObjectArray* args);
    static void SendMessage(std::string_view eventName) { SendMessage(eventName, nullptr); }
    // Runs the handlers with a new array: the given elements, then the name.
    static void SendMessageGetKey(std::string_view eventName, const ObjectArray& args);
    static bool HasEventListener(std::string_view eventName);
    // Replaces the dispatcher with an empty one: every registration is dropped.
    static void ClearEvent();

    const Table& EventTable() const { return eventTable_; }

private:
    Table eventTable_;
    // Counts the dispatchers ClearEvent has made.
    static inline uint64_t generation_ = 0;
};

}  // namespace GameFramework
