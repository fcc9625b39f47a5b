#pragma once
// The two front ends between callers and the composite nodes. UIAudioManager keeps
// one node of each composite type (made on first use under the audio root) and
// routes a request by type; SceneAudioManager keeps one parallel node whose sounds
// play under a scene object the caller names. A node that has been stopped for good
// (or destroyed with the audio root) is replaced at the next request. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "media/audio/AudioComposite.h"
#include "media/audio/AudioData.h"

namespace GameFramework {

class UIAudioManager {
public:
    using IdList = std::vector<int>;
    using Result = std::optional<IdList>;
    using Handler = std::function<Result(const IdList*)>;

    static UIAudioManager& Instance();
    // Drops the instance; the next Instance is a new front end without nodes.
    static void Destroy();

    Result Play(AudioCompositeType type, const IdList* ids);
    Result Play(AudioCompositeType type, const IdList& ids) { return Play(type, &ids); }
    void StopParallelNode(int voiceType);
    void StopParallelAudioByGUID(int guid);
    void PauseAll(bool pause);
    void PauseParallerNode(bool pause);
    void StopAll();
    void StopSingleNode(bool stop);

    AudioCompositeBase* parallelNode() const { return parallel_.get(); }
    AudioCompositeBase* sequenceNode() const { return sequence_.get(); }
    AudioCompositeBase* singleNode() const { return single_.get(); }

private:
    Result PlayOn(std::shared_ptr<AudioCompositeBase>& node, AudioCompositeType type, const IdList* ids);

    std::shared_ptr<AudioCompositeBase> parallel_;
    std::shared_ptr<AudioCompositeBase> sequence_;
    std::shared_ptr<AudioCompositeBase> single_;
    bool registered_ = false;
    std::map<AudioCompositeType, Handler> handlers_;
};

class SceneAudioManager {
public:
    using IdList = std::vector<int>;
    using Handler = std::function<void(Engine::GameObject*, const IdList*)>;

    static SceneAudioManager& Instance();
    static void ResetForTests();

    void Play(AudioCompositeType type, Engine::GameObject* parent, const IdList* ids);
    void Play(AudioCompositeType type, Engine::GameObject* parent, const IdList& ids) { Play(type, parent, &ids); }
    void PauseParallerNode(bool pause);
    void PauseAll(bool pause);
    void StopAll();
    void Destroy();

    AudioCompositeBase* parallelNode() const { return parallel_.get(); }

private:
    void PlayParallel(Engine::GameObject* parent, const IdList* ids);

    std::shared_ptr<AudioCompositeBase> parallel_;
    bool initialised_ = false;
    std::map<AudioCompositeType, Handler> handlers_;
};

}  // namespace GameFramework
