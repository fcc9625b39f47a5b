/*
 * Drives the frame: each Step advances the clock, drains posted messages, then runs input, fixed
 * steps, behaviour callbacks, routines, destruction and rendering in a fixed order. A single
 * LoopState holds the owning object list, the behaviour list, hooks, messages and destruction
 * lists; only the messages have a lock, so the rest is for the main thread. Destruction has two
 * stages: QueueDestroy flags at once and parks an owner, and ProcessDestroyQueue later passes it
 * to DestroyNow, which runs the callbacks and drops ownership. Behaviour callbacks, hooks and
 * messages run inside Guard, so an exception in one is logged and the frame continues.
 */
#include "platform/Template.h"
#include "platform/Texture.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <mutex>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SystemProfile.h"
#include "platform/Mask.h"
#include "platform/Physics.h"
#include "platform/RichText.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace Engine {
namespace {

// Held weakly, so a pending delay does not keep the object alive. The deadline is in scaled time:
// a time scale of 0 stops the countdown.
struct PendingDestroy {
    std::weak_ptr<Object> obj;
    double deadline;  // scaled time
};

struct LoopState {
    std::vector<std::shared_ptr<GameObject>> objects;  // creation order, owners
    // Entries of destroyed behaviours stay in place until CompactBehaviours erases them, so
    // indices hold during a pass.
    std::vector<Ref<Behaviour>> behaviours;            // creation order
    std::vector<std::shared_ptr<Object>> destroyQueue;  // destroyed, awaiting end of frame
    std::vector<PendingDestroy> delayed;
    // Guards messages only; Post may be called from other threads.
    std::mutex messageMutex;
    std::deque<std::function<void()>> messages;
    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks;
    int nextHookId = 1;
    std::vector<std::function<void()>> beforeScene, afterScene;
    // A count rather than a flag, because passes can nest when a callback starts another one.
    int behaviourPasses = 0;         // ForEachBehaviour passes in progress
    bool behavioursDirty = false;    // destroyed behaviours to drop from the list
};

// Built on first use, so a registration made during static initialisation already finds a
// constructed state.
LoopState& Loop() {
    static LoopState s;
    return s;
}

// Because of the copy, a hook removed during the run still gets its call in this run, and one
// added waits for the phase's next run.
void RunHooks(Phase phase) {
    // Copy: a hook may add or remove hooks.
    auto hooks = Loop().hooks;
    for (auto& h : hooks)
        if (h.phase == phase) EngineLoop::Guard("phase hook", h.fn);
}

// Drops released behaviours from the list, never while a pass walks it.
void CompactBehaviours() {
    auto& s = Loop();
    // During a pass the dirty flag stays set, so the next call outside a pass does the work.
    if (!s.behavioursDirty || s.behaviourPasses > 0) return;
    s.behavioursDirty = false;
    s.behaviours.erase(std::remove_if(s.behaviours.begin(), s.behaviours.end(),
                                      [](const Ref<Behaviour>& r) { return r.raw() == nullptr || !r.alive(); }),
                       s.behaviours.end());
}

// Walks by index, since f may append to the list and reallocate it. With 3 behaviours at the start
// and one added by the second, the pass still ends after the third.
template <class F>
void ForEachBehaviour(F&& f) {
    CompactBehaviours();
    auto& s = Loop();
    auto& list = s.behaviours;
    const size_t n = list.size();  // behaviours added during the pass wait for the next one
    ++s.behaviourPasses;
    // The destructor lowers the count even when f throws; a count left above 0 would stop
    // compaction for good.
    struct PassEnd {
        ~PassEnd() { --Loop().behaviourPasses; }
    } end;
    // The second bound covers a list that is cleared or shortened while f runs.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Behaviour* b = list[i].get();
        if (b) f(b);
    }
}

// Pre-order, parent before children: A with children B (holding C) and D gives A, B, C, D.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectTree(c->gameObject(), out);
}

}  // namespace

void EngineLoop::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogException(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string("Exception in ") + what + ": unknown exception");
    }
}

// The list takes a shared owner, which keeps the object alive until DestroyNow erases the entry or
// a reset clears the list.
void EngineLoop::RegisterObject(const std::shared_ptr<GameObject>& go) { Loop().objects.push_back(go); }

void EngineLoop::RegisterBehaviour(Behaviour* b) { Loop().behaviours.emplace_back(b); }

std::vector<GameObject*> AllGameObjects() {
    std::vector<GameObject*> out;
    out.reserve(Loop().objects.size());
    // Flagged objects remain in the list until the end of the frame, hence the filter.
    for (auto& go : Loop().objects)
        if (!go->destroyed()) out.push_back(go.get());
    return out;
}

// Destruction: the object (and for a scene object its whole tree and components)
// is flagged at once; callbacks run and memory goes at the end of the frame.
void EngineLoop::QueueDestroy(Object* obj, float delay) {
    // Expects a non-null obj, unlike DestroyNow, which returns on null.
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the transform component is not permitted; destroy the object instead.");
        return;
    }
    std::shared_ptr<Object> owner = obj->weak_from_this().lock();
    // A delayed object is not flagged yet and lives on normally. With delay 2 at time 10 the
    // deadline is 12, and the first queue run at time 12 or later flags and destroys it.
    if (delay > 0 && owner) {
        Loop().delayed.push_back({owner, Time::time() + delay});
        return;
    }
    // The list is complete before this call sets any flag, so the tree walk never meets a tree it
    // has half flagged.
    std::vector<Object*> flagged;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> all;
        CollectTree(go, all);
        for (GameObject* g : all) {
            for (auto* c : g->components()) flagged.push_back(c);
            flagged.push_back(g);
        }
    } else {
        flagged.push_back(obj);
    }
    for (Object* o : flagged) o->destroyed_ = true;
    // An object not owned by a shared pointer cannot be kept to the end of the
    // frame: it is only flagged.
    if (owner) Loop().destroyQueue.push_back(std::move(owner));
}

void EngineLoop::DestroyNow(Object* obj) {
    // An object queued twice, or already released along with its parent, stops here, so its
    // callbacks run once.
    if (!obj || obj->released_) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the transform component is not permitted; destroy the object instead.");
        return;
    }
    // Holds the object through the whole call, since the erase further down may drop its last
    // other owner.
    std::shared_ptr<Object> keep = obj->weak_from_this().lock();
    std::vector<GameObject*> tree;
    std::vector<std::shared_ptr<Component>> comps;  // kept alive through the callbacks
    auto* go = dynamic_cast<GameObject*>(obj);
    auto* comp = go ? nullptr : dynamic_cast<Component*>(obj);
    if (go) {
        CollectTree(go, tree);
        for (GameObject* g : tree)
            for (auto& c : g->components_) comps.push_back(c);
    } else if (comp) {
        if (auto sp = std::dynamic_pointer_cast<Component>(keep))
            comps.push_back(sp);
        else
            comp = nullptr;  // not shared-owned: no callbacks beyond the flag
    }
    // All flags are set before the first callback, so a callback that calls DestroyNow on a member
    // of this tree returns early instead of recursing.
    obj->destroyed_ = true;
    obj->released_ = true;
    for (GameObject* g : tree) g->destroyed_ = g->released_ = true;
    for (auto& c : comps) c->destroyed_ = c->released_ = true;
    for (auto& c : comps) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            Scheduler::StopAllOn(b);
            // OnDisable goes only to a behaviour that had its enable delivered; the flag is
            // cleared first so the pair cannot be closed twice.
            if (b->enableDelivered_) {
                b->enableDelivered_ = false;
                Guard("OnDisable", [b] { b->OnDisable(); });
            }
            // A behaviour that never awoke gets no OnDestroy.
            if (b->awoken_) Guard("OnDestroy", [b] { b->OnDestroy(); });
        }
        Component* raw = c.get();
        Guard("destroy", [raw] { raw->OnEngineDestroy(); });
    }
    // Objects follow all components of the tree. The components' gameObject_ links are cut only
    // later, so OnDestroy can still reach its object.
    for (GameObject* g : tree) Guard("destroy", [g] { g->OnEngineDestroy(); });
    // Covers objects that are neither scene objects nor components. Without a shared owner they
    // get the flags alone.
    if (!go && !comp && keep) Guard("destroy", [obj] { obj->OnEngineDestroy(); });

    auto& s = Loop();
    if (go) {
        go->transform()->Detach();
        // Components that outlive their object (held elsewhere) no longer point to it.
        for (auto& c : comps) c->gameObject_ = nullptr;
        // Drop the owners of the whole tree.
        s.objects.erase(std::remove_if(s.objects.begin(), s.objects.end(),
                                       [&](const std::shared_ptr<GameObject>& o) {
                                           // Compares addresses only, so no tree entry is
                                           // dereferenced after its owner may have gone.
                                           return std::find(tree.begin(), tree.end(), o.get()) != tree.end();
                                       }),
                        s.objects.end());
    } else if (comp && comp->gameObject()) {
        // The erase drops the object's ownership of the component; comps still holds it, so
        // clearing its link afterwards is valid.
        auto& list = comp->gameObject()->components_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [comp](const std::shared_ptr<Component>& p) { return p.get() == comp; }),
                   list.end());
        comp->gameObject_ = nullptr;
    }
    // When called from inside a pass, the compaction is put off and the next outermost
    // ForEachBehaviour performs it.
    s.behavioursDirty = true;
    CompactBehaviours();
}

void EngineLoop::ProcessDestroyQueue() {
    auto& s = Loop();
    // Delayed destruction whose time has come.
    std::vector<PendingDestroy> still;
    // QueueDestroy with delay 0 only sets flags and fills destroyQueue, so it cannot disturb this
    // loop. Objects already gone or flagged by other means are dropped from the list.
    for (auto& d : s.delayed) {
        auto p = d.obj.lock();
        if (!p || p->destroyed()) continue;
        if (Time::time() >= d.deadline)
            QueueDestroy(p.get(), 0);
        else
            still.push_back(d);
    }
    s.delayed = std::move(still);
    // Repeats until empty, because OnDestroy may queue further objects. The batch is moved out
    // first, since such a push could reallocate the vector being walked.
    while (!s.destroyQueue.empty()) {
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        // Already carried out (with an ancestor, or at once) objects are skipped.
        for (auto& obj : queue) DestroyNow(obj.get());
    }
}

void EngineLoop::Post(std::function<void()> message) {
    auto& s = Loop();
    std::lock_guard lock(s.messageMutex);
    s.messages.push_back(std::move(message));
}

void EngineLoop::SendMessageToObject(const std::string& objectName, const std::string& method,
                                     const std::string& arg) {
    // The strings are captured by copy because the call runs later. The name is looked up at
    // delivery, so an object created after the send can still receive it.
    Post([objectName, method, arg] {
        GameObject* go = GameObject::Find(objectName);
        if (!go) {
            Debug::LogWarning("SendMessage: no active object named " + objectName);
            return;
        }
        if (!go->SendMessage(method, arg))
            Debug::LogWarning("SendMessage " + method + " has no receiver on " + objectName);
    });
}

int EngineLoop::AddPhaseHook(Phase phase, std::function<void()> fn) {
    auto& s = Loop();
    // Ids are not reused, even after ResetForTests, so a stale id cannot remove a newer hook.
    const int id = s.nextHookId++;
    s.hooks.push_back({id, phase, std::move(fn)});
    return id;
}

void EngineLoop::RemovePhaseHook(int id) {
    auto& h = Loop().hooks;
    // An unknown id removes nothing.
    h.erase(std::remove_if(h.begin(), h.end(), [id](const LoopState::Hook& x) { return x.id == id; }), h.end());
}

void EngineLoop::AddStartupHook(StartupHook when, std::function<void()> fn) {
    (when == StartupHook::BeforeSceneLoad ? Loop().beforeScene : Loop().afterScene).push_back(std::move(fn));
}

void EngineLoop::Boot(const std::string& firstScene) {
    Thread::RecordMainThread();
    // The project's settings that the data carries.
    if (!Application::dataPath().empty())
        SortingLayer::LoadProjectSettings(Application::dataPath() + "/" + SortingLayer::kProjectFile);
    for (auto& h : Loop().beforeScene) Guard("start-up hook", h);
    // An empty name loads no scene, yet the after-scene hooks still run.
    if (!firstScene.empty()) SceneManager::LoadSceneNow(firstScene, LoadSceneMode::Single);
    for (auto& h : Loop().afterScene) Guard("start-up hook", h);
}

void EngineLoop::Step(float dt) {
    auto& s = Loop();
    auto& t = Time::s_;
    // 1. clock
    if (dt < 0) dt = 0;
    t.frameCount += 1;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    Time::realtime_.store(Time::realtime_.load() + dt);
    // The maximum step caps the scaled delta, so a slowed clock (whose maximum step
    // is slowed with it) keeps its frames whole.
    t.deltaTime = std::min(dt * t.timeScale, t.maximumDeltaTime);
    // Scaled time grows by the capped delta. With scale 1 and a maximum step of 0.1, a dt of 0.5
    // adds 0.1 here but 0.5 to unscaledTime.
    t.time += t.deltaTime;

    // 2. platform messages, in arrival order
    std::deque<std::function<void()>> msgs;
    {
        // Swapping under the lock lets the messages run without it. A message may therefore call
        // Post without deadlock, and what it posts runs next frame.
        std::lock_guard lock(s.messageMutex);
        msgs.swap(s.messages);
    }
    for (auto& m : msgs) Guard("platform message", m);
    RunHooks(Phase::Messages);

    // 3. input, then the pointer's press and release over colliders
    Input::BeginFrame();
    Physics::SendMouseEvents();
    RunHooks(Phase::Input);

    // 4. fixed steps
    t.fixedAccumulator += t.deltaTime;
    // The remainder carries over: 0.05 accumulated with a step of 0.02 runs two steps and leaves
    // 0.01. The test above 0 prevents an endless loop with a zero step.
    while (t.fixedAccumulator >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachBehaviour([](Behaviour* b) {
            // Start runs later in the frame than this, so a behaviour's first FixedUpdate comes in
            // the frame after its Start at the earliest.
            if (b->started_ && b->isActiveAndEnabled()) Guard("FixedUpdate", [b] { b->FixedUpdate(); });
        });
        RunHooks(Phase::FixedStep);
        t.inFixedStep = false;
    }

    // 5. first-frame callbacks, then per-frame callbacks
    ForEachBehaviour([](Behaviour* b) {
        if (!b->started_ && b->isActiveAndEnabled() && b->awoken_) {
            // Set before the call, so a Start that throws is not repeated and the behaviour still
            // gets its updates. An inactive behaviour is tested again each frame until it can
            // start.
            b->started_ = true;
            Guard("Start", [b] { b->Start(); });
        }
    });
    // A separate pass, so all of this frame's Start calls finish before the first Update. A
    // behaviour created by a Start is not started yet and is skipped here.
    ForEachBehaviour([](Behaviour* b) {
        if (b->started_ && b->isActiveAndEnabled()) Guard("Update", [b] { b->Update(); });
    });
    RunHooks(Phase::Update);

    // 6. routines
    Scheduler::ResumeReady();
    RunHooks(Phase::Routines);

    // 7. late callbacks, tweens
    ForEachBehaviour([](Behaviour* b) {
        if (b->started_ && b->isActiveAndEnabled()) Guard("LateUpdate", [b] { b->LateUpdate(); });
    });
    Tweens::Advance();
    RunHooks(Phase::Late);
    // GUI pass: the frame's GUI events one by one, each to every behaviour.
    if (!Input::guiEvents().empty()) {
        // With no GUI events there is no OnGUI call at all in the frame.
        Input::DeliverGuiEvents([] {
            ForEachBehaviour([](Behaviour* b) {
                if (b->started_ && b->isActiveAndEnabled()) Guard("OnGUI", [b] { b->OnGUI(); });
            });
        });
    }
    // The audio mix: one block of the unscaled delta, with what this frame started,
    // stopped or changed (Audio.h).
    AudioMixer::Advance(dt);

    // 8. end of frame
    Scheduler::ResumeEndOfFrame();
    RunHooks(Phase::EndOfFrame);
    // The first run finishes this frame's destructions before scenes load; the second carries out
    // whatever was queued during the loads, so it is gone before the canvas update.
    ProcessDestroyQueue();
    SceneManager::ProcessPendingLoads();
    ProcessDestroyQueue();

    // 9. render: the canvas update first
    CanvasUpdateRegistry::PerformUpdate();
    RunHooks(Phase::Render);
}

void EngineLoop::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool EngineLoop::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step(dt);
    }
    // Tests once more after the last step, so a condition reached by that step counts. With
    // maxFrames 0 this is a plain test without stepping.
    return pred();
}

void EngineLoop::ApplicationFocus(bool focus) {
    ForEachBehaviour([focus](Behaviour* b) {
        // Does not ask for started_, so an enabled behaviour can get this before its Start.
        if (b->isActiveAndEnabled()) Guard("OnApplicationFocus", [b, focus] { b->OnApplicationFocus(focus); });
    });
}

void EngineLoop::ApplicationPause(bool paused) {
    ForEachBehaviour([paused](Behaviour* b) {
        if (b->isActiveAndEnabled()) Guard("OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
    });
}

void EngineLoop::ApplicationQuit() {
    // Runs before the preferences are saved, so values set in OnApplicationQuit are still written.
    ForEachBehaviour([](Behaviour* b) {
        if (b->isActiveAndEnabled()) Guard("OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    });
    HttpTransport::AbortAll();
    // The preference store is written on quit.
    if (!Application::persistentDataPath().empty() && !PlayerPrefs::Save())
        Debug::LogWarning("PlayerPrefs: could not write " + PlayerPrefs::FilePath());
}

void EngineLoop::ResetForTests() {
    HttpTransport::AbortAll();
    auto& s = Loop();
    Scheduler::Clear();
    // Destroy every root object (children go with them).
    for (int guard = 0; guard < 4 && !s.objects.empty(); ++guard) {
        // A copy, because DestroyNow erases from the live list. Callbacks may create new objects,
        // hence up to four rounds; whatever remains is cleared below without callbacks.
        auto objects = s.objects;
        for (auto& go : objects)
            if (!go->transform()->parent()) {
                // A callback of an earlier root may have removed this one already; then only the
                // copy holds it and it is passed over.
                const bool owned = std::any_of(s.objects.begin(), s.objects.end(),
                                               [&](const std::shared_ptr<GameObject>& o) { return o == go; });
                if (owned) DestroyNow(go.get());
            }
    }
    s.objects.clear();
    s.behaviours.clear();
    s.destroyQueue.clear();
    s.delayed.clear();
    {
        // Other threads may still be posting, so the lock is needed here too.
        std::lock_guard lock(s.messageMutex);
        s.messages.clear();
    }
    s.hooks.clear();
    s.beforeScene.clear();
    s.afterScene.clear();
    s.behavioursDirty = false;
    // Cleared a second time, since callbacks during the destruction above may have started new
    // routines.
    Scheduler::Clear();
    SceneManager::ResetForTests();
    Input::ResetForTests();
    SystemInfo::ResetForTests();
    Physics::ResetForTests();
    BaseRaycaster::ResetForTests();
    StencilMaterial::ResetForTests();
    RichTextEvents::ResetForTests();
    MaterialReferenceManager::ResetForTests();
    Resources::ResetForTests();
    Tweens::ResetForTests();
    SortingLayer::ResetForTests();
    CanvasUpdateRegistry::ResetForTests();
    SpriteAtlasManager::ResetForTests();
    AudioMixer::ResetForTests();
    SetImageLimits({});
    SetTemplateLimits({});
    Time::ResetForTests();
    Clock::UseSystemClock();  // a set local time was based on the old clock
}

}  // namespace Engine
