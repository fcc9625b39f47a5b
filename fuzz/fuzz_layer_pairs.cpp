// Fuzz target: the game's layer collision table over any text. Only layers 0..31
// may reach the engine (the stand-in writes an error line for any other), and a
// pair is switched off both ways or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/MineGameMain.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace {

int g_errors = 0;

void Ready() {
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        Engine::Debug::AddLogCallbackThreaded([](const std::string&, const std::string&, Engine::LogType type) {
            if (Engine::IsErrorType(type)) ++g_errors;
        });
        return true;
    }();
    (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Ready();
    Engine::PhysicsSettings::ResetForTests();
    g_errors = 0;
    GameFramework::MineGame::MineGameMain::ApplyLayerCollisionPairs(
        std::string(reinterpret_cast<const char*>(data), size));
    if (g_errors != 0) std::abort();
    const int n = Engine::PhysicsSettings::kLayerCount;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b)
            if (Engine::PhysicsSettings::GetIgnoreLayerCollision(a, b) !=
                Engine::PhysicsSettings::GetIgnoreLayerCollision(b, a))
                std::abort();
    return 0;
}
