// The patch managers over real HTTP to a loopback content server: the hot update in
// both variants and what it leaves for the next start, the paths that skip or fail
// and still call back, the downloaded files' checks, the fallback address, and the
// tag downloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "resources/package/PatchManager.h"
#include "resources/package/TagPatchManager.h"
#include "tests/resources/package/PatchFixture.h"

namespace PatchManagerTests {

using namespace GameFramework;
using PatchTestSupport::Fault;
namespace fs = std::filesystem;

class PatchManagerTest : public PatchTestSupport::PatchFixture {
protected:
    // Runs one patch; the callback count once it is in (or after ten seconds).
    int RunPatch(PatchProcess process, PatchManager* manager = nullptr) {
        PatchManager own(process);
        PatchManager& m = manager ? *manager : own;
        int calls = 0;
        m.StartPatch([&calls] { ++calls; });
        StepUntil([&calls] { return calls > 0; });
        StepAWhile(3);  // a second call would come here
        return calls;
    }
    size_t BundleRequests() const {
        size_t n = 0;
        for (const auto& p : server.Requests())
            if (p.ends_with(".bundle")) ++n;
        return n;
    }
};

// V2: the newer version downloads the two missing untagged bundles, then the
// manifest moves to it before the callback; the next start reads it from the cache.
TEST_F(PatchManagerTest, V2DownloadsUpdatesAndTheNextStartLoadsFromTheCache) {
    ASSERT_TRUE(InitModule(3));
    EXPECT_EQ(LoadText("data/a"), "alpha");
    {
        // The manager holds the package: it goes before the restart.
        PatchManager manager(PatchProcess::V2);
        std::vector<std::string> started;
        int progressCalls = 0, lastDone = 0, lastTotal = 0;
        manager.OnStartDownloadFileCallback = [&started](const std::string& file, int64_t) { started.push_back(file); };
        manager.OnDownloadProgressCallback = [&](int total, int done, int64_t, int64_t) {
            ++progressCalls;
            lastTotal = total;
            lastDone = done;
        };
        EXPECT_EQ(RunPatch(PatchProcess::V2, &manager), 1);
        EXPECT_EQ(module->Package()->GetPackageVersion(), "2");
        // The changed bundle opened before the update is not what later loads read.
        EXPECT_EQ(LoadText("data/a"), "alpha two");
        std::sort(started.begin(), started.end());
        EXPECT_EQ(started, (std::vector<std::string>{"data_config_main.bundle", "data_extra.bundle"}));
        EXPECT_EQ(progressCalls, 2);
        EXPECT_EQ(lastDone, 2);
        EXPECT_EQ(lastTotal, 2);
        EXPECT_EQ(CachedBundles(), (std::vector<std::string>{"data_config_main.bundle", "data_extra.bundle"}));
        EXPECT_EQ(TestSupport::ReadFile(CacheRoot() + "/DefaultPackage.version"), "2");
        EXPECT_EQ(server.Count("ui_main.bundle"), 0u);  // unchanged: read from the built-in root
        EXPECT_EQ(server.Count("Data_Level.bundle"), 0u);  // tagged: only through a tag download
        EXPECT_TRUE(TempEmpty());
    }
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(module->IsInitialized);
    EXPECT_EQ(module->Package()->GetPackageVersion(), "2");
    EXPECT_EQ(LoadText("data/a"), "alpha two");
    EXPECT_EQ(LoadText("data/extra"), "extra");
    auto prefab = module->LoadAssetSync("ui/uiroot.prefab", "Object");
    EXPECT_EQ(prefab->Status, Engine::EOperationStatus::Succeed) << prefab->Error;
    // The next patch finds the local version equal to the server's.
    Engine::LogCapture log;
    EXPECT_EQ(RunPatch(PatchProcess::V2), 1);
    EXPECT_TRUE(log.Contains(PatchManager::kUpToDateLine));

    // An app installed over it brings version 3 built in: the older cache gives way.
    std::string v3 = PatchTestSupport::kVersion1;
    v3.replace(v3.find("\"version\":\"1\""), 13, "\"version\":\"3\"");
    fs::remove_all(PackageRoot());
    Pack(v3.c_str(), PackageRoot());
    log.Clear();
    ASSERT_TRUE(Restart());
    EXPECT_EQ(module->Package()->GetPackageVersion(), "3");
    EXPECT_TRUE(log.Contains("the saved version is not used: version 2 is older than the built-in 3"));
    EXPECT_EQ(LoadText("data/a"), "alpha");
}

// V1: the callback comes once the download has begun; the download goes on by
// itself, and the manifest stays at the local version, now and after a restart.
TEST_F(PatchManagerTest, V1CallsBackOnceTheDownloadHasBegunAndNeverUpdates) {
    ASSERT_TRUE(InitModule(3));
    PatchManager manager(PatchProcess::V1);
    int calls = 0;
    size_t cachedAtCallback = 99;
    manager.StartPatch([&] {
        ++calls;
        cachedAtCallback = CachedBundles().size();
    });
    ASSERT_TRUE(StepUntil([&calls] { return calls > 0; }));
    EXPECT_EQ(cachedAtCallback, 0u);
    ASSERT_TRUE(StepUntil([this] { return CachedBundles().size() == 2; }));
    StepAWhile(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(module->Package()->GetPackageVersion(), "1");
    EXPECT_FALSE(fs::exists(CacheRoot() + "/DefaultPackage.version"));
    ASSERT_TRUE(Restart());
    EXPECT_EQ(module->Package()->GetPackageVersion(), "1");
    EXPECT_EQ(LoadText("data/a"), "alpha");
}

// The version the server gives is not newer, or there is nothing to download.
TEST_F(PatchManagerTest, NoNewerVersionSkipsAndNothingToDownloadStillUpdates) {
    struct Case {
        const char* name;
        const char* serverVersion;
        bool sameContent;  // version 2 with the bundles of version 1
        PatchProcess process;
        const char* version;  // the package's version after the patch
    };
    const Case cases[] = {
        {"equal", "1", false, PatchProcess::V2, "1"},
        {"local newer", "0", false, PatchProcess::V1, "1"},
        {"nothing to download, V2", "2", true, PatchProcess::V2, "2"},
        {"nothing to download, V1", "2", true, PatchProcess::V1, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::AssetPackageManager::Destroy();
        fs::remove_all(persistentDir() + "/PackageCache");
        GameFrameEntry::ShutdownModule<YOResourcesModule>();
        if (c.sameContent) {
            fs::remove_all(ServerFolder());
            std::string v1AsV2 = PatchTestSupport::kVersion1;
            v1AsV2.replace(v1AsV2.find("\"version\":\"1\""), 13, "\"version\":\"2\"");
            Pack(v1AsV2.c_str(), ServerFolder());
            server.ServeFolder(ServerFolder());
        }
        server.Put("DefaultPackage.version", c.serverVersion);
        server.ClearRequests();
        ASSERT_TRUE(InitModule(3));
        Engine::LogCapture log;
        EXPECT_EQ(RunPatch(c.process), 1);
        EXPECT_EQ(module->Package()->GetPackageVersion(), c.version);
        EXPECT_EQ(BundleRequests(), 0u);
        EXPECT_EQ(log.Contains(PatchManager::kUpToDateLine), !c.sameContent);
        if (!c.sameContent) {
            EXPECT_EQ(server.Requests().size(), 1u);  // the version file only
        }
    }
}

// Every failure logs its error line, calls back once and leaves the package and
// the cache as they were: no partial or unchecked file is kept.
TEST_F(PatchManagerTest, FailuresLogTheirErrorAndCallBack) {
    struct Case {
        const char* name;
        std::function<void(PatchTestSupport::ContentServer&)> spoil;
        const char* error;
        const char* file;  // asked 4 times (3 retries) when set
    };
    const auto unsafeManifest = [](PatchTestSupport::ContentServer& s) {
        std::string m = s.Get("DefaultPackage_2.json");
        m.replace(m.find("\"data_extra.bundle\""), 19, "\"../x\"");
        s.Put("DefaultPackage_2.json", m);
        s.Put("DefaultPackage_2.hash", Engine::PackageFiles::Md5Hex(TestSupport::BytesOf(m)));
    };
    const Case cases[] = {
        {"version file missing", [](auto& s) { s.SetFault("DefaultPackage.version", Fault::NotFound); }, "404", nullptr},
        {"non-decimal version", [](auto& s) { s.Put("DefaultPackage.version", "v2"); },
         "版本号不是十进制整数 服务器版本: v2 本地版本: 1", nullptr},
        {"manifest hash missing", [](auto& s) { s.SetFault("DefaultPackage_2.hash", Fault::NotFound); },
         "DefaultPackage_2.hash", nullptr},
        {"manifest bytes changed", [](auto& s) { s.SetFault("DefaultPackage_2.json", Fault::WrongBytes); },
         "does not match its published MD5", nullptr},
        {"manifest naming ../x", unsafeManifest, "unsafe file name", nullptr},
        {"corrupt bundle", [](auto& s) { s.SetFault("data_extra.bundle", Fault::WrongBytes); }, "MD5 mismatch",
         "data_extra.bundle"},
        {"short bundle", [](auto& s) { s.SetFault("data_extra.bundle", Fault::ShortLength); }, "size",
         "data_extra.bundle"},
        {"closed mid-file", [](auto& s) { s.SetFault("data_extra.bundle", Fault::CloseMidFile); },
         "data_extra.bundle", "data_extra.bundle"},
        {"bundle missing", [](auto& s) { s.SetFault("data_extra.bundle", Fault::NotFound); }, "404",
         "data_extra.bundle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::AssetPackageManager::Destroy();
        fs::remove_all(persistentDir() + "/PackageCache");
        GameFrameEntry::ShutdownModule<YOResourcesModule>();
        server.ServeFolder(ServerFolder());
        for (const char* f : {"DefaultPackage.version", "DefaultPackage_2.hash", "DefaultPackage_2.json",
                              "data_extra.bundle"})
            server.SetFault(f, Fault::None);
        c.spoil(server);
        server.ClearRequests();
        ASSERT_TRUE(InitModule(3));
        Engine::LogCapture log;
        EXPECT_EQ(RunPatch(PatchProcess::V2), 1);
        const auto errors = log.Lines(Engine::LogType::Error);
        const bool logged = std::any_of(errors.begin(), errors.end(), [&](const std::string& l) {
            return l.find(c.error) != std::string::npos;
        });
        EXPECT_TRUE(logged) << ::testing::PrintToString(errors);
        EXPECT_EQ(module->Package()->GetPackageVersion(), "1");
        EXPECT_FALSE(fs::exists(CacheRoot() + "/DefaultPackage.version"));
        if (c.file) {
            EXPECT_EQ(server.Count(c.file), 4u);
            const auto cached = CachedBundles();
            EXPECT_EQ(std::count(cached.begin(), cached.end(), c.file), 0);
        }
        EXPECT_TRUE(TempEmpty());
        EXPECT_EQ(LoadText("data/a"), "alpha");
    }
}

// The main address refuses: every file comes from the fallback address.
TEST_F(PatchManagerTest, TheFallbackAddressServesWhenTheMainOneRefuses) {
    int asked = 0;
    const std::string refusing = "http://127.0.0.1:" + std::to_string(TestSupport::ClosedPort());
    // The module asks for the main base address first, then for the fallback.
    YOResourcesModule::CdnDomainByTeam = [this, &asked, refusing](TeamType) {
        return asked++ == 0 ? refusing : server.BaseUrl();
    };
    ASSERT_TRUE(InitModule(3));
    EXPECT_EQ(RunPatch(PatchProcess::V2), 1);
    EXPECT_EQ(module->Package()->GetPackageVersion(), "2");
    EXPECT_EQ(LoadText("data/extra"), "extra");
}

// Addresses that are not https nor http to this machine are never asked.
TEST_F(PatchManagerTest, AnAddressThatIsNotAllowedIsNeverAsked) {
    YOResourcesModule::CdnDomainByTeam = [](TeamType) { return std::string("http://example.invalid"); };
    ASSERT_TRUE(InitModule(3));
    Engine::LogCapture log;
    EXPECT_EQ(RunPatch(PatchProcess::V2), 1);
    EXPECT_TRUE(log.Contains("the address is refused"));
    EXPECT_TRUE(server.Requests().empty());
}

// What the server serves for version 2 packs the same again, with the MD5 of the
// manifest's bytes beside it.
TEST_F(PatchManagerTest, TheServerFolderOfAVersionPacksTheSameWithItsHash) {
    const std::string again = ServerFolder() + "-again";
    Pack(PatchTestSupport::kVersion2, again);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(ServerFolder())) {
        names.push_back(e.path().filename().string());
        EXPECT_EQ(TestSupport::ReadFile(e.path()), TestSupport::ReadFile(again + "/" + names.back())) << names.back();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Data_Level.bundle", "DefaultPackage.version", "DefaultPackage_2.hash",
                                               "DefaultPackage_2.json", "data_config_main.bundle",
                                               "data_extra.bundle", "ui_main.bundle"}));
    const std::string manifest = server.Get("DefaultPackage_2.json");
    EXPECT_EQ(server.Get("DefaultPackage_2.hash"), Engine::PackageFiles::Md5Hex(TestSupport::BytesOf(manifest)));
    std::string error;
    const auto parsed = Engine::PackageManifest::Parse(manifest, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->FindBundle("Data_Level")->tags, std::vector<std::string>{"level"});
}

TEST(ContentAddressTest, HttpsOrHttpToThisMachineOnly) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://cdn.example/pkg/1.0/a.bundle", true}, {"http://127.0.0.1:8080/a", true},
        {"http://localhost/a", true},                   {"http://[::1]:9/a", true},
        {"http://cdn.example/a", false},                {"http://127.0.0.1.evil/a", false},
        {"https://user:pw@cdn.example/a", false},       {"ftp://cdn.example/a", false},
        {"file:///etc/passwd", false},                  {"https://cdn.example/a b", false},
        {"https:///a", false},                          {"http://[::1/a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::PackageFiles::IsContentAddress(c.url), c.ok) << c.url;
}

TEST(PatchVersionNumberTest, DecimalSigned64BitOnly) {
    EXPECT_EQ(PatchManager::ParseVersionNumber("42"), 42);
    EXPECT_EQ(PatchManager::ParseVersionNumber("-3"), -3);
    EXPECT_EQ(PatchManager::ParseVersionNumber("9223372036854775807"), INT64_MAX);
    for (const char* bad : {"", "1.0.0", "+1", "0x10", "9223372036854775808", "12a", " 1"})
        EXPECT_FALSE(PatchManager::ParseVersionNumber(bad)) << bad;
}

// Two routines of one manager run side by side; both call back and the files
// that land are whole.
TEST_F(PatchManagerTest, TwoRoutinesOfOneManagerRunAtOnce) {
    ASSERT_TRUE(InitModule(3));
    PatchManager manager(PatchProcess::V2);
    int calls = 0;
    manager.StartPatch([&calls] { ++calls; });
    manager.StartPatch([&calls] { ++calls; });
    ASSERT_TRUE(StepUntil([&calls] { return calls == 2; }));
    EXPECT_EQ(module->Package()->GetPackageVersion(), "2");
    ASSERT_TRUE(Restart());
    EXPECT_EQ(LoadText("data/a"), "alpha two");
    EXPECT_TRUE(TempEmpty());
}

TEST_F(PatchManagerTest, OutsideHostModeSkipsWithItsLine) {
    ASSERT_TRUE(InitModule(2));
    Engine::LogCapture log;
    EXPECT_EQ(RunPatch(PatchProcess::V2), 1);
    EXPECT_TRUE(log.Contains(" 当前为单机模式跳过热更过程"));
    EXPECT_TRUE(server.Requests().empty());
}

class TagPatchManagerTest : public PatchTestSupport::PatchFixture {};

// After the update to version 2 the changed level bundle is missing: its tag
// downloads it and tells only OnDownloadOverCallback; a tag with nothing to
// download calls back at once.
TEST_F(TagPatchManagerTest, DownloadsTaggedBundlesAndEndsThroughTheOverCallback) {
    ASSERT_TRUE(InitModule(3));
    int patched = 0;
    PatchManager(PatchProcess::V2).StartPatch([&patched] { ++patched; });
    ASSERT_TRUE(StepUntil([&patched] { return patched > 0; }));
    ASSERT_EQ(module->Package()->GetPackageVersion(), "2");

    TagPatchManager tags;
    int calls = 0, overs = 0, starts = 0;
    bool succeeded = false;
    tags.OnStartDownloadFileCallback = [&starts](const std::string&, int64_t) { ++starts; };
    tags.OnDownloadOverCallback = [&](bool ok) {
        ++overs;
        succeeded = ok;
    };
    tags.StartPatch({"none-such"}, [&calls] { ++calls; });
    StepAWhile(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overs, 0);

    tags.StartPatch({"level"}, [&calls] { ++calls; });
    ASSERT_TRUE(StepUntil([&overs] { return overs > 0; }));
    StepAWhile(3);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(calls, 1);  // only the first run's
    EXPECT_EQ(LoadText("data/level1"), "level two");
    // Now on disk: the same tag has nothing left to download.
    tags.StartPatch({"level"}, [&calls] { ++calls; });
    StepAWhile(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(TagPatchManagerTest, OutsideHostModeTellsErrorActionAndNeverCallsBack) {
    ASSERT_TRUE(InitModule(2));
    TagPatchManager tags;
    EXPECT_EQ(tags.OfflineMessage, "当前为单机模式 无法使用下载功能");
    std::vector<std::string> errors;
    tags.ErrorAction = [&errors](const std::string& e) { errors.push_back(e); };
    int calls = 0;
    Engine::LogCapture log;
    tags.StartPatch({"level"}, [&calls] { ++calls; });
    StepAWhile(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(errors, (std::vector<std::string>{"当前为单机模式 无法使用下载功能"}));
    const auto lines = log.Lines(Engine::LogType::Error);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("当前为单机模式 无法使用下载功能") != std::string::npos;
    }));
}

}  // namespace PatchManagerTests
