// ReferencePool: counters per type, reuse, the strict checks, removal, the table
// and use from several threads.
#include "core/util/ReferencePool.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/TypeRegistry.h"

namespace GameFramework {
namespace {

// Clear empties the payload but keeps its own counter, so clears adds up over the whole life of a
// pooled object and shows how often the pool has cleared it.
class Packet : public IReference {
public:
    void Clear() override {
        ++clears;
        payload.clear();
    }
    std::string payload;
    int clears = 0;
};

class OtherPacket : public IReference {
public:
    void Clear() override {}
};

// It derives from IReference but leaves Send without a body, so it passes as a reference type and
// still cannot be constructed.
class AbstractPacket : public IReference {
public:
    virtual void Send() = 0;
};

class NotAReference {};

class ReferencePoolTest : public ::testing::Test {
protected:
    // The pool is static and shared by all tests, so each starts from an empty table with the
    // strict check off. The registered names are what the run-time tests look up and what the
    // error texts quote.
    void SetUp() override {
        Engine::TypeRegistry::Register<Packet, IReference>("GameFramework.Tests.Packet");
        Engine::TypeRegistry::Register<OtherPacket, IReference>("GameFramework.Tests.OtherPacket");
        Engine::TypeRegistry::Register<AbstractPacket, IReference>("GameFramework.Tests.AbstractPacket");
        Engine::TypeRegistry::Register<NotAReference>("GameFramework.Tests.NotAReference");
        ReferencePool::ClearAll();
        ReferencePool::EnableStrictCheck(false);
    }
    // Some tests end with the strict check on or objects still pooled; neither may carry over into
    // other tests of the same process.
    void TearDown() override {
        ReferencePool::ClearAll();
        ReferencePool::EnableStrictCheck(false);
    }

    // The field order matters: expected values are written as bare lists, so {0, 1, 1, 0, 1, 0}
    // reads as none free, one in use, one acquired, none released, one created, none removed.
    struct Counts {
        int unused, usingCount, acquire, release, add, remove;
        bool operator==(const Counts&) const = default;
    };
    // A type without a collection is recorded as a failure and yields zeros, so the caller goes on
    // to its own comparison. ADD_FAILURE is used because the fatal FAIL cannot stand in a function
    // that returns a value.
    static Counts CountsOf(std::type_index type) {
        for (const auto& info : ReferencePool::GetAllReferencePoolInfos())
            if (info.Type() == type)
                return {info.UnusedReferenceCount(), info.UsingReferenceCount(), info.AcquireReferenceCount(),
                        info.ReleaseReferenceCount(), info.AddReferenceCount(), info.RemoveReferenceCount()};
        ADD_FAILURE() << "no collection";
        return {};
    }
    // Returns the message of a framework exception, or an empty text when nothing was thrown.
    // Exceptions of other types pass through and fail the test.
    static std::string FrameworkError(const std::function<void()>& f) {
        try {
            f();
        } catch (const GameFrameworkException& e) {
            return e.what();
        }
        return "";
    }
    const std::type_index packet_{typeid(Packet)};
};

TEST_F(ReferencePoolTest, AcquireReleaseAndReuse) {
    auto first = ReferencePool::Acquire<Packet>();
    ASSERT_NE(first, nullptr);
    // The queue was empty, so this acquire also had to create the object, which is why both the
    // acquire and the add counter are 1.
    EXPECT_EQ(CountsOf(packet_), (Counts{0, 1, 1, 0, 1, 0}));

    first->payload = "data";
    // The test keeps its own pointer after the release, so it can look into the pooled object and
    // compare it with the one handed out next.
    ReferencePool::Release(first);
    EXPECT_EQ(first->payload, "");  // cleared on release
    EXPECT_EQ(CountsOf(packet_), (Counts{1, 0, 1, 1, 1, 0}));

    auto again = ReferencePool::Acquire<Packet>();
    EXPECT_EQ(again, first);  // the same object, nothing created
    EXPECT_EQ(again->clears, 1);  // not cleared a second time
    EXPECT_EQ(CountsOf(packet_), (Counts{0, 1, 2, 1, 1, 0}));
}

TEST_F(ReferencePoolTest, FreeReferencesComeBackFirstInFirstOut) {
    auto a = ReferencePool::Acquire<Packet>();
    auto b = ReferencePool::Acquire<Packet>();
    ReferencePool::Release(b);
    ReferencePool::Release(a);
    // b was released first and comes back first; a stack would return a here.
    EXPECT_EQ(ReferencePool::Acquire<Packet>(), b);
    EXPECT_EQ(ReferencePool::Acquire<Packet>(), a);
}

TEST_F(ReferencePoolTest, ReleaseOfNullAlwaysFails) {
    for (bool strict : {false, true}) {
        ReferencePool::EnableStrictCheck(strict);
        EXPECT_EQ(FrameworkError([] { ReferencePool::Release(nullptr); }), "Reference is invalid.") << strict;
    }
}

TEST_F(ReferencePoolTest, DoubleReleaseWithAndWithoutTheStrictCheck) {
    ReferencePool::EnableStrictCheck(true);
    auto p = ReferencePool::Acquire<Packet>();
    ReferencePool::Release(p);
    // The check for a double release runs after Clear but before queueing, so the object is
    // cleared twice while the free count stays at 1.
    EXPECT_EQ(FrameworkError([&] { ReferencePool::Release(p); }), "The reference has been released.");
    EXPECT_EQ(p->clears, 2);  // the refused release still cleared it
    EXPECT_EQ(CountsOf(packet_).unused, 1);

    ReferencePool::EnableStrictCheck(false);
    ReferencePool::Release(p);  // now it sits twice in the queue ...
    EXPECT_EQ(CountsOf(packet_).unused, 2);
    EXPECT_EQ(ReferencePool::Acquire<Packet>(), p);  // ... and is handed out twice
    EXPECT_EQ(ReferencePool::Acquire<Packet>(), p);
}

TEST_F(ReferencePoolTest, RunTimeTypesAndTheStrictTypeCheck) {
    const Engine::TypeInfo* packet = Engine::TypeRegistry::Find("GameFramework.Tests.Packet");
    const Engine::TypeInfo* abstractType = Engine::TypeRegistry::Find("GameFramework.Tests.AbstractPacket");
    const Engine::TypeInfo* notReference = Engine::TypeRegistry::Find("GameFramework.Tests.NotAReference");

    ReferencePool::EnableStrictCheck(true);
    // All these calls are refused before a collection is made for the type, which the Count of 0
    // below confirms.
    EXPECT_EQ(FrameworkError([] { ReferencePool::Acquire(nullptr); }), "Reference type is invalid.");
    EXPECT_EQ(FrameworkError([&] { ReferencePool::Acquire(abstractType); }), "Reference type is not a non-abstract class type.");
    EXPECT_EQ(FrameworkError([&] { ReferencePool::Acquire(notReference); }),
              "Reference type 'GameFramework.Tests.NotAReference' is invalid.");
    EXPECT_EQ(FrameworkError([&] { ReferencePool::Add(notReference, 1); }),
              "Reference type 'GameFramework.Tests.NotAReference' is invalid.");
    EXPECT_EQ(ReferencePool::Count(), 0);  // nothing was registered by the refused calls

    auto made = ReferencePool::Acquire(packet);
    ASSERT_NE(made, nullptr);
    // The run-time form returns the base type, so the cast is what proves that a Packet was built.
    EXPECT_NE(dynamic_cast<Packet*>(made.get()), nullptr);
    ReferencePool::Release(made);
    // The typed and the run-time forms share one collection.
    EXPECT_EQ(ReferencePool::Acquire<Packet>(), made);

    ReferencePool::EnableStrictCheck(false);
    // A null type is refused without the strict check too, but at another place with a slightly
    // different text.
    EXPECT_EQ(FrameworkError([] { ReferencePool::Acquire(nullptr); }), "ReferenceType is invalid.");
    // Without the strict check the abstract type gets as far as construction, which fails with a
    // standard exception; FrameworkError would not catch that one.
    EXPECT_THROW(ReferencePool::Acquire(abstractType), std::invalid_argument);  // cannot be made
}

TEST_F(ReferencePoolTest, AddAndRemove) {
    ReferencePool::Add<Packet>(3);
    // Add fills the queue without counting as an acquire: only the free and add counters move.
    EXPECT_EQ(CountsOf(packet_), (Counts{3, 0, 0, 0, 3, 0}));
    // The request is cut to what is free, and the remove counter grows by the 3 really removed,
    // not by 10.
    ReferencePool::Remove<Packet>(10);  // only 3 are free
    EXPECT_EQ(CountsOf(packet_), (Counts{0, 0, 0, 0, 3, 3}));

    const Engine::TypeInfo* packet = Engine::TypeRegistry::Find("GameFramework.Tests.Packet");
    ReferencePool::Add(packet, 4);
    ReferencePool::Remove(packet, 1);
    // Added 3 + 4 = 7 and removed 3 + 1 = 4, which leaves 3 free. With nothing in use, the free
    // count equals add minus remove.
    EXPECT_EQ(CountsOf(packet_), (Counts{3, 0, 0, 0, 7, 4}));
    ReferencePool::RemoveAll(packet);
    EXPECT_EQ(CountsOf(packet_), (Counts{0, 0, 0, 0, 7, 7}));
    ReferencePool::Add<Packet>(2);
    ReferencePool::RemoveAll<Packet>();
    EXPECT_EQ(CountsOf(packet_), (Counts{0, 0, 0, 0, 9, 9}));
}

TEST_F(ReferencePoolTest, TableOrderAndClearAll) {
    // The result is dropped on purpose: the acquire alone creates the collection, just as Add does
    // for the next type.
    ReferencePool::Acquire<OtherPacket>();
    ReferencePool::Add<Packet>(1);
    EXPECT_EQ(ReferencePool::Count(), 2);
    const auto infos = ReferencePool::GetAllReferencePoolInfos();
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].Type(), std::type_index(typeid(OtherPacket)));  // first used first
    EXPECT_EQ(infos[1].Type(), packet_);

    // This drops the collections themselves and not just their free objects, so the table is empty
    // and the next acquire has to create a new Packet.
    ReferencePool::ClearAll();
    EXPECT_EQ(ReferencePool::Count(), 0);
    EXPECT_TRUE(ReferencePool::GetAllReferencePoolInfos().empty());
    ReferencePool::Acquire<Packet>();
    EXPECT_EQ(CountsOf(packet_), (Counts{0, 1, 1, 0, 1, 0}));  // counters start again
}

TEST_F(ReferencePoolTest, CountersStayExactAcrossThreads) {
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The lambda can use kRounds without capturing it because it is a compile-time constant
        // read only for its value.
        threads.emplace_back([] {
            for (int i = 0; i < kRounds; ++i) {
                auto p = ReferencePool::Acquire<Packet>();
                p->payload = "x";
                ReferencePool::Release(p);
            }
        });
    }
    // The counters are read only after all threads have ended; before that, objects could still be
    // in use.
    for (auto& th : threads) th.join();
    const Counts c = CountsOf(packet_);
    EXPECT_EQ(c.usingCount, 0);
    EXPECT_EQ(c.acquire, kThreads * kRounds);
    EXPECT_EQ(c.release, kThreads * kRounds);
    EXPECT_EQ(c.unused, c.add);  // every object made is back in the queue
    // Each thread holds at most one object at a time, so four threads never need more than four,
    // however the 8000 rounds interleave.
    EXPECT_LE(c.add, kThreads);
}

}  // namespace
}  // namespace GameFramework
