// An app updating its package from a paced content server, killed with SIGKILL at
// random moments, leaves a cache of whole, checked files only, and the next start
// initialises and loads. Each child is this test binary run again in child mode
// (GF_PATCH_CRASH_* set): it starts the package module in host mode over the
// parent's folders, loads, patches (V2) and checks the new version loads.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/Application.h"
#include "platform/Log.h"
#include "resources/package/PatchManager.h"
#include "tests/resources/package/PatchFixture.h"
#include "tests/support/ChildProcess.h"

namespace PatchCrash {

using namespace GameFramework;
namespace fs = std::filesystem;

// Version 2 with three bundles of about 200 KiB to download.
constexpr const char* kBigVersion2 = R"({"package":"DefaultPackage","version":"2","source":"src","bundles":[
 {"name":"ui_main","assets":[{"location":"ui/uiroot.prefab","type":"prefab",
   "text":"{\"name\":\"UIRoot\",\"components\":[],\"children\":[]}"}]},
 {"name":"data_config_main","assets":[{"location":"data/a","type":"text","text":"alpha two"},
   {"location":"data/blob1","type":"bytes","file":"blob1.bin"}]},
 {"name":"data_extra","assets":[{"location":"data/extra","type":"text","text":"extra"},
   {"location":"data/blob2","type":"bytes","file":"blob2.bin"}]},
 {"name":"data_more","assets":[{"location":"data/blob3","type":"bytes","file":"blob3.bin"}]},
 {"name":"Data_Level","tags":["level"],"dependencies":["data_config_main"],
  "assets":[{"location":"data/level1","type":"text","text":"level two"}]}]})";

// Child mode: one start and one patch over the parent's folders; the exit code
// says how far it came (0: the new version loads).
class PatchCrashChild : public TestSupport::FrameworkTest {};

TEST_F(PatchCrashChild, StartsAndPatchesOnce) {
    const char* url = std::getenv("GF_PATCH_CRASH_URL");
    const char* persistent = std::getenv("GF_PATCH_CRASH_PERSISTENT");
    const char* data = std::getenv("GF_PATCH_CRASH_DATA");
    if (!url || !persistent || !data) GTEST_SKIP() << "run by PatchCrashTest only";
    FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
    FrameworkSettings::Set(BundleStoredForm::kStreamKeySetting, "165");
    Engine::Application::setPersistentDataPath(persistent);
    Engine::Application::setDataPath(data);
    const std::string base = url;
    YOResourcesModule::CdnDomainByTeam = [base](TeamType) { return base; };
    Engine::HttpTransport::Install({});
    auto module = GameFrameEntry::GetModule<YOResourcesModule>();
    bool initialised = false;
    module->InitCallback = [&initialised] { initialised = true; };
    module->Init(ObjectArray{3, TeamType::Team3});
    if (!Engine::EngineLoop::RunUntil([&initialised] { return initialised; }, 10) || !module->IsInitialized)
        std::_Exit(2);
    const auto loads = [&module](const char* location) {
        auto h = module->LoadAssetSync(location, "Object");
        return h && h->Status == Engine::EOperationStatus::Succeed;
    };
    if (!loads("data/a") || !loads("ui/uiroot.prefab")) std::_Exit(3);
    bool patched = false;
    PatchManager(PatchProcess::V2).StartPatch([&patched] { patched = true; });
    while (!patched) {
        Engine::EngineLoop::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (module->Package()->GetPackageVersion() != "2") std::_Exit(4);
    if (!loads("data/blob1") || !loads("data/blob2") || !loads("data/blob3")) std::_Exit(5);
    std::_Exit(0);
}

class PatchCrashTest : public PatchTestSupport::PatchFixture {
protected:
    void SetUp() override {
        PatchFixture::SetUp();
        const fs::path src = fs::path(persistentDir()).parent_path() / "src";
        fs::create_directories(src);
        std::mt19937 rng(41);
        for (const char* blob : {"blob1.bin", "blob2.bin", "blob3.bin"}) {
            std::string bytes(200u << 10, '\0');
            for (auto& c : bytes) c = static_cast<char>(rng());
            TestSupport::WriteFile(src / blob, bytes);
        }
        fs::remove_all(ServerFolder());
        Pack(kBigVersion2, ServerFolder());
        server.ServeFolder(ServerFolder());
        std::string error;
        const std::string text = server.Get("DefaultPackage_2.json");
        manifest_ = *Engine::PackageManifest::Parse(text, error);
        server.SetPace(16u << 10, std::chrono::microseconds(1500));
    }
    pid_t Spawn() {
        return TestSupport::SpawnSelf("PatchCrashChild.StartsAndPatchesOnce",
                                      {"GF_PATCH_CRASH_URL=" + server.BaseUrl(),
                                       "GF_PATCH_CRASH_PERSISTENT=" + persistentDir(),
                                       "GF_PATCH_CRASH_DATA=" + dataDir()});
    }
    // What is wrong with the cache, or empty: only whole, checked files, under the
    // names the layout gives them; a saved version only beside its manifest and hash.
    std::string CacheFault() const {
        std::error_code ec;
        if (!fs::exists(CacheRoot(), ec)) return {};
        std::map<std::string, std::string> expected{
            {"DefaultPackage_2.json", server.Get("DefaultPackage_2.json")},
            {"DefaultPackage_2.hash", server.Get("DefaultPackage_2.hash")},
            {"DefaultPackage.version", "2"}};
        for (const auto& e : fs::directory_iterator(CacheRoot())) {
            const std::string name = e.path().filename().string();
            if (name == "Bundles" && e.is_directory()) continue;
            auto it = expected.find(name);
            if (it == expected.end()) return "unexpected file " + name;
            if (TestSupport::ReadFile(e.path()) != it->second) return "torn file " + name;
        }
        if (fs::exists(CacheRoot() + "/DefaultPackage.version") &&
            (!fs::exists(CacheRoot() + "/DefaultPackage_2.json") || !fs::exists(CacheRoot() + "/DefaultPackage_2.hash")))
            return "a saved version without its manifest";
        for (const auto& e : fs::directory_iterator(CacheBundles(), ec)) {
            const std::string name = e.path().filename().string();
            const Engine::PackageBundle* entry = nullptr;
            for (const auto& b : manifest_.bundles)
                if (b.fileName == name) entry = &b;
            if (!entry) return "unexpected bundle file " + name;
            const std::string bytes = TestSupport::ReadFile(e.path());
            if (bytes.size() != entry->size ||
                Engine::PackageFiles::Md5Hex(TestSupport::BytesOf(bytes)) != entry->md5)
                return "unchecked bundle file " + name;
        }
        return {};
    }
    Engine::PackageManifest manifest_;
};

TEST_F(PatchCrashTest, AKilledUpdateLeavesWholeCheckedFilesAndTheNextStartLoads) {
    // A kill lands a random time after the child's first bundle request (the
    // downloads, the checks, the moves, the manifest's save), or for one kill in
    // four a random time after the start. The cache is emptied before every third
    // child, the others go on from what the last one left.
    std::mt19937 rng(20261231);
    std::uniform_int_distribution<int> afterBundleUs(0, 60000), afterStartUs(0, 150000);
    int killed = 0, finished = 0;
    for (int run = 0; killed < 20 && run < 50; ++run) {
        if (run % 3 == 0) fs::remove_all(CacheRoot());
        const bool early = run % 4 == 3;
        const auto wait = std::chrono::microseconds(early ? afterStartUs(rng) : afterBundleUs(rng));
        const size_t bundlesBefore = server.Requests().size();
        const pid_t pid = Spawn();
        ASSERT_GT(pid, 0);
        auto from = std::chrono::steady_clock::now();
        bool armed = early;
        int status = 0;
        for (;;) {
            if (::waitpid(pid, &status, WNOHANG) == pid) break;
            if (!armed) {
                const auto requests = server.Requests();
                for (size_t i = bundlesBefore; i < requests.size() && !armed; ++i)
                    if (requests[i].ends_with(".bundle")) {
                        armed = true;
                        from = std::chrono::steady_clock::now();
                    }
            }
            if (armed && std::chrono::steady_clock::now() - from >= wait) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const int end = TestSupport::ChildEnd(status);
        if (end == -SIGKILL) ++killed;
        else if (end == 0) ++finished, fs::remove_all(CacheRoot());
        else ADD_FAILURE() << "run " << run << ": the child ended with " << end;
        const std::string fault = CacheFault();
        ASSERT_TRUE(fault.empty()) << "run " << run << ": " << fault;
    }
    EXPECT_EQ(killed, 20);
    RecordProperty("finished", finished);

    // From what the last kill left, a start goes to the end and the new version loads.
    const pid_t pid = Spawn();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(TestSupport::Reap(pid), 0);
    EXPECT_TRUE(CacheFault().empty());
    EXPECT_EQ(TestSupport::ReadFile(CacheRoot() + "/DefaultPackage.version"), "2");
}

}  // namespace PatchCrash
