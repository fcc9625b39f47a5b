#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace Engine {

namespace {
// The ease curves; inlined into the tween pass.
inline float EaseAt(Ease ease, float t, float s) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
            u -= 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
    }
    return t;
}
}  // namespace

float Evaluate(Ease ease, float t, float s) { return EaseAt(ease, t, s); }

namespace detail {

// Completion is reached within this much of the end, so that a run of equal
// frame steps meant to add up to the duration does end it.
constexpr double kEndSlack = 1e-6;

struct TweenCore;
// Takes an ended or nested tween out of the pass's hot list (defined below).
void Unlist(TweenCore& c);
// Keeps a paused or kept-and-ended tween in the list without advancing it.
void Park(TweenCore& c);

struct TweenCore {
    int slot = -1;  // index in the running list; -1 when not in it
    double elapsed = 0;      // own time, delay included
    double invDuration = 0;  // 1 / duration once started (0 for no duration)
    double duration = 0, delay = 0;
    float* direct = nullptr;  // fields written in place (nullptr: through set)
    Ease ease = kDefaultEase;
    uint8_t channels = 4;
    bool hasTarget : 1 = false, unscaled : 1 = false, backwards : 1 = false, hasFrom : 1 = false;
    bool started : 1 = false, startTaken : 1 = false, complete : 1 = false, killed : 1 = false;
    bool nested : 1 = false, isSequence : 1 = false;
    bool autoKill : 1 = true, paused : 1 = false, noWrap : 1 = false;
    // Started, one field in place, not a sequence: the pass eases it inline.
    bool inlinePath : 1 = false;
    float from0 = 0, delta0 = 0;  // that field's first and last value apart
    float overshoot = kBackOvershoot;
    int loops = 1;  // -1: without end
    int loopsDone = 0;
    TweenValue start{}, end{};
    Ref<Object> target;

    struct Entry {
        double at;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    // What a plain in-place tween does without: made on first use.
    struct Cold {
        std::function<TweenValue()> get;
        std::function<void(const TweenValue&)> set;
        std::function<void()> onComplete;
        std::vector<Entry> entries;
        double lastAppendAt = 0;
    };
    std::unique_ptr<Cold> cold;
    Cold& C() {
        if (!cold) cold = std::make_unique<Cold>();
        return *cold;
    }

    bool done() const { return complete || killed; }
    // Not killed, and not ended for good.
    bool alive() const { return !killed && !(complete && autoKill); }
    double total() const { return delay + duration; }

    void TakeStart() {
        startTaken = true;
        invDuration = duration > 0 ? 1.0 / duration : 0.0;
        if (!hasFrom) {
            if (direct)
                for (int i = 0; i < channels; ++i) start.v[static_cast<size_t>(i)] = direct[i];
            else if (cold && cold->get)
                start = cold->get();
        }
        if (direct && channels == 1 && !isSequence && invDuration > 0) {
            inlinePath = true;
            TakeInline();
        }
    }
    void TakeInline() {
        from0 = backwards ? end.v[0] : start.v[0];
        delta0 = (backwards ? start.v[0] : end.v[0]) - from0;
    }

    void Apply(float k) {
        const TweenValue& from = backwards ? end : start;
        const TweenValue& to = backwards ? start : end;
        if (direct && channels == 1) {
            direct[0] = from.v[0] + (to.v[0] - from.v[0]) * k;
            return;
        }
        if (direct) {
            for (int i = 0; i < channels; ++i) {
                const auto c = static_cast<size_t>(i);
                direct[i] = from.v[c] + (to.v[c] - from.v[c]) * k;
            }
            return;
        }
        TweenValue v;
        for (size_t i = 0; i < v.v.size(); ++i) v.v[i] = from.v[i] + (to.v[i] - from.v[i]) * k;
        if (cold && cold->set) cold->set(v);
    }

    void Goto(double time) {
        if (done()) return;
        if (hasTarget && !target.alive()) {
            killed = true;  // the target went: no value, no callback
            Unlist(*this);
            return;
        }
        elapsed = time;
        double active = time - delay;
        if (active < 0) return;
        started = true;
        if (isSequence) {
            for (auto& e : C().entries) {
                if (active < e.at) continue;
                if (e.tween)
                    e.tween->Goto(active - e.at);
                else if (!e.fired) {
                    e.fired = true;
                    if (e.callback) e.callback();
                }
                if (killed) return;  // a callback killed the sequence (and unlisted it)
            }
        } else {
            if (!startTaken) TakeStart();
            // A loop that reached its end begins the next one with the time left over.
            if (loops != 1 && duration > 0 && !noWrap) {
                while (active + kEndSlack >= duration && (loops < 0 || loopsDone + 1 < loops)) {
                    active = std::max(0.0, active - duration);
                    ++loopsDone;
                }
                elapsed = delay + active;
            }
            // Within the slack of its end a tween ends on its end value.
            const bool ends = active + kEndSlack >= duration;
            const double u = invDuration > 0 && !ends ? std::min(active * invDuration, 1.0) : 1.0;
            Apply(EaseAt(ease, static_cast<float>(u), overshoot));
        }
        if (active + kEndSlack >= duration) {
            complete = true;
            ++loopsDone;
            if (autoKill)
                Unlist(*this);
            else
                Park(*this);
            if (cold && cold->onComplete) {
                auto fn = std::move(cold->onComplete);
                fn();
            }
        }
    }

    void KillTree() {
        killed = true;
        Unlist(*this);
        if (cold)
            for (auto& e : cold->entries)
                if (e.tween) e.tween->KillTree();
    }
};

}  // namespace detail

namespace {
using detail::TweenCore;
std::vector<std::shared_ptr<TweenCore>>& Running();
struct Hot;
std::vector<Hot>& HotList();
}  // namespace

namespace {

// The running tweens in start order, and beside each what the pass reads of it.
// A started single-field tween without target is eased from its Hot record alone
// (40 bytes, so that ten thousand of them stay in a core's cache beside their
// fields); the rest of what the pass may need lies in HotRest, read only for
// delayed tweens and on the way to the end.
std::vector<std::shared_ptr<TweenCore>>& Running() {
    static std::vector<std::shared_ptr<TweenCore>> list;
    return list;
}
enum HotFlags : uint8_t { kLive = 1, kInline = 2, kUnscaled = 4, kDelayed = 8 };
struct Hot {
    double elapsed = 0;
    // 1 / duration for a tween eased from this record; NaN otherwise, so that the
    // progress test of the tight loop fails for it.
    double fastInv = std::numeric_limits<double>::quiet_NaN();
    float* direct = nullptr;
    float from0 = 0, delta0 = 0, overshoot = kBackOvershoot;
    Ease ease = kDefaultEase;
    uint8_t flags = kLive;
};
static_assert(sizeof(Hot) <= 40);
struct HotRest {
    double delay = 0, duration = 0, invDuration = 0;
};
std::vector<Hot>& HotList() {
    static std::vector<Hot> list;
    return list;
}
std::vector<HotRest>& HotRestList() {
    static std::vector<HotRest> list;
    return list;
}

// Below this progress a tween eased from its record is surely short of its end (for
// durations over kFastMinDuration); the rest of the way is checked exactly.
constexpr double kFastBelow = 1.0 - 1.0 / 4096;
constexpr double kFastMinDuration = detail::kEndSlack * 8192;

std::shared_ptr<TweenCore> NewCore(const Object* target, float duration) {
    auto c = std::make_shared<TweenCore>();
    if (target) {
        c->target = Ref<Object>(const_cast<Object*>(target));
        c->hasTarget = true;
    }
    c->duration = std::max(0.0f, duration);
    c->slot = static_cast<int>(Running().size());
    Running().push_back(c);
    HotList().push_back(Hot{});
    HotRestList().push_back(HotRest{});
    return c;
}

}  // namespace

void detail::Unlist(TweenCore& c) {
    if (c.slot < 0) return;
    auto& hot = HotList();
    if (static_cast<size_t>(c.slot) < hot.size()) {
        Hot& h = hot[static_cast<size_t>(c.slot)];
        h.flags = static_cast<uint8_t>(h.flags & ~kLive);
        h.fastInv = std::numeric_limits<double>::quiet_NaN();
    }
    c.slot = -1;
}

void detail::Park(TweenCore& c) {
    if (c.slot < 0) return;
    Hot& h = HotList()[static_cast<size_t>(c.slot)];
    h.flags = static_cast<uint8_t>(h.flags & ~kInline);
    h.fastInv = std::numeric_limits<double>::quiet_NaN();
}

namespace {
// Copies what the inline path needs of a started tween.
void TakeHot(Hot& h, HotRest& r, const TweenCore& c) {
    r.delay = c.delay;
    r.invDuration = c.invDuration;
    r.duration = c.duration;
    h.direct = c.direct;
    h.from0 = c.from0;
    h.delta0 = c.delta0;
    h.overshoot = c.overshoot;
    h.ease = c.ease;
    h.flags = static_cast<uint8_t>(kLive | kInline | (c.unscaled ? kUnscaled : 0) | (c.delay != 0 ? kDelayed : 0));
    // A target's liveness is checked each pass, and very short tweens take the exact way.
    if (!c.hasTarget && c.duration > kFastMinDuration) h.fastInv = c.invDuration;
}

// A listed tween's record back on the inline path when it is eased there (else left
// to the exact way); its time stays.
void Relist(TweenCore& c) {
    if (c.slot < 0) return;
    Hot& h = HotList()[static_cast<size_t>(c.slot)];
    h.flags = static_cast<uint8_t>(h.flags | kLive);
    if (c.inlinePath && c.startTaken && !c.paused && !c.complete) TakeHot(h, HotRestList()[static_cast<size_t>(c.slot)], c);
}
// The time the pass holds for a listed tween (the core's own for any other).
double& ElapsedOf(TweenCore& c) { return c.slot >= 0 ? HotList()[static_cast<size_t>(c.slot)].elapsed : c.elapsed; }

TweenValue Pack(float a, float b = 0, float c = 0, float d = 0) { return TweenValue{{a, b, c, d}}; }
TweenValue Pack(const Vector2& v) { return Pack(v.x, v.y); }
TweenValue Pack(const Vector3& v) { return Pack(v.x, v.y, v.z); }
TweenValue Pack(const Color& c) { return Pack(c.r, c.g, c.b, c.a); }
}  // namespace

// ----- Tween -----

Tween MakeTween(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (core_) {
        core_->ease = ease;
        core_->overshoot = overshoot;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (core_) core_->unscaled = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->C().onComplete = std::move(fn);
    return *this;
}
Tween& Tween::SetBackwards(bool on) {
    if (core_) core_->backwards = on;
    return *this;
}
Tween& Tween::FromValue(const TweenValue& start) {
    if (core_) {
        core_->start = start;
        core_->hasFrom = true;
    }
    return *this;
}
Tween& Tween::From(float s) { return FromValue(Pack(s)); }
Tween& Tween::From(const Vector2& s) { return FromValue(Pack(s)); }
Tween& Tween::From(const Vector3& s) { return FromValue(Pack(s)); }
Tween& Tween::From(const Color& s) { return FromValue(Pack(s)); }

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType) {
    if (core_ && !core_->isSequence) core_->loops = loops < 0 ? -1 : std::max(1, loops);
    return *this;
}
Tween& Tween::Pause() {
    if (core_ && core_->alive() && !core_->paused) {
        core_->elapsed = ElapsedOf(*core_);
        core_->paused = true;
        detail::Park(*core_);
    }
    return *this;
}
Tween& Tween::Play() {
    if (core_ && core_->alive() && core_->paused) {
        core_->paused = false;
        Relist(*core_);
    }
    return *this;
}
Tween& Tween::EndValue(const TweenValue& end) {
    if (!core_ || !core_->alive() || core_->isSequence) return *this;
    TweenCore& c = *core_;
    c.end = end;
    if (!c.startTaken)
        c.TakeStart();
    else if (c.inlinePath)
        c.TakeInline();
    if (c.slot >= 0 && (HotList()[static_cast<size_t>(c.slot)].flags & kInline))
        TakeHot(HotList()[static_cast<size_t>(c.slot)], HotRestList()[static_cast<size_t>(c.slot)], c);
    return *this;
}
Tween& Tween::ChangeEndValue(float e) { return EndValue(Pack(e)); }
Tween& Tween::ChangeEndValue(const Vector2& e) { return EndValue(Pack(e)); }
Tween& Tween::ChangeEndValue(const Vector3& e) { return EndValue(Pack(e)); }
Tween& Tween::ChangeEndValue(const Color& e) { return EndValue(Pack(e)); }

void Tween::Restart() {
    if (!core_ || !core_->alive() || core_->isSequence || core_->nested) return;
    TweenCore& c = *core_;
    if (c.hasTarget && !c.target.alive()) {
        c.KillTree();
        return;
    }
    if (!c.startTaken) c.TakeStart();
    c.complete = false;
    c.paused = false;
    c.loopsDone = 0;
    c.elapsed = 0;
    ElapsedOf(c) = 0;
    c.Apply(EaseAt(c.ease, 0.0f, c.overshoot));
    Relist(c);
}

bool Tween::IsActive() const { return core_ && core_->alive(); }
bool Tween::IsComplete() const { return core_ && core_->complete; }
bool Tween::IsPlaying() const { return core_ && core_->alive() && !core_->paused && !core_->complete; }
int Tween::CompletedLoops() const { return core_ ? core_->loopsDone : 0; }
float Tween::Duration() const { return core_ ? static_cast<float>(core_->total()) : 0.0f; }

void Tween::Kill(bool complete) {
    if (!core_ || !core_->alive()) return;
    if (complete) Complete();
    // A kept tween ends for good only by a kill.
    if (!complete || !core_->autoKill) core_->KillTree();
}

void Tween::Complete() {
    if (!core_ || core_->done()) return;
    core_->noWrap = true;  // the end of the last loop, however many are left
    core_->Goto(core_->total());
    core_->noWrap = false;
}

// ----- Sequence -----

namespace {
void Place(TweenCore& seq, double at, const Tween& t, const std::shared_ptr<TweenCore>& child) {
    if (!child || child.get() == &seq) return;
    child->nested = true;
    detail::Unlist(*child);
    seq.C().entries.push_back({at, child, nullptr, false});
    seq.duration = std::max(seq.duration, at + child->total());
    (void)t;
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    if (core_) {
        core_->C().lastAppendAt = core_->duration;
        Place(*core_, core_->duration, t, t.core_);
    }
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    if (core_) Place(*core_, core_->C().lastAppendAt, t, t.core_);
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
    if (core_) Place(*core_, std::max(0.0f, at), t, t.core_);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (core_) core_->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (core_) core_->C().entries.push_back({core_->duration, nullptr, std::move(fn), false});
    return *this;
}

// ----- Tweens -----

namespace {
template <class V>
V Unpack(const TweenValue& t);
template <>
float Unpack<float>(const TweenValue& t) { return t.v[0]; }
template <>
Vector2 Unpack<Vector2>(const TweenValue& t) { return {t.v[0], t.v[1]}; }
template <>
Vector3 Unpack<Vector3>(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
template <>
Color Unpack<Color>(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }

// A tween through a getter and a setter of a value of kind V.
template <class V, class Get, class Set>
Tween Through(const Object* target, Get get, Set set, const V& end, float duration) {
    auto c = NewCore(target, duration);
    c->C().get = [get = std::move(get)] { return Pack(get ? get() : V{}); };
    c->C().set = [set = std::move(set)](const TweenValue& v) {
        if (set) set(Unpack<V>(v));
    };
    c->end = Pack(end);
    return MakeTween(c);
}
}  // namespace

Tween Tweens::To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                 float duration) {
    return Through(target, std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(const Object* target, std::function<Vector2()> get, std::function<void(const Vector2&)> set,
                 const Vector2& end, float duration) {
    return Through(target, std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(const Object* target, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                 const Vector3& end, float duration) {
    return Through(target, std::move(get), std::move(set), end, duration);
}
Tween Tweens::To(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                 const Color& end, float duration) {
    return Through(target, std::move(get), std::move(set), end, duration);
}

Tween Tweens::To(const Object* target, float* field, int channels, const TweenValue& end, float duration) {
    auto c = NewCore(target, duration);
    c->direct = field;
    c->channels = static_cast<uint8_t>(std::clamp(channels, 1, 4));
    c->end = end;
    return Tween(c);
}

Tween Tweens::To(const Object* target, float* field, float end, float duration) {
    return To(target, field, 1, Pack(end), duration);
}

Tween Tweens::Fade(CanvasGroup* g, float endAlpha, float duration) { return To(g, &g->alpha, endAlpha, duration); }

Tween Tweens::Fade(Graphic* g, float endAlpha, float duration) { return To(g, &g->color.a, endAlpha, duration); }

Tween Tweens::ColorTo(Graphic* g, const Color& end, float duration) {
    static_assert(sizeof(Color) == 4 * sizeof(float));
    return To(g, &g->color.r, 4, Pack(end), duration);
}

Tween Tweens::Scale(Transform* t, const Vector3& end, float duration) {
    return To(
        t, std::function<Vector3()>([t] { return t->localScale(); }), [t](const Vector3& v) { t->setLocalScale(v); },
        end, duration);
}

Tween Tweens::Move(Transform* t, const Vector3& end, float duration) {
    return To(
        t, std::function<Vector3()>([t] { return t->position(); }), [t](const Vector3& v) { t->setPosition(v); }, end,
        duration);
}

Tween Tweens::MoveZ(Transform* t, float end, float duration) {
    return To(
        t, std::function<float()>([t] { return t->position().z; }),
        [t](float z) {
            const Vector3 p = t->position();
            t->setPosition({p.x, p.y, z});
        },
        end, duration);
}

namespace {
// From a to b at k (0 at a, 1 at b; beyond both for eases that overshoot), the
// shorter way round.
Quaternion Slerp(const Quaternion& a, Quaternion b, float k) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - k, wb = k;
    if (dot < 0.9995f) {
        const float angle = std::acos(std::min(dot, 1.0f));
        const float s = std::sin(angle);
        wa = std::sin((1 - k) * angle) / s;
        wb = std::sin(k * angle) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}
}  // namespace

Tween Tweens::Rotate(Transform* t, const Vector3& endEuler, float duration) {
    // The tween runs a fraction from 0 to 1; the start rotation is taken when the
    // tween takes its start value.
    struct Turn {
        Quaternion from, to;
    };
    auto turn = std::make_shared<Turn>(Turn{Quaternion::identity(), Quaternion::Euler(endEuler)});
    return To(
        t,
        std::function<float()>([t, turn] {
            turn->from = t->rotation();
            return 0.0f;
        }),
        [t, turn](float k) { t->setRotation(k == 1.0f ? turn->to : Slerp(turn->from, turn->to, k)); }, 1.0f, duration);
}

Tween Tweens::LocalMove(Transform* t, const Vector3& end, float duration) {
    return To(
        t, std::function<Vector3()>([t] { return t->localPosition(); }),
        [t](const Vector3& v) { t->setLocalPosition(v); }, end, duration);
}

Tween Tweens::AnchorPos(RectTransform* t, const Vector2& end, float duration) {
    static_assert(sizeof(Vector2) == 2 * sizeof(float));
    return To(t, &t->anchoredPosition.x, 2, Pack(end), duration);
}

Sequence Tweens::NewSequence() {
    auto c = NewCore(nullptr, 0);
    c->isSequence = true;
    return Sequence(c);
}

int Tweens::Kill(const Object* target, bool complete) {
    int n = 0;
    // Copy: a completion may start or kill tweens.
    const auto list = Running();
    for (auto& c : list)
        if (c->alive() && !c->nested && c->hasTarget && c->target.raw() == target) {
            Tween(c).Kill(complete);
            ++n;
        }
    return n;
}

void Tweens::Advance() {
    auto& list = Running();
    auto& hot = HotList();
    auto& rest = HotRestList();
    size_t n = list.size();  // tweens started during the pass wait for the next frame
    const double scaled = Time::deltaTime(), real = Time::unscaledDeltaTime();
    bool ended = false;
    size_t i = 0;
    while (i < n) {
        // The common case in a tight run: started single-field tweens without target,
        // short of their end, eased inline from their records.
        Hot* const run = hot.data();
        const HotRest* const runRest = rest.data();
        for (; i < n; ++i) {
            Hot& h = run[i];
            const double t = h.elapsed + ((h.flags & kUnscaled) ? real : scaled);
            const double active = (h.flags & kDelayed) ? t - runRest[i].delay : t;
            const double u = active * h.fastInv;
            if (!(u < kFastBelow)) break;  // not eased from the record, ended, or near its end
            h.elapsed = t;
            *h.direct = h.from0 + h.delta0 * EaseAt(h.ease, static_cast<float>(u), h.overshoot);
        }
        if (i >= n) break;
        Hot& h = hot[i];
        if (!(h.flags & kLive)) {
            ended = true;
            ++i;
            continue;
        }
        TweenCore* c = list[i].get();
        if (c->paused || c->complete) {  // paused, or kept after its end
            ++i;
            continue;
        }
        const bool inlinePath = (h.flags & kInline) != 0;
        const double t = h.elapsed + ((inlinePath ? (h.flags & kUnscaled) != 0 : c->unscaled) ? real : scaled);
        const HotRest& r = rest[i];
        if (inlinePath && t - r.delay + detail::kEndSlack < r.duration && c->target.alive()) {
            h.elapsed = t;  // short of the end (and a live target): still inline
            *h.direct = h.from0 + h.delta0 * EaseAt(h.ease, static_cast<float>((t - r.delay) * r.invDuration), h.overshoot);
        } else {
            c->Goto(t);  // may start tweens (the lists may move)
            Hot& after = hot[i];
            after.elapsed = c->elapsed;  // a loop may have carried it back
            if (!(after.flags & kLive))
                ended = true;
            else if (c->inlinePath && !inlinePath && !c->paused && !c->complete)
                TakeHot(after, rest[i], *c);
            n = std::min(n, list.size());
        }
        ++i;
    }
    if (!ended) return;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!(hot[i].flags & kLive)) continue;
        if (kept != i) {
            list[kept] = std::move(list[i]);
            hot[kept] = hot[i];
            rest[kept] = rest[i];
        }
        list[kept]->slot = static_cast<int>(kept);
        ++kept;
    }
    list.resize(kept);
    hot.resize(kept);
    rest.resize(kept);
}

size_t Tweens::RunningCount() {
    size_t n = 0;
    for (auto& c : Running())
        if (!c->nested && !c->done()) ++n;
    return n;
}

void Tweens::ResetForTests() {
    for (auto& c : Running()) c->slot = -1;
    Running().clear();
    HotList().clear();
    HotRestList().clear();
}

}  // namespace Engine
