// The domain table: its address setting, the download through the web request,
// the reader's row check, and the lookups of the lifecycle object.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "net/DomainTable.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/LoopbackServer.h"

namespace {

using namespace GameFramework;

std::vector<uint8_t> Encipher(const std::string& text) {
    return XXTEAHelper::Encrypt(std::vector<uint8_t>(text.begin(), text.end()), GameConst::FileKey());
}

std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

const char* kTable = R"({"Datas":[
  {"id":"1","GN":"puzzle","BN":"login","TD":"https://t1.example.com/api","RD":"r1.example.com"},
  {"id":"2","GN":"puzzle","BN":"login","TD":"t2.example.com","RD":"https://r2.example.com:8443/x"},
  {"id":"3","GN":"Puzzle","BN":"login","TD":"upper.example.com"},
  {"id":"4","GN":"puzzle","TD":"nobn.example.com","extra":7}]})";

// A stand-in http transport: answers each request a frame later with what the
// test set, or never.
class DomainTableTest : public TestSupport::FrameworkTest {
protected:
    struct Answer {
        Engine::WebRequestResult result = Engine::WebRequestResult::Success;
        long code = 200;
        std::vector<uint8_t> body;
        bool never = false;
    };
    static Answer Ok(std::vector<uint8_t> body) {
        Answer a;
        a.body = std::move(body);
        return a;
    }
    static Answer Fail(Engine::WebRequestResult result, long code) {
        Answer a;
        a.result = result;
        a.code = code;
        return a;
    }
    static Answer Never() {
        Answer a;
        a.never = true;
        return a;
    }
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::WebRequest::SetHttpTransport([this](std::shared_ptr<Engine::WebRequest> request) {
            urls_.push_back(request->url());
            timeouts_.push_back(request->timeout);
            if (answer_.never) return;
            const Answer a = answer_;
            Engine::EngineLoop::Post([request, a] { request->Finish(a.result, a.code, a.body, a.result == Engine::WebRequestResult::Success ? "" : "failed"); });
        });
    }
    void TearDown() override {
        Engine::WebRequest::SetHttpTransport(nullptr);
        FrameworkTest::TearDown();
    }
    static void SetAddress(const std::string& address) {
        FrameworkSettings::Set(DomainTable::kAddressSetting, address.empty() ? "" : Base64(Encipher(address)));
    }
    void Load(const Answer& answer) {
        answer_ = answer;
        GameFrameWorkQorv::LoadDomainTable();
        Engine::EngineLoop::RunFrames(4);
    }
    static std::string Value(const char* game, DType kind, const char* business) {
        return GameFrameWorkQorv::GetDomainValue(game, kind, business);
    }
    Answer answer_;
    std::vector<std::string> urls_;
    std::vector<int> timeouts_;
};

TEST_F(DomainTableTest, RowsLoadAndTheLastMatchingRowAnswers) {
    SetAddress("https://cfg.example.com/domain.bytes");
    EXPECT_EQ(Value("puzzle", DType::TD, "login"), "");  // before any table
    Engine::LogCapture log;
    Load(Ok(Encipher(kTable)));
    ASSERT_EQ(urls_, std::vector<std::string>{"https://cfg.example.com/domain.bytes"});
    EXPECT_EQ(timeouts_.front(), GameFrameWorkQorv::kDefaultDomainTimeoutSeconds);
    EXPECT_EQ(log.Count("加载域名表：ReadDomainConfig"), 1u);
    EXPECT_EQ(log.Count("加载域名表成功"), 1u);
    EXPECT_EQ(log.Count("example.com"), 0u);  // no table content in the log
    EXPECT_EQ(GameFrameWorkQorv::DomainTableRequests, 1);
    struct Case {
        const char* game;
        DType kind;
        const char* business;
        const char* value;
    };
    for (const Case& c : {Case{"puzzle", DType::TD, "login", "t2.example.com"},
                          Case{"puzzle", DType::RTD, "login", "https://r2.example.com:8443/x"},
                          Case{"puzzle", DType::RD, "login", ""}, Case{"Puzzle", DType::RTD, "login", ""},
                          Case{"puzzle", DType::TD, "", "nobn.example.com"}, Case{"puzzle", DType::TD, "Login", ""},
                          Case{"other", DType::TD, "login", ""}}) {
        EXPECT_EQ(Value(c.game, c.kind, c.business), c.value) << c.game << static_cast<int>(c.kind) << c.business;
        // The SDK layer may pass the kind as its number.
        EXPECT_EQ(GameFrameWorkQorv::GetDomainValue(c.game, static_cast<int>(c.kind), c.business), c.value) << c.game;
    }
}

TEST_F(DomainTableTest, FailuresKeepThePreviousTable) {
    SetAddress("http://127.0.0.1:8080/t");
    Load(Ok(Encipher(kTable)));
    ASSERT_EQ(Value("puzzle", DType::TD, "login"), "t2.example.com");
    FrameworkSettings::Set(GameFrameWorkQorv::kDomainMaxBytesSetting, "100");
    const std::string small = R"({"Datas":[{"GN":"puzzle","BN":"login","TD":"x.example.com"}]})";
    // The success line follows the deciphering, before the text is parsed.
    struct Case {
        const char* name;
        Answer answer;
        bool errorLine;
        bool deciphered;
    };
    const std::vector<Case> cases = {
        {"not found", Fail(Engine::WebRequestResult::ProtocolError, 404), false, false},
        {"no server", Fail(Engine::WebRequestResult::ConnectionError, 0), false, false},
        {"bad bytes", Ok({1, 2, 3, 4, 5, 6, 7, 8, 9}), true, false},
        {"not a table", Ok(Encipher("[1,2]")), true, true},
        {"over the limit", Ok(Encipher(small + std::string(64, ' '))), false, false},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        Load(c.answer);
        EXPECT_EQ(Value("puzzle", DType::TD, "login"), "t2.example.com") << c.name;
        EXPECT_EQ(log.Count("加载域名错误:"), c.errorLine ? 1u : 0u) << c.name;
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.errorLine ? 1u : 0u) << c.name;
        EXPECT_EQ(log.Count("加载域名表成功"), c.deciphered ? 1u : 0u) << c.name;
    }
    Load(Ok(Encipher(small)));  // within the limit
    EXPECT_EQ(Value("puzzle", DType::TD, "login"), "x.example.com");
}

TEST_F(DomainTableTest, RowsWithUnsafeDomainsAreDropped) {
    const std::string text = R"J({"Datas":[
      {"id":"ok","GN":"g","BN":"b","TD":"https://a.example.com","RD":""},
      {"id":"space","GN":"g","BN":"b","TD":"a b.com"},
      {"id":"js","GN":"g","BN":"b","RD":"javascript:alert(1)"},
      {"id":"ftp","GN":"g","BN":"b","TD":"ftp://a.example.com"},
      {"id":"user","GN":"g","BN":"b","TD":"https://me@a.example.com"},
      {"id":"dash","GN":"g","BN":"b","TD":"-a.example.com"}]})J";
    Engine::LogCapture log;
    const DomainData table = DomainTable::Read(Encipher(text));
    ASSERT_EQ(table.Datas.size(), 1u);
    EXPECT_EQ(table.Datas[0].id, "ok");
    for (const char* id : {"space", "js", "ftp", "user", "dash"}) EXPECT_EQ(log.Count(std::string("id[") + id + "]"), 1u) << id;
    EXPECT_EQ(log.Count("example.com"), 0u);
}

TEST_F(DomainTableTest, RefusedOrEmptyAddressesSendNothing) {
    for (const char* address : {"", "http://cfg.example.com/t", "https://user:pw@cfg.example.com/t", "ftp://cfg.example.com/t",
                                "file:///etc/passwd", "https://cfg.example.com/a b", "not an address"}) {
        urls_.clear();
        SetAddress(address);
        Engine::LogCapture log;
        Load(Ok(Encipher(kTable)));
        EXPECT_TRUE(urls_.empty()) << address;
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 0u) << address;
        EXPECT_EQ(Value("puzzle", DType::TD, "login"), "") << address;
    }
    FrameworkSettings::Set(DomainTable::kAddressSetting, "*not base64*");
    Load(Ok(Encipher(kTable)));
    EXPECT_TRUE(urls_.empty());
}

TEST_F(DomainTableTest, AStalledDownloadLeavesTheFramesGoing) {
    SetAddress("https://cfg.example.com/t");
    FrameworkSettings::Set(GameFrameWorkQorv::kDomainTimeoutSetting, "3");
    const int64_t frame = Engine::Time::frameCount();
    Load(Never());
    EXPECT_EQ(timeouts_, std::vector<int>{3});
    EXPECT_EQ(Engine::Time::frameCount(), frame + 4);
    EXPECT_EQ(Value("puzzle", DType::TD, "login"), "");
}

// The table from a local HTTP server through the http transport. Only a 2xx answer
// is a table: a 404 or a redirect (never followed) whose body is an enciphered
// table of its own is a failed download, which leaves the table as it was, silently.
TEST_F(DomainTableTest, FromALocalServer) {
    TestSupport::LoopbackServer<> loopback;
    httplib::Server& server = loopback.server();
    const std::vector<uint8_t> body = Encipher(kTable);
    const std::vector<uint8_t> moved = Encipher(R"({"Datas":[{"GN":"puzzle","BN":"login","TD":"moved.example.com"}]})");
    server.Get("/domain.bytes", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(body.begin(), body.end()), "application/octet-stream");
    });
    server.Get(R"(/moved/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_header("Location", "/domain.bytes");
        res.set_content(std::string(moved.begin(), moved.end()), "application/octet-stream");
    });
    std::atomic<int> answered{0};  // after each answer is written
    server.set_logger([&](const httplib::Request&, const httplib::Response&) { ++answered; });
    ASSERT_TRUE(loopback.Start());
    Engine::HttpTransport::Install();
    struct Case {
        const char* path;
        bool loads;
    };
    for (const Case& c : {Case{"/domain.bytes", true}, Case{"/missing", false}, Case{"/moved/301", false},
                          Case{"/moved/302", false}, Case{"/moved/307", false}}) {
        SetAddress(loopback.Url(c.path));
        Engine::LogCapture log;
        const int before = answered;
        GameFrameWorkQorv::LoadDomainTable();
        // Until the answer has come back and had some frames to land in (a table
        // taken from it would be logged within them).
        auto settled = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool sent = false;
        while (log.Count("加载域名表成功") == 0 && std::chrono::steady_clock::now() < settled) {
            if (!sent && answered > before) {
                sent = true;
                settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Engine::EngineLoop::Step();
        }
        EXPECT_TRUE(sent || c.loads) << c.path;
        EXPECT_EQ(log.Count("加载域名表成功"), c.loads ? 1u : 0u) << c.path;
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 0u) << c.path;
        // The failures left the table of the first download.
        EXPECT_EQ(Value("puzzle", DType::TD, "login"), "t2.example.com") << c.path;
    }
    Engine::HttpTransport::Uninstall();
    loopback.Stop();
}

TEST(DomainTableText, Base64) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    };
    for (const Case& c : {Case{"", ""}, Case{"YQ==", "a"}, Case{"YWI", "ab"}, Case{"YWJj", "abc"}, Case{"Y", std::nullopt},
                          Case{"YW J", std::nullopt}, Case{"YW-J", std::nullopt}}) {
        const auto out = DomainTable::DecodeBase64(c.text);
        ASSERT_EQ(out.has_value(), c.bytes.has_value()) << c.text;
        if (out) {
            EXPECT_EQ(std::string(out->begin(), out->end()), *c.bytes) << c.text;
        }
    }
}

}  // namespace
