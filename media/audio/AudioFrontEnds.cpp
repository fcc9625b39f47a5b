/*
 * Routes requests by composite type to nodes that are made when first needed. Play fills a handler
 * table on its first call, the handler has EnsureNode check or refill the node's slot, and the
 * node does the playing. Stopping for good moves the node out of its slot before calling Stop, so
 * a request made by a listener during the stop gets a fresh node. Pausing or stopping does nothing
 * while no node is held.
 */
#include "media/audio/AudioFrontEnds.h"

#include "core/log/CLog.h"
#include "media/audio/AudioManager.h"

namespace GameFramework {

namespace {
std::unique_ptr<UIAudioManager>& UISlot() {
    static std::unique_ptr<UIAudioManager> instance;
    return instance;
}
std::unique_ptr<SceneAudioManager>& SceneSlot() {
    static std::unique_ptr<SceneAudioManager> instance;
    return instance;
}
// The held node when requests still play on it; else a new registered one.
bool EnsureNode(std::shared_ptr<AudioCompositeBase>& node, AudioCompositeType type) {
    // A node can be held and yet be dead: a stopped sequence or single node has destroyed itself,
    // and a node's object can go with its parent. Such a node is replaced in the caller's slot.
    if (node && node->IsUsable()) return true;
    node = AudioManager::Instance().CreateNode(type, nullptr);
    return node != nullptr;
}
}  // namespace

// ---- UI

UIAudioManager& UIAudioManager::Instance() {
    auto& slot = UISlot();
    if (!slot) slot = std::make_unique<UIAudioManager>();
    return *slot;
}

void UIAudioManager::Destroy() { UISlot().reset(); }

UIAudioManager::Result UIAudioManager::Play(AudioCompositeType type, const IdList* ids) {
    if (!registered_) {
        handlers_.clear();
        // The handlers refer to the member slot, not to the node in it, so a replaced node is
        // picked up without registering again.
        handlers_[AudioCompositeType::Parallel] = [this](const IdList* list) {
            return PlayOn(parallel_, AudioCompositeType::Parallel, list);
        };
        handlers_[AudioCompositeType::Sequence] = [this](const IdList* list) {
            return PlayOn(sequence_, AudioCompositeType::Sequence, list);
        };
        handlers_[AudioCompositeType::Single] = [this](const IdList* list) {
            return PlayOn(single_, AudioCompositeType::Single, list);
        };
        registered_ = true;
    }
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return std::nullopt;
    return it->second(ids);
}

UIAudioManager::Result UIAudioManager::PlayOn(std::shared_ptr<AudioCompositeBase>& node, AudioCompositeType type,
                                              const IdList* ids) {
    if (!EnsureNode(node, type)) return std::nullopt;
    // Keeps the node alive through Play, since a listener reached from it may call StopAll and
    // empty the slot.
    std::shared_ptr<AudioCompositeBase> keep = node;
    return keep->Play(ids);
}

void UIAudioManager::StopParallelNode(int voiceType) {
    CLog::AudioLog("StopParallelNode==StopParallelNode[" + std::to_string(voiceType) + "]");
    // A parallel node survives its Stop, so it stays in the slot and serves the next request, even
    // after voiceType 0.
    if (parallel_) parallel_->Stop(voiceType);
}

void UIAudioManager::StopParallelAudioByGUID(int guid) {
    if (parallel_) parallel_->StopByGUID(guid);
}

void UIAudioManager::PauseAll(bool pause) {
    if (parallel_) parallel_->Pause(pause);
    if (sequence_) sequence_->Pause(pause);
    if (single_) single_->Pause(pause);
}

void UIAudioManager::PauseParallerNode(bool pause) {
    if (parallel_) parallel_->Pause(pause);
}

void UIAudioManager::StopAll() {
    for (std::shared_ptr<AudioCompositeBase>* node : {&parallel_, &sequence_, &single_}) {
        if (!*node) continue;
        std::shared_ptr<AudioCompositeBase> held = std::move(*node);
        node->reset();
        held->Stop(0);
    }
}

void UIAudioManager::StopSingleNode(bool stop) {
    if (!single_ || !stop) return;
    // Stopping destroys the node: it is forgotten, and the next request makes a new one.
    std::shared_ptr<AudioCompositeBase> held = std::move(single_);
    single_.reset();
    held->Stop(0);
}

// ---- scene

SceneAudioManager& SceneAudioManager::Instance() {
    auto& slot = SceneSlot();
    if (!slot) slot = std::make_unique<SceneAudioManager>();
    return *slot;
}

void SceneAudioManager::ResetForTests() { SceneSlot().reset(); }

void SceneAudioManager::Play(AudioCompositeType type, Engine::GameObject* parent, const IdList* ids) {
    if (!initialised_) {
        handlers_.clear();
        handlers_[AudioCompositeType::Parallel] = [this](Engine::GameObject* p, const IdList* list) {
            PlayParallel(p, list);
        };
        // Done once, on the first request of whatever type, even one that has no handler.
        AudioManager::Instance().MoveAudioListen(AudioMode::A3D);
        initialised_ = true;
    }
    auto it = handlers_.find(type);
    if (it != handlers_.end()) it->second(parent, ids);
}

void SceneAudioManager::PlayParallel(Engine::GameObject* parent, const IdList* ids) {
    // The node is made before the parent is checked; a dead parent then plays nothing. The
    // returned ids are dropped, so a scene caller learns them from the AudioPlayStart message.
    if (!EnsureNode(parallel_, AudioCompositeType::Parallel)) return;
    std::shared_ptr<AudioCompositeBase> keep = parallel_;
    (void)keep->Play(parent, ids);
}

void SceneAudioManager::PauseParallerNode(bool pause) {
    if (parallel_) parallel_->Pause(pause);
}

void SceneAudioManager::PauseAll(bool pause) { PauseParallerNode(pause); }

void SceneAudioManager::StopAll() {
    if (!parallel_) return;
    std::shared_ptr<AudioCompositeBase> held = std::move(parallel_);
    parallel_.reset();
    held->Stop(0);
}

void SceneAudioManager::Destroy() {
    // The slot keeps its pointer; EnsureNode makes a new node at the next request once this one is
    // no longer usable.
    if (parallel_) AudioManager::Instance().DestroyNode(parallel_->GetNodeId());
}

}  // namespace GameFramework
