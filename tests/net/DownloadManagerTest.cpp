// The download queue reached directly and through the loading generations' hook
// that the network folder installs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/DownloadManager.h"
#include "platform/GameObject.h"
#include "net/NetTypes.h"
#include "resources/queued/DownloadQueue.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class DownloadManagerTest : public TestSupport::FrameworkTest {
protected:
    // The folder resets clear the hook; the network folder installs it again.
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterNetTypes();
    }
};

TEST_F(DownloadManagerTest, QueuesThroughTheInstalledHookAndRecordsEachTask) {
    const DownloadQueue& hook = DownloadQueue::Hook();
    ASSERT_TRUE(hook.installed());
    EXPECT_EQ(hook.HaveDownTask("http://cdn/a.vantor3d"), std::nullopt);
    const int first = hook.AddDownload("/data/a.vantor3d", "http://cdn/a.vantor3d");
    const int second = hook.AddDownload("/data/b.vantor3d", "http://cdn/b.vantor3d");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(hook.HaveDownTask("http://cdn/a.vantor3d"), first);
    EXPECT_EQ(hook.HaveDownTask("http://cdn/b.vantor3d"), second);
    EXPECT_EQ(hook.HaveDownTask("http://cdn/c.vantor3d"), std::nullopt);
    EXPECT_EQ(DownloadManager::Instance().HaveDownTask("http://cdn/c.vantor3d"), -1);

    hook.ChangeDownTaskPriority(second, 5);
    hook.ChangeDownTaskPriority(99, 7);  // no such task: nothing changes

    const auto& tasks = DownloadManager::Instance().WaitingTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].localPath, "/data/a.vantor3d");
    EXPECT_EQ(tasks[0].url, "http://cdn/a.vantor3d");
    EXPECT_EQ(tasks[0].priority, 0);
    EXPECT_EQ(tasks[1].serialId, second);
    EXPECT_EQ(tasks[1].priority, 5);
}

TEST_F(DownloadManagerTest, TheQueueIsOnePersistentComponent) {
    DownloadManager& manager = DownloadManager::Instance();
    EXPECT_EQ(&DownloadManager::Instance(), &manager);
    Engine::GameObject* go = Engine::GameObject::Find(DownloadManager::kObjectName);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetComponent<DownloadManager>(), &manager);
    EXPECT_EQ(go->GetComponents<DownloadManager>().size(), 1u);
}


}  // namespace
