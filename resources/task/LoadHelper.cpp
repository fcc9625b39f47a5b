#include "resources/task/LoadHelper.h"

#include <limits>

namespace GameFramework {
namespace {
constexpr const char* kPrefabFolder = "Prefabs/";
constexpr const char* kModelFolder = "Model/";
}  // namespace

int32_t LoadHelper::NextLoadID() {
    const int64_t next = static_cast<int64_t>(lastLoadID) + 1;
    lastLoadID = next >= std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(next);
    return lastLoadID;
}

std::string LoadHelper::FirstPiece(const std::string& name) {
    const std::string last = AssetbundleModule::LastPart(name);
    return last.substr(0, last.find('.'));
}

int LoadHelper::Announce(const TakIdCallback& LoadTakId) {
    const int id = NextLoadID();
    if (LoadTakId) LoadTakId(id);
    return id;
}

Engine::Task<Engine::GameObject*> LoadHelper::LoadPrefab(const std::string& PrefabsName) {
    return Module()->LoadPrefab(kPrefabFolder + PrefabsName);
}

Engine::Task<Engine::GameObject*> LoadHelper::LoadModelPrefab(const std::string& PrefabsName) {
    return Module()->LoadPrefab(kModelFolder + PrefabsName);
}

void LoadHelper::LoadPrefab(const std::string& PrefabsName, InstanceCallback CallBack, const TakIdCallback& LoadTakId) {
    LoadTemplate(kPrefabFolder + PrefabsName, std::move(CallBack), LoadTakId);
}

void LoadHelper::LoadModelPrefab(const std::string& PrefabsName, InstanceCallback CallBack,
                                 const TakIdCallback& LoadTakId) {
    LoadTemplate(kModelFolder + PrefabsName, std::move(CallBack), LoadTakId);
}

void LoadHelper::LoadTemplate(const std::string& path, InstanceCallback CallBack, const TakIdCallback& LoadTakId) {
    const int id = Announce(LoadTakId);
    Module()->SynLoadPrefab(path, [id, CallBack = std::move(CallBack)](Engine::GameObject* instance) {
        if (CallBack) CallBack(id, instance);
    });
}

Engine::Task<> LoadHelper::LoadScene(const std::string& sceneName, bool isAdditive,
                                     AssetbundleModule::ProgressCallback cbProgress) {
    return Module()->LoadScene(sceneName, isAdditive, std::move(cbProgress));
}

void LoadHelper::LoadScene(const std::string& sceneName, std::function<void(int)> CallBack,
                           const TakIdCallback& LoadTakId, bool isAdditive,
                           AssetbundleModule::ProgressCallback cbProgress) {
    const int id = Announce(LoadTakId);
    LoadSceneTask(sceneName, id, std::move(CallBack), isAdditive, std::move(cbProgress));
}

Engine::Task<> LoadHelper::LoadSceneTask(std::string sceneName, int id, std::function<void(int)> CallBack,
                                         bool isAdditive, AssetbundleModule::ProgressCallback cbProgress) {
    co_await LoadScene(sceneName, isAdditive, std::move(cbProgress));
    if (CallBack) CallBack(id);
}

}  // namespace GameFramework
