/*
 * Turns table ids into audio actions and decides, from the ends they report, what plays next. Each
 * action calls its node back through weak pointers, and OnActionEnd updates the node's containers
 * before it passes the end on as a message. An end can arrive inside a call that stops an action,
 * so the stopping code works on local copies and leaves the containers ready for that callback.
 * Sequence and single nodes destroy themselves when stopped; a parallel node stays usable.
 */
#include "media/audio/AudioComposite.h"

#include "core/events/MsgDispatcher.h"
#include "core/util/Utils.h"
#include "media/audio/AudioManager.h"

namespace GameFramework {

// ---- base

AudioCompositeBase::AudioCompositeBase(Engine::GameObject* parent, int nodeId, const std::string& name)
    : s_NodeId(nodeId), s_AudioRoot(Utils::NewGameObject(parent, name)) {}

// A Ptype outside the enumeration is cast unchecked and makes NewAudio return null. A missing row
// gives Once instead, so an action is still made and can report its end.
AudioActionType AudioCompositeBase::getAudioType(int id) {
    AudioManager::RowPtr row = AudioManager::Instance().GetAudioData(id);
    return row ? static_cast<AudioActionType>(row->Ptype) : AudioActionType::Once;
}

std::shared_ptr<AudioActionBase> AudioCompositeBase::NewAudio(AudioActionType type, int id,
                                                              Engine::GameObject* parent) {
    // Weak, so an action does not keep its node alive. It is empty unless a shared_ptr already
    // owns the node.
    std::weak_ptr<AudioCompositeBase> weak = weak_from_this();
    AudioActionBase::Callback start = [weak](int guid) {
        if (auto node = weak.lock()) node->OnActionStart(guid);
    };
    // With the node gone there is no bookkeeping left, but listeners still get the end, for
    // instance of a fade-out that outlives its node. A start is dropped in that case.
    AudioActionBase::Callback end = [weak](int guid) {
        if (auto node = weak.lock())
            node->OnActionEnd(guid);
        else
            SendEnd(guid);
    };
    Engine::GameObject* under = parent ? parent : s_AudioRoot.get();
    switch (type) {
        case AudioActionType::Once:
            return AudioActionBase::Make<AudioOnceAction>(under, id, std::move(start), std::move(end));
        case AudioActionType::Loop:
            return AudioActionBase::Make<AudioLoopAction>(under, id, std::move(start), std::move(end));
        case AudioActionType::Fade:
            return AudioActionBase::Make<AudioFadeAction>(under, id, std::move(start), std::move(end));
        case AudioActionType::LoopFade:
            return AudioActionBase::Make<AudioLoopFadeAction>(under, id, std::move(start), std::move(end));
    }
    return nullptr;
}

void AudioCompositeBase::StopAction(const std::shared_ptr<AudioActionBase>& action) {
    if (!action) return;
    const bool wasDisposed = action->IsDisposed();
    action->Stop();
    // A second stop during a fade-out disposes without the end report: the end is
    // taken here, so the node moves on.
    if (!wasDisposed && action->IsDisposed() && action->endReportMissing()) OnActionEnd(action->GetAudioGuid());
}

void AudioCompositeBase::SendStart(int guid) {
    ObjectArray args{guid};
    MsgDispatcher::SendMessage("AudioPlayStart", &args);
}

void AudioCompositeBase::SendEnd(int guid) {
    ObjectArray args{guid};
    MsgDispatcher::SendMessage("AudioPlayEnd", &args);
}

void AudioCompositeBase::DestroyObject() {
    if (s_AudioRoot) Engine::Object::Destroy(s_AudioRoot.get());
}

// ---- parallel

int AudioParallel::PlayOneAudio(int id, Engine::GameObject* parent) {
    std::shared_ptr<AudioActionBase> action = NewAudio(getAudioType(id), id, parent);
    if (!action) return 0;
    const int guid = action->GetAudioGuid();
    {
        // Filed before Play, because OnActionStart copies the action into table_ only when it
        // finds the id in pending_.
        std::lock_guard<std::recursive_mutex> guard(lock_);
        pending_[guid] = action;
    }
    action->Play();
    return guid;
}

AudioCompositeBase::Result AudioParallel::Play(const IdList* ids) {
    if (!ids || ids->empty()) return std::nullopt;
    IdList out;
    out.reserve(ids->size());
    // One entry per id, in request order: for rows of kind Once, an unknown kind and Loop the
    // result is {guid, 0, guid}, so callers can match by index.
    for (int id : *ids) out.push_back(PlayOneAudio(id, nullptr));
    return out;
}

AudioCompositeBase::Result AudioParallel::Play(Engine::GameObject* parent, const IdList* ids) {
    if (!Engine::IsAlive(parent)) return std::nullopt;
    if (!ids || ids->empty()) return std::nullopt;
    IdList out;
    out.reserve(ids->size());
    for (int id : *ids) out.push_back(PlayOneAudio(id, parent));
    return out;
}

void AudioParallel::OnActionStart(int guid) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        auto it = pending_.find(guid);
        if (it != pending_.end()) table_[guid] = it->second;
    }
    SendStart(guid);
}

void AudioParallel::OnActionEnd(int guid) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        table_.erase(guid);
        pending_.erase(guid);
    }
    SendEnd(guid);
}

void AudioParallel::StopByGUID(int guid) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto it = table_.find(guid);
    if (it == table_.end()) return;
    std::shared_ptr<AudioActionBase> action = it->second;
    table_.erase(it);
    StopAction(action);
}

void AudioParallel::Stop(int voiceType) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The ids are copied first because StopAction can run OnActionEnd, which erases from table_
    // and could invalidate an iterator over it. Each id is looked up again, since a listener may
    // have removed it meanwhile.
    std::vector<int> ids;
    ids.reserve(table_.size());
    for (const auto& entry : table_) ids.push_back(entry.first);
    for (int guid : ids) {
        auto it = table_.find(guid);
        if (it == table_.end()) continue;
        std::shared_ptr<AudioActionBase> action = it->second;
        if (voiceType != 0 && static_cast<int>(action->S_VoiceType()) != voiceType) continue;
        table_.erase(it);
        StopAction(action);
    }
}

void AudioParallel::Pause(bool pause) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (auto& [guid, action] : table_)
        if (action->GetAudioSource()) action->Pause(pause);
}

void AudioParallel::Destroy() {
    std::map<int, std::shared_ptr<AudioActionBase>> dropped;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        // Disposing pending_ alone is enough: whatever is in table_ came from it, and an action
        // stopped but still fading out stays there until its end. The local map lets Dispose run
        // without the lock.
        dropped.swap(pending_);
        table_.clear();
    }
    for (auto& [guid, action] : dropped) action->Dispose();
    destroyed_ = true;
    DestroyObject();
}

// ---- sequence

void AudioSequence::PlayOneAudio(int id) {
    AudioActionType type = getAudioType(id);
    // The queue moves on only when its front ends, and a loop action has no end of its own, so the
    // row is played through once.
    if (type == AudioActionType::Loop) type = AudioActionType::Once;
    std::shared_ptr<AudioActionBase> action = NewAudio(type, id);
    if (!action) return;
    const bool first = queue_.empty();
    queue_.push_back(action);
    if (first) action->Play();
}

AudioCompositeBase::Result AudioSequence::Play(const IdList* ids) {
    if (destroyed_ || !ids) return std::nullopt;
    for (int id : *ids) PlayOneAudio(id);
    return std::nullopt;
}

void AudioSequence::OnActionStart(int guid) { SendStart(guid); }

void AudioSequence::OnActionEnd(int guid) {
    bool next = false;
    if (!stopping_ && !queue_.empty() && queue_.front()->GetAudioGuid() == guid) {
        queue_.pop_front();
        next = true;
    }
    SendEnd(guid);
    // Checked again because a listener of the end may have stopped the node. If it queued a sound
    // on the emptied queue, that one has already been played and this second Play does nothing.
    if (next && !stopping_ && !destroyed_ && !queue_.empty()) queue_.front()->Play();
}

void AudioSequence::Stop(int) {
    stopping_ = true;
    std::deque<std::shared_ptr<AudioActionBase>> queue;
    // Emptied first, so an end reported during StopAction finds no front and cannot start the next
    // sound.
    queue.swap(queue_);
    for (auto& action : queue) {
        if (action->GetAudioSource())
            StopAction(action);
        else
            action->Dispose();
    }
    Destroy();
}

void AudioSequence::Pause(bool pause) {
    for (auto& action : queue_)
        if (action->GetAudioSource()) action->Pause(pause);
}

void AudioSequence::Destroy() {
    std::deque<std::shared_ptr<AudioActionBase>> queue;
    queue.swap(queue_);
    for (auto& action : queue) action->Dispose();
    stopping_ = false;
    destroyed_ = true;
    DestroyObject();
}

// ---- single

AudioCompositeBase::Result AudioSingle::Play(const IdList* ids) {
    if (destroyed_) return std::nullopt;
    const int id = ids && !ids->empty() ? ids->front() : 0;
    std::shared_ptr<AudioActionBase> action = NewAudio(getAudioType(id), id);
    if (current_) {
        if (waiting_) waiting_->Dispose();
        // Set before the stop, since the end can be reported inside StopAction and OnActionEnd
        // then starts what waits. Example: A is fading out with B waiting when C arrives; B is
        // disposed, C waits, the second stop disposes A, StopAction takes its end and C plays.
        waiting_ = action;
        std::shared_ptr<AudioActionBase> current = current_;
        StopAction(current);
    } else if (action) {
        current_ = action;
        action->Play();
    }
    return std::nullopt;
}

void AudioSingle::OnActionStart(int guid) { SendStart(guid); }

void AudioSingle::OnActionEnd(int guid) {
    if (current_ && current_->GetAudioGuid() == guid) current_.reset();
    SendEnd(guid);
    // A listener of the end may have called Play and filled current_; the waiting sound then stays
    // until that one ends.
    if (!current_ && waiting_ && !destroyed_) {
        current_ = std::move(waiting_);
        waiting_.reset();
        current_->Play();
    }
}

void AudioSingle::Stop(int) {
    if (current_) {
        std::shared_ptr<AudioActionBase> current = std::move(current_);
        current_.reset();
        if (waiting_) waiting_->Dispose();
        waiting_.reset();
        StopAction(current);
    }
    Destroy();
}

void AudioSingle::Pause(bool pause) {
    if (current_ && current_->GetAudioSource()) current_->Pause(pause);
}

void AudioSingle::Destroy() {
    // Set before disposing, so that an end arriving meanwhile does not start the waiting sound.
    destroyed_ = true;
    if (current_) current_->Dispose();
    if (waiting_) waiting_->Dispose();
    current_.reset();
    waiting_.reset();
    DestroyObject();
}

}  // namespace GameFramework
