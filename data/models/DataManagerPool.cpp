/*
 * Builds the game's models from the registration list, keeps them in one ordered registry and
 * routes saves, uploads and server texts through it. OnInit must run first: without a registry or
 * an upload queue most calls do nothing. A save goes from the pool to a model's OnSave, then
 * through SaveLocalData back to QueueServerData; server text goes the other way, through
 * ApplyServerData. Two static flags, the save switch and the cleared mark, can each stop SaveData.
 */
#include "data/models/DataManagerPool.h"

#include <exception>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/models/ModelRegister.h"
#include "data/sync/NetworkDataContainer.h"
#include "platform/Log.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

DataManagerPool::DataManagerPool() = default;
// Defined here, where NetworkDataContainer is a complete type; the header only declares it, and
// the unique_ptr needs the full type to destroy it.
DataManagerPool::~DataManagerPool() = default;

void DataManagerPool::ResetForTests() {
    // The upload queue's handle and listeners go with it.
    if (InstanceSlot<DataManagerPool>::Has() && Instance().networkData) Instance().networkData->Dispose();
    InstanceSlot<DataManagerPool>::ResetForTests();
    IsGlobalSaveDisabled = false;
    localDataCleared_ = false;
}

void DataManagerPool::SetGlobalSaveDisabled(bool disabled) {
    Engine::Debug::LogWarning(disabled ? "禁用数据全局存储" : "激活数据全局存储");
    IsGlobalSaveDisabled = disabled;
}

// The mark is only ever set here. A call with false turns the save switch off again, but an
// earlier mark keeps blocking saves until OnInit.
void DataManagerPool::OnLocalDataCleared(bool disabled) {
    if (disabled) localDataCleared_ = true;
    SetGlobalSaveDisabled(disabled);
}

void DataManagerPool::OnInit() {
    IsGlobalSaveDisabled = false;
    localDataCleared_ = false;
    // Starts an empty registry. Models of an earlier start are dropped without a save, so
    // OnRelease has to come before a restart.
    dataManagers.emplace();
    // A container of an earlier start would keep its handle and listeners.
    if (networkData) networkData->Dispose();
    networkData = std::make_unique<NetworkDataContainer>();
    // The queue exists before the models, because a text that a model saves during its OnInit
    // would otherwise be dropped by QueueServerData.
    networkData->OnInit();
    if (isAutoCreate) {
        const std::string game = AppSetting::MineGameName();
        for (const ModelRegister::Entry& entry : ModelRegister::Entries()) {
            if (entry.attribute.GameName != game) continue;
            std::shared_ptr<DataManagerBase> model = entry.create();
            if (!model) continue;
            // Set before OnInit, since AutoSyn is passed on with every read and write of the model
            // file.
            model->AutoSyn = entry.attribute.AutoSyn;
            model->OnInit();
            // Added after its OnInit, so during that call a model finds only the models registered
            // before it.
            dataManagers->emplace_back(entry.type, std::move(model));
        }
    }
    CLog::GameModelLog("初始化DataManagerPool完成");
}

void DataManagerPool::SaveData() {
    if (IsGlobalSaveDisabled || localDataCleared_) {
        CLog::Warning("数据存储功能被禁用了");
        return;
    }
    if (!dataManagers) return;
    // A copy: a model's save may add models.
    const Registry models = *dataManagers;
    for (const auto& [type, model] : models) {
        try {
            model->OnSave();
        } catch (const std::exception& e) {
            Engine::Debug::LogError("保存数据[" + model->DataKey() + "]时发生异常=" + e.what());
        }
    }
}

void DataManagerPool::OnRelease() {
    // Lifts the switch so that the final save goes through. The cleared mark stays, so wiped data
    // is not written back.
    IsGlobalSaveDisabled = false;
    SaveData();
    if (!dataManagers) return;
    const Registry models = *dataManagers;
    for (const auto& [type, model] : models) model->OnRelease();
    dataManagers->clear();
}

// Matches the exact class: a model is not found through the type of its base class.
std::shared_ptr<DataManagerBase> DataManagerPool::Find(std::type_index type) {
    if (dataManagers) {
        for (const auto& [t, model] : *dataManagers)
            if (t == type) return model;
    }
    CLog::Warning("未找到[" + Engine::TypeRegistry::FullName(type) + "]数据管理器");
    return nullptr;
}

std::shared_ptr<DataManagerBase> DataManagerPool::GetModel(const std::type_info* type) {
    if (!type) {
        CLog::Error("类型为null");
        return nullptr;
    }
    return Find(std::type_index(*type));
}

// A second model of the same class is refused: the caller gets its own object back, but it is
// neither registered nor initialised.
std::shared_ptr<DataManagerBase> DataManagerPool::AddModel(std::shared_ptr<DataManagerBase> model, bool init) {
    if (!model) return model;
    if (!dataManagers) dataManagers.emplace();
    const DataManagerBase& object = *model;
    // typeid on a reference to a polymorphic object gives the class the model was created as, not
    // DataManagerBase.
    const std::type_index type(typeid(object));
    for (const auto& [t, existing] : *dataManagers) {
        if (t == type) {
            CLog::Error("已添加过数据管理器:" + Engine::TypeRegistry::FullName(type));
            return model;
        }
    }
    // A class without a registration keeps the AutoSyn value the object already has.
    if (const ModelRegister* attribute = ModelRegister::Find(type)) model->AutoSyn = attribute->AutoSyn;
    dataManagers->emplace_back(type, model);
    if (init) model->OnInit();
    return model;
}

void DataManagerPool::QueueServerData(const std::string& dataKey, const std::string& text) {
    if (networkData) networkData->AddOrUpdateData(dataKey, text);
}

void DataManagerPool::PushDataToServer() {
    if (networkData) networkData->PushData();
}

void DataManagerPool::SetAutoSaveToServer(bool autoUpload) {
    if (networkData) networkData->SetAutoUpload(autoUpload);
}

void DataManagerPool::UploadKeys(const std::vector<std::string>& keys) {
    if (!dataManagers) return;
    for (const std::string& key : keys) {
        for (const auto& [type, model] : *dataManagers) {
            if (model->DataKey() != key) continue;
            CLog::GameModelLog("Login:账号数据同步 ------需要上传数据[" + key + "]");
            model->IsSaveLocal = false;
            // Puts the flag back even when OnSave throws; left false, later saves of this model
            // would skip its file.
            struct Restore {
                DataManagerBase& m;
                ~Restore() { m.IsSaveLocal = true; }
            } restore{*model};
            model->OnSave();
            break;
        }
    }
}

void DataManagerPool::ReceiveServerData(const std::string& dataKey, const std::string& text) {
    // The player's data stays out of the log: its length and digest stand for it.
    CLog::GameModelLog("接收到服务器回传数据Key[" + dataKey + "] Info[" + FileErrors::TextSummary(text) + "]");
    if (!dataManagers) return;
    const Registry models = *dataManagers;
    // ApplyServerData writes the file directly, not through SaveLocalData, so received data
    // neither raises the version nor is queued for upload again.
    for (const auto& [type, model] : models)
        if (model->DataKey() == dataKey) model->ApplyServerData(text);
}

}  // namespace GameFramework
