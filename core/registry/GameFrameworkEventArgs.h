#pragma once
// Base of the framework's event-argument records; Clear resets a record so that
// it can be reused.
namespace GameFramework {

class GameFrameworkEventArgs {
public:
    GameFrameworkEventArgs() = default;
    virtual ~GameFrameworkEventArgs() = default;
    virtual void Clear() = 0;
};

}  // namespace GameFramework
