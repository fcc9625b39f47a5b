/*
 * Keeps the modules in one static list sorted by descending priority and walks it for start,
 * per-frame ticks and shutdown. GetModule looks a type up by exact match and, on a miss, creates
 * and inserts the module without initialising it. Modules may call back into the registry during a
 * walk, so a removal then only nulls the entry, the code reading the list skips nulls, and the
 * outermost WalkScope erases them. Update and LateUpdate do nothing until Start has finished.
 */
#include "core/registry/GameFrameEntry.h"

#include <stdexcept>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/Log.h"

namespace GameFramework {
namespace {
// The trailing dot is part of the test: "GameFrameworkX.Foo" is refused, "GameFramework.UIModule"
// passes.
constexpr const char* kFrameworkPrefix = "GameFramework.";
constexpr const char* kResourcesModule = "GameFramework.ResourcesModule";

std::string ShortTypeName(const GameFrameModule& module) { return Engine::TypeRegistry::Name(typeid(module)); }
// The most derived type of a module.
std::type_index ExactType(const GameFrameModule& module) { return typeid(module); }
}  // namespace

GameFrameEntry::WalkScope::WalkScope() { ++walkDepth_; }

GameFrameEntry::WalkScope::~WalkScope() {
    // Walks can nest, as when a module's Update calls Shutdown: the depth goes 2, then 1, and the
    // nulls stay because the outer loop's iterator may stand on one. Only the drop to 0 erases
    // them.
    if (--walkDepth_ == 0 && hasHoles_) {
        modules_.remove(nullptr);
        hasHoles_ = false;
    }
}

const Engine::TypeInfo& GameFrameEntry::ModuleType(std::type_index type) {
    const std::string fullName = Engine::TypeRegistry::FullName(type);
    if (fullName.rfind(kFrameworkPrefix, 0) != 0)
        throw std::runtime_error("You must get a Game Framework module, but '" + fullName + "' is not.");
    const std::string formed =
        Engine::TypeRegistry::Namespace(fullName) + "." + Engine::TypeRegistry::ShortName(fullName);
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(formed);
    // A name taken by another type does not make this type a module type.
    if (!info || info->type != type)
        throw std::runtime_error("Can not find Game Framework module type '" + formed + "'.");
    return *info;
}

// Matches the exact dynamic type, so asking for a base class does not find a module of a derived
// class. An entry nulled during a walk counts as absent.
std::shared_ptr<GameFrameModule> GameFrameEntry::Find(std::type_index exactType) {
    // From the tail (lowest priority) towards the head.
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it)
        if (*it && ExactType(**it) == exactType) return *it;
    return nullptr;
}

void GameFrameEntry::Insert(const std::shared_ptr<GameFrameModule>& module, const Engine::TypeInfo& info) {
    CLog::GFDefaultLog("创建模块===" + info.name);
    const int priority = module->Priority();
    // Stops before the first live entry of lower priority, passing equals and nulls. With 130, 40,
    // 10 in the list, a new 40 lands between the old 40 and the 10. List insertion leaves the
    // iterators of a running walk valid.
    auto it = modules_.begin();
    while (it != modules_.end() && !(*it && (*it)->Priority() < priority)) ++it;
    modules_.insert(it, module);
}

std::shared_ptr<GameFrameModule> GameFrameEntry::Remove(std::type_index exactType) {
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
        if (*it && ExactType(**it) == exactType) {
            std::shared_ptr<GameFrameModule> module = std::move(*it);
            if (walkDepth_ > 0) {
                hasHoles_ = true;  // *it is null now; erased when the walk ends
            } else {
                // base() of a reverse iterator points one element further towards the tail, so
                // stepping on by one first gives the forward iterator of this very element.
                modules_.erase(std::next(it).base());
            }
            return module;
        }
    }
    return nullptr;
}

std::shared_ptr<GameFrameModule> GameFrameEntry::GetModule(const std::string& fullTypeName) {
    if (fullTypeName.rfind(kFrameworkPrefix, 0) != 0)
        throw std::runtime_error("You must get a Game Framework module, but '" + fullTypeName + "' is not.");
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(fullTypeName);
    if (!info) throw std::runtime_error("Can not find Game Framework module type '" + fullTypeName + "'.");
    if (auto existing = Find(info->type)) return existing;
    // A type registered without GameFrameModule as a base has no such cast; created then stays
    // null and the call throws before anything is inserted.
    auto cast = info->casts.find(std::type_index(typeid(GameFrameModule)));
    std::shared_ptr<GameFrameModule> created;
    if (info->create && cast != info->casts.end())
        created = std::static_pointer_cast<GameFrameModule>(cast->second(info->create()));
    if (!created) throw std::runtime_error("Can not create module '" + info->fullName + "'.");
    Insert(created, *info);
    return created;
}

std::queue<std::shared_ptr<GameFrameModule>> GameFrameEntry::GetAllModule() {
    std::queue<std::shared_ptr<GameFrameModule>> out;
    for (auto& m : modules_)
        if (m) out.push(m);
    return out;
}

void GameFrameEntry::Initialize(const std::shared_ptr<GameFrameModule>& module, std::function<void()> callback,
                                const ObjectArray& args) {
    if (!module) throw std::invalid_argument("module");
    // Stored before Init runs, because a module that completes at once calls InitCallback from
    // inside Init.
    module->InitCallback = std::move(callback);
    module->Init(args);
}

void GameFrameEntry::Start() {
    AppSetting::SetCultureBasedOnSetting();
    {
        WalkScope walk;
        // The local shared_ptr keeps a module alive through its own call even if that call removes
        // it from the registry.
        for (auto it = modules_.begin(); it != modules_.end(); ++it)
            if (std::shared_ptr<GameFrameModule> m = *it) m->Start();
    }
    // Set after the walk, so an Update called from some module's Start returns at once, and an
    // exception from a Start leaves the flag as it was.
    isStarted_ = true;
}

void GameFrameEntry::Update(float elapseSeconds, float realElapseSeconds) {
    if (!isStarted_) return;
    // A module inserted during the walk behind the current one is reached in
    // the same walk.
    WalkScope walk;
    for (auto it = modules_.begin(); it != modules_.end(); ++it)
        if (std::shared_ptr<GameFrameModule> m = *it) m->Update(elapseSeconds, realElapseSeconds);
}

void GameFrameEntry::LateUpdate() {
    if (!isStarted_) return;
    WalkScope walk;
    for (auto it = modules_.begin(); it != modules_.end(); ++it)
        if (std::shared_ptr<GameFrameModule> m = *it) m->LateUpdate();
}

void GameFrameEntry::ResourcesModuleUpdate(float elapseSeconds, float realElapseSeconds) {
    if (AppSetting::UseNewRes() || !isStarted_) return;
    GetModule(kResourcesModule)->Update(elapseSeconds, realElapseSeconds);
}

void GameFrameEntry::Shutdown() {
    {
        WalkScope walk;
        for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
            std::shared_ptr<GameFrameModule> m = *it;
            if (!m) continue;
            if (m->IsInitialized)
                m->Shutdown();
            else
                Engine::Debug::LogWarning(ShortTypeName(*m) + "模块没有初始化，不进行Shutdown操作");
        }
        // Uninitialised modules are dropped here as well. Entries are nulled instead of cleared
        // because Shutdown may itself run inside an Update walk.
        for (auto& m : modules_) m.reset();
        hasHoles_ = true;
    }
    // Runs after the scope above has closed, so the steps no longer find the old modules. An empty
    // function stored under a name is skipped but keeps its place in the order.
    for (const auto& [name, step] : shutdownSteps_)
        if (step) step();
    disposableActions.Invoke();
}

void GameFrameEntry::SetShutdownStep(const std::string& name, std::function<void()> step) {
    for (auto& [present, existing] : shutdownSteps_) {
        if (present == name) {
            existing = std::move(step);
            return;
        }
    }
    shutdownSteps_.emplace_back(name, std::move(step));
}

void GameFrameEntry::ResetForTests() {
    // Releases the modules without calling their Shutdown.
    for (auto& m : modules_) m.reset();
    if (walkDepth_ > 0)
        hasHoles_ = true;
    else
        modules_.clear();
    isStarted_ = false;
    GameMenuSceneName.clear();
    IsGoGameMenu = false;
    HomeEntryCount = 0;
}

}  // namespace GameFramework
