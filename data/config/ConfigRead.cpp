#include "data/config/ConfigRead.h"

#include "core/settings/AppSetting.h"
#include "core/util/Encoding.h"

namespace GameFramework {
namespace {
constexpr const char* kOnceAudioConfig = "OnceAudioConfig";
}  // namespace

bool ConfigRead::UseNewRes() {
    if (!isUseNewRes) isUseNewRes = AppSetting::UseNewRes();
    return *isUseNewRes;
}

void ConfigRead::ResetForTests() {
    IsUserJsonUtility = false;
    configRes.reset();
    isUseNewRes.reset();
    PackageTextLoader = nullptr;
    loadStartCount = 0;
    loadCompleteCount = 0;
}

std::optional<std::string> ConfigRead::FetchText(const std::string& name) {
    std::shared_ptr<Engine::TextAsset> asset;
    if (UseNewRes()) {
        if (PackageTextLoader) asset = PackageTextLoader(name);
    } else if (configRes && HandleTextLoader) {
        asset = HandleTextLoader(*configRes, name);
    }
    if (!asset) return std::nullopt;
    const std::vector<uint8_t>& bytes = asset->bytes();
    return Encoding::UTF8().GetString(bytes.data(), bytes.size());
}

std::optional<std::string> ConfigRead::FetchTable(const std::string& name) {
    std::optional<std::string> text = FetchText(name);
    if (!text) MissingTable(name);
    return text;
}

void ConfigRead::CheckHandle() {
    if (!configRes && !AppSetting::UseNewRes()) CLog::Error("ResourcesInfo为NULL");
}

void ConfigRead::MissingTable(const std::string& name) { CLog::Error("配置文件不存在" + name); }

void ConfigRead::DuplicateKey(const std::string& table, const ConfigKey& key) {
    CLog::Error("表[" + table + "]中有相同键(" + ToString(key) + ")");
}

void ConfigRead::Unreadable(const std::string& name) { CLog::Error("配置文件解析失败" + name); }

std::optional<ConfigRead::RecordTable> ConfigRead::ReadRecords(const std::string& name) {
    CheckHandle();
    ++loadStartCount;
    struct Complete {
        ~Complete() { ++loadCompleteCount; }
    } complete;
    const std::optional<std::string> text = FetchTable(name);
    if (!text) return std::nullopt;
    RecordTable dict;
    ConfigText::ForEachRecord(*text, [&](std::string_view piece) {
        std::string key = ConfigText::RecordKey(piece);
        if (key.empty()) {
            CLog::Error("配置文件" + name + " 中数据[" + std::string(piece) + "]不合法");
            return;
        }
        if (dict.ContainsKey(key)) {
            DuplicateKey(name, key);
            return;
        }
        dict.TryAdd(std::move(key), std::string(piece));
    });
    return dict;
}

void ConfigRead::readOnceAudioConfig(ConfigDictionary<std::string, float>& dict) {
    CheckHandle();
    const std::optional<std::string> text = FetchText(kOnceAudioConfig);
    if (!text) {
        CLog::Error("OnceAudioConfig不存在,请点击Assets/生成AudioOnce配置并提交");
        return;
    }
    const std::optional<OnceAudioData::AudioList> list = ConfigText::ParseOnceAudio(*text);
    if (!list) return Unreadable(kOnceAudioConfig);
    for (const OnceAudioData::AudioInfo& info : list->AudioInfos) {
        const std::optional<float> seconds = ConfigText::ParseSeconds(info.Length);
        if (!seconds) {
            CLog::Error("OnceAudioConfig中音频[" + info.Name + "]的时长[" + info.Length + "]不是数字");
            continue;
        }
        if (!dict.TryAdd(info.Name, *seconds))
            CLog::Error("OnceAudioConfig中音频[" + info.Name + "]重复，保留第一条");
    }
}

Engine::Task<void> ConfigRead::waitLoadComplate() {
    co_await Engine::WaitUntil{[] { return loadStartCount == loadCompleteCount; }};
}

}  // namespace GameFramework
