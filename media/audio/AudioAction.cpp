/*
 * Plays one sound per action object, as a one-shot, a loop or a fading sound, and reports its
 * start and end through callbacks. Register hooks the action to the frame update and to volume
 * changes; Play then loads the row and clip in a coroutine and creates the source. Each frame
 * OnUpdate looks for the end, and the stop path reports it before Dispose releases everything.
 * Because loads and callbacks can outlast the caller's interest, actions must be owned by a
 * shared_ptr, and the handlers hold them only weakly.
 */
#include "media/audio/AudioAction.h"

#include <any>
#include <climits>
#include <unordered_map>

#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "data/userdata/GlobalData.h"
#include "media/audio/AudioHelper.h"
#include "media/audio/AudioManager.h"
#include "media/time/TimeModule.h"
#include "platform/Time.h"
#include "sdk/SdkForwards.h"

namespace GameFramework {

namespace {
constexpr const char* kVolumeChange = "GlobalVolumeChange";

// Live actions by action id: ids come from one counter that skips 0 and live ids.
std::unordered_map<int, AudioActionBase*>& LiveActions() {
    static std::unordered_map<int, AudioActionBase*> live;
    return live;
}
// After INT_MAX the counter goes back to 1. Ids of live actions are skipped: with last at 4 and
// action 5 still alive, the result is 6.
int NextGuid() {
    static int last = 0;
    auto& live = LiveActions();
    do {
        last = last == INT_MAX ? 1 : last + 1;
    } while (live.count(last) != 0);
    return last;
}

// Looked up on each use and possibly null, so callers check the result.
std::shared_ptr<TimeModule> Time() { return GameFrameEntry::GetModule<TimeModule>(); }
}  // namespace

// ---- base

AudioActionBase::AudioActionBase(Engine::GameObject* parent, int audioId, Callback start, Callback end)
    : s_AudioId(audioId), s_AudioRoot(parent), s_StartCall(std::move(start)), s_EndCall(std::move(end)) {
    s_AudioGuid = NextGuid();
    // A plain pointer that owns nothing. The destructor erases the entry, so the map never points
    // to a destroyed action.
    LiveActions()[s_AudioGuid] = this;
}

AudioActionBase::~AudioActionBase() { LiveActions().erase(s_AudioGuid); }

int AudioActionBase::LiveCount() { return static_cast<int>(LiveActions().size()); }

void AudioActionBase::Register() {
    OnAwake();
    // Needs an existing shared_ptr owner, so Register cannot do its work from a constructor. The
    // weak pointer keeps the update and volume handlers from holding the action alive.
    std::weak_ptr<AudioActionBase> weak = weak_from_this();
    s_UpdateId = UpdateManager::AddHandle(UpdateManager::UpdateHandle([weak] {
        if (auto self = weak.lock()) self->FrameUpdate();
    }));
    if (volumeHandler_) MsgDispatcher::RemoveEventListener(kVolumeChange, volumeHandler_);
    volumeHandler_ = Engine::Delegate<void(ObjectArray*)>([weak](ObjectArray* args) {
        if (auto self = weak.lock()) self->OnVolumeChange(args);
    });
    MsgDispatcher::AddEventListener(kVolumeChange, volumeHandler_);
}

// Expects the voice type, as the enum or an int, and then a float. The any_cast matches exact
// types, so a volume sent as a double or int is ignored.
void AudioActionBase::OnVolumeChange(ObjectArray* args) {
    if (!args || args->size() < 2) return;
    const std::any& first = (*args)[0];
    VoiceType type;
    if (const VoiceType* t = std::any_cast<VoiceType>(&first))
        type = *t;
    else if (const int* i = std::any_cast<int>(&first))
        type = static_cast<VoiceType>(*i);
    else
        return;
    const float* volume = std::any_cast<float>(&(*args)[1]);
    if (!volume) return;
    RefreshAudioVolume(type, *volume);
}

void AudioActionBase::FrameUpdate() {
    if (disposed_) return;
    if (endPending_) {
        endPending_ = false;
        // The end callback may drop the last outside owner; this reference keeps the object valid
        // through Dispose.
        std::shared_ptr<AudioActionBase> keep = shared_from_this();
        OnEndCall();
        Dispose();
        return;
    }
    OnUpdate();
}

void AudioActionBase::Play() {
    // An action plays at most once; a replay needs a new action.
    if (disposed_ || played_) return;
    played_ = true;
    (void)PlayRoutine(shared_from_this());
}

// The shared_ptr parameter lives in the coroutine frame and so holds the action across each wait,
// even if its owner lets go meanwhile.
Engine::Task<void> AudioActionBase::PlayRoutine(std::shared_ptr<AudioActionBase> self) {
    self->row_ = AudioManager::Instance().GetAudioData(self->s_AudioId);
    if (!self->row_ || !self->s_AudioRoot) {
        // Nothing to play: reported as ended at the next frame, so no node waits on it.
        self->EndAtNextFrame();
        co_return;
    }
    self->s_Vol = self->row_->RowVolume();
    self->s_VoiceType = self->row_->VoiceType;
    Engine::AudioSource* source = co_await self->OnPlay(self->row_);
    // Dispose may have run during the wait, so a source returned now is destroyed here instead of
    // being stored.
    if (self->disposed_) {
        AudioHelper::DestroyAudioSource(source);
        co_return;
    }
    self->s_audioSource = source;
    // The start callback runs only when there is an engine source; a null result, as from native
    // playback, reports no start.
    if (source) self->OnStartCall();
}

Engine::Task<std::shared_ptr<Engine::AudioClip>> AudioActionBase::LoadClip() {
    // The play routine holds the action while the load runs.
    const std::string path = row_->ResPath;
    std::shared_ptr<Engine::AudioClip> clip = co_await AudioHelper::LoadAudioClip(path);
    if (disposed_) {
        // Disposed while loading: the reference the load took goes back now.
        AudioHelper::UnLoadAudioClip(path);
        co_return nullptr;
    }
    // Set only after a load that finished in time, and even when the clip is null. Dispose uses it
    // to return the reference, so each load is matched by one unload, here or there.
    askedClip_ = true;
    co_return clip;
}

Engine::AudioSource* AudioActionBase::MakeSource(const std::string& prefix,
                                                 const std::shared_ptr<Engine::AudioClip>& clip, float volume,
                                                 bool loop) {
    Engine::AudioSource* source =
        AudioHelper::CreateAudioSource(s_AudioRoot.get(), prefix + std::to_string(s_AudioGuid));
    if (!source) return nullptr;
    source->setPlayOnAwake(false);
    // 0 is fully flat and 1 fully positional sound; any mode other than A2D gets 1.
    source->setSpatialBlend(row_->Atype == static_cast<int>(AudioMode::A2D) ? 0.0f : 1.0f);
    if (row_->Atype == static_cast<int>(AudioMode::A3D)) source->setDopplerLevel(0);
    source->setClip(clip);
    source->setVolume(volume);
    source->setTime(static_cast<float>(row_->StartTime));
    source->setLoop(loop);
    // Played last, with clip, volume, position and loop flag in place, so a fading sound begins at
    // volume 0 without a burst.
    source->Play();
    return source;
}

void AudioActionBase::Pause(bool pause) {
    Engine::AudioSource* source = s_audioSource.get();
    if (!source) return;
    if (pause)
        source->Pause();
    else
        source->UnPause();
    OnPause(pause);
}

bool AudioActionBase::IsPlaying() const {
    Engine::AudioSource* source = s_audioSource.get();
    return source && source->isPlaying();
}

void AudioActionBase::Mute(bool mute) {
    if (Engine::AudioSource* source = s_audioSource.get()) source->setMute(mute);
}

void AudioActionBase::Stop() {
    if (disposed_) return;
    // Callbacks inside OnStop may release the last owner, and the object must outlive the call.
    std::shared_ptr<AudioActionBase> keep = shared_from_this();
    OnStop();
}

void AudioActionBase::Dispose() {
    if (disposed_) return;
    // Set before any clean-up, so a nested call returns at once and waiting coroutines see the
    // state when they resume.
    disposed_ = true;
    std::shared_ptr<AudioActionBase> keep = shared_from_this();
    if (s_UpdateId != 0) {
        UpdateManager::RemoveHandleById(s_UpdateId);
        s_UpdateId = 0;
    }
    if (volumeHandler_) {
        MsgDispatcher::RemoveEventListener(kVolumeChange, volumeHandler_);
        volumeHandler_ = nullptr;
    }
    // The derived class destroys its source before the clip reference below is given back. The row
    // must still be present then, as its path names the clip.
    OnDispose();
    if (row_) {
        if (askedClip_) AudioHelper::UnLoadAudioClip(row_->ResPath);
        row_.reset();
    }
    // Clearing the callbacks frees what they captured; it also means an end must be reported
    // before Dispose.
    s_StartCall = nullptr;
    s_EndCall = nullptr;
}

void AudioActionBase::OnStartCall() {
    if (s_StartCall) s_StartCall(s_AudioGuid);
}

void AudioActionBase::OnEndCall() {
    endReported_ = true;
    if (s_EndCall) {
        // Called through a copy, because the callback may dispose the action, which clears
        // s_EndCall while it would still be running.
        Callback end = s_EndCall;
        end(s_AudioGuid);
    }
}

float AudioActionBase::GetSettingVolume() const {
    switch (s_VoiceType) {
        case VoiceType::Sound:
            return GlobalData::SoundGameVolume();
        case VoiceType::Music:
            return GlobalData::MusicGameVolume();
    }
    return 1;
}

void AudioActionBase::RefreshAudioVolume(VoiceType type, float volume) {
    if (type != s_VoiceType) return;
    // The row's volume times the setting: a row at 0.8 with the setting at 0.5 plays at 0.4.
    if (Engine::AudioSource* source = s_audioSource.get()) source->setVolume(s_Vol * volume);
}

// ---- once

Engine::Task<Engine::AudioSource*> AudioOnceAction::OnPlay(RowPtr row) {
    startTime_ = static_cast<float>(row->StartTime);
    endTime_ = static_cast<float>(row->EndTime);
    const float volume = row->RowVolume() * GetSettingVolume();
    // A non-empty path selects native playback, which has no engine source. Its end is then judged
    // by the clock: started at 10 s with a length of 3 s, it ends once 13 s have passed.
    const std::string nativePath = AudioManager::Instance().GetAndroidAudioID(row->id);
    if (!nativePath.empty()) {
        nativeLength_ = AudioManager::Instance().GetOnceAudioDuration(row->ResPath);
        nativeId_ = SDKToolForwards{}.PlayEffect(nativePath, false, 1.0f, 0.0f, volume);
        nativeEnd_ = Engine::Time::realtimeSinceStartup() + nativeLength_;
        co_return nullptr;
    }
    std::shared_ptr<Engine::AudioClip> clip = co_await LoadClip();
    if (IsDisposed()) co_return nullptr;
    if (!clip) {
        CLog::Error("Android平台加载Clip为空 Path==" + row->ResPath);
        nativeEnd_ = Engine::Time::realtimeSinceStartup() + nativeLength_;
        co_return nullptr;
    }
    co_return MakeSource("once_", clip, volume, false);
}

void AudioOnceAction::OnUpdate() {
    if (Engine::AudioSource* source = s_audioSource.get()) {
        // With an end time of 2.5 the sound stops at the first frame whose position is 2.5 or
        // more. Without one it ends when the source falls silent, unless paused, since a paused
        // source is not playing either.
        if (endTime_ > 0) {
            if (source->time() >= endTime_) Stop();
        } else if (!source->isPlaying() && !paused_) {
            Stop();
        }
        return;
    }
    if (nativeEnd_ > 0 && Engine::Time::realtimeSinceStartup() > nativeEnd_ && !paused_) Stop();
}

void AudioOnceAction::OnStop() {
    if (nativeId_ != 0) SDKToolForwards{}.StopEffect(nativeId_);
    if (Engine::AudioSource* source = s_audioSource.get()) source->Stop();
    nativeId_ = 0;
    // A negative value switches off the clock check in OnUpdate.
    nativeEnd_ = -1;
    OnEndCall();
    Dispose();
}

void AudioOnceAction::OnDispose() {
    AudioHelper::DestroyAudioSource(s_audioSource.get());
    s_audioSource = nullptr;
}

void AudioOnceAction::RefreshAudioVolume(VoiceType type, float volume) {
    if (nativeId_ != 0) {
        SDKToolForwards{}.SetEffectsVolume(s_Vol * volume);
        return;
    }
    AudioActionBase::RefreshAudioVolume(type, volume);
}

// ---- loop

Engine::Task<Engine::AudioSource*> AudioLoopAction::OnPlay(RowPtr row) {
    const float volume = row->RowVolume() * GetSettingVolume();
    std::shared_ptr<Engine::AudioClip> clip = co_await LoadClip();
    if (IsDisposed()) co_return nullptr;
    if (!clip) {
        // Ends through the frame update instead of here, so the end callback does not run inside
        // the load.
        EndAtNextFrame();
        co_return nullptr;
    }
    co_return MakeSource("loop_", clip, volume, true);
}

void AudioLoopAction::OnStop() {
    if (Engine::AudioSource* source = s_audioSource.get()) source->Stop();
    // Reported before Dispose, which clears the callback.
    OnEndCall();
    Dispose();
}

void AudioLoopAction::OnDispose() {
    AudioHelper::DestroyAudioSource(s_audioSource.get());
    s_audioSource = nullptr;
}

// ---- fade kinds

Engine::Task<Engine::AudioSource*> AudioFadeActionBase::OnPlay(RowPtr row) {
    startTime_ = static_cast<float>(row->StartTime);
    endTime_ = static_cast<float>(row->EndTime);
    targetVolume_ = row->RowVolume() * GetSettingVolume();
    std::shared_ptr<Engine::AudioClip> clip = co_await LoadClip();
    if (IsDisposed()) co_return nullptr;
    if (!clip) {
        EndAtNextFrame();
        co_return nullptr;
    }
    Engine::AudioSource* source = MakeSource(loop_ ? "loopFade_" : "fade_", clip, 0.0f, loop_);
    if (!source) co_return nullptr;
    clipLength_ = clip->length();
    // Stored already here, because StartFade does nothing without a source; the play routine
    // stores the same pointer again after the return.
    s_audioSource = source;
    StartFade(true, nullptr);
    fadingOut_ = false;
    co_return source;
}

void AudioFadeActionBase::RemoveCountdown() {
    if (countdownId_ == 0) return;
    if (auto time = Time()) time->RemoveTime(countdownId_);
    countdownId_ = 0;
}

void AudioFadeActionBase::StartFade(bool up, std::function<void()> onFadeEnd) {
    if (!s_audioSource) return;
    // One count-down at a time: an older fade still running would keep writing its own volumes
    // over the new one.
    RemoveCountdown();
    std::shared_ptr<TimeModule> time = Time();
    if (!time) return;
    std::weak_ptr<AudioActionBase> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<AudioFadeActionBase>(weak.lock()); };
    const int length = fadeLength_;
    countdownId_ = time->SetCountDownByMillisecond(
        length,
        TimeModule::CompleteHandler([self, up, onFadeEnd](int) {
            auto action = self();
            if (!action || action->IsDisposed()) return;
            // The module forgets a completed count-down itself.
            action->countdownId_ = 0;
            Engine::AudioSource* source = action->s_audioSource.get();
            if (up) {
                if (source) source->setVolume(action->targetVolume_);
                return;
            }
            if (source) source->setVolume(0);
            // The end path runs also when the source has gone meanwhile.
            if (onFadeEnd) onFadeEnd();
        }),
        TimeModule::EveryHandle([self, up, length](int, int remaining) {
            auto action = self();
            if (!action) return;
            Engine::AudioSource* source = action->s_audioSource.get();
            if (!source) return;
            const float r = static_cast<float>(remaining < 0 ? 0 : remaining);
            const float l = static_cast<float>(length);
            // With a target of 0.8, a length of 1000 ms and 250 ms left, fading up gives 0.8 * 750
            // / 1000 = 0.6 and fading down gives 0.8 * 250 / 1000 = 0.2.
            source->setVolume(up ? action->targetVolume_ * (l - r) / l : action->targetVolume_ * r / l);
        }));
}

void AudioFadeActionBase::OnUpdate() {
    Engine::AudioSource* source = s_audioSource.get();
    if (!source || fadingOut_) return;
    const float fade = static_cast<float>(fadeLength_) / 1000.0f;
    const float t = source->time();
    // The fade-out begins one fade length before the end: with a 500 ms fade and an end time of 10
    // s, at 9.5 s. An end time of 0 or less uses the clip's length.
    const bool closing = endTime_ > 0 ? t >= endTime_ - fade : source->isPlaying() && t >= clipLength_ - fade;
    if (!closing) return;
    if (loop_)
        FadeOutForLoop();
    else
        OnStop();
}

void AudioFadeActionBase::OnStop() {
    if (fadingOut_) {
        // A second stop: at once, without the end report.
        Dispose();
        return;
    }
    fadingOut_ = true;
    Engine::AudioSource* source = s_audioSource.get();
    if (!source) {
        // Nothing to fade (the clip is still loading, or the source has gone).
        OnFadeOutEnd();
        return;
    }
    targetVolume_ = source->volume() * GetSettingVolume();
    // The action owns itself during the fade, so it can finish after its owner has let go.
    // OnDispose breaks this cycle.
    keepAlive_ = shared_from_this();
    std::weak_ptr<AudioActionBase> weak = weak_from_this();
    StartFade(false, [weak] {
        if (auto action = std::static_pointer_cast<AudioFadeActionBase>(weak.lock())) action->OnFadeOutEnd();
    });
}

void AudioFadeActionBase::OnFadeOutEnd() {
    // Dispose drops keepAlive_, perhaps the last owner, yet a member is still written after it.
    std::shared_ptr<AudioActionBase> keep = shared_from_this();
    if (Engine::AudioSource* source = s_audioSource.get()) source->Stop();
    OnEndCall();
    Dispose();
    fadingOut_ = false;
}

// Unlike OnStop, this neither reports an end nor changes the target volume, so the sound rises
// back to the same level for the next round.
void AudioFadeActionBase::FadeOutForLoop() {
    fadingOut_ = true;
    std::weak_ptr<AudioActionBase> weak = weak_from_this();
    StartFade(false, [weak] {
        if (auto action = std::static_pointer_cast<AudioFadeActionBase>(weak.lock())) action->FadeBackIn();
    });
}

void AudioFadeActionBase::FadeBackIn() {
    fadingOut_ = false;
    StartFade(true, nullptr);
}

void AudioFadeActionBase::RefreshAudioVolume(VoiceType type, float volume) {
    // A fade in progress reads the target at every step and so heads for the new volume; the base
    // call also sets the source at once.
    if (type == s_VoiceType) targetVolume_ = s_Vol * volume;
    AudioActionBase::RefreshAudioVolume(type, volume);
}

void AudioFadeActionBase::OnDispose() {
    // Removed before the source is destroyed, so no further fade step is due for it.
    RemoveCountdown();
    AudioHelper::DestroyAudioSource(s_audioSource.get());
    s_audioSource = nullptr;
    keepAlive_.reset();
}

// ---- tests

void AudioActionBase::DisposeAllForTests() {
    // Owners are collected first, because disposing may destroy actions, and their destructors
    // erase from the map being walked.
    std::vector<std::shared_ptr<AudioActionBase>> live;
    for (auto& [guid, action] : LiveActions())
        if (auto shared = action->weak_from_this().lock()) live.push_back(std::move(shared));
    for (auto& action : live) {
        // Cleared before Dispose, so no callback reaches its receiver during the reset.
        action->s_StartCall = nullptr;
        action->s_EndCall = nullptr;
        action->Dispose();
    }
}

}  // namespace GameFramework
