// 64 MiB downloaded from a loopback cpp-httplib server through the download
// queue (frames back to back on the real clock; the temporary file written every
// MiB, then every 64 KiB), beside libcurl's easy interface writing the same reply to a FILE* on
// the same disk (asked: at least half its MB/s). Before timing, both files must
// hold the server's bytes; otherwise the program ends with status 1.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "bench/BenchGame.h"
#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "core/startup/FrameworkTypes.h"
#include "net/DownloadManager.h"
#include "net/NetTypes.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "tests/support/LoopbackServer.h"

namespace DownloadBench {

using namespace GameFramework;

constexpr size_t kSize = 64u << 20;
constexpr size_t kPiece = 64u << 10;

struct FileServer {
    std::string body;
    TestSupport::LoopbackServer<> server;
    FileServer() : body(kSize, '\0') {
        for (size_t i = 0; i < kSize; ++i) body[i] = static_cast<char>((i * 31 + 7) & 0xff);
        server.server().Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kSize, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         sink.write(body.data() + offset, std::min(length, kPiece));
                                         return true;
                                     });
        });
        server.Start();
    }
    std::string Url() const { return server.Url("/big"); }
};

// The server and the folder both sides write into (under the system's temporary
// folder, so on one disk).
struct Setup {
    FileServer server;
    std::filesystem::path dir;
    Setup() {
        dir = std::filesystem::temp_directory_path() / ("gf_download_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~Setup() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Made on first use and ended at exit (the folder removed with it).
Setup& Shared() {
    static const bool ready = [] {
        CLog::SetIsShowLog(false);
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)ready;
    static Setup setup;
    return setup;
}

bool HoldsTheBody(const std::filesystem::path& path, const std::string& body) {
    std::ifstream in(path, std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return got == body;
}

// How the queue's last download ended (listening from the manager's start).
struct Ends {
    bool ok = false;
    bool failed = false;
    std::string error;
    void Listen(DownloadManager& m) {
        m.DownloadSuccess.Add([this](DownloadManager*, const DownloadSuccessEventArgs&) { ok = true; });
        m.DownloadFailure.Add([this](DownloadManager*, const DownloadFailureEventArgs& e) {
            failed = true;
            error = e.ErrorMessage();
        });
    }
};

// One download through the queue, frames back to back, each stepped by the real
// time since the last (the task's time-out runs on that clock); true when it
// succeeded.
bool DownloadThroughQueue(DownloadManager& m, Ends& ends, const std::string& path, const std::string& url) {
    ends = {};
    m.AddDownload(path, url);
    auto last = std::chrono::steady_clock::now();
    while (!ends.ok && !ends.failed) {
        const auto now = std::chrono::steady_clock::now();
        Engine::EngineLoop::Step(std::max(1e-6f, std::chrono::duration<float>(now - last).count()));
        last = now;
    }
    return ends.ok;
}

size_t OnCurlWrite(char* data, size_t size, size_t count, void* user) {
    return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

bool DownloadWithCurl(CURL* easy, const std::filesystem::path& path, const std::string& url) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnCurlWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, out);
    long status = 0;
    const bool ok = curl_easy_perform(easy) == CURLE_OK &&
                    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    return std::fclose(out) == 0 && ok;
}

void BM_DownloadManager64MiB(benchmark::State& state) {
    BenchSupport::Versus(state, "BM_CurlEasyToFile64MiB/real_time", 2.0);
    Setup& setup = Shared();
    BenchSupport::BareEngine();
    FrameworkTypes::ResetForTests();
    RegisterNetTypes();
    Engine::Application::setPersistentDataPath(setup.dir.string());
    Engine::HttpTransport::Install({});
    DownloadManager& m = DownloadManager::Instance();
    m.SetFlushSize(static_cast<int32_t>(state.range(0)));
    Ends ends;
    ends.Listen(m);
    const std::filesystem::path ours = setup.dir / "ours.bin";
    const std::filesystem::path peer = setup.dir / "peer.bin";
    {
        CURL* easy = curl_easy_init();
        const bool peerOk = DownloadWithCurl(easy, peer, setup.server.Url());
        curl_easy_cleanup(easy);
        if (!BenchSupport::Check(state, peerOk && HoldsTheBody(peer, setup.server.body), "the peer's file differs"))
            return;
        if (!BenchSupport::Check(state,
                                 DownloadThroughQueue(m, ends, ours.string(), setup.server.Url()) &&
                                     HoldsTheBody(ours, setup.server.body),
                                 "our download failed or differs from the server's bytes: " + ends.error))
            return;
    }
    for (auto _ : state) {
        if (!DownloadThroughQueue(m, ends, ours.string(), setup.server.Url())) {
            state.SkipWithError(("a download failed: " + ends.error).c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
    m.Shutdown();
    Engine::HttpTransport::Uninstall();
    FrameworkTypes::ResetForTests();
}
BENCHMARK(BM_DownloadManager64MiB)->Arg(1 << 20)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlEasyToFile64MiB(benchmark::State& state) {
    Setup& setup = Shared();
    const std::filesystem::path peer = setup.dir / "peer.bin";
    CURL* easy = curl_easy_init();
    for (auto _ : state) {
        if (!DownloadWithCurl(easy, peer, setup.server.Url())) {
            state.SkipWithError("a download failed");
            break;
        }
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_CurlEasyToFile64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace DownloadBench

GF_BENCHMARK_MAIN()
