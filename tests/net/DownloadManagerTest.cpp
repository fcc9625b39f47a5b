// The download queue reached directly and through the loading generations' hook
// that the network folder installs.
#include <gtest/gtest.h>

#include <string>

#include "net/DownloadManager.h"
#include "platform/GameObject.h"
#include "resources/task/DownloadHook.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class DownloadManagerTest : public TestSupport::FrameworkTest {};

TEST_F(DownloadManagerTest, QueuesThroughTheInstalledHookAndRecordsEachTask) {
    DownloadHook& hook = DownloadHook::Installed();
    EXPECT_EQ(hook.haveDownTask("http://cdn/a.vantor3d"), -1);
    const int first = hook.addDownload("/data/a.vantor3d", "http://cdn/a.vantor3d");
    const int second = hook.addDownload("/data/b.vantor3d", "http://cdn/b.vantor3d");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(hook.haveDownTask("http://cdn/a.vantor3d"), first);
    EXPECT_EQ(hook.haveDownTask("http://cdn/b.vantor3d"), second);
    EXPECT_EQ(hook.haveDownTask("http://cdn/c.vantor3d"), -1);

    hook.changeDownTaskPriority(second, 5);
    hook.changeDownTaskPriority(99, 7);  // no such task: nothing changes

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

TEST_F(DownloadManagerTest, WithoutTheNetworkFolderTheHookQueuesNothing) {
    const DownloadHook fallback;
    EXPECT_EQ(fallback.haveDownTask("http://cdn/a"), -1);
    EXPECT_EQ(fallback.addDownload("/data/a", "http://cdn/a"), -1);
    fallback.changeDownTaskPriority(1, 3);
    EXPECT_FALSE(Engine::GameObject::Find(DownloadManager::kObjectName));
}

}  // namespace
