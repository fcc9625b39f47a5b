#pragma once
// Composite audio nodes: turn a request for a list of table ids into audio actions
// and decide how they run together. AudioParallel starts every id at once and keeps
// the started actions by action id; AudioSequence queues the ids and starts each
// when the one before has ended; AudioSingle keeps one current sound, a new request
// ending the current one first. Every node sends "AudioPlayStart" [action id] when
// an action's source has started and "AudioPlayEnd" [action id] when it has ended.
// Nodes are shared objects (AudioManager::CreateNode); every action a node drops
// is disposed. Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "media/audio/AudioAction.h"
#include "media/audio/AudioData.h"
#include "platform/GameObject.h"

namespace GameFramework {

class AudioCompositeBase : public std::enable_shared_from_this<AudioCompositeBase> {
public:
    using IdList = std::vector<int>;
    using Result = std::optional<IdList>;

    AudioCompositeBase(Engine::GameObject* parent, int nodeId, const std::string& name);
    virtual ~AudioCompositeBase() = default;
    AudioCompositeBase(const AudioCompositeBase&) = delete;
    AudioCompositeBase& operator=(const AudioCompositeBase&) = delete;

    int GetNodeId() const { return s_NodeId; }
    Engine::GameObject* nodeObject() const { return s_AudioRoot.get(); }
    // The row's kind; Once when the table has no row for the id.
    static AudioActionType getAudioType(int id);

    virtual void StopByGUID(int) {}
    virtual Result Play(const IdList* ids) = 0;
    virtual Result Play(Engine::GameObject* parent, const IdList* ids) = 0;
    // 0 stops every voice type.
    virtual void Stop(int voiceType) = 0;
    virtual void Pause(bool pause) = 0;
    virtual void Destroy() = 0;
    // Not destroyed and its object alive: requests still play on it.
    bool IsUsable() const { return !destroyed_ && static_cast<bool>(s_AudioRoot); }

protected:
    // The action of that kind under the node's object, calling back the node
    // (weakly) with its id; null for another kind.
    std::shared_ptr<AudioActionBase> NewAudio(AudioActionType type, int id, Engine::GameObject* parent = nullptr);
    // Stops the action; one that a second stop disposed without its end report is
    // taken as ended.
    void StopAction(const std::shared_ptr<AudioActionBase>& action);
    virtual void OnActionStart(int guid) = 0;
    virtual void OnActionEnd(int guid) = 0;
    static void SendStart(int guid);
    static void SendEnd(int guid);
    void DestroyObject();

    int s_NodeId = 0;
    Engine::Ref<Engine::GameObject> s_AudioRoot;
    bool destroyed_ = false;
};

class AudioParallel final : public AudioCompositeBase {
public:
    using AudioCompositeBase::AudioCompositeBase;
    void StopByGUID(int guid) override;
    Result Play(const IdList* ids) override;
    Result Play(Engine::GameObject* parent, const IdList* ids) override;
    void Stop(int voiceType) override;
    void Pause(bool pause) override;
    void Destroy() override;
    size_t playingCount() const { return table_.size(); }

protected:
    void OnActionStart(int guid) override;
    void OnActionEnd(int guid) override;

private:
    // The action id; 0 when the row's kind makes no action.
    int PlayOneAudio(int id, Engine::GameObject* parent);

    // Actions made and not yet ended or dropped, started or not.
    std::map<int, std::shared_ptr<AudioActionBase>> pending_;
    // The started ones.
    std::map<int, std::shared_ptr<AudioActionBase>> table_;
    // Stopping reports ends on this thread while the table is locked.
    std::recursive_mutex lock_;
};

class AudioSequence final : public AudioCompositeBase {
public:
    using AudioCompositeBase::AudioCompositeBase;
    Result Play(const IdList* ids) override;
    Result Play(Engine::GameObject*, const IdList*) override { return std::nullopt; }
    void Stop(int voiceType) override;
    void Pause(bool pause) override;
    void Destroy() override;
    size_t queueLength() const { return queue_.size(); }

protected:
    void OnActionStart(int guid) override;
    void OnActionEnd(int guid) override;

private:
    void PlayOneAudio(int id);
    std::deque<std::shared_ptr<AudioActionBase>> queue_;
    bool stopping_ = false;
};

class AudioSingle final : public AudioCompositeBase {
public:
    using AudioCompositeBase::AudioCompositeBase;
    Result Play(const IdList* ids) override;
    Result Play(Engine::GameObject*, const IdList*) override { return std::nullopt; }
    void Stop(int voiceType) override;
    void Pause(bool pause) override;
    void Destroy() override;
    AudioActionBase* current() const { return current_.get(); }
    AudioActionBase* waiting() const { return waiting_.get(); }

protected:
    void OnActionStart(int guid) override;
    void OnActionEnd(int guid) override;

private:
    std::shared_ptr<AudioActionBase> current_;
    std::shared_ptr<AudioActionBase> waiting_;
};

}  // namespace GameFramework
