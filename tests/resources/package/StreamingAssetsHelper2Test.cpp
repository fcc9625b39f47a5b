// The streaming-asset existence cache over the stand-in's activity: one call per
// path, case-sensitive paths, false answers kept, a failing bridge keeping nothing,
// and the desktop form.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/AndroidBridge.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "resources/package/StreamingAssetsHelper2.h"
#include "tests/support/FrameworkTest.h"

namespace StreamingAssetsHelper2Tests {
namespace {

using namespace GameFramework;
using namespace Engine;

class StreamingAssetsHelper2Test : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Application::setPlatform(RuntimePlatform::Android);
        Application::setDataPath(dataDir());
        std::filesystem::create_directories(streamingDir() + "/Android");
        TestSupport::WriteFile(streamingDir() + "/Android/ResPackage.version", "1");
        AndroidLibrary::Install();
    }
    // Counts the activity's calls, answering as the stand-in does.
    void CountCalls(bool fail = false) {
        static const auto methods = std::make_shared<const std::vector<AndroidMethod>>(
            std::vector<AndroidMethod>{{"CheckAssetExist", {AndroidKind::Text}, AndroidKind::Bool}});
        AndroidBridge::RegisterClass(AndroidLibrary::kActivityClass, methods,
                                     [this, fail](const std::string&, const AndroidMethod&,
                                                  std::span<const AndroidValue> args) -> AndroidValue {
                                         ++calls;
                                         if (fail) throw AndroidException("java.lang.IllegalStateException");
                                         const auto& p = std::get<AndroidText>(args[0]);
                                         return std::filesystem::is_regular_file(streamingDir() + "/" + *p);
                                     });
    }
    int calls = 0;
};

TEST_F(StreamingAssetsHelper2Test, EachPathIsAskedOnceAndEveryAnswerIsKept) {
    CountCalls();
    const struct {
        const char* path;
        bool exists;
        int callsAfter;
    } asks[] = {
        {"Android/ResPackage.version", true, 1},
        {"Android/ResPackage.version", true, 1},
        {"android/respackage.version", false, 2},  // another path
        {"android/respackage.version", false, 2},  // a false answer is kept too
        {"Android/missing.bundle", false, 3},
    };
    for (const auto& a : asks) {
        EXPECT_EQ(StreamingAssetsHelper2::FileExists(a.path), a.exists) << a.path;
        EXPECT_EQ(calls, a.callsAfter) << a.path;
    }
    // Kept for the process: the file going away changes no answer.
    std::filesystem::remove(streamingDir() + "/Android/ResPackage.version");
    EXPECT_TRUE(StreamingAssetsHelper2::FileExists("Android/ResPackage.version"));
    EXPECT_EQ(StreamingAssetsHelper2::CachedCount(), 3u);
    EXPECT_EQ(StreamingAssetsHelper2::CurrentActivity().className(), AndroidLibrary::kActivityClass);
    EXPECT_EQ(AndroidBridge::InstancesMade(kAndroidPlayerClass), 1);
}

TEST_F(StreamingAssetsHelper2Test, TheStandInsActivityReadsThePackagedApp) {
    EXPECT_TRUE(StreamingAssetsHelper2::FileExists("Android/ResPackage.version"));
    EXPECT_FALSE(StreamingAssetsHelper2::FileExists("Android/none"));
}

TEST_F(StreamingAssetsHelper2Test, AFailingCallRaisesAndKeepsNothing) {
    CountCalls(true);
    EXPECT_THROW(StreamingAssetsHelper2::FileExists("Android/ResPackage.version"), AndroidException);
    EXPECT_THROW(StreamingAssetsHelper2::FileExists("Android/ResPackage.version"), AndroidException);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(StreamingAssetsHelper2::CachedCount(), 0u);
}

TEST_F(StreamingAssetsHelper2Test, OffAndroidTheFileUnderTheStreamingFolderIsTested) {
    CountCalls();
    Application::setPlatform(RuntimePlatform::LinuxPlayer);
    std::filesystem::create_directories(Application::streamingAssetsPath());
    TestSupport::WriteFile(Application::streamingAssetsPath() + "/a.txt", "x");
    EXPECT_TRUE(StreamingAssetsHelper2::FileExists("a.txt"));
    EXPECT_FALSE(StreamingAssetsHelper2::FileExists("b.txt"));
    std::filesystem::remove(Application::streamingAssetsPath() + "/a.txt");
    EXPECT_FALSE(StreamingAssetsHelper2::FileExists("a.txt"));
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace StreamingAssetsHelper2Tests
