// Services of the stand-in: engine log and thread ids, preferences, local web
// requests, the type registry, delegates and the record JSON utility.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/describe.hpp>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/Application.h"
#include "platform/Delegate.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/JsonUtility.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/WebRequest.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;
using V = std::vector<std::string>;

namespace {

class ServicesTest : public PlatformFixture {};

// ----- engine log and threads -----

TEST_F(ServicesTest, LogCaptureRecordsLevelsAndText) {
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
    EXPECT_EQ(log.Count("e"), 3u);  // hello, careful, broken
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    {
        LogCapture inner;
        Debug::Log("both");
        EXPECT_EQ(inner.Lines(), (V{"both"}));
    }
    Debug::Log("outer only");
    EXPECT_EQ(log.Lines(), (V{"both", "outer only"}));
}

TEST_F(ServicesTest, ThreadedLogCallbackHearsEveryThread) {
    struct Seen {
        std::string text;
        LogType type;
        int callbackThread;
    };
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
    std::vector<int> workerIds(kThreads);
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &workerIds] {
            workerIds[t] = Thread::CurrentId();
            for (int i = 0; i < kLines; ++i) Debug::LogWarning("w" + std::to_string(t) + "-" + std::to_string(i));
        });
    for (auto& w : workers) w.join();
    Debug::Log("main");
    Debug::RemoveLogCallback(id);
    Debug::Log("after removal");

    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines + 1));
    std::set<int> callbackThreads;
    for (auto& s : seen) callbackThreads.insert(s.callbackThread);
    EXPECT_EQ(callbackThreads.size(), static_cast<size_t>(kThreads + 1));  // called on the logging threads
    EXPECT_EQ(seen.back().text, "main");
    EXPECT_EQ(seen.back().callbackThread, Thread::MainId());
    // Each worker's lines arrive in its own order.
    for (int t = 0; t < kThreads; ++t) {
        int next = 0;
        for (auto& s : seen)
            if (s.callbackThread == workerIds[t]) {
                EXPECT_EQ(s.text, "w" + std::to_string(t) + "-" + std::to_string(next));
                EXPECT_EQ(s.type, LogType::Warning);
                ++next;
            }
        EXPECT_EQ(next, kLines);
    }
    // The capture sink saw every line with the writer's thread id.
    std::set<int> ids;
    for (auto& e : log.Entries()) ids.insert(e.threadId);
    EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads + 1));
    EXPECT_EQ(log.Entries().size(), static_cast<size_t>(kThreads * kLines + 2));
}

TEST_F(ServicesTest, ThrowingLogCallbackDoesNotStopTheLog) {
    const int id = Debug::AddLogCallbackThreaded(
        [](const std::string&, const std::string&, LogType) { throw std::runtime_error("reader failed"); });
    LogCapture log;
    EXPECT_NO_THROW(Debug::Log("still written"));
    Debug::RemoveLogCallback(id);
    EXPECT_EQ(log.Lines(), (V{"still written"}));
}

TEST_F(ServicesTest, ThreadIdsAreDistinctAndTheMainThreadIsRecorded) {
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
    tb.join();
    EXPECT_GT(a, 0);
    EXPECT_NE(a, mine);
    EXPECT_NE(b, mine);
    EXPECT_NE(a, b);
    EXPECT_FALSE(aMain);
}

TEST(StderrSinkTest, KeepsOrStripsMarkup) {
    testing::internal::CaptureStderr();
    Debug::SetStderrSink(true, false);
    Debug::LogWarning("<b>kept</b>");
    Debug::SetStderrSink(true, true);
    Debug::LogError("<color=red>stripped</color>");
    Debug::SetStderrSink(false);
    Debug::Log("silent");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "W <b>kept</b>\nE stripped\n");
}

TEST(StripMarkupTest, RemovesRichTextTagsOnly) {
    EXPECT_EQ(Debug::StripMarkup("<color=#00ff00>ok</color> <b>bold</b> <i>it</i> <size=20>big</size>"),
              "ok bold it big");
    EXPECT_EQ(Debug::StripMarkup("a < b > c"), "a < b > c");
    EXPECT_EQ(Debug::StripMarkup("x<y"), "x<y");
    EXPECT_EQ(Debug::StripMarkup("<unknown>tag</unknown>"), "<unknown>tag</unknown>");
    EXPECT_EQ(Debug::StripMarkup(""), "");
}

// ----- preferences -----

TEST_F(ServicesTest, PlayerPrefsPersistToAFileAndReload) {
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_EQ(PlayerPrefs::GetInt("level", 3), 3);
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetInt("negative", -5);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Ada \"the\" player\n");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1.0f), -1.0f);  // wrong kind: default
    EXPECT_EQ(PlayerPrefs::FilePath(), persistentDir() + "/prefs.json");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(std::filesystem::exists(PlayerPrefs::FilePath()));

    PlayerPrefs::SetInt("unsaved", 1);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -5);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada \"the\" player\n");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(ServicesTest, PlayerPrefsAreWrittenOnQuit) {
    PlayerPrefs::SetString("k", "v");
    EngineLoop::ApplicationQuit();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("k"), "v");
}

TEST_F(ServicesTest, PlayerPrefsWithoutAFolderAreNotWritten) {
    Application::setPersistentDataPath("");
    PlayerPrefs::Reload();
    PlayerPrefs::SetInt("k", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 1);  // still in memory
}

TEST_F(ServicesTest, UnreadablePreferenceFileStartsEmpty) {
    TestSupport::WriteFile(PlayerPrefs::FilePath(), "{not json");
    PlayerPrefs::Reload();
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_EQ(log.Lines(LogType::Warning).size(), 1u);
}

// ----- web requests of local files -----

class WebRequestTest : public PlatformFixture {
protected:
    std::shared_ptr<WebRequest> Fetch(const std::string& url) {
        auto r = WebRequest::Get(url);
        auto op = r->SendWebRequest();
        EXPECT_FALSE(op->isDone()) << url;
        EXPECT_FALSE(r->isDone()) << url;  // never synchronous
        EngineLoop::Step();
        EXPECT_TRUE(op->isDone()) << url;
        return r;
    }
};

TEST_F(WebRequestTest, FileUrl) {
    TestSupport::WriteFile(root_.path() / "files" / "a b.txt", "alpha");
    auto r = Fetch("file://" + (root_.path() / "files" / "a%20b.txt").string());
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->text(), "alpha");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->downloadedBytes(), 5u);
    EXPECT_FLOAT_EQ(r->downloadProgress(), 1.0f);
    EXPECT_TRUE(r->error().empty());
}

TEST_F(WebRequestTest, JarUrlIntoTheDataFolder) {
    TestSupport::WriteFile(streamingDir() + "/config/x.json", "{\"v\":1}");
    EXPECT_EQ(Application::streamingAssetsPath(), "jar:file://" + dataDir() + "!/assets");
    auto r = Fetch(Application::streamingAssetsPath() + "/config/x.json");
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->text(), "{\"v\":1}");
    EXPECT_EQ(WebRequest::ResolveLocal("jar:file://" + dataDir() + "!/assets/config/x.json"),
              streamingDir() + "/config/x.json");
}

TEST_F(WebRequestTest, PlainPath) {
    const std::string path = (root_.path() / "plain.bin").string();
    TestSupport::WriteFile(path, std::string("\0\1\2", 3));
    auto r = Fetch(path);
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->data(), (std::vector<uint8_t>{0, 1, 2}));
}

TEST_F(WebRequestTest, MissingFileIsAConnectionError) {
    auto r = Fetch("file://" + (root_.path() / "nope.txt").string());
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(r->error().empty());
    EXPECT_TRUE(r->data().empty());
    auto d = Fetch(root_.str());  // a folder is not a file
    EXPECT_EQ(d->result(), WebRequestResult::ConnectionError);
}

TEST_F(WebRequestTest, RemoteWithoutTransportFailsInALaterFrame) {
    auto r = Fetch("http://127.0.0.1:9/x");
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(WebRequest::ResolveLocal("https://example.invalid/x"), std::nullopt);
}

TEST_F(WebRequestTest, DownloadToAFile) {
    TestSupport::WriteFile(root_.path() / "src.txt", "payload");
    auto r = WebRequest::Get((root_.path() / "src.txt").string());
    r->downloadPath = (root_.path() / "dst.txt").string();
    r->SendWebRequest();
    EngineLoop::Step();
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(TestSupport::ReadFile(root_.path() / "dst.txt"), "payload");
}

TEST_F(WebRequestTest, RoutineAwaitsARequest) {
    TestSupport::WriteFile(root_.path() / "r.txt", "routine");
    std::string got;
    auto body = [&](std::string url) -> Routine {
        auto req = WebRequest::Get(url);
        co_await req->SendWebRequest();
        got = req->text() + "@" + std::to_string(Time::frameCount());
    };
    StartRoutine(body((root_.path() / "r.txt").string()));
    EngineLoop::RunFrames(2);
    EXPECT_EQ(got, "routine@1");  // completed in the message phase, resumed in the routine phase
}

TEST_F(WebRequestTest, SendTwiceGivesTheSameOperation) {
    auto r = WebRequest::Post("file:///nowhere", "{}");
    EXPECT_EQ(r->method(), "POST");
    EXPECT_EQ(r->requestHeaders().at("Content-Type"), "application/json");
    auto a = r->SendWebRequest();
    EXPECT_EQ(r->SendWebRequest(), a);
    EngineLoop::Step();
    EXPECT_TRUE(a->isDone());
}

// ----- input and random -----

TEST_F(ServicesTest, InjectedInputAppliesToTheNextFrame) {
    Input::InjectTouch(Touch{3, Vector2(10, 20), Vector2(), TouchPhase::Began});
    Input::InjectMousePosition(Vector2(5, 6));
    Input::InjectMouseButton(0, true);
    Input::InjectKey("space", true);
    EXPECT_EQ(Input::touchCount(), 0);
    EngineLoop::Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    EXPECT_TRUE(Input::mousePosition() == Vector3(5, 6, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EngineLoop::Step();
    EXPECT_EQ(Input::touchCount(), 0);  // touches last one frame
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));  // still held
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Input::InjectMouseButton(0, false);
    Input::InjectKey("space", false);
    EngineLoop::Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::mousePosition() == Vector3(5, 6, 0));  // the pointer stays
}

TEST_F(ServicesTest, RandomIsDeterministicForASeed) {
    Random::InitState(7);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::value());
    Random::InitState(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), a[i]);
    for (int i = 0; i < 1000; ++i) {
        const int r = Random::Range(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
        const float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// ----- type registry -----

namespace reg {
struct Base {
    virtual ~Base() = default;
    virtual std::string Who() const { return "base"; }
};
struct Foo : Base {
    std::string Who() const override { return "foo"; }
};
struct Bar : Base {};
struct Unrelated {};
struct Abstract {
    virtual ~Abstract() = default;
    virtual void F() = 0;
};
struct Widget : Behaviour {
    void Awake() override { Record("widget awake"); }
};
}  // namespace reg

TEST_F(ServicesTest, TypeRegistryFindsByNameAndType) {
    const TypeInfo& info = TypeRegistry::Register<reg::Foo, reg::Base>("GameFramework.Test.Foo");
    EXPECT_EQ(info.fullName, "GameFramework.Test.Foo");
    EXPECT_EQ(info.name, "Foo");
    EXPECT_EQ(info.nameSpace, "GameFramework.Test");
    EXPECT_EQ(TypeRegistry::Find("GameFramework.Test.Foo"), &info);
    EXPECT_EQ(TypeRegistry::Find<reg::Foo>(), &info);
    EXPECT_EQ(TypeRegistry::FullName<reg::Foo>(), "GameFramework.Test.Foo");
    EXPECT_EQ(TypeRegistry::Name<reg::Foo>(), "Foo");
    EXPECT_EQ(TypeRegistry::Find("GameFramework.Test.Missing"), nullptr);
    EXPECT_EQ(TypeRegistry::Find<reg::Unrelated>(), nullptr);
    // Unregistered types get a readable fallback name.
    EXPECT_EQ(TypeRegistry::FullName<reg::Unrelated>(), "(anonymous namespace).reg.Unrelated");

    auto base = TypeRegistry::CreateAs<reg::Base>("GameFramework.Test.Foo");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Who(), "foo");
    EXPECT_NE(TypeRegistry::CreateAs<reg::Foo>("GameFramework.Test.Foo"), nullptr);
    EXPECT_EQ(TypeRegistry::CreateAs<reg::Unrelated>("GameFramework.Test.Foo"), nullptr);
    EXPECT_EQ(TypeRegistry::CreateAs<reg::Base>("GameFramework.Test.Missing"), nullptr);
    EXPECT_TRUE(TypeRegistry::IsA<reg::Base>("GameFramework.Test.Foo"));
    EXPECT_FALSE(TypeRegistry::IsA<reg::Unrelated>("GameFramework.Test.Foo"));

    // Registering again under the same name is fine.
    EXPECT_NO_THROW((TypeRegistry::Register<reg::Foo, reg::Base>("GameFramework.Test.Foo")));
}

TEST_F(ServicesTest, TypeRegistryRefusesDuplicateNames) {
    TypeRegistry::Register<reg::Bar, reg::Base>("GameFramework.Test.Bar");
    // Another name for a registered type, or another type for a registered name.
    EXPECT_THROW(TypeRegistry::Register<reg::Bar>("GameFramework.Test.Bar2"), std::logic_error);
    EXPECT_THROW(TypeRegistry::Register<reg::Unrelated>("GameFramework.Test.Bar"), std::logic_error);
    EXPECT_EQ(TypeRegistry::Find("GameFramework.Test.Bar2"), nullptr);
    EXPECT_EQ(TypeRegistry::Find<reg::Bar>()->fullName, "GameFramework.Test.Bar");
}

TEST_F(ServicesTest, TypeRegistryAbstractTypesHaveNoFactory) {
    const TypeInfo& info = TypeRegistry::Register<reg::Abstract>("GameFramework.Test.Abstract");
    EXPECT_FALSE(static_cast<bool>(info.create));
    EXPECT_EQ(TypeRegistry::CreateAs<reg::Abstract>("GameFramework.Test.Abstract"), nullptr);
}

TEST_F(ServicesTest, TypeRegistryNames) {
    EXPECT_EQ(TypeRegistry::ShortName("GameFramework.UI.UIModule"), "UIModule");
    EXPECT_EQ(TypeRegistry::Namespace("GameFramework.UI.UIModule"), "GameFramework.UI");
    EXPECT_EQ(TypeRegistry::ShortName("Plain"), "Plain");
    EXPECT_EQ(TypeRegistry::Namespace("Plain"), "");
    EXPECT_EQ(TypeRegistry::ShortName("GameFramework.List`1[System.Int32]"), "List`1[System.Int32]");
    EXPECT_EQ(TypeRegistry::Namespace("GameFramework.List`1[System.Int32]"), "GameFramework");
}

TEST_F(ServicesTest, AddComponentByRegisteredNameOnly) {
    TypeRegistry::Register<reg::Widget, Component, Behaviour>("GameFramework.Test.Widget");
    GameObject* go = GameObject::Create("go");
    Component* c = go->AddComponent("GameFramework.Test.Widget");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(dynamic_cast<reg::Widget*>(c), nullptr);
    EXPECT_EQ(Events(), (V{"widget awake"}));

    LogCapture log;
    EXPECT_EQ(go->AddComponent("GameFramework.Test.NotRegistered"), nullptr);
    // A registered type that is not a component is refused too.
    TypeRegistry::Register<reg::Foo, reg::Base>("GameFramework.Test.Foo");
    EXPECT_EQ(go->AddComponent("GameFramework.Test.Foo"), nullptr);
    EXPECT_EQ(log.Lines(LogType::Error).size(), 2u);
    EXPECT_EQ(go->components().size(), 2u);
}

// ----- delegates -----

struct Target {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
    int Get() const { return hits; }
};
void FreeA() {}
void FreeB() {}

TEST(DelegateTest, SameMethodOfTheSameObjectIsEqual) {
    Target t, u;
    Delegate<void()> a(&t, &Target::Hit), b(&t, &Target::Hit);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(a.Target(), &t);
    Delegate<void()> otherObject(&u, &Target::Hit);
    Delegate<void()> otherMethod(&t, &Target::Other);
    EXPECT_FALSE(a == otherObject);
    EXPECT_FALSE(a == otherMethod);
    a();
    b();
    EXPECT_EQ(t.hits, 2);
    Delegate<int()> g(&t, &Target::Get);
    EXPECT_EQ(g(), 2);
    EXPECT_TRUE(g == Delegate<int()>(&t, &Target::Get));
    const Target& ct = t;
    EXPECT_TRUE(g == Delegate<int()>(&ct, &Target::Get));
}

TEST(DelegateTest, LambdasCompareByIdentity) {
    int n = 0;
    Delegate<void()> a([&] { ++n; });
    Delegate<void()> copy = a;
    Delegate<void()> b([&] { ++n; });
    EXPECT_TRUE(a == copy);
    EXPECT_FALSE(a == b);
    copy();
    EXPECT_EQ(n, 1);
    // A lambda wrapped twice is two identities.
    auto fn = [&] { ++n; };
    EXPECT_FALSE(Delegate<void()>(fn) == Delegate<void()>(fn));
}

TEST(DelegateTest, FreeFunctionsAndEmptyDelegates) {
    Delegate<void()> a(&FreeA), a2(FreeA), b(&FreeB);
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == b);
    Delegate<void()> empty, alsoEmpty(nullptr);
    EXPECT_TRUE(empty == alsoEmpty);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(a == nullptr);
    EXPECT_FALSE(a == empty);
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_TRUE(static_cast<bool>(a));
    Target t;
    EXPECT_FALSE(a == Delegate<void()>(&t, &Target::Hit));
    EXPECT_FALSE(Delegate<void()>([] {}) == a);
}

TEST(DelegateTest, ArgumentsAndResults) {
    Delegate<int(int, const std::string&)> d([](int x, const std::string& s) { return x + static_cast<int>(s.size()); });
    EXPECT_EQ(d(2, "abc"), 5);
    std::vector<Delegate<void(int)>> handlers;
    int sum = 0;
    handlers.emplace_back([&](int v) { sum += v; });
    handlers.emplace_back([&](int v) { sum += 10 * v; });
    Delegate<void(int)> second = handlers[1];
    handlers.erase(std::remove(handlers.begin(), handlers.end(), second), handlers.end());
    ASSERT_EQ(handlers.size(), 1u);
    handlers[0](3);
    EXPECT_EQ(sum, 3);
}

}  // namespace

// ----- record JSON utility (records at namespace scope for Boost.Describe) -----

namespace jsontest {
enum class Kind { A = 0, B = 1, C = 2 };
struct Inner {
    int x = 1;
    std::string tag = "t";
};
BOOST_DESCRIBE_STRUCT(Inner, (), (x, tag))
struct Sample {
    int id = 7;
    float speed = 1.5f;
    double ratio = 0.25;
    bool on = true;
    std::string name = "default";
    Kind kind = Kind::B;
    Inner inner;
    std::vector<int> numbers;
    std::vector<Inner> items;
    std::map<std::string, int> counts;
    int64_t big = 0;
    uint8_t small = 3;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (id, speed, ratio, on, name, kind, inner, numbers, items, counts, big, small))
struct Base {
    int baseField = 1;
};
BOOST_DESCRIBE_STRUCT(Base, (), (baseField))
struct Derived : Base {
    int ownField = 2;
};
BOOST_DESCRIBE_STRUCT(Derived, (Base), (ownField))
}  // namespace jsontest

namespace {
using namespace jsontest;

TEST(JsonUtilityTest, MissingMembersKeepDefaultsAndExtraMembersAreIgnored) {
    auto r = JsonUtility::FromJson<jsontest::Sample>(R"({"id": 42, "unknown": [1,2], "name": "n", "inner": {"x": 5}})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, 42);
    EXPECT_EQ(r->name, "n");
    EXPECT_FLOAT_EQ(r->speed, 1.5f);
    EXPECT_TRUE(r->on);
    EXPECT_EQ(r->kind, Kind::B);
    EXPECT_EQ(r->inner.x, 5);
    EXPECT_EQ(r->inner.tag, "t");
    EXPECT_TRUE(r->numbers.empty());
}

TEST(JsonUtilityTest, WritesInDeclarationOrder) {
    jsontest::Sample r;
    r.numbers = {1, 2};
    r.items = {Inner{3, "a"}};
    r.counts = {{"b", 2}, {"a", 1}};
    r.big = 1LL << 40;
    EXPECT_EQ(JsonUtility::ToJson(r),
              R"({"id":7,"speed":1.5,"ratio":0.25,"on":true,"name":"default","kind":1,"inner":{"x":1,"tag":"t"},)"
              R"("numbers":[1,2],"items":[{"x":3,"tag":"a"}],"counts":{"a":1,"b":2},"big":1099511627776,"small":3})");
    Derived d;
    EXPECT_EQ(JsonUtility::ToJson(d), R"({"baseField":1,"ownField":2})");
}

TEST(JsonUtilityTest, NestedRecordsVectorsAndMapsRoundTrip) {
    jsontest::Sample r;
    r.id = -3;
    r.speed = 0.1f;
    r.ratio = 1.0 / 3.0;
    r.on = false;
    r.name = "quote \" backslash \\ newline \n tab \t ctrl \x01 unicode \xC3\xA9";
    r.kind = Kind::C;
    r.inner = {9, "in"};
    r.numbers = {3, -1, 4};
    r.items = {{1, "a"}, {2, "b"}};
    r.counts = {{"x", 10}, {"y", 20}};
    r.big = -(1LL << 50);
    r.small = 255;
    const std::string text = JsonUtility::ToJson(r);
    auto back = JsonUtility::FromJson<jsontest::Sample>(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->id, -3);
    EXPECT_EQ(back->speed, 0.1f);
    EXPECT_EQ(back->ratio, 1.0 / 3.0);
    EXPECT_FALSE(back->on);
    EXPECT_EQ(back->name, r.name);
    EXPECT_EQ(back->kind, Kind::C);
    EXPECT_EQ(back->inner.x, 9);
    EXPECT_EQ(back->inner.tag, "in");
    EXPECT_EQ(back->numbers, r.numbers);
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[1].tag, "b");
    EXPECT_EQ(back->counts, r.counts);
    EXPECT_EQ(back->big, r.big);
    EXPECT_EQ(back->small, 255);
    EXPECT_EQ(JsonUtility::ToJson(*back), text);

    Derived d;
    d.baseField = 10;
    d.ownField = 20;
    auto dd = JsonUtility::FromJson<Derived>(JsonUtility::ToJson(d));
    ASSERT_TRUE(dd.has_value());
    EXPECT_EQ(dd->baseField, 10);
    EXPECT_EQ(dd->ownField, 20);
}

TEST(JsonUtilityTest, InvalidTextReturnsNothing) {
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("{\"id\": ").has_value());
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("not json").has_value());
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("[1,2]").has_value());
    EXPECT_FALSE(JsonUtility::FromJson<jsontest::Sample>("").has_value());
    jsontest::Sample r;
    r.id = 99;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite("{broken", r));
    EXPECT_EQ(r.id, 99);
    EXPECT_TRUE(JsonUtility::FromJsonOverwrite(R"({"name":"over"})", r));
    EXPECT_EQ(r.id, 99);
    EXPECT_EQ(r.name, "over");
}

TEST(JsonUtilityTest, MismatchedValueKindsKeepTheField) {
    auto r = JsonUtility::FromJson<jsontest::Sample>(
        R"({"id": "seven", "name": 5, "on": 1, "numbers": {"a": 1}, "inner": [1], "speed": 2, "kind": 2.0})");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->id, 7);
    EXPECT_EQ(r->name, "default");
    EXPECT_TRUE(r->on);
    EXPECT_TRUE(r->numbers.empty());
    EXPECT_EQ(r->inner.x, 1);
    EXPECT_FLOAT_EQ(r->speed, 2.0f);
    EXPECT_EQ(r->kind, Kind::C);
}

}  // namespace
