/*
 * Exercises MsgDispatcher through its static calls: handlers are added under a name, a send runs
 * them, and the test then compares what they recorded with the expected sequence. Most handlers
 * write into the fixture's journal, so both the order and the number of calls are visible. Several
 * handlers change the registrations from inside a send, to separate what the running send sees
 * from what the next one sees. All tests share one dispatcher state, so it is cleared around each
 * of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/events/MsgDispatcher.h"

namespace {

using GameFramework::MsgDispatcher;
using GameFramework::ObjectArray;

struct Journal {
    std::vector<std::string> calls;
};

// A listener whose handler writes its name into a shared journal.
struct Listener {
    // Borrowed from the fixture, as is the listener itself: the handler keeps a plain pointer, so
    // both must outlive the registration.
    Journal* journal;
    std::string name;
    void On(ObjectArray* args) {
        (void)args;
        journal->calls.push_back(name);
    }
    // Builds a new delegate on each call. Removal works with such a copy because handlers are
    // equal when object and method are the same.
    MsgDispatcher::EventHandler Handler() { return MsgDispatcher::EventHandler(this, &Listener::On); }
};

class MsgDispatcherTest : public ::testing::Test {
protected:
    // Clearing first keeps registrations of an earlier test out. Clearing again in TearDown drops
    // handlers that point into this fixture before it is destroyed.
    void SetUp() override { MsgDispatcher::ClearEvent(); }
    void TearDown() override { MsgDispatcher::ClearEvent(); }
    Journal journal;
    Listener a{&journal, "A"}, b{&journal, "B"}, c{&journal, "C"};
};

TEST_F(MsgDispatcherTest, HandlersRunInRegistrationOrderAndReAddedOnesGoLast) {
    MsgDispatcher::AddEventListener("X", a.Handler());
    MsgDispatcher::AddEventListener("X", b.Handler());
    MsgDispatcher::AddEventListener("X", c.Handler());
    MsgDispatcher::SendMessage("X");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B", "C"}));

    journal.calls.clear();
    // A handler made anew for the same method and object removes the registered one.
    MsgDispatcher::RemoveEventListener("X", b.Handler());
    // The place held before the removal is not kept: A, B, C becomes A, C and then A, C, B.
    MsgDispatcher::AddEventListener("X", b.Handler());
    MsgDispatcher::SendMessage("X");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(MsgDispatcherTest, DuplicatesRunTwiceAndRemovalTakesTheLastEqualOne) {
    MsgDispatcher::AddEventListener("X", a.Handler());
    MsgDispatcher::AddEventListener("X", b.Handler());
    MsgDispatcher::AddEventListener("X", a.Handler());
    MsgDispatcher::SendMessage("X");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B", "A"}));

    journal.calls.clear();
    // From A, B, A the last A goes, leaving A, B. Taking the first one would have left B, A.
    MsgDispatcher::RemoveEventListener("X", a.Handler());
    MsgDispatcher::SendMessage("X");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A", "B"}));

    MsgDispatcher::RemoveEventListener("X", a.Handler());
    MsgDispatcher::RemoveEventListener("X", b.Handler());
    EXPECT_FALSE(MsgDispatcher::HasEventListener("X"));
    // The name's entry leaves the table together with its last handler, so no empty list stays
    // behind.
    EXPECT_EQ(MsgDispatcher::Instance().EventTable().count("X"), 0u);
}

TEST_F(MsgDispatcherTest, RemovingAnUnregisteredHandlerOrNameChangesNothing) {
    MsgDispatcher::AddEventListener("X", a.Handler());
    MsgDispatcher::RemoveEventListener("X", b.Handler());
    MsgDispatcher::RemoveEventListener("Y", a.Handler());
    MsgDispatcher::SendMessage("X");
    MsgDispatcher::SendMessage("Nobody");  // no listener: no error
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(MsgDispatcher::HasEventListener("X"));
    EXPECT_FALSE(MsgDispatcher::HasEventListener("x"));  // names are case-sensitive
}

// A listener that changes the table while a send runs.
struct Mutator {
    Journal* journal;
    // An empty handler in either field means that step is skipped.
    MsgDispatcher::EventHandler toRemove, toAdd;
    bool clear = false;
    void On(ObjectArray*) {
        journal->calls.push_back("M");
        if (toRemove) MsgDispatcher::RemoveEventListener("X", toRemove);
        if (toAdd) MsgDispatcher::AddEventListener("X", toAdd);
        if (clear) MsgDispatcher::ClearEvent();
    }
};

TEST_F(MsgDispatcherTest, ASendRunsTheHandlersRegisteredWhenItBegan) {
    // Aggregate initialisation follows the field order: journal, toRemove, toAdd, with clear left
    // false.
    Mutator m{&journal, b.Handler(), c.Handler()};
    MsgDispatcher::AddEventListener("X", MsgDispatcher::EventHandler(&m, &Mutator::On));
    MsgDispatcher::AddEventListener("X", b.Handler());
    MsgDispatcher::SendMessage("X");
    // B was removed during the send and still ran; C was added and did not.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"M", "B"}));

    journal.calls.clear();
    // With both steps switched off, the second send only shows the table left by the first: M and
    // C.
    m.toRemove = nullptr;
    m.toAdd = nullptr;
    MsgDispatcher::SendMessage("X");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"M", "C"}));
}

TEST_F(MsgDispatcherTest, ClearEventDuringASendFinishesThatSendAndDropsEveryRegistration) {
    Mutator m{&journal, nullptr, nullptr, true};
    MsgDispatcher::AddEventListener("X", MsgDispatcher::EventHandler(&m, &Mutator::On));
    MsgDispatcher::AddEventListener("X", a.Handler());
    MsgDispatcher::AddEventListener("Y", b.Handler());
    MsgDispatcher::SendMessage("X");
    // M empties the table before A's turn, yet A still runs, since the send under way keeps its
    // own set of handlers.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"M", "A"}));

    journal.calls.clear();
    // M was dropped as well, so not even its own entry appears in the journal.
    MsgDispatcher::SendMessage("X");
    MsgDispatcher::SendMessage("Y");
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_FALSE(MsgDispatcher::HasEventListener("Y"));
}

// A listener that removes itself while it runs and sends again from inside.
struct SelfRemover {
    Journal* journal;
    bool nested = false;
    void On(ObjectArray*) {
        journal->calls.push_back("S");
        // Removes the handler that is executing at this moment; the two lines after it still use
        // this object's fields.
        MsgDispatcher::RemoveEventListener("X", MsgDispatcher::EventHandler(this, &SelfRemover::On));
        journal->calls.push_back(MsgDispatcher::HasEventListener("X") ? "still listening" : "name gone");
        // The nested send ends at once because the name has no handler left. Were the registration
        // still visible, On would call itself again and write a second "S".
        if (nested) MsgDispatcher::SendMessage("X");  // a new send: it sees the change
    }
};

TEST_F(MsgDispatcherTest, AHandlerThatRemovesItselfFinishesTheSendAndIsGoneForTheNext) {
    SelfRemover s{&journal, true};
    MsgDispatcher::AddEventListener("X", MsgDispatcher::EventHandler(&s, &SelfRemover::On));
    MsgDispatcher::SendMessage("X");
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"S", "name gone"}));
    EXPECT_FALSE(MsgDispatcher::HasEventListener("X"));
    journal.calls.clear();
    MsgDispatcher::SendMessage("X");
    EXPECT_TRUE(journal.calls.empty());
}

struct ArgsSpy {
    std::vector<ObjectArray*> seen;
    void First(ObjectArray* args) {
        seen.push_back(args);
        // Needs an array with at least one element when args is not null. Null is a normal
        // argument here, as a send by name alone passes it.
        if (args) (*args)[0] = 42;  // the next handler sees the change
    }
    void Second(ObjectArray* args) { seen.push_back(args); }
};

TEST_F(MsgDispatcherTest, EveryHandlerGetsTheSameArrayAndANameOnlySendGivesNull) {
    ArgsSpy spy;
    MsgDispatcher::AddEventListener("X", MsgDispatcher::EventHandler(&spy, &ArgsSpy::First));
    MsgDispatcher::AddEventListener("X", MsgDispatcher::EventHandler(&spy, &ArgsSpy::Second));
    ObjectArray args{1, true};
    MsgDispatcher::SendMessage("X", &args);
    ASSERT_EQ(spy.seen.size(), 2u);
    // Addresses are compared, not contents, so handing each handler an equal copy would fail.
    EXPECT_EQ(spy.seen[0], &args);
    EXPECT_EQ(spy.seen[1], &args);
    EXPECT_EQ(std::any_cast<int>(args[0]), 42);

    spy.seen.clear();
    MsgDispatcher::SendMessage("X");
    EXPECT_EQ(spy.seen, (std::vector<ObjectArray*>{nullptr, nullptr}));
}

TEST_F(MsgDispatcherTest, SendMessageGetKeyAppendsTheNameToACopy) {
    std::vector<ObjectArray> received;
    // Stores the contents instead of the pointer, so the checks below do not depend on how long
    // the passed array lives.
    MsgDispatcher::AddEventListener("X", [&](ObjectArray* args) { received.push_back(*args); });

    ObjectArray args{1, true};
    MsgDispatcher::SendMessageGetKey("X", args);
    // With no arguments the name becomes element 0; after two arguments it is element 2. Receivers
    // therefore find it at the end, not at a fixed index.
    MsgDispatcher::SendMessageGetKey("X", ObjectArray{});
    ASSERT_EQ(received.size(), 2u);
    ASSERT_EQ(received[0].size(), 3u);
    EXPECT_EQ(std::any_cast<int>(received[0][0]), 1);
    EXPECT_TRUE(std::any_cast<bool>(received[0][1]));
    // any_cast needs the exact type, so this also fixes that the name is stored as a std::string
    // and not as a character pointer.
    EXPECT_EQ(std::any_cast<std::string>(received[0][2]), "X");
    ASSERT_EQ(received[1].size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(received[1][0]), "X");
    EXPECT_EQ(args.size(), 2u);  // the caller's array is unchanged
}

TEST_F(MsgDispatcherTest, AThrowingHandlerStopsTheSendAndReachesTheSender) {
    MsgDispatcher::AddEventListener("X", a.Handler());
    MsgDispatcher::AddEventListener("X", [](ObjectArray*) { throw std::runtime_error("boom"); });
    MsgDispatcher::AddEventListener("X", c.Handler());
    EXPECT_THROW(MsgDispatcher::SendMessage("X"), std::runtime_error);
    // A ran before the throw and stays recorded; C, behind the throwing handler, is never reached.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"A"}));
}

TEST_F(MsgDispatcherTest, AnEmptyHandlerIsNotRegistered) {
    MsgDispatcher::AddEventListener("X", nullptr);
    EXPECT_FALSE(MsgDispatcher::HasEventListener("X"));
}

}  // namespace
