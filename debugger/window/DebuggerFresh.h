#pragma once
// Runtime state a component keeps out of its copies: a copy (instantiating a
// template) starts from a default value.
namespace GameFramework {

template <class T>
struct DebuggerFresh {
    T value{};
    DebuggerFresh() = default;
    DebuggerFresh(const DebuggerFresh&) {}
    DebuggerFresh& operator=(const DebuggerFresh&) { return *this; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
    T& operator*() { return value; }
    const T& operator*() const { return value; }
};

}  // namespace GameFramework
