#pragma once
// The engine's bridge to Android classes. A class is reached through a handle made
// from its name (the bridge loads the class and makes one instance with its
// no-argument constructor); calls through the handle are static calls by method name
// with typed arguments, asking for a result kind. Classes are provided by whoever
// registers them (the stand-in Android library). An unknown class, or no method of
// that name, parameter kinds and result kind, raises AndroidException; so does a
// method that fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

enum class AndroidKind : uint8_t { None, Bool, Int, Long, Float, Text, IntArray, TextArray };

// "none", "bool", "int", "long", "float", "text", "int[]", "text[]".
const char* AndroidKindName(AndroidKind kind);

// A Java string: null is not the empty text.
using AndroidText = std::optional<std::string>;

// An argument or a result; the alternatives follow AndroidKind's order.
using AndroidValue = std::variant<std::monostate, bool, int32_t, int64_t, float, AndroidText, std::vector<int32_t>,
                                  std::vector<std::string>>;

inline AndroidKind KindOf(const AndroidValue& v) { return static_cast<AndroidKind>(v.index()); }
// The zero value of a kind: nothing, false, 0, null, an empty array.
AndroidValue ZeroOf(AndroidKind kind);

class AndroidException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One static method of a class: its name, parameter kinds and result kind.
struct AndroidMethod {
    std::string name;
    std::vector<AndroidKind> params;
    AndroidKind result = AndroidKind::None;
};

class AndroidBridge {
public:
    // Serves a call of one of the class's methods (with arguments of its parameter
    // kinds); answers a value of the method's result kind, or raises.
    using Handler = std::function<AndroidValue(const std::string& className, const AndroidMethod& method,
                                               std::span<const AndroidValue> args)>;

    // Makes a class loadable by name, replacing one registered before. The
    // constructor runs once per handle made.
    // The method list is shared, not copied: a method handed to the handler is one of
    // its elements.
    static void RegisterClass(const std::string& className, std::shared_ptr<const std::vector<AndroidMethod>> methods,
                              Handler handler, std::function<void()> constructor = {});
    static bool HasClass(const std::string& className);
    // A static field of a class that holds an object of another registered class;
    // calls on that object are served by the object class's handler.
    static void RegisterStaticObject(const std::string& className, const std::string& field,
                                     const std::string& objectClassName);
    // How many handles of the class have been made.
    static int InstancesMade(const std::string& className);
    // Forgets every class (tests).
    static void ResetForTests();
};

// The engine's Android player class, whose static field "currentActivity" holds the
// running activity.
inline constexpr const char* kAndroidPlayerClass = "com.vantor.engine.VantorPlayer";

// A handle of one Android class, or of an object a static field holds.
class AndroidObject {
public:
    // Loads the class and makes its instance; raises when no such class exists.
    explicit AndroidObject(const std::string& className);

    const std::string& className() const;

    // A static call by name; raises when the class has no method of that name,
    // the arguments' kinds and the result kind, or when the method fails.
    AndroidValue CallStatic(std::string_view method, AndroidKind result, std::span<const AndroidValue> args) const;
    // The object a static field of the class holds; raises NoSuchFieldError when the
    // class has no such field. Reading the field makes no instance.
    AndroidObject GetStaticObject(std::string_view field) const;
    // A call on this object; raises as CallStatic.
    AndroidValue Call(std::string_view method, AndroidKind result, std::span<const AndroidValue> args) const;

private:
    explicit AndroidObject(std::shared_ptr<const struct AndroidClassEntry> entry) : entry_(std::move(entry)) {}
    std::shared_ptr<const struct AndroidClassEntry> entry_;
};

}  // namespace Engine
