// 100 bundles of 1 MiB from a loopback cpp-httplib content server into the
// package's cache through a downloader (10 files at once, each written to a
// temporary file, checked against its size and MD5 and moved into the cache;
// frames back to back on the real clock), beside libcurl's multi interface running
// 10 transfers at once, each writing its reply to a FILE* on the same disk (asked:
// at least half its MB/s). Before timing, every file of both must have the
// manifest's MD5; otherwise the program ends with status 1.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "platform/Application.h"
#include "platform/AssetPackage.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "resources/package/YOResourcesModule.h"
#include "tests/support/LoopbackServer.h"

namespace PatchBench {

using namespace GameFramework;
namespace fs = std::filesystem;

constexpr int kFiles = 100;
constexpr size_t kFileBytes = 1u << 20;
// The content provider hands out at most this much per call. httplib calls it again from the new
// offset until the whole length is sent, so a 1 MiB body goes out in 16 pieces.
constexpr size_t kPiece = 64u << 10;
constexpr int kAtOnce = 10;

// A file that cannot be opened reads as an empty string, so in Holds a missing bundle fails the
// MD5 comparison like a damaged one.
std::string ReadAll(const fs::path& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[1 << 16];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

std::string Md5(const std::string& s) { return Engine::PackageFiles::Md5Hex(std::vector<uint8_t>(s.begin(), s.end())); }

// The server's files (version 2: the bundles, the manifest and its hash) and the
// folders both sides write into.
struct Setup {
    // Keyed by bare file name. Filled before the server starts and left unchanged after, since the
    // handlers read it without a lock and keep pointers to its strings.
    std::map<std::string, std::string> files;
    Engine::PackageManifest manifest;
    TestSupport::LoopbackServer<> server;
    fs::path dir;
    Setup() {
        dir = fs::temp_directory_path() / ("gf_patch_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir / "builtin");
        fs::create_directories(dir / "peer");
        manifest.package = "DefaultPackage";
        manifest.version = "2";
        for (int i = 0; i < kFiles; ++i) {
            std::string body(kFileBytes, '\0');
            // Byte j of bundle i is (31j + 7i + 3) mod 256: bundle 0 starts 3, 34, 65 and bundle 1
            // starts 10, 41, 72. The first byte differs for each of the 100 bundles, so a body
            // saved under another bundle's name fails its MD5.
            for (size_t j = 0; j < kFileBytes; ++j) body[j] = static_cast<char>((j * 31 + static_cast<size_t>(i) * 7 + 3) & 0xff);
            Engine::PackageBundle b;
            b.name = "bundle" + std::to_string(i);
            b.fileName = b.name + ".bundle";
            b.size = body.size();
            b.md5 = Md5(body);
            // The size and MD5 are taken above because the body is moved away here; the bundle
            // itself is moved only after its file name has served as the key.
            files[b.fileName] = std::move(body);
            manifest.bundles.push_back(std::move(b));
        }
        // Serialized once, so that the hash below is of exactly the text the server sends.
        const std::string json = manifest.ToJson();
        files["DefaultPackage_2.json"] = json;
        files["DefaultPackage_2.hash"] = Md5(json);
        files["DefaultPackage.version"] = "2";
        // The built-in root: version 1 with no bundle.
        Engine::PackageManifest v1;
        v1.package = "DefaultPackage";
        v1.version = "1";
        WriteText(dir / "builtin" / "DefaultPackage_1.json", v1.ToJson());
        WriteText(dir / "builtin" / "DefaultPackage.version", "1");
        server.server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            // Only the part after the last slash counts: "/DefaultPackage/bundle7.bundle" looks up
            // "bundle7.bundle".
            auto it = files.find(req.path.substr(req.path.rfind('/') + 1));
            if (it == files.end()) {
                res.status = 404;
                return;
            }
            // httplib runs the provider after this handler has returned, so it captures a pointer
            // to the map's string, which outlives the request, and not a local copy.
            const std::string* body = &it->second;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         sink.write(body->data() + offset, std::min(length, kPiece));
                                         return true;
                                     });
        });
        server.Start();
    }
    ~Setup() {
        // The server stops first: its handlers use this object's files, which are destroyed after
        // this body.
        server.Stop();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void WriteText(const fs::path& path, const std::string& text) {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    // Every bundle file in the folder has the manifest's MD5.
    bool Holds(const fs::path& folder) const {
        for (const auto& b : manifest.bundles)
            if (Md5(ReadAll(folder / b.fileName)) != b.md5) return false;
        return true;
    }
};

// Both benchmarks share one server and one folder, made on first use and removed at program exit.
// The flag's initializer comes first so that curl_global_init has run before the server's threads
// exist and before any curl handle is made.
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

// Steps frames on the real clock until the operation is done.
void StepUntilDone(const Engine::AsyncOperation& op) {
    auto last = std::chrono::steady_clock::now();
    while (!op.isDone()) {
        const auto now = std::chrono::steady_clock::now();
        // Two clock readings can be equal, above all on the first pass, so the step is held to at
        // least a microsecond and never is zero.
        Engine::EngineLoop::Step(std::max(1e-6f, std::chrono::duration<float>(now - last).count()));
        last = now;
    }
}

bool DownloadThroughPackage(Engine::PreDownloadContentOperation& pre, std::string& error) {
    auto downloader = pre.CreateResourceDownloader(kAtOnce, 3, 60);
    // Each pass must move all 100 files, because the throughput is worked out from that number. A
    // cache that still held some of them would make the pass look faster than it is.
    if (downloader->TotalDownloadCount() != kFiles) return error = "not every file is to download", false;
    downloader->BeginDownload();
    StepUntilDone(*downloader);
    error = downloader->Error;
    return downloader->Status == Engine::EOperationStatus::Succeed;
}

size_t OnCurlWrite(char* data, size_t size, size_t count, void* user) {
    // fwrite returns whole items, so the product is bytes written. libcurl ends the transfer with
    // an error when this differs from size * count, which is how a short write reaches the result
    // checked below.
    return std::fwrite(data, size, count, static_cast<FILE*>(user)) * size;
}

// The peer: libcurl's multi interface, 10 transfers at once, each to its file.
bool DownloadWithCurlMulti(CURLM* multi, const Setup& setup) {
    struct Transfer {
        CURL* easy = nullptr;
        FILE* out = nullptr;
    };
    // Keyed by the easy handle because that is what a finished transfer's message carries.
    std::map<CURL*, Transfer> running;
    size_t next = 0;
    bool ok = true;
    // Starts the next bundle in manifest order. The caller must check that one is left, as next is
    // used as an index unchecked.
    const auto add = [&] {
        const auto& b = setup.manifest.bundles[next++];
        Transfer t;
        t.out = std::fopen((setup.dir / "peer" / b.fileName).c_str(), "wb");
        t.easy = curl_easy_init();
        // libcurl copies string options, so this local may go once the handle is set up.
        const std::string url = setup.server.Url("/DefaultPackage/" + b.fileName);
        curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &OnCurlWrite);
        curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, t.out);
        curl_multi_add_handle(multi, t.easy);
        running[t.easy] = t;
    };
    while (next < setup.manifest.bundles.size() && running.size() < static_cast<size_t>(kAtOnce)) add();
    while (!running.empty()) {
        int still = 0;
        curl_multi_perform(multi, &still);
        int queued = 0;
        // Takes every finished transfer before waiting again. After a failure the remaining files
        // still run, so that each handle is cleaned up and each file closed, and only the result
        // turns false.
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            long status = 0;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            ok = ok && msg->data.result == CURLE_OK && status == 200;
            // Copied out before the erase. The result and status are read above because the
            // message is no longer valid once its handle is removed from the multi handle.
            Transfer t = running[msg->easy_handle];
            running.erase(msg->easy_handle);
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            // fclose stands on the left so that it runs even when ok is already false; its own
            // failure counts too, since buffered bytes may reach the disk only here.
            ok = std::fclose(t.out) == 0 && ok;
            // One new transfer for each finished one keeps 10 running until the list is used up.
            if (next < setup.manifest.bundles.size()) add();
        }
        // Waits up to 100 ms for socket activity instead of spinning; skipped once the last
        // transfer has ended.
        if (!running.empty()) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    return ok;
}

void BM_PackageDownloader100x1MiB(benchmark::State& state) {
    // The peer's name carries the suffix UseRealTime adds. At most 2.0 times its time is the same
    // as at least half its MB/s.
    BenchSupport::Versus(state, "BM_CurlMulti100x1MiB/real_time", 2.0);
    Setup& setup = Shared();
    BenchSupport::BareEngine();
    // Google Benchmark may call this function several times while it settles the iteration count,
    // so each call builds its own package and tears it down at the end.
    Engine::AssetPackageManager::Destroy();
    Engine::Application::setPersistentDataPath((setup.dir / "persistent").string());
    Engine::HttpTransport::Install({});
    auto package = Engine::AssetPackageManager::CreatePackage("DefaultPackage");
    Engine::InitializeParameters params;
    params.playMode = Engine::EPlayMode::HostPlayMode;
    params.decryptionServices = std::make_shared<YOResourcesModule::DecryptionServices>();
    params.buildinRootDirectory = (setup.dir / "builtin").string();
    params.buildinQueryServices = std::make_shared<GameQueryServices>(package);
    params.deliveryQueryServices = std::make_shared<DefaultDeliveryQueryServices>();
    const std::string base = setup.server.Url("/DefaultPackage");
    params.remoteServices = std::make_shared<YOResourcesModule::RemoteServices>(base, base);
    auto init = package->InitializeAsync(params);
    StepUntilDone(*init);
    // The version the server's manifest carries; the built-in one is 1 and lists no bundle, which
    // leaves all 100 to download.
    auto pre = package->PreDownloadContentAsync("2", 60);
    StepUntilDone(*pre);
    if (!BenchSupport::Check(state, init->Status == Engine::EOperationStatus::Succeed &&
                                        pre->Status == Engine::EOperationStatus::Succeed,
                             "the package did not start or pre-download: " + init->Error + pre->Error))
        return;
    const fs::path cache = package->CacheBundleFolder();
    const auto clearCache = [&cache] {
        std::error_code ec;
        fs::remove_all(cache, ec);
        fs::create_directories(cache, ec);
    };
    {
        CURLM* multi = curl_multi_init();
        const bool peerOk = DownloadWithCurlMulti(multi, setup);
        curl_multi_cleanup(multi);
        if (!BenchSupport::Check(state, peerOk && setup.Holds(setup.dir / "peer"), "the peer's files differ")) return;
        std::string error;
        clearCache();
        if (!BenchSupport::Check(state, DownloadThroughPackage(*pre, error) && setup.Holds(cache),
                                 "our download failed or differs from the server's bytes: " + error))
            return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing. Without it the next pass would find the last one's files in
        // place.
        clearCache();
        state.ResumeTiming();
        std::string error;
        if (!DownloadThroughPackage(*pre, error)) {
            state.SkipWithError(("a download failed: " + error).c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileBytes));
    package.reset();
    // The package and the operation are let go before the manager is destroyed and the transport
    // uninstalled.
    pre.reset();
    Engine::AssetPackageManager::Destroy();
    Engine::HttpTransport::Uninstall();
}
// Wall time, because much of a download is spent in the server's threads and in waiting, which
// this thread's CPU time would not show.
BENCHMARK(BM_PackageDownloader100x1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlMulti100x1MiB(benchmark::State& state) {
    Setup& setup = Shared();
    // One multi handle serves all iterations, so connections it keeps open can be reused from one
    // pass to the next. The peer's files need no clearing, as opening them with "wb" truncates
    // them.
    CURLM* multi = curl_multi_init();
    for (auto _ : state) {
        if (!DownloadWithCurlMulti(multi, setup)) {
            state.SkipWithError("a download failed");
            break;
        }
    }
    curl_multi_cleanup(multi);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_CurlMulti100x1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace PatchBench

GF_BENCHMARK_MAIN()
