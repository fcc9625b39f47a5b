#pragma once
// Named data values of a state machine. Variable<> is the untyped base; Variable<T>
// holds a Value of type T. The machine only stores, returns and drops them.
#include <any>
#include <typeindex>
#include <utility>

namespace GameFramework {

template <class T = void>
class Variable;

template <>
class Variable<void> {
public:
    Variable() = default;
    virtual ~Variable() = default;
    // The type of the held value.
    virtual std::type_index Type() const = 0;
    virtual std::any GetValue() const = 0;
    // Sets the value from an any holding the value's type (std::bad_any_cast otherwise).
    virtual void SetValue(const std::any& value) = 0;
    // Back to the value type's default.
    virtual void Reset() = 0;
};

template <class T>
class Variable : public Variable<void> {
public:
    Variable() = default;
    explicit Variable(T value) : Value(std::move(value)) {}

    T Value{};

    std::type_index Type() const override { return typeid(T); }
    std::any GetValue() const override { return Value; }
    void SetValue(const std::any& value) override { Value = std::any_cast<T>(value); }
    void Reset() override { Value = T{}; }
};

}  // namespace GameFramework
