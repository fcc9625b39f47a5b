// Thread ids and the recorded main thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/Thread.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;

namespace {

// Reads ids from the test's thread and from two short-lived ones, expecting positive, distinct
// values and a main-thread flag that is true on the first alone.
class ThreadTest : public PlatformFixture {};

TEST_F(ThreadTest, ThreadIdsAreDistinctAndTheMainThreadIsRecorded) {
    const int mine = Thread::CurrentId();
    EXPECT_GT(mine, 0);
    EXPECT_EQ(Thread::CurrentId(), mine);  // stable
    EXPECT_EQ(Thread::MainId(), mine);     // recorded by the fixture
    EXPECT_TRUE(Thread::IsMainThread());
    int a = 0, b = 0;
    bool aMain = true;
    std::thread ta([&] {
        a = Thread::CurrentId();
        aMain = Thread::IsMainThread();
    });
    ta.join();
    std::thread tb([&] { b = Thread::CurrentId(); });
    // Joining makes the write to b visible here; a was joined earlier, so ids differ even between
    // threads that never overlapped.
    tb.join();
    EXPECT_GT(a, 0);
    EXPECT_NE(a, mine);
    EXPECT_NE(b, mine);
    EXPECT_NE(a, b);
    EXPECT_FALSE(aMain);
}

}  // namespace
