/*
 * Keeps one process-wide dispatcher whose table maps each message name to an immutable handler
 * list. Adding and removing swap in a new list, while a send holds a snapshot of the old one, so
 * handlers may change registrations or clear the bus in mid-send.
 */
#include "core/events/MsgDispatcher.h"

namespace GameFramework {
namespace {
// Function-local static, built on first use; ClearEvent swaps its content, so a reference from
// Instance() must not be kept across a clear.
std::unique_ptr<MsgDispatcher>& InstanceSlot() {
    static std::unique_ptr<MsgDispatcher> instance;
    return instance;
}
}  // namespace

MsgDispatcher& MsgDispatcher::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) slot = std::make_unique<MsgDispatcher>();
    return *slot;
}

void MsgDispatcher::AddEventListener(std::string_view eventName, const EventHandler& handler) {
    if (!handler) return;
    auto& table = Instance().eventTable_;
    auto it = table.find(eventName);
    // The find takes the view directly; a std::string is built only for a new name.
    if (it == table.end()) it = table.emplace(std::string(eventName), HandlerList()).first;
    it->second.Add(handler);
}

void MsgDispatcher::RemoveEventListener(std::string_view eventName, const EventHandler& handler) {
    auto& table = Instance().eventTable_;
    auto it = table.find(eventName);
    if (it == table.end()) return;
    it->second.Remove(handler);
    // Dropping emptied names keeps every stored list non-empty, which lets the sends dereference
    // their snapshot without a null check.
    if (it->second.Empty()) table.erase(it);
}

MsgDispatcher::ScopedListener MsgDispatcher::AddScopedEventListener(std::string_view eventName,
                                                                    const EventHandler& handler) {
    AddEventListener(eventName, handler);
    if (!handler) return ScopedListener();
    return ScopedListener(ListenerRemoval{std::string(eventName), handler, generation_});
}

void MsgDispatcher::ListenerRemoval::operator()() const {
    // A registration made at generation 0 does nothing after one ClearEvent, so it cannot remove
    // an equal handler added later at generation 1.
    if (generation == generation_) RemoveEventListener(eventName, handler);
}

void MsgDispatcher::SendMessage(std::string_view eventName, ObjectArray* args) {
    const auto& table = Instance().eventTable_;
    auto it = table.find(eventName);
    if (it == table.end()) return;
    // The snapshot keeps the handlers of this send alive even when a handler
    // changes the table or replaces the dispatcher.
    const HandlerList::Snapshot handlers = it->second.Handlers();
    for (const EventHandler& h : *handlers) h(args);
}

void MsgDispatcher::SendMessageGetKey(std::string_view eventName, const ObjectArray& args) {
    const auto& table = Instance().eventTable_;
    auto it = table.find(eventName);
    if (it == table.end()) return;
    const HandlerList::Snapshot handlers = it->second.Handlers();
    ObjectArray withKey;
    withKey.reserve(args.size() + 1);
    withKey.assign(args.begin(), args.end());
    // The name lands at index args.size(): two arguments put it at index 2. The caller's array
    // stays unchanged.
    withKey.emplace_back(std::string(eventName));
    // All handlers share this local array, which dies on return, so none may keep the pointer.
    for (const EventHandler& h : *handlers) h(&withKey);
}

bool MsgDispatcher::HasEventListener(std::string_view eventName) {
    const auto& table = Instance().eventTable_;
    return table.find(eventName) != table.end();
}

void MsgDispatcher::ClearEvent() {
    InstanceSlot() = std::make_unique<MsgDispatcher>();
    // The counter is static, so it survives the replacement.
    ++generation_;
}

}  // namespace GameFramework
