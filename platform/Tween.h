#pragma once
// Tweens of the engine stand-in: a value of a target (a float, a 2- or 3-vector, a
// colour) moved from its value at the tween's start to an end value over a time,
// through an ease. Tweens advance in the late phase of the frame loop, in the order
// they were started, on scaled time unless set to real time. Rules:
// - a tween started before the late phase of a frame first advances in that
//   frame's late phase (one started during the pass itself, the next frame);
// - two tweens on one property both run; the one started later writes last;
// - a destroyed target ends its tweens at once, without their callbacks;
// - completion runs after the final value has been written;
// - a kill leaves the value where it is (a kill with completion jumps to the end);
// - a paused tween keeps its time and value until played again (one paused before
//   its first pass takes its start value when it first moves or is restarted);
// - a looping tween (SetLoops) jumps back to its start value at the end of each loop
//   and carries the time past the end into the next one; endless loops never
//   complete; a sequence does not loop;
// - a kept tween (SetAutoKill(false)) stays usable after its end: it stops on its
//   end value, stays active and can be restarted or given a new end value.
// Per frame the pass allocates nothing.
//
//   Tweens::Fade(group, 0, 0.35f).SetEase(Ease::InBack).OnComplete([] { ... });
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace Engine {

class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;

enum class Ease : uint8_t { Linear = 1, InQuad, OutQuad, InOutQuad, InBack, OutBack, InOutBack };
// How a looping tween begins its next loop: from its start value again.
enum class LoopType : uint8_t { Restart };
constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kBackOvershoot = 1.70158f;
// The eased value at t in [0, 1] (0 at 0, 1 at 1).
float Evaluate(Ease ease, float t, float overshoot = kBackOvershoot);

// Up to four channels of a tweened value.
struct TweenValue {
    std::array<float, 4> v{};
};

namespace detail {
struct TweenCore;
}

// Handle of a started tween; a default handle refers to none.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease, float overshoot = kBackOvershoot);
    // Waits that many seconds (of its own time) before it starts.
    Tween& SetDelay(float seconds);
    // On real (unscaled) time when set, independent of the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnComplete(std::function<void()> fn);
    // Played backwards: it runs from the end value to the start value (the ease
    // unchanged) and ends on the start value.
    Tween& SetBackwards(bool on = true);
    // A fixed start value instead of the target's value when the tween starts.
    Tween& From(float start);
    Tween& From(const Vector2& start);
    Tween& From(const Vector3& start);
    Tween& From(const Color& start);
    // Kept after its end (false) instead of ended for good (true, the default).
    Tween& SetAutoKill(bool autoKill);
    // Runs that many loops (-1: without end; 0 and 1: once).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Stops advancing where it is / goes on from there.
    Tween& Pause();
    Tween& Play();
    // A new end value; the start value (taken now if not yet) and the duration stay.
    Tween& ChangeEndValue(float end);
    Tween& ChangeEndValue(const Vector2& end);
    Tween& ChangeEndValue(const Vector3& end);
    Tween& ChangeEndValue(const Color& end);
    // Back to its start value and its time to zero (loops counted afresh), playing;
    // nothing for a sequence, a tween in one, or a tween that was killed or ended
    // without being kept.
    void Restart();

    bool valid() const { return static_cast<bool>(core_); }
    // Neither killed nor ended (a kept tween stays active after its end).
    bool IsActive() const;
    bool IsComplete() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Whole loops finished so far.
    int CompletedLoops() const;
    // Seconds from start to end, the delay included.
    float Duration() const;
    // Stops it where it is; with complete it jumps to the end and completes.
    void Kill(bool complete = false);
    // Jumps to the end value and runs the completion.
    void Complete();

protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    friend Tween MakeTween(std::shared_ptr<detail::TweenCore> core);
    Tween& FromValue(const TweenValue& start);
    Tween& EndValue(const TweenValue& end);
    std::shared_ptr<detail::TweenCore> core_;
};

// Tweens and callbacks on one time line. A tween placed in a sequence is driven by
// the sequence only.
class Sequence : public Tween {
public:
    Sequence() = default;
    // Places the tween after everything placed so far.
    Sequence& Append(const Tween& t);
    // Places the tween at the start of the last appended one.
    Sequence& Join(const Tween& t);
    Sequence& Insert(float at, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);

private:
    friend class Tweens;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// A handle of a core (the tween layer's own use).
Tween MakeTween(std::shared_ptr<detail::TweenCore> core);

class Tweens {
public:
    // A tween of any property; the target (may be null) ends it when destroyed.
    static Tween To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                    float duration);
    static Tween To(const Object* target, std::function<Vector2()> get, std::function<void(const Vector2&)> set,
                    const Vector2& end, float duration);
    static Tween To(const Object* target, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                    const Vector3& end, float duration);
    static Tween To(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                    const Color& end, float duration);

    // A tween that writes the field (channels consecutive floats) in place; the
    // field must live as long as the target (or the tween, without target).
    static Tween To(const Object* target, float* field, float end, float duration);
    static Tween To(const Object* target, float* field, int channels, const TweenValue& end, float duration);

    static Tween Fade(CanvasGroup* group, float endAlpha, float duration);
    static Tween Fade(Graphic* graphic, float endAlpha, float duration);
    static Tween ColorTo(Graphic* graphic, const Color& end, float duration);
    static Tween Scale(Transform* t, const Vector3& end, float duration);
    static Tween Move(Transform* t, const Vector3& endWorld, float duration);
    // The world z alone (x and y as they are at each step).
    static Tween MoveZ(Transform* t, float endWorldZ, float duration);
    // The world rotation to the one of the Euler angles (degrees), the shortest way
    // from the rotation the tween starts at (spherical interpolation, eased).
    static Tween Rotate(Transform* t, const Vector3& endEuler, float duration);
    static Tween LocalMove(Transform* t, const Vector3& end, float duration);
    static Tween AnchorPos(RectTransform* t, const Vector2& end, float duration);
    static Sequence NewSequence();

    // Kills every tween of the target; the number killed.
    static int Kill(const Object* target, bool complete = false);
    // The late-phase pass (called by the frame loop).
    static void Advance();
    static size_t RunningCount();
    static void ResetForTests();
};

}  // namespace Engine
