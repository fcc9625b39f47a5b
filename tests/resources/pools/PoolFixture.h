#pragma once
// Fixture of the object pool tests: pooled test objects that record what the pool
// does with them, "now" on the stand-in's local clock, the pools' log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/base/GameFrameworkException.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "resources/pools/IObjectPoolManager.h"
#include "resources/pools/ObjectPoolTypes.h"
#include "tests/support/FrameworkTest.h"

namespace PoolTests {

// A target with its identity as hash code.
struct Thing {};
// A target whose own hash code is 0.
struct ZeroHashThing {
    int GetHashCode() const { return 0; }
};
// A registered type that is not a pooled object.
struct NotPooled {};

// What the pools did to the test objects: "spawn a", "unspawn a", "release a".
inline std::vector<std::string> journal;

class PooledThing : public GameFramework::ObjectBase {
public:
    template <class U>
    PooledThing(std::string name, std::shared_ptr<U> target, int priority = 0)
        : ObjectBase(std::move(name), std::move(target), priority) {}
    void OnSpawn() override { journal.push_back("spawn " + Name()); }
    void OnUnspawn() override { journal.push_back("unspawn " + Name()); }
    void Release() override { journal.push_back("release " + Name()); }
};

// A pooled-object type registered without its pool factory.
struct Unfactoried : PooledThing {
    using PooledThing::PooledThing;
};

inline std::shared_ptr<PooledThing> Make(const std::string& name, int priority = 0) {
    return std::make_shared<PooledThing>(name, std::make_shared<Thing>(), priority);
}

// The message of the GameFrameworkException the call raises; "" when it raises none.
template <class F>
std::string ErrorOf(F&& call) {
    try {
        call();
    } catch (const GameFramework::GameFrameworkException& e) {
        return e.what();
    }
    return std::string();
}

class PoolTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        GameFramework::RegisterObjectPoolTypes();
        GameFramework::PooledObjectTypes::Register<PooledThing>("GameFramework.Tests.PooledThing");
        Engine::TypeRegistry::Register<NotPooled>("GameFramework.Tests.NotPooled");
        Engine::TypeRegistry::Register<Unfactoried, GameFramework::ObjectBase>("GameFramework.Tests.Unfactoried");
        journal.clear();
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        SetNow(0);
        capture_.Clear();
    }
    void TearDown() override {
        Engine::Clock::UseSystemClock();
        FrameworkTest::TearDown();
    }

    // Sets the local clock to a fixed day plus that many seconds.
    static void SetNow(double seconds) {
        const int64_t base = Engine::Clock::ToMillis(Engine::LocalDateTime{2026, 3, 1, 12, 0, 0, 0, 0});
        Engine::Clock::SetLocalNow(Engine::Clock::FromMillis(base + static_cast<int64_t>(seconds * 1000)));
    }

    // The texts of the GFDefault lines written since the test began (or the last
    // ClearLines).
    std::vector<std::string> PoolLines() const { return After(capture_.Lines(), "[GFDefault:] </color>"); }
    // The texts of the warning lines.
    std::vector<std::string> Warnings() const { return After(capture_.Lines(Engine::LogType::Warning), "]"); }
    void ClearLines() { capture_.Clear(); }

    static std::vector<std::string> After(const std::vector<std::string>& lines, const std::string& head) {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            const size_t at = line.find(head);
            if (at != std::string::npos) out.push_back(line.substr(at + head.size()));
        }
        return out;
    }

    Engine::LogCapture capture_;
};

}  // namespace PoolTests
