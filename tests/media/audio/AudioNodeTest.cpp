// Composite nodes and the UI and scene front ends: how lists of sounds play
// together, stops, replacements, and that nothing an action registered outlives it.
#include "tests/media/audio/AudioFixture.h"

#include <algorithm>

#include "core/events/UpdateManager.h"

namespace AudioNodeTests {
namespace {

using namespace AudioTests;
using GameFramework::AudioCompositeBase;
using GameFramework::SceneAudioManager;
using GameFramework::UIAudioManager;
using Ids = std::vector<int>;

constexpr int kClick = 1001;   // once, sound, 0.5 s
constexpr int kMusic = 1002;   // loop, music
constexpr int kCoin = 1003;    // once, sound, 2 s
constexpr int kFade = 1004;    // fade, music, 10 s
constexpr int kLoopRow = 1005; // loop, sound, 0.5 s clip
constexpr int kLoopFade = 1006;
constexpr int kNoKind = 1007;  // Ptype 9
constexpr int kMissing = 4242; // no row

class AudioNodeTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        AudioManager::Instance().InitAudioManager(
            {Row(kClick, "Audio/Sfx/Click.wav"), Row(kMusic, "Audio/Music/Theme.wav", 2, VoiceType::Music),
             Row(kCoin, "Audio/Sfx/Coin.wav"), Row(kFade, "Audio/Music/Theme.wav", 3, VoiceType::Music),
             Row(kLoopRow, "Audio/Sfx/Click.wav", 2), Row(kLoopFade, "Audio/Sfx/Coin.wav", 4),
             Row(kNoKind, "Audio/Sfx/Click.wav", 9)});
    }
    std::shared_ptr<AudioCompositeBase> Node(AudioCompositeType type) {
        return AudioManager::Instance().CreateNode(type);
    }
    static AudioCompositeBase::Result PlayIds(const std::shared_ptr<AudioCompositeBase>& node, Ids ids) {
        return node->Play(&ids);
    }
    // Clips heard so far, in start order (by clip name).
    static std::vector<std::string> Clips() {
        std::vector<std::string> out;
        for (const auto& r : Engine::AudioMixer::records()) out.push_back(r.clip);
        return out;
    }
    static int Playing() {
        int n = 0;
        for (const auto& r : Engine::AudioMixer::records()) n += r.endFrame < 0;
        return n;
    }
    // Nothing an action registered is left once fade-outs still running (1 s) are over.
    void ExpectNothingLeft() {
        Frames(12);
        EXPECT_EQ(GameFramework::AudioActionBase::LiveCount(), 0);
        EXPECT_FALSE(GameFramework::MsgDispatcher::HasEventListener("GlobalVolumeChange"));
        EXPECT_TRUE(GameFramework::UpdateManager::Instance().IndexDict().empty());
        EXPECT_EQ(time->ActiveCountDownCount(), 0u);
    }
};

// Parallel: every id at once, action ids in request order, starts once the sources
// play; Stop by voice type keeps the others; 0 stops all.
TEST_F(AudioNodeTest, ParallelPlaysAtOnceAndStopsByVoiceType) {
    auto node = Node(AudioCompositeType::Parallel);
    Messages m;
    auto ids = PlayIds(node, {kClick, kMusic});
    ASSERT_TRUE(ids);
    ASSERT_EQ(ids->size(), 2u);
    EXPECT_LT((*ids)[0], (*ids)[1]);
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 2; }, 30));
    EXPECT_EQ(m.starts, *ids);
    EXPECT_FALSE(PlayIds(node, {}));
    EXPECT_FALSE(node->Play(nullptr));

    auto more = PlayIds(node, {kCoin, kNoKind});
    ASSERT_TRUE(more);
    EXPECT_EQ((*more)[1], 0) << "a row of no kind makes no action";
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 3; }, 30));
    node->Stop(static_cast<int>(VoiceType::Sound));
    EXPECT_EQ(m.ends, (Ids{(*ids)[0], (*more)[0]}));
    Frame();
    EXPECT_EQ(Playing(), 1) << "the music plays on";
    auto* parallel = static_cast<GameFramework::AudioParallel*>(node.get());
    EXPECT_EQ(parallel->playingCount(), 1u);
    node->Stop(0);
    EXPECT_EQ(parallel->playingCount(), 0u);
    EXPECT_EQ(m.ends.size(), 3u);
    ExpectNothingLeft();
}

// Parallel Play(parent): the sources go under the parent, the node keeps its own
// object; Play(parent) on the other nodes plays nothing.
TEST_F(AudioNodeTest, PlayUnderAParent) {
    Engine::GameObject* holder = Engine::GameObject::Create("Holder");
    auto parallel = Node(AudioCompositeType::Parallel);
    Engine::GameObject* own = parallel->nodeObject();
    Ids ids{kClick};
    EXPECT_FALSE(parallel->Play(nullptr, &ids));
    auto result = parallel->Play(holder, &ids);
    ASSERT_TRUE(result);
    ASSERT_TRUE(FramesUntil([&] { return !Clips().empty(); }, 30));
    EXPECT_EQ(holder->transform()->childCount(), 1);
    EXPECT_EQ(parallel->nodeObject(), own);
    for (auto type : {AudioCompositeType::Sequence, AudioCompositeType::Single}) {
        auto node = Node(type);
        EXPECT_FALSE(node->Play(holder, &ids));
    }
    Frames(3);
    EXPECT_EQ(Clips().size(), 1u);
}

// Sequence: one after another (a loop row plays once, a missing row does not hold
// the queue, a row of no kind is not queued); a loop-fade head holds it until Stop.
TEST_F(AudioNodeTest, SequencePlaysInTurn) {
    auto node = Node(AudioCompositeType::Sequence);
    Messages m;
    EXPECT_FALSE(PlayIds(node, {kClick, kMissing, kLoopRow, kNoKind, kClick}));
    auto* sequence = static_cast<GameFramework::AudioSequence*>(node.get());
    EXPECT_EQ(sequence->queueLength(), 4u);
    ASSERT_TRUE(FramesUntil([&] { return m.ends.size() == 4; }, 100));
    ASSERT_EQ(m.starts.size(), 3u);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"click", "click", "click"}));
    for (const auto& r : Engine::AudioMixer::records()) EXPECT_FALSE(r.loop);
    // Each start follows the end before it.
    EXPECT_EQ(m.ends[0], m.starts[0]);
    EXPECT_EQ(m.ends[2], m.starts[1]);
    EXPECT_EQ(m.ends[3], m.starts[2]);

    Engine::AudioMixer::ClearRecords();
    PlayIds(node, {kLoopFade, kClick});
    Frames(60);
    EXPECT_EQ(Clips(), std::vector<std::string>{"coin"}) << "the loop-fade head holds the queue";
    node->Stop(0);
    EXPECT_FALSE(node->IsUsable());
    ASSERT_TRUE(FramesUntil([&] { return m.ends.size() == 5; }, 30));
    EXPECT_FALSE(PlayIds(node, {kClick}));
    Frames(5);
    EXPECT_EQ(Clips(), std::vector<std::string>{"coin"});
    ExpectNothingLeft();
}

// Single: a new request ends a once sound at once; a fade sound first fades out
// for 1 s; a second request during that fade-out (the fade's second stop) ends it
// at once, the first waiting request dropped, the latest one played.
TEST_F(AudioNodeTest, SingleReplacesItsSound) {
    auto node = Node(AudioCompositeType::Single);
    auto* single = static_cast<GameFramework::AudioSingle*>(node.get());
    Messages m;
    PlayIds(node, {kCoin});
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 1; }, 30));
    const int coin = m.starts[0];
    PlayIds(node, {kClick});
    EXPECT_EQ(m.ends, Ids{coin}) << "ended inside the request";
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 2; }, 30));
    ASSERT_TRUE(FramesUntil([&] { return m.ends.size() == 2; }, 30));

    // Fade current: the next one starts after the fade-out.
    PlayIds(node, {kFade});
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 3; }, 30));
    const int fade = m.starts[2];
    PlayIds(node, {kClick});
    Frames(5);
    EXPECT_EQ(m.starts.size(), 3u);
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 4; }, 20));
    EXPECT_EQ(m.ends[2], fade);
    ASSERT_TRUE(FramesUntil([&] { return m.ends.size() == 4; }, 30));

    // Two requests inside the fade-out.
    PlayIds(node, {kFade});
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 5; }, 30));
    const int second = m.starts[4];
    PlayIds(node, {kCoin});
    Frames(2);
    PlayIds(node, {kClick});
    EXPECT_EQ(std::count(m.ends.begin(), m.ends.end(), second), 1);
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 6; }, 30));
    Frames(20);
    EXPECT_EQ(std::count(m.ends.begin(), m.ends.end(), second), 1) << "one end report";
    const auto clips = Clips();
    EXPECT_EQ(clips.back(), "click");
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "coin"), 1) << "the dropped request made no sound";

    // A row of no kind stops the current sound and starts nothing.
    PlayIds(node, {kMusic});
    ASSERT_TRUE(FramesUntil([&] { return single->current() && single->current()->GetAudioSource(); }, 30));
    PlayIds(node, {kNoKind});
    EXPECT_FALSE(single->current());
    node->Stop(0);
    EXPECT_FALSE(PlayIds(node, {kClick}));
    ExpectNothingLeft();
}

// The UI front end: one node per type under the audio root, results by type,
// stops, replacements of nodes that are gone, Destroy.
TEST_F(AudioNodeTest, UIFrontEnd) {
    UIAudioManager& ui = UIAudioManager::Instance();
    Messages m;
    auto one = ui.Play(AudioCompositeType::Parallel, {kFade});
    ASSERT_TRUE(one);
    ASSERT_EQ(one->size(), 1u);
    EXPECT_FALSE(ui.Play(AudioCompositeType::Sequence, {kClick}));
    EXPECT_FALSE(ui.Play(AudioCompositeType::Single, {kMusic}));
    EXPECT_FALSE(ui.Play(static_cast<AudioCompositeType>(4), {kClick}));
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 3; }, 30));
    EXPECT_EQ(AudioManager::Instance().nodes().size(), 3u);
    for (AudioCompositeBase* node : {ui.parallelNode(), ui.sequenceNode(), ui.singleNode()})
        EXPECT_EQ(node->nodeObject()->transform()->parent(), AudioManager::Instance().audioRoot()->transform());

    ui.Play(AudioCompositeType::Parallel, {kCoin});
    ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 4; }, 30));
    ui.StopParallelNode(static_cast<int>(VoiceType::Music));
    Frames(2);
    EXPECT_EQ(static_cast<GameFramework::AudioParallel*>(ui.parallelNode())->playingCount(), 1u);

    // Single stopped for good: forgotten and replaced.
    const int singleId = ui.singleNode()->GetNodeId();
    ui.StopSingleNode(false);
    EXPECT_TRUE(ui.singleNode());
    ui.StopSingleNode(true);
    EXPECT_FALSE(ui.singleNode());
    ui.Play(AudioCompositeType::Single, {kClick});
    ASSERT_TRUE(ui.singleNode());
    EXPECT_NE(ui.singleNode()->GetNodeId(), singleId);

    // A node that ClearNode destroyed is replaced at the next request.
    const int sequenceId = ui.sequenceNode()->GetNodeId();
    AudioManager::Instance().ClearNode();
    AudioManager::Instance().InitAudioManager({Row(kClick, "Audio/Sfx/Click.wav")});
    const size_t before = Engine::AudioMixer::records().size();
    ui.Play(AudioCompositeType::Sequence, {kClick});
    ASSERT_TRUE(FramesUntil([&] { return Engine::AudioMixer::records().size() > before; }, 30));
    EXPECT_NE(ui.sequenceNode()->GetNodeId(), sequenceId);

    ui.StopAll();
    EXPECT_FALSE(ui.parallelNode() || ui.sequenceNode() || ui.singleNode());
    ui.Play(AudioCompositeType::Sequence, {kClick});
    const int newSequence = ui.sequenceNode()->GetNodeId();
    UIAudioManager::Destroy();
    UIAudioManager& fresh = UIAudioManager::Instance();
    EXPECT_FALSE(fresh.sequenceNode());
    fresh.Play(AudioCompositeType::Sequence, {kClick});
    ASSERT_TRUE(fresh.sequenceNode());
    EXPECT_NE(fresh.sequenceNode()->GetNodeId(), newSequence);
    fresh.StopAll();
    AudioManager::Instance().ClearNode();
    ExpectNothingLeft();
}

// The scene front end: sounds under the named object on one parallel node, the
// listener left where it is; after its Destroy the unregistered node still plays.
TEST_F(AudioNodeTest, SceneFrontEnd) {
    SceneAudioManager& scene = SceneAudioManager::Instance();
    Engine::GameObject* spot = Engine::GameObject::Create("Spot");
    scene.Play(AudioCompositeType::Parallel, spot, {kClick});
    scene.Play(AudioCompositeType::Single, spot, {kClick});
    ASSERT_TRUE(scene.parallelNode());
    ASSERT_TRUE(FramesUntil([&] { return Clips().size() == 1; }, 30));
    EXPECT_EQ(spot->transform()->childCount(), 1);
    scene.Destroy();
    EXPECT_TRUE(AudioManager::Instance().nodes().empty());
    scene.Play(AudioCompositeType::Parallel, spot, {kCoin});
    ASSERT_TRUE(FramesUntil([&] { return Clips().size() == 2; }, 30));
    scene.StopAll();
    EXPECT_FALSE(scene.parallelNode());
    ExpectNothingLeft();
}

// Destroy, StopAll and DestroyNode during fades: the fade-outs finish on their
// own (their sources gone with the root) and nothing is left registered.
TEST_F(AudioNodeTest, TearDownDuringFades) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        AudioManager& manager = AudioManager::Instance();
        manager.InitAudioManager({Row(kFade, "Audio/Music/Theme.wav", 3, VoiceType::Music),
                                  Row(kLoopFade, "Audio/Sfx/Coin.wav", 4)});
        UIAudioManager& ui = UIAudioManager::Instance();
        Messages m;
        ui.Play(AudioCompositeType::Parallel, {kFade, kLoopFade});
        ui.Play(AudioCompositeType::Single, {kFade});
        ui.Play(AudioCompositeType::Sequence, {kLoopFade, kFade});
        ASSERT_TRUE(FramesUntil([&] { return m.starts.size() == 4; }, 30));
        Frames(3);
        if (way == 0) {
            manager.Destroy();
        } else if (way == 1) {
            ui.StopAll();
        } else {
            for (AudioCompositeBase* node : {ui.parallelNode(), ui.sequenceNode(), ui.singleNode()})
                manager.DestroyNode(node->GetNodeId());
            ui.StopAll();
        }
        ASSERT_TRUE(FramesUntil([&] { return m.ends.size() == 4; }, 30));
        ExpectNothingLeft();
        manager.Destroy();
        Frame();
    }
}

}  // namespace
}  // namespace AudioNodeTests
