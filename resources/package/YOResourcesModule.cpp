#include "resources/package/YOResourcesModule.h"

#include <stdexcept>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/util/Utils.h"
#include "data/config/ConfigRead.h"
#include "platform/Application.h"
#include "platform/AsciiText.h"
#include "platform/GameObject.h"
#include "resources/package/BundleEncryption.h"

namespace GameFramework {

namespace YOResourcesDetail {

std::string Lower(const std::string& text) { return Engine::AsciiLower(text); }

// Keeps the caller's callback until the handle completes.
template <class HandlePtr>
struct CompletionHolder {
    std::function<void(const HandlePtr&)> callback;
    void OnCompleted(const HandlePtr& handle) const {
        if (callback) callback(handle);
    }
};

template <class HandlePtr>
void Subscribe(const HandlePtr& handle, std::function<void(const HandlePtr&)> callback) {
    auto holder = std::make_shared<CompletionHolder<HandlePtr>>();
    holder->callback = std::move(callback);
    std::weak_ptr<typename HandlePtr::element_type> weak = handle;
    handle->OnCompleted([holder, weak](Engine::AsyncOperation&) {
        if (auto h = weak.lock()) holder->OnCompleted(h);
    });
}

class XorStream : public Engine::IPackageStream {
public:
    explicit XorStream(const std::string& path) : stream_(path) {}
    size_t Read(uint8_t* out, size_t count) override { return stream_.Read(out, count); }
    uint64_t Length() const override { return stream_.Length(); }
    void Seek(uint64_t position) override { stream_.Seek(position); }

private:
    BundleStoredForm::XorReadStream stream_;
};

// The generation other resource parts call, over the module while it exists.
class ModuleGeneration : public PackageLoading {
public:
    explicit ModuleGeneration(YOResourcesModule* module) : module_(module) {}
    void LoadPrefab(const std::string& assetName, std::function<void(HandlePtr)> completion) override {
        module_->LoadPrefab(assetName, [completion](const PackageAssetHandlePtr& handle) {
            if (!completion) return;
            if (handle && handle->Status == Engine::EOperationStatus::Succeed)
                completion(std::make_shared<PackageAssetInfo>(handle));
            else
                completion(nullptr);
        });
    }
    Engine::Task<HandlePtr> LoadPrefabAsync(std::string assetName) override {
        auto handle = co_await module_->LoadPrefabAsync(std::move(assetName));
        if (!handle || handle->Status != Engine::EOperationStatus::Succeed) co_return nullptr;
        co_return std::make_shared<PackageAssetInfo>(handle);
    }
    void UnloadUnusedAssets() override { module_->UnloadUnusedAssets(); }

private:
    YOResourcesModule* module_;
};

}  // namespace YOResourcesDetail

// ---- handle adapter ----

Engine::GameObject* PackageAssetInfo::Instantiate(bool active) {
    Engine::GameObject* made = InstantiateSync();
    if (made) made->SetActive(active);
    return made;
}

Engine::GameObject* PackageAssetInfo::Instantiate(const std::string& /*assetName*/, bool active) {
    return Instantiate(active);
}

// ---- hooks ----

uint64_t YOResourcesModule::DecryptionServices::LoadFromFileOffset(const Engine::DecryptFileInfo& info) {
    return BundleStoredForm::NameOffset(info.BundleName);
}

std::vector<uint8_t> YOResourcesModule::DecryptionServices::LoadFromMemory(const Engine::DecryptFileInfo& info) {
    return BundleStoredForm::ReadMemoryForm(info.FileLoadPath);
}

std::unique_ptr<Engine::IPackageStream> YOResourcesModule::DecryptionServices::LoadFromStream(
    const Engine::DecryptFileInfo& info) {
    return std::make_unique<YOResourcesDetail::XorStream>(info.FileLoadPath);
}

bool GameQueryServices::Query(const std::string& /*packageName*/, const std::string& fileName,
                              const std::string& bundleName) {
    const std::shared_ptr<Engine::ResourcePackage> package = Package.lock();
    return package && package->IsBuildinBundle(fileName, bundleName);
}

Engine::DeliveryFileInfo DefaultDeliveryQueryServices::GetDeliveryFileInfo(const std::string&, const std::string&) {
    throw std::logic_error("not implemented");
}

std::string AddressWithoutUserInfo(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    const size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start) + url.substr(at + 1);
}

// ---- module ----

YOResourcesModule::YOResourcesModule() {
    generation_ = std::make_shared<YOResourcesDetail::ModuleGeneration>(this);
    PackageLoading::Install(generation_);
    // Configuration tables read through the package while package loading is on.
    ConfigRead::PackageTextLoader = [this](const std::string& name) -> std::shared_ptr<Engine::TextAsset> {
        auto handle = LoadAssetSync<Engine::TextAsset>(name);
        if (!handle || handle->Status != Engine::EOperationStatus::Succeed) return nullptr;
        return std::dynamic_pointer_cast<Engine::TextAsset>(handle->AssetObject);
    };
}

YOResourcesModule::~YOResourcesModule() {
    if (&PackageLoading::Current() == generation_.get()) {
        PackageLoading::Install(nullptr);
        ConfigRead::PackageTextLoader = nullptr;
    }
}

void YOResourcesModule::Init(const ObjectArray& args) {
    if (IsInitialized) {
        if (InitCallback) {
            auto callback = InitCallback;
            callback();
        }
        return;
    }
    PlayMode = 0;
    TeamType team = TeamType::Team2;
    if (!args.empty()) {
        if (const auto* mode = std::any_cast<int>(&args[0])) PlayMode = *mode;
        else if (const auto* emode = std::any_cast<Engine::EPlayMode>(&args[0])) PlayMode = static_cast<int>(*emode);
        else CLog::Error("YOResourcesModule: the play mode is no number");
    }
    if (args.size() > 1) {
        if (const auto* t = std::any_cast<TeamType>(&args[1])) team = *t;
        else CLog::Error("YOResourcesModule: the team is no TeamType");
    }
    Engine::AssetPackageManager::Initialize();
    Engine::AssetPackageManager::SetOperationSystemMaxTimeSlice(INT64_MAX);
    auto op = InitPackage(team);
    op->OnCompleted([this, op](Engine::AsyncOperation&) { OnInitCompleted(*op); });
}

std::shared_ptr<Engine::InitializationOperation> YOResourcesModule::InitPackage(TeamType team) {
    package_ = Engine::AssetPackageManager::TryGetPackage(kPackageName);
    if (!package_) {
        package_ = Engine::AssetPackageManager::CreatePackage(kPackageName);
        Engine::AssetPackageManager::SetDefaultPackage(package_);
    }
    Engine::InitializeParameters params;
    params.playMode = static_cast<Engine::EPlayMode>(PlayMode);
    const std::string root = Engine::Application::streamingAssetsPath() + "/" + AppSetting::PlatformName() + "/" +
                             "ResPackage";
    switch (PlayMode) {
    case 1:
        params.simulateManifestFilePath = Engine::EditorSimulateModeHelper::SimulateBuild(kPackageName);
        break;
    case 2:
        params.decryptionServices = std::make_shared<DecryptionServices>();
        params.buildinRootDirectory = root;
        break;
    case 3: {
        params.decryptionServices = std::make_shared<DecryptionServices>();
        params.buildinRootDirectory = root;
        params.buildinQueryServices = std::make_shared<GameQueryServices>(package_);
        params.deliveryQueryServices = std::make_shared<DefaultDeliveryQueryServices>();
        // Main first, then the fallback (argument order is unspecified).
        std::string mainUrl = GetHostServerURL(team);
        std::string fallbackUrl = GetHostServerURL(team);
        params.remoteServices = std::make_shared<RemoteServices>(std::move(mainUrl), std::move(fallbackUrl));
        break;
    }
    default:
        // The package refuses the mode and the initialisation fails.
        break;
    }
    return package_->InitializeAsync(std::move(params));
}

void YOResourcesModule::OnInitCompleted(Engine::InitializationOperation& op) {
    if (op.Status == Engine::EOperationStatus::Succeed) {
        CLog::Log(std::string(kManagerName) + " InitSuccess");
        IsInitialized = true;
    } else {
        CLog::Log(std::string(kManagerName) + " InitFailed");
    }
    if (InitCallback) {
        auto callback = InitCallback;
        callback();
    }
}

std::string YOResourcesModule::GetHostServerURL(TeamType team) {
    const std::string domain = CdnDomainByTeam ? CdnDomainByTeam(team) : std::string();
    const std::string url =
        domain + "/" + Engine::Application::identifier() + "/" + Engine::Application::version();
    CLog::Log("GetHostServerURL==" + AddressWithoutUserInfo(url));
    return url;
}

PackageAssetHandlePtr YOResourcesModule::LoadAssetInternal(const std::string& location, AssetCallback callback,
                                                           const ObjectArray* args) {
    auto handle = package_ ? package_->LoadAssetAsync(location) : nullptr;
    if (!handle) {
        CLog::Error(PackageLoading::kNotInitialized);
        if (callback) callback(nullptr);
        return nullptr;
    }
    if (args) handle->UserArgs = *args;
    YOResourcesDetail::Subscribe(handle, std::move(callback));
    return handle;
}

PackageAssetHandlePtr YOResourcesModule::LoadAsset(const std::string& path, AssetCallback callback,
                                                   const ObjectArray* args) {
    return LoadAssetInternal(YOResourcesDetail::Lower(path), std::move(callback), args);
}

void YOResourcesModule::LoadAssetNoExtName(const std::string& path, AssetCallback callback, const ObjectArray* args) {
    LoadAssetInternal(YOResourcesDetail::Lower(path), std::move(callback), args);
}

PackageAssetHandlePtr YOResourcesModule::LoadPrefab(const std::string& path, AssetCallback callback,
                                                    const ObjectArray* args) {
    return LoadAssetInternal(YOResourcesDetail::Lower(path + ".prefab"), std::move(callback), args);
}

PackageAssetHandlePtr YOResourcesModule::LoadSpriteAtlas(const std::string& path, AssetCallback callback,
                                                         const ObjectArray* args) {
    return LoadAssetInternal("UIAtlas/" + path + ".spriteatlas", std::move(callback), args);
}

PackageAllAssetsHandlePtr YOResourcesModule::LoadAllAssets(const std::string& location, AllAssetsCallback callback) {
    if (!package_) {
        CLog::Error(PackageLoading::kNotInitialized);
        if (callback) callback(nullptr);
        return nullptr;
    }
    auto handle = package_->LoadAllAssetsAsync(location);
    std::weak_ptr<Engine::AllAssetsHandle> weak = handle;
    handle->OnCompleted([callback = std::move(callback), weak](Engine::AsyncOperation&) {
        if (auto h = weak.lock(); h && callback) callback(h);
    });
    return handle;
}

PackageSceneHandlePtr YOResourcesModule::LoadScene(const std::string& name, SceneCallback callback, bool /*flag*/,
                                                   LoadProgressHandler /*progress*/, const ObjectArray* args) {
    if (!package_) {
        CLog::Error(PackageLoading::kNotInitialized);
        if (callback) callback(nullptr);
        return nullptr;
    }
    auto handle = package_->LoadSceneAsync("scene/" + YOResourcesDetail::Lower(name) + ".vantor",
                                           Engine::LoadSceneMode::Single, false, 100);
    if (args) handle->UserArgs = *args;
    YOResourcesDetail::Subscribe(handle, std::move(callback));
    return handle;
}

Engine::Task<PackageAssetHandlePtr> YOResourcesModule::_LoadAssetAsync(std::string location, std::string typeName) {
    if (!package_) throw std::runtime_error(PackageLoading::kNotInitialized);
    auto handle = package_->LoadAssetAsync(location, typeName);
    co_await handle;
    if (typeName == Engine::GameObject::kTypeName && handle->AssetObject) Utils::ResetShader(handle->AssetObject.get());
    co_return handle;
}

Engine::Task<PackageAssetHandlePtr> YOResourcesModule::LoadAssetAsync(std::string path, std::string typeName) {
    co_return co_await _LoadAssetAsync(std::move(path), std::move(typeName));
}

Engine::Task<PackageAssetHandlePtr> YOResourcesModule::LoadPrefabAsync(std::string path, std::string /*assetName*/) {
    return LoadAssetAsync(YOResourcesDetail::Lower(path) + ".prefab", Engine::GameObject::kTypeName);
}

Engine::Task<PackageAssetHandlePtr> YOResourcesModule::GetSpriteByTexture(std::string name) {
    std::string location = name.find("Textures/") != std::string::npos ? name : "Textures/" + name + ".png";
    return LoadAssetAsync(YOResourcesDetail::Lower(location), "Texture2D");
}

Engine::Task<PackageAssetHandlePtr> YOResourcesModule::LoadSpriteAtlasAsync(std::string name) {
    return _LoadAssetAsync(YOResourcesDetail::Lower("UIAtlas/" + name + ".spriteatlas"), "SpriteAtlas");
}

PackageAssetHandlePtr YOResourcesModule::LoadAssetSync(const std::string& path, const std::string& typeName) {
    const std::string location = YOResourcesDetail::Lower(path);
    if (!IsInitialized || !package_) {
        CLog::Error(PackageLoading::kNotInitialized);
        return nullptr;
    }
    return package_->LoadAssetSync(location, typeName);
}

std::string YOResourcesModule::GetBundleName(const std::string& location) const {
    return package_ ? package_->GetBundleName(location) : std::string();
}

void YOResourcesModule::UnloadUnusedAssets() {
    if (package_) package_->UnloadUnusedAssets();
}

}  // namespace GameFramework
