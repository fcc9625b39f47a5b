/*
 * Keeps the sound table and hands out what playing needs: rows, paths for the native effect pool,
 * once-audio lengths and composite nodes. Initialisation runs in a fixed order: AddRows fills the
 * table and finds out whether once-audio is used, ReadOnceLengths acts on that flag, and
 * BuildOnceAudioPaths walks the table, preloads the paths and makes the root object. CreateNode
 * and DestroyNode keep nodes_ and the sorted nodeIds_ in step. ClearNode drops the nodes and the
 * table, after which initialisation can run again.
 */
#include "media/audio/AudioManager.h"

#include <algorithm>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/KeywordEncryption.h"
#include "core/events/MsgDispatcher.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/GlobalData.h"
#include "media/audio/AudioComposite.h"
#include "media/audio/AudioHelper.h"
#include "media/audio/AudioFrontEnds.h"
#include "platform/AsciiText.h"
#include "resources/bundles/BundleServices.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/queued/ResourcesModule.h"
#include "sdk/SdkForwards.h"
#include "ui/window/UIModule.h"

namespace GameFramework {

// The test is a substring match without regard to case, so "Res/Audio/Once/Hit.mp3" counts as well
// as "audio/once/hit.mp3".
bool AudioData::IsOnceAudio() const { return Engine::AsciiLower(ResPath).find("audio/once") != std::string::npos; }

namespace {
AudioManager& Slot() {
    static AudioManager manager;
    return manager;
}
constexpr int kMinNodeId = 1;
constexpr int kMaxNodeId = 10000;
}  // namespace

AudioManager& AudioManager::Instance() { return Slot(); }

void AudioManager::ResetForTests() { Slot() = AudioManager(); }

void AudioManager::InitAudioManager(const std::vector<AudioData>& rows) {
    if (isInit_) return;
    isInit_ = true;
    AddRows(rows);
    ReadOnceLengths();
    BuildOnceAudioPaths();
}

void AudioManager::InitAudioManager() {
    if (isInit_) return;
    // This return leaves isInit_ false, so a later call can try again once the config resource is
    // there.
    if (!ConfigRead::configRes && !ConfigRead::UseNewRes()) {
        CLog::Error("Audio:配置文件AB资源为null");
        return;
    }
    CLog::AudioLog("Audio:设置音频数据");
    std::optional<std::vector<AudioData>> rows = ConfigRead::readConfigList<AudioData>("AudioConfig");
    // A table that cannot be read counts as an empty one, and the manager is still marked as
    // initialised.
    AddRows(rows ? std::move(*rows) : std::vector<AudioData>{});
    ReadOnceLengths();
    isInit_ = true;
    BuildOnceAudioPaths();
}

void AudioManager::AddRows(std::vector<AudioData> rows) {
    table_ = std::make_unique<ConfigDictionary<int32_t, RowPtr>>();
    table_->reserve(rows.size());
    isUseOnceAudio_ = false;
    for (AudioData& row : rows) {
        // A once-audio row counts whether or not its id is a repeat.
        if (row.IsOnceAudio()) isUseOnceAudio_ = true;
        const int32_t id = row.id;
        if (table_->ContainsKey(id)) {
            CLog::Error("表[音效表]中有相同键(" + std::to_string(id) + ")");
            continue;
        }
        table_->TryAdd(id, std::make_shared<const AudioData>(std::move(row)));
    }
}

void AudioManager::ReadOnceLengths() {
    onceLengths_ = ConfigDictionary<std::string, float>();
    if (!isUseOnceAudio_) return;
    CLog::Log("检测到音频表中使用了OnceAudio音频开启OnceAudio配置加载");
    ConfigRead::readOnceAudioConfig(onceLengths_);
}

void AudioManager::BuildOnceAudioPaths() {
    preloadList_.clear();
    if (table_) {
        for (const auto& [id, row] : *table_) {
            if (!row->IsOnceAudio()) continue;
            const std::string& resPath = row->ResPath;
            const size_t slash = resPath.rfind('/');
            const std::string file = slash == std::string::npos ? resPath : resPath.substr(slash + 1);
            // Only the folder is lowered and the file name keeps its case: "Audio/Once/Hit.mp3"
            // gives the folder "audio/once/" and the file "Hit.mp3". The package route below
            // lowers the whole path instead.
            const std::string folder =
                slash == std::string::npos ? std::string() : Engine::AsciiLower(resPath.substr(0, slash + 1));
            std::string path;
            if (!AppSetting::UseNewRes()) {
                path = AppSetting::PlatformName() + "/" + KeywordEncryption::GetValue(AppSetting::MineGameName()) + "/" +
                       folder + file;
                if (ResourcesModule::bundleServices) {
                    RawAssetInfo raw = ResourcesModule::bundleServices->GetRawAssetInfo(folder + file);
                    // A raw asset outside the app is taken from its local path; otherwise the path
                    // built above stands.
                    if (!raw.IsInAPP()) path = raw.LocalPath();
                }
                CLog::AudioLog("SDK加载音频路径：" + path);
            } else {
                path = AppSetting::PlatformName() + "/ResPackage/DefaultPackage/" +
                       GameFrameEntry::GetModule<YOResourcesModule>()->GetBundleName(Engine::AsciiLower(resPath));
            }
            preloadList_ += path + ",";
            nativePaths_[id] = path;
        }
    }
    SDKToolForwards{}.PreloadEffect(preloadList_);
    MakeRoot();
}

void AudioManager::MakeRoot() {
    if (audioRoot_) return;
    Engine::GameObject* root = Engine::GameObject::Create("AudioRoot");
    Engine::Object::DontDestroyOnLoad(root);
    audioRoot_ = root;
    MoveAudioListen(AudioMode::A2D);
}

// The caller gets a shared pointer of its own, so it may keep the row after ClearNode has dropped
// the table.
AudioManager::RowPtr AudioManager::GetAudioData(int id) const {
    if (!table_) return nullptr;
    const RowPtr* row = table_->Find(id);
    return row ? *row : nullptr;
}

std::string AudioManager::GetAndroidAudioID(int id) const {
    auto it = nativePaths_.find(id);
    return it == nativePaths_.end() ? std::string() : it->second;
}

float AudioManager::GetOnceAudioDuration(const std::string& path) const {
    if (!isUseOnceAudio_) {
        CLog::Error("isUseOnceAudio is false，should not be here OnceAudioName=" + path);
        return 0;
    }
    const float* length = onceLengths_.Find(path);
    if (!length) {
        CLog::Warning("OnceAudioName not exist name==" + path);
        return 0;
    }
    return *length;
}

std::shared_ptr<AudioCompositeBase> AudioManager::CreateNode(AudioCompositeType type, Engine::GameObject* parent) {
    // The root must exist before it can stand in for a parent that is missing or destroyed.
    MakeRoot();
    const int id = AudioHelper::RandomId(kMinNodeId, kMaxNodeId, nodeIds_.empty() ? nullptr : &nodeIds_);
    if (id < kMinNodeId) {
        CLog::Error("Audio: every node id is taken");
        return nullptr;
    }
    Engine::GameObject* under = Engine::IsAlive(parent) ? parent : audioRoot_.get();
    std::shared_ptr<AudioCompositeBase> node;
    switch (type) {
        case AudioCompositeType::Single:
            node = std::make_shared<AudioSingle>(under, id, "single_" + std::to_string(id));
            break;
        case AudioCompositeType::Sequence:
            node = std::make_shared<AudioSequence>(under, id, "sequence_" + std::to_string(id));
            break;
        case AudioCompositeType::Parallel:
            node = std::make_shared<AudioParallel>(under, id, "parallel_" + std::to_string(id));
            break;
        default:
            // Nothing is registered yet, so the drawn id stays free.
            return nullptr;
    }
    nodes_[id] = node;
    // Inserting at the lower bound keeps the list sorted, which DestroyNode relies on for its
    // search: 5 goes between 3 and 9.
    nodeIds_.insert(std::lower_bound(nodeIds_.begin(), nodeIds_.end(), id), id);
    return node;
}

void AudioManager::DestroyNode(int nodeId) {
    auto it = nodes_.find(nodeId);
    if (it == nodes_.end()) return;
    // This copy keeps the node alive after the erase until Stop has returned.
    std::shared_ptr<AudioCompositeBase> node = it->second;
    nodes_.erase(it);
    // Both containers change together, so an id found in nodes_ is in the list too and the search
    // needs no check for the end.
    nodeIds_.erase(std::lower_bound(nodeIds_.begin(), nodeIds_.end(), nodeId));
    // Stop comes last: if it leads back here, the id is already gone and the call returns at once.
    node->Stop(0);
}

void AudioManager::ClearNode() {
    // The nodes are moved out first, so the loop stays valid if a Stop changes the registry.
    std::map<int, std::shared_ptr<AudioCompositeBase>> nodes;
    nodes.swap(nodes_);
    nodeIds_.clear();
    for (auto& [id, node] : nodes) node->Stop(0);
    table_.reset();
    isInit_ = false;
}

void AudioManager::SetMusicGameVolume(VoiceType type, float volume) {
    if (type == VoiceType::Sound)
        GlobalData::SetSoundGameVolume(volume);
    else if (type == VoiceType::Music)
        GlobalData::SetMusicGameVolume(volume);
    // The setter runs before the message goes out, so a listener that reads the setting back gets
    // the new value. A type other than these two only sends the message.
    ObjectArray args{type, volume};
    MsgDispatcher::SendMessage("GlobalVolumeChange", &args);
}

void AudioManager::SetGameVolume(float volume) {
    SetMusicGameVolume(VoiceType::Music, volume);
    SetMusicGameVolume(VoiceType::Sound, volume);
}

void AudioManager::MoveAudioListen(AudioMode mode) {
    if (!listener_) {
        Engine::GameObject* go = Engine::GameObject::Create("AudioListener");
        listener_ = go->AddComponent<Engine::AudioListener>();
    }
    // The listener is made in any mode but attached only in 2D mode. Without a UI camera it stays
    // where it is, and a later call can attach it.
    if (mode != AudioMode::A2D) return;
    std::shared_ptr<UIModule> ui = GameFrameEntry::GetModule<UIModule>();
    if (ui && ui->UICamera) listener_->transform()->SetParent(ui->UICamera->transform(), false);
}

void AudioManager::Destroy() {
    SDKToolForwards{}.End();
    // The nodes stop while the root object they hang under by default is still there.
    ClearNode();
    if (audioRoot_) Engine::Object::Destroy(audioRoot_.get());
    audioRoot_ = nullptr;
    if (listener_) Engine::Object::Destroy(listener_->gameObject());
    listener_ = nullptr;
    UIAudioManager::Destroy();
}

}  // namespace GameFramework
