// Fuzz target: the configuration readers' text side over arbitrary table texts:
// the list, wrapper and single-row forms mapped onto rows and keyed, the '^'
// records and the play-once audio lengths. The same text is then read as the
// effect table "EffectConfig" through the package loader, and each row read is
// shown for a few frames (durations NaN, infinite or huge, kinds beyond the four,
// any template name): a small template answers every name but the empty one.
// Nothing may stay live after CloseAll.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/startup/FrameworkTypes.h"
#include "data/config/ConfigDictionary.h"
#include "data/config/ConfigRead.h"
#include "data/config/ConfigText.h"
#include "media/effect/EffectModule.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "resources/package/PackageLoading.h"

namespace FuzzConfig {
using GameFramework::BaseConfig;
using GameFramework::ConfigKey;

enum class Kind : int32_t { A = 0, B = 1 };

struct Inner {
    std::string name;
    std::vector<double> values;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (name, values))

struct Row : BaseConfig {
    int32_t id = 0;
    int64_t big = 0;
    uint8_t small = 0;
    uint64_t wide = 0;
    float speed = 0;
    double ratio = 0;
    bool flag = false;
    Kind kind = Kind::A;
    std::string text;
    std::vector<int32_t> list;
    std::map<std::string, std::vector<float>> table;
    Inner inner;
    std::vector<Inner> inners;
    ConfigKey UniqueID() const override {
        if (flag) return text;
        return id;
    }
};
BOOST_DESCRIBE_STRUCT(Row, (BaseConfig), (id, big, small, wide, speed, ratio, flag, kind, text, list, table, inner, inners))
// Package loading that answers every template name but the empty one with one
// small tree: a renderer, a nested canvas and an inactive renderer.
class Templates : public GameFramework::PackageLoading {
public:
    class Handle : public GameFramework::AssetPackageHandle {
    public:
        Engine::GameObject* InstantiateSync() override {
            Engine::GameObject* root = Engine::GameObject::CreateWith<Engine::RectTransform>("Fx");
            root->AddComponent<Engine::SpriteRenderer>();
            Engine::GameObject* inner = Engine::GameObject::CreateWith<Engine::RectTransform>("Inner");
            inner->transform()->SetParent(root->transform(), false);
            inner->AddComponent<Engine::Canvas>()->sortingOrder = 2;
            Engine::GameObject* off = Engine::GameObject::Create("Off");
            off->transform()->SetParent(root->transform(), false);
            off->AddComponent<Engine::SpriteRenderer>();
            off->SetActive(false);
            return root;
        }
    };
    Engine::Task<HandlePtr> LoadPrefabAsync(std::string assetName) override {
        co_await Engine::NextFrame{};
        if (assetName == "Effect/" || assetName.size() <= 7) co_return nullptr;
        co_return std::make_shared<Handle>();
    }
};

// Reads the text as "EffectConfig" and shows each row for a few frames.
void ShowEffects(std::string_view text, const uint8_t* data, size_t size) {
    using namespace GameFramework;
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        RegisterAllTypes();
        return true;
    }();
    (void)ready;
    AppSetting::SetUseNewRes(true);
    ConfigRead::isUseNewRes = true;
    const std::string table(text);
    ConfigRead::PackageTextLoader = [table](const std::string& name) -> std::shared_ptr<Engine::TextAsset> {
        if (name != "EffectConfig" && name != "effectconfig") return nullptr;
        return std::make_shared<Engine::TextAsset>(name, std::vector<uint8_t>(table.begin(), table.end()));
    };
    PackageLoading::Install(std::make_shared<Templates>());
    Engine::SceneManager::RegisterScene("Fuzz", [](Engine::Scene&) {});
    (void)Engine::SceneManager::LoadSceneNow("Fuzz");
    auto effects = GameFrameEntry::GetModule<EffectModule>();
    effects->Init({});
    effects->ReadEffectData();
    Engine::GameObject* parent = Engine::GameObject::Create("parent");
    // The input's last bytes pick the sorting and the flight.
    const uint8_t pick = size ? data[size - 1] : 0;
    const int orders[] = {-1, EffectModule::KeepOwnSorting, 0, 5, -2, 1 << 30};
    const int layers[] = {-1, 0, 1, 2, 99, -5};
    const float flights[] = {0.f, 0.25f, -1.f, 1e30f};
    int shown = 0;
    for (const auto& [id, row] : effects->Table()) {
        if (++shown > 16) break;
        const Engine::Vector3 target{static_cast<float>(row.duration), 3, 0};
        (void)effects->Show(id, {1, 2, 0}, {0, 0, static_cast<float>(id)}, target, flights[pick % 4],
                            (pick & 16) ? parent->transform() : nullptr, layers[(pick >> 2) % 6],
                            orders[(pick >> 5) % 6]);
    }
    for (int i = 0; i < 6; ++i) Engine::EngineLoop::Step(0.2f);
    effects->CloseAll();
    if (effects->LiveCount() != 0) std::abort();
    effects->Shutdown();
    PackageLoading::Install(nullptr);
    ConfigRead::PackageTextLoader = nullptr;
    FrameworkTypes::ResetForTests();
    Engine::EngineLoop::ResetForTests();
}
}  // namespace FuzzConfig

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    using FuzzConfig::Row;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ConfigDictionary<ConfigKey, Row> keyed;
    for (const auto& [open, wrapper] : {std::pair{'[', false}, std::pair{'{', true}, std::pair{'\0', false}}) {
        if (auto rows = ConfigText::ParseRows<Row>(text, open, wrapper))
            for (Row& row : *rows) keyed.TryAdd(row.UniqueID(), std::move(row));
    }
    if (auto row = ConfigText::ParseSingle<Row>(text)) keyed.TryAdd(row->UniqueID(), std::move(*row));

    ConfigDictionary<std::string, std::string> records;
    ConfigText::ForEachRecord(text, [&](std::string_view piece) {
        std::string key = ConfigText::RecordKey(piece);
        if (!key.empty()) records.TryAdd(std::move(key), std::string(piece));
    });

    ConfigDictionary<std::string, float> lengths;
    if (auto audio = ConfigText::ParseOnceAudio(text))
        for (const auto& info : audio->AudioInfos)
            if (auto seconds = ConfigText::ParseSeconds(info.Length)) lengths.TryAdd(info.Name, *seconds);

    FuzzConfig::ShowEffects(text, data, size);
    return 0;
}
