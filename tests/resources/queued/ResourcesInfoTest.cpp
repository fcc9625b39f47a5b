/*
 * Exercises a single bundle handle: its main object, its typed loads, the arguments of the request
 * and its release. Most tests boot the packed game and get the handle through the module's queued
 * load, so frames must run before there is anything to check. Others build a bare handle with no
 * bundle, to pin down what the accessors give when nothing stands behind them.
 */
#include "resources/queued/ResourcesInfo.h"

#include <gtest/gtest.h>

#include "tests/resources/queued/QueuedFixture.h"

using namespace GameFramework;
using Handles = std::vector<std::shared_ptr<ResourcesInfo>>;

namespace {
class ResourcesInfoTest : public QueuedFixture {
protected:
    // Requests the bundle and runs frames until the callback has fired, at most 30 by default. A
    // timeout is recorded as a failure and gives null instead of reading an empty list, so callers
    // assert on the result first.
    std::shared_ptr<ResourcesInfo> Loaded(const std::string& path, const ObjectArray& args = {}) {
        Handles got;
        module->LoadAsset(path, Record(got), args);
        EXPECT_TRUE(RunUntil([&] { return !got.empty(); }));
        return got.empty() ? nullptr : got[0];
    }
};
}  // namespace

// "first" is the text of Pair/A.txt. The fixture writes B.txt ahead of A.txt, but its std::map
// sorts by key, so A is packed before B.
TEST_F(ResourcesInfoTest, TheMainObjectIsTheFirstListedAsset) {
    Boot();
    auto handle = Loaded("Pair");
    ASSERT_TRUE(handle && handle->isReady());
    auto main = std::dynamic_pointer_cast<Engine::TextAsset>(handle->mainObject());
    ASSERT_TRUE(main);
    EXPECT_EQ(main->text(), "first");
    EXPECT_EQ(handle->mainObject(), main);  // cached
    // Typed loads by name reach the other assets.
    auto second = handle->LoadAsset<Engine::TextAsset>(nullptr, "B");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "second");
    EXPECT_FALSE(handle->LoadAsset<Engine::TextAsset>(nullptr, "C"));
}

TEST_F(ResourcesInfoTest, AHandleWithoutABundleHasNoMainObject) {
    Engine::LogCapture log;
    ResourcesInfo handle;
    handle.bundleName = "gone.vantor3d";
    EXPECT_FALSE(handle.mainObject());  // not ready: no lookup at all
    handle.setReady(true);
    EXPECT_FALSE(handle.mainObject());
    // One line for two calls: the call made before setReady logs nothing.
    EXPECT_EQ(log.Count("LoadrID" + std::string("gone.vantor3d") + "异常"), 1u);
    EXPECT_FALSE(handle.LoadAsset<Engine::TextAsset>(nullptr, "x"));
    EXPECT_FALSE(handle.Instantiate(true));
    EXPECT_FALSE(handle.Instantiate("x", true));
}

TEST_F(ResourcesInfoTest, UserArguments) {
    Boot();
    auto marker = std::make_shared<int>(42);
    auto handle = Loaded("Data/Config", {std::string("a"), 5, std::any(), marker});
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->GetArg<std::string>(0), "a");
    EXPECT_EQ(handle->GetArg<int>(1), 5);
    EXPECT_EQ(handle->GetArg<std::shared_ptr<int>>(3), marker);
    // Out of range and empty elements are null.
    for (int index : {-1, 2, 4, 5}) EXPECT_FALSE(handle->GetArg<std::shared_ptr<int>>(index)) << index;
    // The wrong type by index is the caller's error.
    EXPECT_THROW(handle->GetArg<int>(0), std::bad_any_cast);
    // Without an index: the first element of the type.
    EXPECT_EQ(handle->GetArg<int>(), 5);
    EXPECT_EQ(handle->GetArg<std::shared_ptr<int>>(), marker);
    // No argument is a double, so the value is a default-made one, not an exception.
    EXPECT_EQ(handle->GetArg<double>(), 0.0);
}

TEST_F(ResourcesInfoTest, UnloadDropsTheBundleAndNotifiesOnce) {
    Boot();
    auto handle = Loaded("Pair", {1});
    ASSERT_TRUE(handle && handle->mainObject());
    int notified = 0;
    handle->onUnloaded = [&](ResourcesInfo& unloaded) {
        EXPECT_EQ(&unloaded, handle.get());
        ++notified;
    };
    handle->Unload(true);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(handle->isReleased());
    EXPECT_FALSE(handle->assetBundle);
    EXPECT_FALSE(handle->mainObject());
    // The arguments go with the bundle: index 0 held 1 and now reads as 0.
    EXPECT_FALSE(handle->GetArg<int>(0));
    EXPECT_EQ(handle->bundleName, "pair.vantor3d");
    handle->Unload(true);
    EXPECT_EQ(notified, 1);

    // This handle had no bundle to give up, so it is marked released without a notice and the
    // count stays at 1.
    ResourcesInfo quiet;
    quiet.onUnloaded = [&](ResourcesInfo&) { ++notified; };
    quiet.Unload(false);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(quiet.isReleased());
}
