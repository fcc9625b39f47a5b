#pragma once
// The exception the framework throws when one of its services is misused; the
// message is a fixed English text ending in a full stop.
#include <exception>
#include <stdexcept>
#include <string>

namespace GameFramework {

class GameFrameworkException : public std::runtime_error {
public:
    GameFrameworkException() : std::runtime_error("GameFrameworkException") {}
    explicit GameFrameworkException(const std::string& message) : std::runtime_error(message) {}
    GameFrameworkException(const std::string& message, std::exception_ptr innerException)
        : std::runtime_error(message), innerException_(std::move(innerException)) {}

    // The exception that caused this one, when there is one.
    const std::exception_ptr& InnerException() const { return innerException_; }

private:
    std::exception_ptr innerException_;
};

}  // namespace GameFramework
