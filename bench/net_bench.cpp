// The networking layers beside what their users would write without them:
// - 1,000 POSTs of 200 bytes through WebRequestManager (20 agents, and one) to a
//   loopback cpp-httplib server that echoes each body, beside libcurl easy calls
//   on one reused handle to the same server (asked: at least its requests per
//   second with 20 agents, within 2x with one);
// - 10,000 tasks of mixed priorities queued on the task pool and run by 20 agents,
//   beside a std::multimap scheduler that runs them in the same order;
// - churn of the node-caching linked list (add at the back, take from the front)
//   beside std::list.
// - a player-data reply (protocol 6) of 50 keys of 10 KB model texts each read into
//   its reply record by the framework's JSON, beside nlohmann-json parsing it and
//   taking the two maps out (asked: at most 1.5x its time).
// Before timing, each pair must give the same result: the same replies by
// request, the same order of run tasks, the same values left, the same record;
// otherwise the
// program ends with status 1. Frames of the web request run step on the real
// clock, as the executable drives them, each frame giving way to the other threads
// (the transport's worker, the server) before the next.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "core/util/Utils.h"
#include "net/NetTypes.h"
#include "net/pool/GameFrameworkLinkedList.h"
#include "net/pool/TaskPool.h"
#include "net/server/HttpResponseData.h"
#include "net/web/VantorWebRequestAgentHelper.h"
#include "net/web/WebRequestManager.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "tests/support/LoopbackServer.h"

namespace NetBench {

using namespace GameFramework;

constexpr int kPosts = 1000;
constexpr size_t kBodyBytes = 200;

// The 200-byte body of request i.
std::string BodyOf(int i) {
    std::string body = "{\"i\":" + std::to_string(i) + ",\"pad\":\"";
    body.append(kBodyBytes - body.size() - 2, 'x');
    return body + "\"}";
}

// The echoing server, started once.
struct EchoServer {
    TestSupport::LoopbackServer<> loopback;
    EchoServer() {
        httplib::Server& server = loopback.server();
        server.new_task_queue = [] { return new httplib::ThreadPool(32); };
        // Replies leave at once (no waiting on the peer's delayed acknowledgement).
        server.set_tcp_nodelay(true);
        // Connections stay for the next request (each new one meets a short listen backlog).
        server.set_keep_alive_max_count(1000000);
        server.Post("/p", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
        loopback.Start();
    }
    std::string Url() const { return loopback.Url("/p"); }
};

EchoServer& Server() {
    static EchoServer* server = [] {
        Engine::Debug::SetStderrSink(false);
        CLog::SetIsShowLog(false);
        curl_global_init(CURL_GLOBAL_DEFAULT);
        RegisterNetTypes();
        Engine::HttpTransport::Install();
        return new EchoServer();
    }();
    return *server;
}

// A manager with that many agents made up front.
WebRequestManager& ManagerWith(int agents) {
    if (WebRequestManager::HasInstance()) WebRequestManager::Instance().Shutdown();
    Engine::EngineLoop::Step(1e-6f);
    WebRequestManager& m = WebRequestManager::Instance();
    for (int i = 0; i < agents; ++i) m.AddWebRequestAgentHelper(Helper::CreateHelper<VantorWebRequestAgentHelper>());
    return m;
}

// Every body posted through the manager; the replies by request, "" for a failure.
std::vector<std::string> PostThroughManager(WebRequestManager& m, const std::vector<std::vector<uint8_t>>& bodies,
                                            const std::string& url) {
    std::vector<std::string> replies(bodies.size());
    size_t ended = 0;
    for (size_t i = 0; i < bodies.size(); ++i)
        m.AddWebRequest(url, bodies[i], [&replies, &ended, i](int code, GameFrameworkEventArgs& args) {
            if (code == 0) return;
            ++ended;
            if (auto* s = dynamic_cast<WebRequestSuccessEventArgs*>(&args))
                replies[i].assign(s->GetWebResponseBytes().begin(), s->GetWebResponseBytes().end());
        });
    auto last = std::chrono::steady_clock::now();
    while (ended < bodies.size()) {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::max(1e-6f, std::chrono::duration<float>(now - last).count());
        last = now;
        Engine::EngineLoop::Step(dt);
        // The frame gives way: the transport's worker and the server run meanwhile.
        std::this_thread::yield();
    }
    Engine::EngineLoop::Step(1e-6f);  // the last tasks collected
    return replies;
}

size_t OnCurlWrite(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Every body posted with one easy handle, reused (its connection kept).
std::vector<std::string> PostWithCurl(CURL* easy, const std::vector<std::string>& bodies, const std::string& url) {
    std::vector<std::string> replies(bodies.size());
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnCurlWrite);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json;charset=UTF-8");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    for (size_t i = 0; i < bodies.size(); ++i) {
        std::string reply;
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bodies[i].c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodies[i].size()));
        long status = 0;
        if (curl_easy_perform(easy) == CURLE_OK && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
            status == 200)
            replies[i] = std::move(reply);
    }
    curl_slist_free_all(headers);
    return replies;
}

std::vector<std::string> TextBodies() {
    std::vector<std::string> out;
    for (int i = 0; i < kPosts; ++i) out.push_back(BodyOf(i));
    return out;
}
std::vector<std::vector<uint8_t>> ByteBodies() {
    std::vector<std::vector<uint8_t>> out;
    for (const std::string& b : TextBodies()) out.emplace_back(b.begin(), b.end());
    return out;
}

void BM_WebRequestManagerPosts(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    BenchSupport::Versus(state, "BM_CurlEasyReusedHandlePosts/real_time", agents == 1 ? 2.0 : 1.0);
    EchoServer& server = Server();
    const auto bodies = ByteBodies();
    const auto texts = TextBodies();
    WebRequestManager& m = ManagerWith(agents);
    {
        CURL* easy = curl_easy_init();
        const auto peer = PostWithCurl(easy, texts, server.Url());
        curl_easy_cleanup(easy);
        if (!BenchSupport::Check(state, peer == texts, "the peer's replies echo the bodies")) return;
        if (!BenchSupport::Check(state, PostThroughManager(m, bodies, server.Url()) == peer, "ours and the peer's replies differ"))
            return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(PostThroughManager(m, bodies, server.Url()));
    state.SetItemsProcessed(state.iterations() * kPosts);
    m.Shutdown();
    Engine::EngineLoop::Step(1e-6f);
}
BENCHMARK(BM_WebRequestManagerPosts)->Arg(20)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlEasyReusedHandlePosts(benchmark::State& state) {
    EchoServer& server = Server();
    const auto texts = TextBodies();
    CURL* easy = curl_easy_init();
    for (auto _ : state) benchmark::DoNotOptimize(PostWithCurl(easy, texts, server.Url()));
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_CurlEasyReusedHandlePosts)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the task pool

constexpr int kTasks = 10000;
constexpr int kPoolAgents = 20;

int32_t PriorityOf(int i) { return static_cast<int32_t>((i * 7919) % 13) - 3; }

class BenchTask : public TaskBase {};

// An agent that finishes every task at once and notes its serial id.
class RunAtOnce : public IPoolAgent<BenchTask> {
public:
    explicit RunAtOnce(std::vector<int32_t>& ran) : ran_(ran) {}
    float FreeWaitTimes() const override { return free_; }
    void SetFreeWaitTimes(float s) override { free_ = s; }
    std::shared_ptr<BenchTask> Task() const override { return task_; }
    void Initialize() override {}
    StartTaskStatus Start(std::shared_ptr<BenchTask> task) override {
        ran_.push_back(task->SerialId());
        return StartTaskStatus::Done;
    }
    void Update(float, float) override {}
    void Reset() override { task_.reset(); }
    void Shutdown() override {}

private:
    std::vector<int32_t>& ran_;
    std::shared_ptr<BenchTask> task_;
    float free_ = 0;
};

std::vector<std::shared_ptr<BenchTask>> MakeTasks() {
    std::vector<std::shared_ptr<BenchTask>> tasks;
    for (int i = 0; i < kTasks; ++i) tasks.push_back(std::make_shared<BenchTask>());
    return tasks;
}

// Queues every task, then one pool update runs them all; the serial ids in the order run.
void RunPool(TaskPool<BenchTask>& pool, std::vector<std::shared_ptr<BenchTask>>& tasks, std::vector<int32_t>& ran) {
    ran.clear();
    for (int i = 0; i < kTasks; ++i) {
        tasks[static_cast<size_t>(i)]->InitTask(i + 1, PriorityOf(i), nullptr);
        pool.AddTask(tasks[static_cast<size_t>(i)]);
    }
    pool.Update(0.016f, 0.016f);
}

// The peer: tasks keyed by descending priority (a multimap keeps equal keys in
// arrival order), the first taken while an agent is free.
struct PeerTask {
    int32_t serialId = 0;
    int32_t priority = 0;
    bool done = false;
};
void RunMultimap(std::vector<PeerTask>& tasks, std::vector<int32_t>& ran) {
    ran.clear();
    std::multimap<int32_t, PeerTask*, std::greater<>> waiting;
    for (int i = 0; i < kTasks; ++i) {
        PeerTask& t = tasks[static_cast<size_t>(i)];
        t = PeerTask{i + 1, PriorityOf(i), false};
        waiting.emplace(t.priority, &t);
    }
    int freeAgents = kPoolAgents;
    while (!waiting.empty() && freeAgents > 0) {
        PeerTask* t = waiting.begin()->second;
        waiting.erase(waiting.begin());
        --freeAgents;
        ran.push_back(t->serialId);
        t->done = true;
        ++freeAgents;
    }
}

void BM_TaskPoolMixedPriorities(benchmark::State& state) {
    BenchSupport::Versus(state, "BM_MultimapScheduler", 1.0);
    TaskPool<BenchTask> pool;
    std::vector<int32_t> ran, peerRan;
    ran.reserve(kTasks);
    peerRan.reserve(kTasks);
    for (int i = 0; i < kPoolAgents; ++i) pool.AddAgent(std::make_shared<RunAtOnce>(ran));
    auto tasks = MakeTasks();
    std::vector<PeerTask> peerTasks(kTasks);
    RunPool(pool, tasks, ran);
    RunMultimap(peerTasks, peerRan);
    if (!BenchSupport::Same(state, "tasks run", ran.size(), peerRan.size())) return;
    if (!BenchSupport::Check(state, ran == peerRan && pool.WaitingTaskCount() == 0, "ours and the peer's order differ"))
        return;
    for (auto _ : state) {
        RunPool(pool, tasks, ran);
        benchmark::DoNotOptimize(ran.data());
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TaskPoolMixedPriorities)->Unit(benchmark::kMicrosecond);

void BM_MultimapScheduler(benchmark::State& state) {
    std::vector<PeerTask> tasks(kTasks);
    std::vector<int32_t> ran;
    ran.reserve(kTasks);
    for (auto _ : state) {
        RunMultimap(tasks, ran);
        benchmark::DoNotOptimize(ran.data());
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_MultimapScheduler)->Unit(benchmark::kMicrosecond);

// ---- list churn: a queue of 64 values, 10,000 times one added at the back and
// one taken from the front.

constexpr int kChurn = 10000;
constexpr int kQueued = 64;

template <class L>
int64_t Churn(L& list, int64_t& sum) {
    for (int i = 0; i < kChurn; ++i) {
        if constexpr (std::is_same_v<L, GameFrameworkLinkedList<int64_t>>) {
            list.AddLast(i);
            sum += list.First()->Value();
            list.RemoveFirst();
        } else {
            list.push_back(i);
            sum += list.front();
            list.pop_front();
        }
    }
    return sum;
}

void BM_LinkedListChurn(benchmark::State& state) {
    BenchSupport::Versus(state, "BM_StdListChurn", 1.0);
    GameFrameworkLinkedList<int64_t> ours;
    std::list<int64_t> peer;
    for (int i = 0; i < kQueued; ++i) {
        ours.AddLast(-i);
        peer.push_back(-i);
    }
    int64_t a = 0, b = 0;
    Churn(ours, a);
    Churn(peer, b);
    std::vector<int64_t> left(static_cast<size_t>(ours.Count()));
    ours.CopyTo(left, 0);
    if (!BenchSupport::Same(state, "sum of taken values", a, b)) return;
    if (!BenchSupport::Check(state, left == std::vector<int64_t>(peer.begin(), peer.end()), "the values left differ")) return;
    int64_t sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Churn(ours, sum));
    state.SetItemsProcessed(state.iterations() * kChurn);
}
BENCHMARK(BM_LinkedListChurn)->Unit(benchmark::kMicrosecond);

void BM_StdListChurn(benchmark::State& state) {
    std::list<int64_t> peer;
    for (int i = 0; i < kQueued; ++i) peer.push_back(-i);
    int64_t sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Churn(peer, sum));
    state.SetItemsProcessed(state.iterations() * kChurn);
}
BENCHMARK(BM_StdListChurn)->Unit(benchmark::kMicrosecond);

// ---- a player-data reply

constexpr int kDataKeys = 50;
constexpr size_t kModelBytes = 10 * 1024;

// The reply text: 50 model texts of 10 KB (JSON, so every quote is escaped in the
// reply), each with its version, written by Boost.JSON.
const std::string& PlayerDataReply() {
    static const std::string text = [] {
        boost::json::object data, version;
        for (int k = 0; k < kDataKeys; ++k) {
            const std::string key = "Model" + std::to_string(100 + k);
            std::string model = "{\"items\":[";
            for (int i = 0; model.size() < kModelBytes - 40; ++i)
                model += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"name\":\"item-" +
                         std::to_string(i) + "\",\"n\":" + std::to_string(i * 7 % 100) + "}";
            model += "],\"k\":\"" + key + "\"}";
            model.resize(kModelBytes - 2, ' ');
            model += "  ";
            data[key] = model;
            version[key] = k + 1;
        }
        boost::json::object reply{{"code", 0}, {"msg", "ok"}};
        reply["data"] = boost::json::object{{"data", data}, {"version", version}};
        return boost::json::serialize(reply);
    }();
    return text;
}

struct PlayerDataRecord {
    int32_t code = -1;
    std::string msg;
    std::map<std::string, std::string> data;
    std::map<std::string, int32_t> version;
    bool operator==(const PlayerDataRecord&) const = default;
};

PlayerDataRecord Ours(const std::string& text) {
    PlayerDataRecord r;
    if (const auto reply = HttpResponse::Read<ResponsePlayerData>(text)) {
        r.code = reply->code;
        r.msg = reply->msg;
        r.data = reply->data.data;
        r.version = reply->data.version;
    }
    return r;
}

// As a user of nlohmann-json reads the reply.
PlayerDataRecord Nlohmann(const std::string& text) {
    PlayerDataRecord r;
    const nlohmann::json j = nlohmann::json::parse(text);
    r.code = j.at("code").get<int32_t>();
    r.msg = j.at("msg").get<std::string>();
    const nlohmann::json& d = j.at("data");
    r.data = d.at("data").get<std::map<std::string, std::string>>();
    r.version = d.at("version").get<std::map<std::string, int32_t>>();
    return r;
}

bool SameRecord(benchmark::State& state) {
    const PlayerDataRecord ours = Ours(PlayerDataReply());
    const PlayerDataRecord peer = Nlohmann(PlayerDataReply());
    return BenchSupport::Check(state, ours.data.size() == kDataKeys && ours.data.begin()->second.size() == kModelBytes,
                               "the reply holds 50 texts of 10 KB") &&
           BenchSupport::Check(state, ours == peer, "the player-data record (nlohmann-json)");
}

void BM_ResponsePlayerDataRead(benchmark::State& state) {
    if (!SameRecord(state)) return;
    BenchSupport::Versus(state, "BM_ResponsePlayerDataNlohmann", 1.5);
    const std::string& text = PlayerDataReply();
    for (auto _ : state) benchmark::DoNotOptimize(HttpResponse::Read<ResponsePlayerData>(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ResponsePlayerDataRead)->Unit(benchmark::kMicrosecond);

void BM_ResponsePlayerDataNlohmann(benchmark::State& state) {
    if (!SameRecord(state)) return;
    const std::string& text = PlayerDataReply();
    for (auto _ : state) benchmark::DoNotOptimize(Nlohmann(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ResponsePlayerDataNlohmann)->Unit(benchmark::kMicrosecond);

}  // namespace NetBench

GF_BENCHMARK_MAIN()
