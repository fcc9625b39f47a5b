#pragma once
// The package loading module: one resource package of the asset-package manager
// ("DefaultPackage"), initialised in the play mode start-up passes (1 editor
// simulation, 2 offline, 3 host), with the package's four service hooks, and loads
// of assets, templates, scenes, atlases and textures in callback, awaitable and
// synchronous form. Installs itself as the package loading generation the other
// resource parts call (PackageLoading.h) and as the configuration reader's package
// text loader while it exists.
#include <functional>
#include <memory>
#include <string>

#include "core/base/TeamType.h"
#include "core/events/ObjectArray.h"
#include "core/registry/GameFrameModule.h"
#include "platform/AssetPackage.h"
#include "platform/Routine.h"
#include "resources/package/PackageLoading.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework {

using PackageAssetHandlePtr = std::shared_ptr<Engine::AssetHandle>;
using PackageSceneHandlePtr = std::shared_ptr<Engine::SceneHandle>;
using PackageAllAssetsHandlePtr = std::shared_ptr<Engine::AllAssetsHandle>;

// A package asset handle seen through the resource-handle interface.
class PackageAssetInfo : public IResCallBackInfo, public AssetPackageHandle {
public:
    explicit PackageAssetInfo(PackageAssetHandlePtr handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Engine::Object> mainObject() override { return handle_ ? handle_->AssetObject : nullptr; }
    Engine::GameObject* Instantiate(bool active) override;
    Engine::GameObject* Instantiate(const std::string& assetName, bool active) override;
    Engine::GameObject* InstantiateSync() override { return handle_ ? handle_->InstantiateSync() : nullptr; }
    const PackageAssetHandlePtr& handle() const { return handle_; }

protected:
    const ObjectArray* UserArgs() const override { return handle_ ? &handle_->UserArgs : nullptr; }

private:
    PackageAssetHandlePtr handle_;
};

class YOResourcesModule : public GameFrameModule {
public:
    using AssetCallback = std::function<void(const PackageAssetHandlePtr&)>;
    using SceneCallback = std::function<void(const PackageSceneHandlePtr&)>;
    using AllAssetsCallback = std::function<void(const PackageAllAssetsHandlePtr&)>;
    using LoadProgressHandler = std::function<void(float)>;
    static constexpr const char* kPackageName = "DefaultPackage";
    static constexpr const char* kManagerName = "AssetPackageManager";

    // The content-delivery base of a team (installed at start-up by the SDK side);
    // empty when nothing is installed.
    static inline std::function<std::string(TeamType)> CdnDomainByTeam;

    YOResourcesModule();
    ~YOResourcesModule() override;

    int32_t PlayMode = 0;

    // args[0]: the play mode (int or Engine::EPlayMode), args[1]: a TeamType.
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float, float) override {}
    void Shutdown() override {}

    const std::shared_ptr<Engine::ResourcePackage>& Package() const { return package_; }

    static std::string GetHostServerURL(TeamType team);

    // Callback loads.
    PackageAssetHandlePtr LoadAsset(const std::string& path, AssetCallback callback, const ObjectArray* args = nullptr);
    void LoadAssetNoExtName(const std::string& path, AssetCallback callback, const ObjectArray* args = nullptr);
    PackageAssetHandlePtr LoadPrefab(const std::string& path, AssetCallback callback, const ObjectArray* args = nullptr);
    PackageAssetHandlePtr LoadSpriteAtlas(const std::string& path, AssetCallback callback,
                                          const ObjectArray* args = nullptr);
    PackageAllAssetsHandlePtr LoadAllAssets(const std::string& location, AllAssetsCallback callback);
    PackageSceneHandlePtr LoadScene(const std::string& name, SceneCallback callback, bool flag,
                                    LoadProgressHandler progress, const ObjectArray* args = nullptr);

    // Awaitable loads (faults reach the awaiter).
    Engine::Task<PackageAssetHandlePtr> _LoadAssetAsync(std::string location, std::string typeName);
    Engine::Task<PackageAssetHandlePtr> LoadAssetAsync(std::string path, std::string typeName);
    template <class T>
    Engine::Task<PackageAssetHandlePtr> LoadAssetAsync(std::string path) {
        return LoadAssetAsync(std::move(path), T::kTypeName);
    }
    Engine::Task<PackageAssetHandlePtr> LoadPrefabAsync(std::string path, std::string assetName = {});
    Engine::Task<PackageAssetHandlePtr> GetSpriteByTexture(std::string name);
    Engine::Task<PackageAssetHandlePtr> LoadSpriteAtlasAsync(std::string name);

    // Null (and "not Initialize") before initialisation.
    PackageAssetHandlePtr LoadAssetSync(const std::string& path, const std::string& typeName);
    template <class T>
    PackageAssetHandlePtr LoadAssetSync(const std::string& path) {
        return LoadAssetSync(path, T::kTypeName);
    }

    std::string GetBundleName(const std::string& location) const;
    void UnloadUnusedAssets();

    // The package's decryption hook over the stored forms.
    class DecryptionServices : public Engine::IDecryptionServices {
    public:
        uint64_t LoadFromFileOffset(const Engine::DecryptFileInfo& info) override;
        std::vector<uint8_t> LoadFromMemory(const Engine::DecryptFileInfo& info) override;
        std::unique_ptr<Engine::IPackageStream> LoadFromStream(const Engine::DecryptFileInfo& info) override;
        uint32_t GetManagedReadBufferSize() override { return 1024; }
    };

    class RemoteServices : public Engine::IRemoteServices {
    public:
        RemoteServices(std::string mainBaseUrl, std::string fallbackBaseUrl)
            : MainBaseUrl(std::move(mainBaseUrl)), FallbackBaseUrl(std::move(fallbackBaseUrl)) {}
        std::string GetRemoteMainURL(const std::string& fileName) override { return MainBaseUrl + "/" + fileName; }
        std::string GetRemoteFallbackURL(const std::string& fileName) override {
            return FallbackBaseUrl + "/" + fileName;
        }
        std::string MainBaseUrl;
        std::string FallbackBaseUrl;
    };

private:
    PackageAssetHandlePtr LoadAssetInternal(const std::string& location, AssetCallback callback,
                                            const ObjectArray* args);
    std::shared_ptr<Engine::InitializationOperation> InitPackage(TeamType team);
    void OnInitCompleted(Engine::InitializationOperation& op);

    std::shared_ptr<Engine::ResourcePackage> package_;
    std::shared_ptr<PackageLoading> generation_;
};

// The built-in file query: whether the package's manifest lists the bundle with
// exactly that file name.
class GameQueryServices : public Engine::IBuildinQueryServices {
public:
    explicit GameQueryServices(const std::shared_ptr<Engine::ResourcePackage>& package) : Package(package) {}
    bool Query(const std::string& packageName, const std::string& fileName, const std::string& bundleName) override;
    // Held weakly: the package holds this query among its parameters.
    std::weak_ptr<Engine::ResourcePackage> Package;
};

class DefaultDeliveryQueryServices : public Engine::IDeliveryQueryServices {
public:
    bool Query(const std::string&, const std::string&) override { return false; }
    // Raises: delivery files are not supported.
    Engine::DeliveryFileInfo GetDeliveryFileInfo(const std::string& packageName, const std::string& fileName) override;
};

// An address as it may be logged: without the user information of its authority.
std::string AddressWithoutUserInfo(const std::string& url);

}  // namespace GameFramework
