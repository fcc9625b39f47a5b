// The engine log: capture sinks, threaded callbacks, the standard-error sink and
// rich-text markup.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/Log.h"
#include "platform/Thread.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;
using V = std::vector<std::string>;

namespace {

class LogTest : public PlatformFixture {};

TEST_F(LogTest, LogCaptureRecordsLevelsAndText) {
    LogCapture log;
    Debug::Log("hello");
    Debug::LogWarning("<color=#ff0000>careful</color>");
    Debug::LogError("broken");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[1].type, LogType::Warning);
    EXPECT_EQ(entries[1].text, "<color=#ff0000>careful</color>");  // markup written as given
    EXPECT_EQ(entries[2].type, LogType::Error);
    EXPECT_EQ(entries[0].threadId, Thread::CurrentId());
    EXPECT_EQ(log.Lines(), (V{"hello", "<color=#ff0000>careful</color>", "broken"}));
    EXPECT_EQ(log.Lines(LogType::Error), (V{"broken"}));
    EXPECT_TRUE(log.Contains("care"));
    // The warning's markup holds no "e" of its own, so each of the three lines brings exactly one.
    EXPECT_EQ(log.Count("e"), 3u);  // hello, careful, broken
    log.Clear();
    // Clear() drops what was recorded without ending the capture: lines logged further down are
    // recorded again.
    EXPECT_TRUE(log.Lines().empty());
    {
        // Captures nest. The inner one stands beside the outer, so "both" reaches the two of them,
        // and its end at the closing brace leaves the outer one recording.
        LogCapture inner;
        Debug::Log("both");
        EXPECT_EQ(inner.Lines(), (V{"both"}));
    }
    Debug::Log("outer only");
    EXPECT_EQ(log.Lines(), (V{"both", "outer only"}));
}

TEST_F(LogTest, AssertAndExceptionAreErrorTypesWithTheirNames) {
    LogCapture log;
    Debug::LogAssert("checked");
    Debug::LogException("thrown");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Assert);
    EXPECT_EQ(entries[1].type, LogType::Exception);
    const std::pair<LogType, const char*> names[] = {{LogType::Error, "Error"},     {LogType::Assert, "Assert"},
                                                     {LogType::Warning, "Warning"}, {LogType::Log, "Log"},
                                                     {LogType::Exception, "Exception"}};
    for (const auto& [type, name] : names) {
        EXPECT_STREQ(LogTypeName(type), name);
        // True for Error, Assert and Exception, false for Warning and Log.
        EXPECT_EQ(IsErrorType(type), type != LogType::Warning && type != LogType::Log) << name;
    }
}

TEST_F(LogTest, ThreadedLogCallbackHearsEveryThread) {
    struct Seen {
        std::string text;
        LogType type;
        int callbackThread;
    };
    // The callback runs on whichever thread logs, so several workers can be in it at once; the
    // lock keeps their push_back calls apart.
    std::mutex m;
    std::vector<Seen> seen;
    const int id = Debug::AddLogCallbackThreaded([&](const std::string& text, const std::string& stack, LogType type) {
        (void)stack;
        std::lock_guard lock(m);
        seen.push_back({text, type, Thread::CurrentId()});
    });
    LogCapture log;
    constexpr int kThreads = 4, kLines = 50;
    std::vector<std::thread> workers;
    // Sized before the workers start: each writes its own element, so no lock is needed, and the
    // main thread reads them after the joins.
    std::vector<int> workerIds(kThreads);
    // The worker takes t by value, because the loop goes on changing t while the threads run.
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &workerIds] {
            workerIds[t] = Thread::CurrentId();
            for (int i = 0; i < kLines; ++i) Debug::LogWarning("w" + std::to_string(t) + "-" + std::to_string(i));
        });
    // Joining first makes "main" the last line heard and lets the checks read seen without the
    // lock.
    for (auto& w : workers) w.join();
    Debug::Log("main");
    Debug::RemoveLogCallback(id);
    Debug::Log("after removal");

    // 4 * 50 worker lines and "main" make 201; "after removal" must not be among them.
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines + 1));
    std::set<int> callbackThreads;
    for (auto& s : seen) callbackThreads.insert(s.callbackThread);
    EXPECT_EQ(callbackThreads.size(), static_cast<size_t>(kThreads + 1));  // called on the logging threads
    EXPECT_EQ(seen.back().text, "main");
    EXPECT_EQ(seen.back().callbackThread, Thread::MainId());
    // Each worker's lines arrive in its own order.
    for (int t = 0; t < kThreads; ++t) {
        int next = 0;
        // Lines of different workers may interleave, so the order is checked per thread id.
        for (auto& s : seen)
            if (s.callbackThread == workerIds[t]) {
                EXPECT_EQ(s.text, "w" + std::to_string(t) + "-" + std::to_string(next));
                EXPECT_EQ(s.type, LogType::Warning);
                ++next;
            }
        // Without this count a worker whose lines were lost would pass the loop unnoticed.
        EXPECT_EQ(next, kLines);
    }
    // The capture sink saw every line with the writer's thread id.
    std::set<int> ids;
    for (auto& e : log.Entries()) ids.insert(e.threadId);
    EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads + 1));
    // One more than the callback heard, 202: the capture was still recording when "after removal"
    // was logged.
    EXPECT_EQ(log.Entries().size(), static_cast<size_t>(kThreads * kLines + 2));
}

TEST_F(LogTest, ThrowingLogCallbackDoesNotStopTheLog) {
    // Registered ahead of the capture, and throwing on each line: the exception must neither leave
    // Debug::Log nor keep the line from the capture.
    const int id = Debug::AddLogCallbackThreaded(
        [](const std::string&, const std::string&, LogType) { throw std::runtime_error("reader failed"); });
    LogCapture log;
    EXPECT_NO_THROW(Debug::Log("still written"));
    Debug::RemoveLogCallback(id);
    EXPECT_EQ(log.Lines(), (V{"still written"}));
}

TEST(StderrSinkTest, KeepsOrStripsMarkup) {
    testing::internal::CaptureStderr();
    // The first argument turns the sink on, the second strips the markup.
    Debug::SetStderrSink(true, false);
    Debug::LogWarning("<b>kept</b>");
    Debug::SetStderrSink(true, true);
    Debug::LogError("<color=red>stripped</color>");
    // Turned off before the last line, so "silent" must not show up, and the sink does not stay on
    // for later tests.
    Debug::SetStderrSink(false);
    Debug::Log("silent");
    // A line is written as the level's letter, a space, the text and a newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "W <b>kept</b>\nE stripped\n");
}

TEST(StripMarkupTest, RemovesRichTextTagsOnly) {
    EXPECT_EQ(Debug::StripMarkup("<color=#00ff00>ok</color> <b>bold</b> <i>it</i> <size=20>big</size>"),
              "ok bold it big");
    // A "<" that opens no known tag is ordinary text, whether a ">" follows or, as in "x<y", none
    // does.
    EXPECT_EQ(Debug::StripMarkup("a < b > c"), "a < b > c");
    EXPECT_EQ(Debug::StripMarkup("x<y"), "x<y");
    EXPECT_EQ(Debug::StripMarkup("<unknown>tag</unknown>"), "<unknown>tag</unknown>");
    EXPECT_EQ(Debug::StripMarkup(""), "");
}

}  // namespace
