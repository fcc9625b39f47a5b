// The object pool against a model that finds everything by walking its entry list
// in order: random runs of registrations, spawns, give-backs (by object, target and
// hash code), lock, priority and hash code changes, clock steps both ways, releases,
// expiry and shutdowns, on twin sets of objects, must hand out the same objects,
// make the same callbacks in the same order, ask the same targets for their hash
// codes, fail with the same messages and leave the same entries behind.
#include <functional>
#include <map>
#include <random>

#include "resources/pools/ObjectPool.h"
#include "tests/resources/pools/PoolFixture.h"

namespace PoolTests::Model {
namespace {

using GameFramework::ObjectPool;
using GameFramework::ObjectPoolDefaults;
using GameFramework::PoolClock;
using GameFramework::PoolDateTime;
using GameFramework::PoolEntry;

// A target whose hash code is a shared value (0 until it is set) and that counts
// how often it is asked.
struct CountedHashThing {
    // The counters sit behind shared pointers so that the const GetHashCode can still raise asked,
    // and so that Run can change value through the Twin while a pooled object holds the same
    // target.
    std::shared_ptr<int> value = std::make_shared<int>(0);
    std::shared_ptr<int> asked = std::make_shared<int>(0);
    int GetHashCode() const {
        ++*asked;
        return *value;
    }
};

// A pooled object that writes what the pool does with it to its set's log.
class Tracked : public GameFramework::ObjectBase {
public:
    template <class U>
    Tracked(int id, std::vector<std::string>* log, std::string name, std::shared_ptr<U> target, int priority)
        : ObjectBase(std::move(name), std::move(target), priority), id_(id), log_(log) {}
    // The log gets the id and not the address: twins carry the same id, so the model's log and the
    // pool's log can be compared as plain text. Since the order of the lines counts as well, two
    // callbacks swapped within one call show up as a difference.
    void OnSpawn() override { log_->push_back("spawn " + std::to_string(id_)); }
    void OnUnspawn() override { log_->push_back("unspawn " + std::to_string(id_)); }
    void Release() override { log_->push_back("release " + std::to_string(id_)); }
    int Id() const { return id_; }

private:
    int id_;
    std::vector<std::string>* log_;
};
// Not exactly the pool's type, with a hash code that moves by a shared amount
// without SetHashCode: the pool asks it at every lookup.
struct TrackedKid : Tracked {
    using Tracked::Tracked;
    int HashCode() override {
        // A code of 0 stays 0 whatever the shift, because lookups by hash code reject 0 with
        // "Target is invalid.". A code of 7 with a shift of 5 gives 12, while a code of 0 with the
        // same shift still gives 0.
        const int code = Tracked::HashCode();
        return code == 0 ? 0 : code + *shift;
    }
    // The inherited constructors run this initializer too, so each kid starts with a shift of its
    // own at 0. Run has to write the same amount into both kids of a twin, or their codes drift
    // apart.
    std::shared_ptr<int> shift = std::make_shared<int>(0);
};

using Objects = std::vector<std::shared_ptr<Tracked>>;
// Type name as registered in SetUp, a dot, and the name Run gives the real pool. The model quotes
// it in its not-found message, which is compared with the pool's word for word, so all three
// places must change together.
const std::string kKey = "GameFramework.Tests.Tracked.p";

// The model: one entry list, every lookup a walk from its first entry, every release
// through the default filter.
class WalkingPool {
public:
    // The setters are used here so that bad values fail with the same messages as later changes.
    // The release pass they may start finds an empty list, and the members it reads already hold
    // their default initializers when the body runs.
    WalkingPool(bool multi, int capacity, float expireTime) : multi_(multi), interval_(expireTime) {
        SetCapacity(capacity);
        SetExpireTime(expireTime);
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    int CanReleaseCount() const { return static_cast<int>(Candidates().size()); }
    void SetCapacity(int capacity) { Change(capacity_, capacity, "Capacity is invalid."); }
    void SetExpireTime(float seconds) { Change(expireTime_, seconds, "ExpireTime is invalid."); }

    void Register(const std::shared_ptr<Tracked>& object, bool spawned) {
        if (!object) throw GameFramework::GameFrameworkException("Object is invalid.");
        // The same object may be registered twice and then has two entries. The pass that follows
        // counts the new entry as well, so with capacity 0 an unlocked object registered as free
        // can be released at once.
        entries_.push_back(std::make_shared<PoolEntry<Tracked>>(object, spawned));
        Release();
    }
    bool CanSpawn(const std::string& name) const { return Spawnable(name) != nullptr; }
    std::shared_ptr<Tracked> Spawn(const std::string& name) {
        auto entry = Spawnable(name);
        return entry ? entry->Spawn() : nullptr;
    }
    void Unspawn(const std::shared_ptr<Tracked>& object) {
        if (!object) throw GameFramework::GameFrameworkException("Object is invalid.");
        // An object is looked up by its hash code and not by identity. If two registered targets
        // both answer 5, giving back the second one reaches the entry that comes first in the
        // list.
        Unspawn(object->HashCode());
    }
    void Unspawn(int hashCode) {
        if (hashCode == 0) throw GameFramework::GameFrameworkException("Target is invalid.");
        // The walk stops at the first match, and this decides how often each counted target is
        // asked: the entries before the match are asked, those behind it are not. Run compares
        // these counts, so a walk that went on to the end would fail even with the right result.
        for (const auto& entry : entries_) {
            if (entry->Peek()->HashCode() == hashCode) return GiveBack(entry);
        }
        NotFound();
    }
    void Unspawn(const void* target) {
        if (!target) throw GameFramework::GameFrameworkException("Target is invalid.");
        // With an empty list a give-back by target is ignored, while the hash code form throws its
        // not-found message in the same state. The check has to come before ByTarget, which throws
        // when nothing matches.
        if (entries_.empty()) return;
        GiveBack(ByTarget(target));
    }
    void SetLocked(const void* target, bool locked) { ByTarget(target)->SetLocked(locked); }
    void SetPriority(const void* target, int priority) { ByTarget(target)->SetPriority(priority); }

    // Both operands are zero or more, so the subtraction cannot overflow. Below capacity it is
    // negative, and the overload turns that into 0, which leaves only expired objects to release.
    void Release() { Release(Count() - capacity_); }
    void Release(int count) {
        // A pass started for any reason restarts the automatic release timer, even if it ends up
        // releasing nothing.
        timer_ = 0;
        if (count < 0) count = 0;
        PoolDateTime cutoff = PoolClock::MinValue();
        // The default expire time means that nothing expires, so the cutoff stays at the clock's
        // lowest value. Any shorter time is rounded to whole milliseconds: 2 seconds give 2000.5,
        // cut to 2000.
        if (expireTime_ < ObjectPoolDefaults::ExpireTime)
            cutoff = PoolClock::Now() - std::chrono::milliseconds(static_cast<int64_t>(expireTime_ * 1000 + 0.5));
        // The filter gets a list of its own because it takes expired objects out of the list it is
        // handed. The entries change only in the loop below, from what the filter returns.
        Objects candidates = Candidates();
        for (const auto& object : ObjectPool<Tracked>::DefaultFilter(candidates, count, cutoff)) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (entries_[i]->Peek() != object) continue;
                // This copy keeps the entry alive once it is erased. The entry leaves the list
                // before its Release callback runs, and the break ends the search, so each time an
                // object is chosen costs it one entry.
                auto entry = entries_[i];
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                entry->Release();
                break;
            }
        }
    }
    void ReleaseAllUnused() {
        for (size_t i = 0; i < entries_.size();) {
            if (!Candidate(*entries_[i])) {
                // The index moves on only past an entry that stays. After an erase the next entry
                // has slid into position i, and stepping on would skip it.
                ++i;
                continue;
            }
            auto entry = entries_[i];
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            entry->Release();
        }
    }
    void Update(float realSeconds) {
        // Steps add up until they reach the interval: with an interval of 5, updates of 2 and 3
        // seconds start a pass. Release then sets the timer to 0, so time beyond the interval is
        // dropped and not carried over.
        timer_ += realSeconds;
        if (timer_ >= interval_) Release();
    }
    void Shutdown() {
        // The list is emptied before the first callback, and entries go in registration order
        // whether they are in use, locked or free. A moved-from vector has no specified content,
        // hence the explicit clear.
        auto entries = std::move(entries_);
        entries_.clear();
        for (const auto& entry : entries) entry->Release();
    }
    int Warnings() const { return warnings_; }
    std::vector<GameFramework::ObjectInfo> GetAllObjectInfos() const {
        std::vector<GameFramework::ObjectInfo> infos;
        for (const auto& e : entries_)
            infos.emplace_back(e->Name(), e->Locked(), e->Priority(), e->LastUseTime(), e->SpawnCount());
        return infos;
    }

private:
    using Entry = std::shared_ptr<PoolEntry<Tracked>>;
    static bool Candidate(const PoolEntry<Tracked>& e) { return !e.IsInUse() && !e.Locked(); }
    Objects Candidates() const {
        Objects candidates;
        for (const auto& e : entries_) {
            if (Candidate(*e)) candidates.push_back(e->Peek());
        }
        return candidates;
    }
    Entry Spawnable(const std::string& name) const {
        for (const auto& e : entries_) {
            // A lock plays no part here, since it holds back releases and not spawns. In a
            // multi-spawn pool the first entry of the name wins even while in use, so later
            // entries of that name are reached only once it is gone.
            if (e->Name() == name && (multi_ || !e->IsInUse())) return e;
        }
        return nullptr;
    }
    Entry ByTarget(const void* target) const {
        for (const auto& e : entries_) {
            if (e->Peek()->Target().get() == target) return e;
        }
        NotFound();
    }
    // Declared noreturn so that ByTarget and the hash code lookup can end in this call without
    // returning a value.
    [[noreturn]] static void NotFound() {
        throw GameFramework::GameFrameworkException("Can not find target in object pool '" + kKey + "'.");
    }
    void GiveBack(const Entry& entry) {
        // Giving back an entry that is not in use changes nothing and starts no release pass, so
        // the timer runs on. Run checks the number of warnings after each step.
        if (!entry->IsInUse()) {
            ++warnings_;
            return;
        }
        entry->Unspawn();
        // The entry may be a reference into entries_, and this pass can erase what it refers to,
        // so it must not be used after this call.
        Release();
    }
    template <class V>
    void Change(V& setting, V value, const char* message) {
        if (value < 0) throw GameFramework::GameFrameworkException(message);
        // An equal value returns without a release pass and leaves the timer alone. The range
        // check comes first, so a negative value throws and the old setting stays.
        if (setting == value) return;
        setting = value;
        Release();
    }

    std::vector<Entry> entries_;
    bool multi_;
    // Set once from the constructor's expire time. SetExpireTime does not touch it, so a model
    // built with 30 still waits 30 seconds between automatic passes after its expire time drops to
    // 2.
    float interval_;
    int capacity_ = 0;
    float expireTime_ = 0;
    float timer_ = 0;
    int warnings_ = 0;
};

// One object of each set, made alike.
struct Twin {
    std::shared_ptr<Tracked> model, pool;
    std::shared_ptr<CountedHashThing> modelTarget, poolTarget;  // set for counted targets
};

class ObjectPoolModelTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        // The registered name is the part of kKey before the pool's name, and the pool's messages
        // are expected to carry it.
        Engine::TypeRegistry::Register<Tracked>("GameFramework.Tests.Tracked");
    }

    // One random run; every difference fails with the run's seed and step.
    void Run(bool multi, unsigned seed, int steps, int nameCount) {
        // Every choice of a run comes from this generator, so a reported seed can be run again on
        // its own in the same build. Adding or dropping a single pick shifts all the choices after
        // it.
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto chance = [&](int percent) { return pick(100) < percent; };
        const std::string names[] = {"", "a", "b"};
        const int capacities[] = {0, 1, 2, 3, 5, 8, ObjectPoolDefaults::Capacity};
        const float expireTimes[] = {2, 5, 30, ObjectPoolDefaults::ExpireTime};
        const int codes[] = {0, 5, 6, 7};

        double now = 100;
        SetNow(now);
        // One test calls Run many times on the same fixture, so the logs and twins of the previous
        // seed have to go. Ids are positions in twins_ and start again at 0.
        logModel_.clear();
        logPool_.clear();
        twins_.clear();
        const int capacity = capacities[pick(7)];
        const float expireTime = expireTimes[pick(4)];
        WalkingPool model(multi, capacity, expireTime);
        ObjectPool<Tracked> pool("p", multi, capacity, expireTime, 0);

        // Needs at least one twin, since pick(0) would divide by zero. The choice of op guarantees
        // it by registering a new object as long as twins_ is empty.
        auto twin = [&]() -> Twin& { return twins_[static_cast<size_t>(pick(static_cast<int>(twins_.size())))]; };
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            std::string modelResult, poolResult;
            // Drops the lines of earlier steps, so that Warnings() further down counts only what
            // this step caused.
            ClearLines();
            // Runs the same call on both, each with its own twin, and keeps what it
            // gave or the message it failed with.
            auto both = [&](const std::function<std::string(WalkingPool&)>& onModel,
                            const std::function<std::string(ObjectPool<Tracked>&)>& onPool) {
                modelResult = Outcome([&] { return onModel(model); });
                poolResult = Outcome([&] { return onPool(pool); });
            };
            const int op = twins_.empty() ? 0 : pick(100);
            if (op < 14) {  // a new object, maybe spawned at once
                MakeTwin(names[pick(nameCount)], pick(4), chance(10), pick(10), chance(15));
                const bool spawned = chance(30);
                Twin& t = twins_.back();
                // The comma runs the void call and then yields an empty text. For such calls the
                // two results can differ only by the message of a failure.
                both([&](WalkingPool& m) { return m.Register(t.model, spawned), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.Register(t.pool, spawned), ""; });
            } else if (op < 16) {  // an object registered again
                // The twin may still be in the pool or may have been released long ago. In the
                // first case two entries share one object, and with it one lock, priority and last
                // use.
                Twin& t = twin();
                both([&](WalkingPool& m) { return m.Register(t.model, false), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.Register(t.pool, false), ""; });
            } else if (op < 36) {
                const std::string& name = names[pick(nameCount)];
                both([&](WalkingPool& m) { return Id(m.Spawn(name)); },
                     [&](ObjectPool<Tracked>& p) { return Id(name.empty() ? p.Spawn() : p.Spawn(name)); });
            } else if (op < 40) {
                // Picks from all three names even in runs that register only the first, so names
                // without any entry are asked for too.
                const std::string& name = names[pick(3)];
                both([&](WalkingPool& m) { return m.CanSpawn(name) ? "yes" : "no"; },
                     [&](ObjectPool<Tracked>& p) { return p.CanSpawn(name) ? "yes" : "no"; });
            } else if (op < 62) {  // a give-back in one of three forms
                Twin& t = twin();
                // Drawn once, before both calls, so that model and pool take the same form. The
                // twin may be free, released or have a code of 0, which brings the warning and the
                // two failure messages into play.
                const int form = pick(3);
                auto giveBack = [&](auto& target, const std::shared_ptr<Tracked>& object) {
                    if (form == 0) {
                        target.Unspawn(object);
                    } else if (form == 1) {
                        target.Unspawn(object->Target().get());
                    } else {
                        target.Unspawn(object->HashCode());
                    }
                    return std::string();
                };
                both([&](WalkingPool& m) { return giveBack(m, t.model); },
                     [&](ObjectPool<Tracked>& p) { return giveBack(p, t.pool); });
            } else if (op < 64) {  // a give-back by a code that may belong to no one
                const int code = codes[1 + pick(3)];
                both([&](WalkingPool& m) { return m.Unspawn(code), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.Unspawn(code), ""; });
            } else if (op < 68) {  // lock or priority through the pool, or behind its back
                Twin& t = twin();
                const bool locked = chance(50);
                const int priority = pick(4);
                // 0 and 1 go through the pool, 2 and 3 change both objects directly. In the direct
                // cases no call is made and both results stay empty, but the checks at the end of
                // the step still run and show whether the pool sees the change.
                const int how = pick(4);
                for (Tracked* object : {t.model.get(), t.pool.get()}) {
                    if (how == 2) object->SetLocked(locked);
                    if (how == 3) object->SetPriority(priority);
                }
                if (how < 2) {
                    both(
                        [&](WalkingPool& m) {
                            how == 0 ? m.SetLocked(t.model->Target().get(), locked)
                                     : m.SetPriority(t.model->Target().get(), priority);
                            return "";
                        },
                        [&](ObjectPool<Tracked>& p) {
                            how == 0 ? p.SetLocked(t.pool, locked) : p.SetPriority(t.pool->Target().get(), priority);
                            return "";
                        });
                }
            } else if (op < 72) {  // a kid's shift, a counted target's own code, or a SetHashCode
                Twin& t = twin();
                // Drawn before the kind of twin is known. A 0 is a useful value here: it takes a
                // kid's shift back, makes a counted target answer 0, or clears a code set through
                // SetHashCode.
                const int code = codes[pick(4)];
                auto* modelKid = dynamic_cast<TrackedKid*>(t.model.get());
                auto* poolKid = dynamic_cast<TrackedKid*>(t.pool.get());
                if (modelKid) {
                    *modelKid->shift = code;
                    *poolKid->shift = code;
                } else if (t.modelTarget) {
                    *t.modelTarget->value = code;
                    *t.poolTarget->value = code;
                } else if (chance(30)) {
                    t.model->SetHashCode(code);
                    t.pool->SetHashCode(code);
                }
            } else if (op < 80) {  // the clock moves, mostly forward
                // Mostly 0 to 3.75 seconds forward in exact quarters, otherwise 0 to 7 seconds
                // back. Because of the steps back, a later entry can carry an earlier last use
                // than the ones before it, so list order says nothing about age.
                now += chance(10) ? -pick(8) : pick(4) + 0.25 * pick(4);
                SetNow(now);
            } else if (op < 84) {
                both([&](WalkingPool& m) { return m.Release(), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.Release(), ""; });
            } else if (op < 86) {
                // Ranges from -1 to 2, because a negative count is accepted and must act like 0.
                const int count = pick(4) - 1;
                both([&](WalkingPool& m) { return m.Release(count), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.Release(count), ""; });
            } else if (op < 89) {
                const int value = capacities[pick(7)];
                both([&](WalkingPool& m) { return m.SetCapacity(value), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.SetCapacity(value), ""; });
            } else if (op < 91) {
                const float value = expireTimes[pick(4)];
                both([&](WalkingPool& m) { return m.SetExpireTime(value), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.SetExpireTime(value), ""; });
            } else if (op < 97) {
                const float seconds = static_cast<float>(pick(6));
                both([&](WalkingPool& m) { return m.Update(seconds), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.Update(0, seconds), ""; });
            } else if (op < 99) {
                both([&](WalkingPool& m) { return m.ReleaseAllUnused(), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.ReleaseAllUnused(), ""; });
            } else {
                // The run goes on with the same twins afterwards, so later steps meet an emptied
                // pool and may register released objects again.
                both([&](WalkingPool& m) { return m.Shutdown(), ""; },
                     [&](ObjectPool<Tracked>& p) { return p.Shutdown(), ""; });
            }

            // These checks stop the run at the first difference. Once the two sides have parted,
            // later steps would only report the consequences.
            ASSERT_EQ(poolResult, modelResult);
            ASSERT_EQ(logPool_, logModel_);
            ASSERT_EQ(static_cast<int>(Warnings().size()), model.Warnings() - modelWarnings_);
            modelWarnings_ = model.Warnings();
            ASSERT_EQ(Describe(pool.GetAllObjectInfos()), Describe(model.GetAllObjectInfos()));
            ASSERT_EQ(pool.CanReleaseCount(), model.CanReleaseCount());
            // All twins are checked and not just the one used in this step, since looking up one
            // object may ask the targets of others on the way.
            for (const Twin& t : twins_) {
                if (t.modelTarget) {
                    ASSERT_EQ(*t.poolTarget->asked, *t.modelTarget->asked) << "hash codes asked";
                }
            }
        }
        // The count belongs to this run's model, and the next run builds a new one that starts at
        // 0.
        modelWarnings_ = 0;
    }

private:
    void MakeTwin(const std::string& name, int priority, bool locked, int targetKind, bool kid) {
        const int id = static_cast<int>(twins_.size());
        Twin t;
        auto make = [&](std::vector<std::string>* log, std::shared_ptr<CountedHashThing>& counted) {
            std::shared_ptr<Tracked> object;
            // Generic, so that each kind of target reaches the constructor with its own static
            // type. The explicit return type lets both branches come back as the base class.
            auto build = [&](auto target) -> std::shared_ptr<Tracked> {
                if (kid) return std::make_shared<TrackedKid>(id, log, name, target, priority);
                return std::make_shared<Tracked>(id, log, name, target, priority);
            };
            // Out of ten kinds, 0 to 5 give a plain target, 6 and 7 a counted one, 8 and 9 one
            // whose code is 0. Only the counted case fills the Twin's target pointer, and it does
            // so on both sides because the kind is shared.
            if (targetKind < 6) {
                object = build(std::make_shared<Thing>());
            } else if (targetKind < 8) {
                counted = std::make_shared<CountedHashThing>();
                object = build(counted);
            } else {
                object = build(std::make_shared<ZeroHashThing>());
            }
            object->SetLocked(locked);
            return object;
        };
        t.model = make(&logModel_, t.modelTarget);
        t.pool = make(&logPool_, t.poolTarget);
        twins_.push_back(std::move(t));
    }

    static std::string Id(const std::shared_ptr<Tracked>& object) {
        return object ? std::to_string(object->Id()) : "none";
    }
    // The prefix keeps a failure from being mistaken for a normal result such as "none". Only the
    // framework's own exception is turned into text; anything else leaves Run and fails the test.
    static std::string Outcome(const std::function<std::string()>& call) {
        try {
            return call();
        } catch (const GameFramework::GameFrameworkException& e) {
            return std::string("error: ") + e.what();
        }
    }
    // One line per entry, so a mismatch prints readably and entry order is compared too. An
    // unlocked entry "a" with priority 2 that is spawned once reads "a p2 t", its clock ticks,
    // then " n1".
    static std::vector<std::string> Describe(const std::vector<GameFramework::ObjectInfo>& infos) {
        std::vector<std::string> lines;
        for (const auto& i : infos) {
            lines.push_back(i.Name() + (i.Locked() ? " locked" : "") + " p" + std::to_string(i.Priority()) + " t" +
                            std::to_string(i.LastUseTime().time_since_epoch().count()) + " n" +
                            std::to_string(i.SpawnCount()));
        }
        return lines;
    }

    std::vector<Twin> twins_;
    // The pooled objects keep raw pointers to these two logs, so the logs may be cleared between
    // runs but must stay where they are.
    std::vector<std::string> logModel_, logPool_;
    int modelWarnings_ = 0;
};

// Three names; then one name and longer runs, so that many entries of a name come
// and go.
TEST_F(ObjectPoolModelTest, SingleSpawnPoolAgreesWithAWalkOfItsList) {
    for (unsigned seed = 1; seed <= 40; ++seed) Run(false, seed, 400, 3);
    for (unsigned seed = 41; seed <= 50; ++seed) Run(false, seed, 1500, 1);
}

// The same mix of runs with seeds of its own. Here an entry in use can be spawned again, so spawn
// counts climb above 1 and one give-back need not make an object free.
TEST_F(ObjectPoolModelTest, MultiSpawnPoolAgreesWithAWalkOfItsList) {
    for (unsigned seed = 101; seed <= 140; ++seed) Run(true, seed, 400, 3);
    for (unsigned seed = 141; seed <= 150; ++seed) Run(true, seed, 1500, 1);
}

}  // namespace
}  // namespace PoolTests::Model
