#pragma once
// Audio actions: one row of the audio table played for one request. An action
// loads its clip, plays it on an audio source under its node's object (or, for a
// once-audio row, on the phone's native effect pool), follows the volume settings
// ("GlobalVolumeChange"), ends by itself or on Stop, reports its start (a source
// playing) and its end to its node through two callbacks, and releases what it
// took on Dispose: its per-frame handle, its volume listener, its fade count-down,
// its source and the bundle reference of the clip it loaded.
//
// Actions are shared objects made by AudioActionBase::Make; the per-frame handle,
// the listener and the count-downs hold them weakly, so nothing calls into an
// action once it is gone. An action that cannot play (no row, no parent, a loop or
// fade clip that did not load) reports its end at its next frame and is disposed.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "core/events/ObjectArray.h"
#include "media/audio/AudioData.h"
#include "platform/Audio.h"
#include "platform/Delegate.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace GameFramework {

class AudioActionBase : public std::enable_shared_from_this<AudioActionBase> {
public:
    using Callback = std::function<void(int)>;
    using RowPtr = std::shared_ptr<const AudioData>;

    // A new action of that kind with its per-frame handle and volume listener.
    template <class T>
    static std::shared_ptr<T> Make(Engine::GameObject* parent, int audioId, Callback start, Callback end) {
        auto action = std::shared_ptr<T>(new T(parent, audioId, std::move(start), std::move(end)));
        action->Register();
        return action;
    }

    virtual ~AudioActionBase();
    AudioActionBase(const AudioActionBase&) = delete;
    AudioActionBase& operator=(const AudioActionBase&) = delete;

    // Starts the play routine; returns at once. A disposed or played action is not
    // played again.
    void Play();
    void Pause(bool pause);
    bool IsPlaying() const;
    void Mute(bool mute);
    void Stop();
    void Dispose();

    int GetAudioGuid() const { return s_AudioGuid; }
    Engine::AudioSource* GetAudioSource() const { return s_audioSource.get(); }
    VoiceType S_VoiceType() const { return s_VoiceType; }
    int GetAudioId() const { return s_AudioId; }
    bool IsDisposed() const { return disposed_; }
    // Disposed without having reported its end.
    bool endReportMissing() const { return disposed_ && !endReported_; }
    void OnStartCall();
    void OnEndCall();
    // The volume setting of the action's voice type (1 for another type).
    float GetSettingVolume() const;

    // Live actions (tests).
    static int LiveCount();
    // Disposes every live action without its callbacks (tests).
    static void DisposeAllForTests();

protected:
    AudioActionBase(Engine::GameObject* parent, int audioId, Callback start, Callback end);

    virtual void RefreshAudioVolume(VoiceType type, float volume);
    virtual void OnAwake() {}
    virtual Engine::Task<Engine::AudioSource*> OnPlay(RowPtr row) = 0;
    virtual void OnPause(bool pause) = 0;
    virtual void OnStop() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnDispose() = 0;

    // A playing source for the clip under the parent, named prefix + action id.
    Engine::AudioSource* MakeSource(const std::string& prefix, const std::shared_ptr<Engine::AudioClip>& clip,
                                    float volume, bool loop);
    // Loads the row's clip; the action releases the clip's bundle on Dispose.
    Engine::Task<std::shared_ptr<Engine::AudioClip>> LoadClip();
    // Ends at the next frame: end callback, then Dispose.
    void EndAtNextFrame() { endPending_ = true; }
    bool HasSource() const { return static_cast<bool>(s_audioSource); }

    int s_UpdateId = 0;
    int s_AudioId = 0;
    int s_AudioGuid = 0;
    float s_Vol = 1;
    VoiceType s_VoiceType = VoiceType::Sound;
    Engine::Ref<Engine::GameObject> s_AudioRoot;
    RowPtr row_;
    Engine::Ref<Engine::AudioSource> s_audioSource;
    Callback s_StartCall;
    Callback s_EndCall;

private:
    void Register();
    void FrameUpdate();
    void OnVolumeChange(ObjectArray* args);
    static Engine::Task<void> PlayRoutine(std::shared_ptr<AudioActionBase> self);

    Engine::Delegate<void(ObjectArray*)> volumeHandler_;
    bool played_ = false;
    bool disposed_ = false;
    bool endPending_ = false;
    bool askedClip_ = false;
    bool endReported_ = false;
};

class AudioOnceAction final : public AudioActionBase {
protected:
    friend class AudioActionBase;
    using AudioActionBase::AudioActionBase;
    void RefreshAudioVolume(VoiceType type, float volume) override;
    Engine::Task<Engine::AudioSource*> OnPlay(RowPtr row) override;
    void OnPause(bool pause) override { paused_ = pause; }
    void OnStop() override;
    void OnUpdate() override;
    void OnDispose() override;

private:
    float startTime_ = 0;
    float endTime_ = 0;
    bool paused_ = false;
    int nativeId_ = 0;
    float nativeLength_ = 0;
    double nativeEnd_ = -1;
};

class AudioLoopAction final : public AudioActionBase {
protected:
    friend class AudioActionBase;
    using AudioActionBase::AudioActionBase;
    Engine::Task<Engine::AudioSource*> OnPlay(RowPtr row) override;
    void OnPause(bool) override {}
    void OnStop() override;
    void OnUpdate() override {}
    void OnDispose() override;
};

// The fade kinds: a 1000 ms fade-in at the start and a fade-out before the end
// (fade) or around every loop point (loop-fade), on the time module's count-downs.
class AudioFadeActionBase : public AudioActionBase {
public:
    static constexpr int kFadeMs = 1000;
    bool IsFadingOut() const { return fadingOut_; }
    float TargetVolume() const { return targetVolume_; }

protected:
    AudioFadeActionBase(Engine::GameObject* parent, int audioId, Callback start, Callback end, bool loop)
        : AudioActionBase(parent, audioId, std::move(start), std::move(end)), loop_(loop) {}
    void RefreshAudioVolume(VoiceType type, float volume) override;
    Engine::Task<Engine::AudioSource*> OnPlay(RowPtr row) override;
    void OnPause(bool) override {}
    void OnStop() override;
    void OnUpdate() override;
    void OnDispose() override;

    void StartFade(bool up, std::function<void()> onFadeEnd);
    void OnFadeOutEnd();
    void FadeOutForLoop();
    void FadeBackIn();

    float targetVolume_ = 0;
    int fadeLength_ = kFadeMs;
    float clipLength_ = 0;
    bool fadingOut_ = false;
    float startTime_ = 0;
    float endTime_ = 0;
    int countdownId_ = 0;
    // Held while a fade-out runs, so that a dropped action still finishes it.
    std::shared_ptr<AudioActionBase> keepAlive_;

private:
    void RemoveCountdown();
    bool loop_;
};

class AudioFadeAction final : public AudioFadeActionBase {
protected:
    friend class AudioActionBase;
    AudioFadeAction(Engine::GameObject* parent, int audioId, Callback start, Callback end)
        : AudioFadeActionBase(parent, audioId, std::move(start), std::move(end), false) {}
};

class AudioLoopFadeAction final : public AudioFadeActionBase {
protected:
    friend class AudioActionBase;
    AudioLoopFadeAction(Engine::GameObject* parent, int audioId, Callback start, Callback end)
        : AudioFadeActionBase(parent, audioId, std::move(start), std::move(end), true) {}
};

}  // namespace GameFramework
