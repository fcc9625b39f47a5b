#pragma once
// A registration that ends with its holder: when the holder goes (or Reset is
// called) the registration is undone once, by the removal it was made with (the
// event bus's RemoveEventListener, the frame dispatcher's RemoveHandleById). Held as
// a member of the object whose method is registered, it removes the handler before
// that object dies. Movable (the registration moves with it), not copyable; an
// empty or moved-from one does nothing.
#include <optional>
#include <utility>

namespace GameFramework {

// Removal: a callable that undoes one registration; called at most once.
template <class Removal>
class ScopedRegistration {
public:
    ScopedRegistration() = default;
    explicit ScopedRegistration(Removal removal) : removal_(std::move(removal)) {}
    ~ScopedRegistration() { Reset(); }

    ScopedRegistration(const ScopedRegistration&) = delete;
    ScopedRegistration& operator=(const ScopedRegistration&) = delete;
    ScopedRegistration(ScopedRegistration&& other) noexcept : removal_(std::exchange(other.removal_, std::nullopt)) {}
    // Undoes the registration held so far, then takes over the other one.
    ScopedRegistration& operator=(ScopedRegistration&& other) noexcept {
        if (this != &other) {
            Reset();
            removal_ = std::exchange(other.removal_, std::nullopt);
        }
        return *this;
    }

    // Undoes the registration now; later calls do nothing.
    void Reset() {
        if (!removal_) return;
        Removal removal = std::move(*removal_);
        removal_.reset();
        removal();
    }
    // True while a registration is held.
    bool Active() const { return removal_.has_value(); }

private:
    std::optional<Removal> removal_;
};

}  // namespace GameFramework
