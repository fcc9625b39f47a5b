#pragma once
// What the game-server tests share: a message as a listener received it, frames
// pumped a couple of real milliseconds apart while replies travel, and the message
// arguments read back as texts and numbers.
#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "core/events/ObjectArray.h"
#include "platform/Engine.h"

namespace ServerTests {

struct Message {
    std::string name;
    GameFramework::ObjectArray args;
};

// Steps frames (about 2 ms of real time apart) until the condition holds, at most
// about 2,000 frames.
inline bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Engine::EngineLoop::Step();
    }
    return done();
}

inline void PumpFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Engine::EngineLoop::Step();
    }
}

inline std::string Text(const std::any& a) {
    const auto* s = std::any_cast<std::string>(&a);
    return s ? *s : "<not a text>";
}

inline int32_t Int(const std::any& a) {
    const auto* i = std::any_cast<int32_t>(&a);
    return i ? *i : -12345;
}

}  // namespace ServerTests
