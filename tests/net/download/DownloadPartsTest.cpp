// The download module's small parts: the event-argument factories, the speed
// counter, the task, and the agent's completion rules driven by a scripted worker.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "net/NetTypes.h"
#include "net/DownloadManager.h"
#include "net/download/DownloadCounter.h"
#include "net/download/DownloadEventArgs.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

// Hands back the message of a GameFrameworkException, or an empty string when the call goes
// through. In the tables below an empty error therefore means the call must succeed. An exception
// of another type is not caught here and fails the test.
std::string Thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const GameFrameworkException& e) {
        return e.what();
    }
    return "";
}

TEST(DownloadEventArgsTest, FactoriesRefuseBadValues) {
    uint8_t buffer[8] = {};
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string error;
    };
    // The rows also pin down the order of the checks. With a length of 0 and offset 0 it is the
    // offset that is refused, because no index lies inside an empty array. Offset 4 with length 5
    // would end at 9, past the 8 bytes, while offset 0 with length 8 ends exactly at 8 and is
    // accepted.
    const std::vector<Case> cases = {
        {"no bytes", [] { DownloadAgentHelperUpdateBytesEventArgs::Create(nullptr, 0, 0, 1); },
         "Create DownloadAgentHelperUpdateBytesEventArgs: Bytes is invalid."},
        {"empty array, offset 0", [&] { DownloadAgentHelperUpdateBytesEventArgs::Create(buffer, 0, 0, 1); },
         "Create DownloadAgentHelperUpdateBytesEventArgs: Offset is invalid."},
        {"negative offset", [&] { DownloadAgentHelperUpdateBytesEventArgs::Create(buffer, 8, -1, 1); },
         "Create DownloadAgentHelperUpdateBytesEventArgs: Offset is invalid."},
        {"offset at the end", [&] { DownloadAgentHelperUpdateBytesEventArgs::Create(buffer, 8, 8, 1); },
         "Create DownloadAgentHelperUpdateBytesEventArgs: Offset is invalid."},
        {"length 0", [&] { DownloadAgentHelperUpdateBytesEventArgs::Create(buffer, 8, 0, 0); },
         "Create DownloadAgentHelperUpdateBytesEventArgs: Length is invalid."},
        {"past the end", [&] { DownloadAgentHelperUpdateBytesEventArgs::Create(buffer, 8, 4, 5); },
         "Create DownloadAgentHelperUpdateBytesEventArgs: Length is invalid."},
        {"whole array", [&] { DownloadAgentHelperUpdateBytesEventArgs::Create(buffer, 8, 0, 8); }, ""},
        {"delta 0", [] { DownloadAgentHelperUpdateLengthEventArgs::Create(0); },
         "Create DownloadAgentHelperUpdateLengthEventArgs: Delta length is invalid."},
        {"negative length", [] { DownloadAgentHelperCompleteEventArgs::Create(-1); },
         "DownloadAgentHelperCompleteEventArgs下载的长度是无效的"},
        {"length 0 completes", [] { DownloadAgentHelperCompleteEventArgs::Create(0); }, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Thrown(c.make), c.error) << c.name;

    // No length is passed to this factory, so CurrentLength must read 0 by default. Clear then has
    // to undo all that was passed in: the id goes back to 0, the path is emptied and the user data
    // holds no value any more.
    auto failure = DownloadFailureEventArgs::Create(3, "/p", "u", "why", std::any(7));
    EXPECT_EQ(failure->CurrentLength(), 0);
    EXPECT_EQ(failure->ErrorMessage(), "why");
    failure->Clear();
    EXPECT_EQ(failure->SerialId(), 0);
    EXPECT_TRUE(failure->DownloadPath().empty());
    EXPECT_FALSE(failure->UserData().has_value());
}

TEST(DownloadCounterTest, IntervalsAreChecked) {
    EXPECT_EQ(Thrown([] { DownloadCounter(0, 10); }), "Update interval is invalid.");
    EXPECT_EQ(Thrown([] { DownloadCounter(1, -1); }), "Record interval is invalid.");
    DownloadCounter counter(1, 10);
    // The setters refuse the same values with the same messages as the constructor, so a counter
    // that started out valid cannot be given a zero interval later.
    EXPECT_EQ(Thrown([&] { counter.SetUpdateInterval(0); }), "Update interval is invalid.");
    EXPECT_EQ(Thrown([&] { counter.SetRecordInterval(0); }), "Record interval is invalid.");
}

TEST(DownloadCounterTest, AveragesTheWindowAndDrainsIt) {
    // An update interval of 1 s and a record interval of 10 s. The first decides when bytes open a
    // new node, the second how long a node counts towards the speed.
    DownloadCounter counter(1, 10);
    counter.RecordDownloadedLength(0);  // ignored
    EXPECT_EQ(counter.NodeCount(), 0);
    counter.RecordDownloadedLength(1000);
    counter.RecordDownloadedLength(1000);  // the newest node is younger than 1 s
    EXPECT_EQ(counter.NodeCount(), 1);
    counter.Update(0.5f, 0.5f);
    // The first update after bytes refreshes the speed: 2000 bytes over 0.5 s.
    EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 4000.0f);
    counter.Update(0.6f, 0.6f);
    counter.RecordDownloadedLength(500);  // the node is 1.1 s old: a new one
    EXPECT_EQ(counter.NodeCount(), 2);
    // Nothing more: both nodes age out and the speed reads 0.
    for (int i = 0; i < 12; ++i) counter.Update(1, 1);
    // Twelve steps of one second are longer than the 10 s window, so even the younger node, 12 s
    // old by now, has been dropped.
    EXPECT_EQ(counter.NodeCount(), 0);
    // The comparison is exact on purpose: with no node left the result must be a plain 0. A
    // division of zero bytes by zero time would give NaN, which equals nothing and would fail
    // here.
    EXPECT_EQ(counter.CurrentSpeed(), 0.0f);

    // The speed has to be above 0 before the interval is changed, otherwise the zero expected
    // afterwards would prove nothing about the reset.
    counter.RecordDownloadedLength(100);
    counter.Update(1, 1);
    EXPECT_GT(counter.CurrentSpeed(), 0.0f);
    counter.SetUpdateInterval(2);  // resets
    EXPECT_EQ(counter.CurrentSpeed(), 0.0f);
    EXPECT_EQ(counter.NodeCount(), 0);
}

TEST(DownloadTaskTest, SerialIdsCountUpAndClearEmpties) {
    // The serial number is shared by all tasks made in the process. Without this reset the ids 1
    // and 2 expected below would depend on which tests ran earlier.
    DownloadTask::ResetSerialIdForTests();
    auto first = DownloadTask::Create("/a", "u", 2, 10, 5, std::any(1), nullptr);
    auto second = DownloadTask::Create("/b", "u", 0, 10, 5, std::any(), nullptr);
    EXPECT_EQ(first->SerialId(), 1);
    EXPECT_EQ(second->SerialId(), 2);
    EXPECT_EQ(first->Description(), "/a");
    EXPECT_EQ(first->Status(), DownloadTaskStatus::Todo);
    first->SetStatus(DownloadTaskStatus::Doing);
    first->Clear();
    EXPECT_EQ(first->Status(), DownloadTaskStatus::Todo);
    // Ids start at 1 after the reset above, so 0 cannot be confused with the id of either task
    // made here.
    EXPECT_EQ(first->SerialId(), 0);
    EXPECT_TRUE(first->DownloadPath().empty());
    EXPECT_EQ(first->FlushSize(), 0);
    EXPECT_FALSE(first->UserData().has_value());
}

// A worker the test drives by hand: it records what it was asked and raises the
// events the test tells it to.
class ScriptedWorker : public IDownloadAgentHelper {
public:
    // Each event has its own delegate list. The subscribers that arrive through the interface are
    // kept there, and Send and Complete call them directly on the test's own stack.
    void AddDownloadAgentHelperUpdateBytes(const DownloadAgentHelperUpdateBytesHandler& h) override { bytes.Add(h); }
    void RemoveDownloadAgentHelperUpdateBytes(const DownloadAgentHelperUpdateBytesHandler& h) override { bytes.Remove(h); }
    void AddDownloadAgentHelperUpdateLength(const DownloadAgentHelperUpdateLengthHandler& h) override { length.Add(h); }
    void RemoveDownloadAgentHelperUpdateLength(const DownloadAgentHelperUpdateLengthHandler& h) override {
        length.Remove(h);
    }
    void AddDownloadAgentHelperComplete(const DownloadAgentHelperCompleteHandler& h) override { complete.Add(h); }
    void RemoveDownloadAgentHelperComplete(const DownloadAgentHelperCompleteHandler& h) override { complete.Remove(h); }
    void AddDownloadAgentHelperError(const DownloadAgentHelperErrorHandler& h) override { error.Add(h); }
    void RemoveDownloadAgentHelperError(const DownloadAgentHelperErrorHandler& h) override { error.Remove(h); }
    // The three overloads only note the address and start no transfer. They leave the same trace,
    // so a test can see that a download was asked for but not from which position.
    void Download(const std::string& uri, const std::any&) override { asked.push_back(uri); }
    void Download(const std::string& uri, int32_t, const std::any&) override { asked.push_back(uri); }
    void Download(const std::string& uri, int32_t, int32_t, const std::any&) override { asked.push_back(uri); }
    void Reset() override { ++resets; }
    void Shutdown() override { ++shutdowns; }

    // Delivers one chunk the way the agent expects it: the bytes first, then the length event with
    // the same count. The text must not be empty, because the factory refuses an array of length
    // 0.
    void Send(const std::string& text) {
        std::vector<uint8_t> data(text.begin(), text.end());
        auto b = DownloadAgentHelperUpdateBytesEventArgs::Create(data.data(), static_cast<int32_t>(data.size()), 0,
                                                                 static_cast<int32_t>(data.size()));
        // The event arguments are built on the local vector, which stays alive until Send returns.
        // The handlers run inside Invoke and so read valid memory.
        bytes.Invoke(nullptr, *b);
        auto l = DownloadAgentHelperUpdateLengthEventArgs::Create(static_cast<int32_t>(data.size()));
        length.Invoke(nullptr, *l);
    }
    // The total is whatever the test claims and is not compared here with what was sent. That is
    // how a mismatch is scripted: Send("abc") followed by Complete(5) reports 5 where 3 bytes
    // arrived.
    void Complete(int32_t n) { complete.Invoke(nullptr, *DownloadAgentHelperCompleteEventArgs::Create(n)); }

    DelegateList<void(Engine::Object*, const DownloadAgentHelperUpdateBytesEventArgs&)> bytes;
    DelegateList<void(Engine::Object*, const DownloadAgentHelperUpdateLengthEventArgs&)> length;
    DelegateList<void(Engine::Object*, const DownloadAgentHelperCompleteEventArgs&)> complete;
    DelegateList<void(Engine::Object*, const DownloadAgentHelperErrorEventArgs&)> error;
    std::vector<std::string> asked;
    int resets = 0;
    int shutdowns = 0;
};

class DownloadAgentScriptTest : public TestSupport::FrameworkTest {
protected:
    // Points the persistent path at the test's own directory, gives the manager its one worker and
    // records how each download ends. The worker has to be added before a test steps the engine,
    // since a task needs an agent to run on.
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterNetTypes();
        Engine::Application::setPersistentDataPath(persistentDir());
        std::filesystem::create_directories(persistentDir());
        manager = &DownloadManager::Instance();
        // The manager is given the address of a fixture member. The fixture is destroyed only
        // after TearDown, which shuts the manager down, so the worker outlasts its use.
        manager->AddDownloadAgentHelper(&worker);
        // Successes and failures go into the same list. Comparing it with a single entry therefore
        // checks the kind of outcome, its detail and that nothing else was reported.
        manager->DownloadSuccess.Add([this](DownloadManager*, const DownloadSuccessEventArgs& e) {
            ends.push_back("ok " + std::to_string(e.CurrentLength()));
        });
        manager->DownloadFailure.Add([this](DownloadManager*, const DownloadFailureEventArgs& e) {
            ends.push_back("fail " + e.ErrorMessage());
        });
    }
    void TearDown() override {
        // The manager goes down before the base fixture does, while the worker and the ends list
        // that its callbacks use still exist. HasInstance is asked first so that Instance is not
        // called when there is no manager.
        if (DownloadManager::HasInstance()) DownloadManager::Instance().Shutdown();
        FrameworkTest::TearDown();
    }
    std::string Path(const std::string& name) const { return persistentDir() + "/" + name; }

    ScriptedWorker worker;
    // Points at the singleton and does not own it.
    DownloadManager* manager = nullptr;
    std::vector<std::string> ends;
};

TEST_F(DownloadAgentScriptTest, ALengthMismatchFailsOnceAndLeavesNeitherFile) {
    const std::string path = Path("a.bin");
    // An older file already stands at the target. The failure below removes it as well, not just
    // the partial download.
    TestSupport::WriteFile(path, "old");
    manager->AddDownload(path, "http://cdn/a");
    EXPECT_EQ(manager->TotalAgentCount(), 1);  // the scripted worker's agent, no other
    Engine::EngineLoop::Step();
    // An assertion that stops the test: the events sent next only make sense once the agent has
    // passed the task to the worker.
    ASSERT_EQ(worker.asked, std::vector<std::string>{"http://cdn/a"});
    worker.Send("abc");
    worker.Complete(5);  // the worker claims more than was saved
    worker.Complete(5);  // a second completion is not heard again
    // This step lets the pool collect the failed task, after which the id lookup answers -1 and no
    // agent counts as working.
    Engine::EngineLoop::Step();
    EXPECT_EQ(ends, std::vector<std::string>{"fail Internal download error."});
    EXPECT_FALSE(std::filesystem::exists(path + ".download"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(manager->HaveDownTask("http://cdn/a"), -1);
    EXPECT_EQ(manager->WorkingAgentCount(), 0);
}

TEST_F(DownloadAgentScriptTest, AMatchingLengthReplacesTheTargetOnlyAtTheEnd) {
    const std::string path = Path("sub/b.bin");
    std::filesystem::create_directories(Path("sub"));
    TestSupport::WriteFile(path, "old");
    // A leftover partial file. The start of the download must empty it, or its old text would end
    // up in front of the new bytes.
    TestSupport::WriteFile(path + ".download", "left from an earlier attempt");
    manager->AddDownload(path, "http://cdn/b");
    Engine::EngineLoop::Step();
    EXPECT_EQ(TestSupport::ReadFile(path + ".download"), "");  // begun afresh at byte 0
    worker.Send("new ");
    worker.Send("content");
    // While bytes arrive they go to the .download file only, so a reader of the target still sees
    // the complete old content.
    EXPECT_EQ(TestSupport::ReadFile(path), "old");
    // "new " has 4 bytes and "content" has 7, so 11 matches what was saved. The outcome is checked
    // without another engine step, which shows that the file is swapped and success reported
    // inside this call.
    worker.Complete(11);
    EXPECT_EQ(ends, std::vector<std::string>{"ok 11"});
    EXPECT_EQ(TestSupport::ReadFile(path), "new content");
    EXPECT_FALSE(std::filesystem::exists(path + ".download"));
}

TEST_F(DownloadAgentScriptTest, TheTimeOutBoundsTheWholeDownloadWhileBytesArrive) {
    manager->SetTimeout(1.0f);
    const std::string path = Path("c.bin");
    manager->AddDownload(path, "http://cdn/c");
    Engine::LogCapture log;
    // A byte arrives every 0.1 s, so a limit on silence alone would never be reached. The limit of
    // 1 s must end the download anyway. Thirty passes make 3 s, a cap that keeps the loop finite
    // if no outcome is reported.
    for (int i = 0; i < 30 && ends.empty(); ++i) {
        worker.Send("x");
        Engine::EngineLoop::Step(0.1f);
    }
    EXPECT_EQ(ends, std::vector<std::string>{"fail Timeout"});
    EXPECT_EQ(log.Count("任务超时了="), 1u);
    // Unlike a length mismatch, a timeout leaves the partial file in place, while the target is
    // never created.
    EXPECT_TRUE(std::filesystem::exists(path + ".download"));  // kept until the next attempt
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DownloadAgentScriptTest, AStartSubscriberThatThrowsFailsTheTask) {
    // The exception must not escape from the engine step. Its message becomes the error message of
    // the failure event and also appears once in the log.
    manager->DownloadStart.Add([](DownloadManager*, const DownloadStartEventArgs&) {
        throw GameFrameworkException("start refused");
    });
    Engine::LogCapture log;
    manager->AddDownload(Path("d.bin"), "http://cdn/d");
    Engine::EngineLoop::Step();
    EXPECT_EQ(ends, std::vector<std::string>{"fail start refused"});
    EXPECT_EQ(log.Count("exception=start refused"), 1u);
    // The start event is raised before the worker is asked, so a subscriber that throws prevents
    // the request altogether.
    EXPECT_TRUE(worker.asked.empty());
    // After one more step the agent must be free again: a failed start may not keep it occupied.
    Engine::EngineLoop::Step();
    EXPECT_EQ(manager->WorkingAgentCount(), 0);
    EXPECT_EQ(manager->FreeAgentCount(), 1);
}

}  // namespace
