#pragma once
// The registry of the running game's player data models: creates the models
// registered for the game, finds them by class, saves them together, releases
// them, carries the global save switch and passes server data and upload requests
// between the models and the cloud-save synchronisation. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/base/InstanceSlot.h"
#include "data/models/DataManagerBase.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

class NetworkDataContainer;

class DataManagerPool {
public:
    static DataManagerPool& Instance() { return InstanceSlot<DataManagerPool>::Get(); }
    ~DataManagerPool();

    using Registry = std::vector<std::pair<std::type_index, std::shared_ptr<DataManagerBase>>>;

    // The models in the order they were added; none until OnInit.
    std::optional<Registry> dataManagers;
    // The upload queue; none until OnInit.
    std::unique_ptr<NetworkDataContainer> networkData;
    // OnInit creates the registered models.
    bool isAutoCreate = true;

    // The global save switch: while on, SaveData and UserDataPrefs::OnSave write
    // nothing.
    static inline bool IsGlobalSaveDisabled = false;
    // Writes "禁用数据全局存储" or "激活数据全局存储" to the engine's warning log,
    // then stores the value.
    static void SetGlobalSaveDisabled(bool disabled);
    // Set once the local data has been cleared: no pool save and no user-store
    // save writes anything back until the pool is initialised again.
    static bool IsLocalDataCleared() { return localDataCleared_; }
    // Called when the local data folders have been emptied.
    static void OnLocalDataCleared(bool disabled);

    void OnInit();
    void SaveData();
    void OnRelease();

    template <class T>
    std::shared_ptr<T> GetModel() {
        static_assert(std::is_base_of_v<DataManagerBase, T>, "a data model derives from DataManagerBase");
        return std::static_pointer_cast<T>(Find(std::type_index(typeid(T))));
    }
    // A null class reference logs "类型为null" and gives none.
    std::shared_ptr<DataManagerBase> GetModel(const std::type_info* type);

    // Registers a model made by the caller; init calls its OnInit.
    std::shared_ptr<DataManagerBase> AddModel(std::shared_ptr<DataManagerBase> model, bool init = true);

    void QueueServerData(const std::string& dataKey, const std::string& text);
    void PushDataToServer();
    void SetAutoSaveToServer(bool autoUpload);
    // Saves the named models from memory without writing their files, so that
    // their texts are queued for upload, also a text that has not changed.
    void UploadKeys(const std::vector<std::string>& keys);
    // Hands server data to every model of that key.
    void ReceiveServerData(const std::string& dataKey, const std::string& text);

    // A fresh pool and switch (tests).
    static void ResetForTests();

private:
    friend class InstanceSlot<DataManagerPool>;
    DataManagerPool();
    std::shared_ptr<DataManagerBase> Find(std::type_index type);

    static inline bool localDataCleared_ = false;
};

}  // namespace GameFramework
