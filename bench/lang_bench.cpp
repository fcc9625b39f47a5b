// The language lookups beside their plain equivalents: LangModule::Get on a 5,000-row
// table (texts with and without a literal backslash-n) against an unordered_map find
// plus a copy, GetFormat with three arguments against fmt::vformat over a dynamic
// argument store; the language refresh over 1,000 bound texts and the three-colour
// gradient over 1,000 glyph quads against a plain copy of the same vertices.
#include <benchmark/benchmark.h>
#include <fmt/args.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchMain.h"
#include "core/startup/FrameworkTypes.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/UIMesh.h"
#include "ui/lang/LangModule.h"
#include "ui/lang/LangText.h"
#include "ui/widgets/TextVerticalGradient.h"
#include "ui/window/UIModule.h"

namespace {

using namespace GameFramework;

// Both Module and PlainMap fill their tables up to this count, so the key sets agree. Keys relies
// on it sharing no factor with 7919.
constexpr int kRows = 5000;
constexpr int kLookups = 100000;

std::string KeyOf(int i) { return "UI.Key." + std::to_string(i); }
// The line-break form holds a backslash and the letter n as two characters, not a newline, so it
// is the stored form of a break.
std::string TextOf(int i, bool lineBreak) {
    return lineBreak ? "第" + std::to_string(i) + "行文本\\n第二行" : "第" + std::to_string(i) + "行的界面文本";
}

// Builds a language table in the zh_cn column alone. Init comes first, then SetLangData takes
// ownership of the finished map.
std::shared_ptr<LangModule> Module(bool lineBreak) {
    auto module = std::make_shared<LangModule>();
    module->Init({});
    auto map = std::make_unique<LangModule::LangMap>();
    for (int i = 0; i < kRows; ++i) {
        auto row = std::make_unique<LangData>();
        row->id = KeyOf(i);
        row->zh_cn = TextOf(i, lineBreak);
        // std::move is only a cast here, so row->id can still be read whichever argument is
        // evaluated first. The id lives in the heap record, which stays put when the pointer moves
        // into the entry.
        map->emplace(row->id, std::move(row));
    }
    module->SetLangData(std::move(map));
    return module;
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // The stride scatters the lookups over the table: i = 1 gives row 2919, i = 2 gives row 838.
    // Since 7919 and 5000 share no factor, each row comes up 20 times in the 100,000 keys. The
    // largest product, about 792 million, still fits an int.
    for (int i = 0; i < kLookups; ++i) keys.push_back(KeyOf((i * 7919) % kRows));
    return keys;
}

std::unordered_map<std::string, std::string> PlainMap() {
    std::unordered_map<std::string, std::string> map;
    for (int i = 0; i < kRows; ++i) map.emplace(KeyOf(i), TextOf(i, false));
    return map;
}

// The comparison with the peer runs for plain texts only, because PlainMap holds no line-break
// texts. The line-break run is timed without a peer.
void LangGet(benchmark::State& state, bool lineBreak) {
    auto module = Module(lineBreak);
    const auto keys = Keys();
    if (!lineBreak) {
        const auto map = PlainMap();
        // Covers both ends of the table and a key that is in neither table, for which the expected
        // text is the key itself.
        for (const std::string& key : {KeyOf(0), KeyOf(kRows - 1), std::string("UI.Key.missing")}) {
            const auto it = map.find(key);
            if (!BenchSupport::Same(state, "the text of " + key, module->Get(key), it == map.end() ? key : it->second))
                return;
        }
        // map.at cannot throw here, since Keys yields row numbers below kRows only.
        for (const std::string& key : keys)
            if (!BenchSupport::Same(state, "the text of " + key, module->Get(key), map.at(key))) return;
        BenchSupport::Versus(state, "BM_UnorderedMapFindCopy");
    }
    // One iteration walks the whole key list, which is why the item count is iterations times
    // kLookups.
    for (auto _ : state)
        for (const std::string& key : keys) benchmark::DoNotOptimize(module->Get(key));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
void BM_LangGet(benchmark::State& state) { LangGet(state, false); }
void BM_LangGetLineBreak(benchmark::State& state) { LangGet(state, true); }
BENCHMARK(BM_LangGet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LangGetLineBreak)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFindCopy(benchmark::State& state) {
    const auto map = PlainMap();
    const auto keys = Keys();
    for (auto _ : state)
        for (const std::string& key : keys) {
            const auto it = map.find(key);
            // Copies the string on a hit and on a miss, so the peer also pays for handing back an
            // owned text.
            std::string out = it == map.end() ? key : it->second;
            benchmark::DoNotOptimize(out);
        }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_UnorderedMapFindCopy)->Unit(benchmark::kMillisecond);

const std::string kFormatText = "{0}在第{1}关得到{2}分";
const std::vector<std::string> kFormatArgs = {"player_one", "12", "3400"};

// The store copies each string pushed into it, so the peer's time includes filling the store as
// well as formatting.
std::string FmtVformat(const std::string& text, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& a : args) store.push_back(a);
    return fmt::vformat(text, store);
}

void BM_LangGetFormat(benchmark::State& state) {
    auto module = std::make_shared<LangModule>();
    module->Init({});
    auto map = std::make_unique<LangModule::LangMap>();
    auto row = std::make_unique<LangData>();
    row->id = "fmt";
    row->zh_cn = kFormatText;
    map->emplace("fmt", std::move(row));
    module->SetLangData(std::move(map));
    // Both sides must give "player_one在第12关得到3400分" before the timing starts.
    if (!BenchSupport::Same(state, "the formatted text", module->GetFormat("fmt", kFormatArgs),
                            FmtVformat(kFormatText, kFormatArgs)))
        return;
    BenchSupport::Versus(state, "BM_FmtVformatDynamicStore");
    for (auto _ : state) benchmark::DoNotOptimize(module->GetFormat("fmt", kFormatArgs));
}
BENCHMARK(BM_LangGetFormat);

void BM_FmtVformatDynamicStore(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FmtVformat(kFormatText, kFormatArgs));
}
BENCHMARK(BM_FmtVformatDynamicStore);

// Creates the labels after ResetForTests, so that they belong to the fresh engine state. The
// canvas is the only link made here between the UIModule and its 1,000 labels.
void BM_RefreshLang1000Texts(benchmark::State& state) {
    RegisterAllTypes();  // the texts ask the registry for the language module
    Engine::EngineLoop::ResetForTests();
    Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("UICanvas");
    for (int i = 0; i < 1000; ++i) {
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("label");
        go->transform()->SetParent(canvas->transform(), false);
        go->AddComponent<Engine::Text>();
        go->AddComponent<UILangText>()->key = KeyOf(i);
    }
    auto ui = std::make_shared<UIModule>();
    ui->canvas = canvas;
    for (auto _ : state) ui->RefreshLang();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RefreshLang1000Texts)->Unit(benchmark::kMicrosecond);

// Each glyph is 10 wide and 20 high, set 12 apart, so glyph 3 spans x from 36 to 46. The corners
// run top left, top right, bottom right, bottom left; only positions are set.
Engine::VertexHelper GlyphQuads() {
    Engine::VertexHelper vh;
    for (int g = 0; g < 1000; ++g) {
        const float x = static_cast<float>(g) * 12;
        Engine::UIVertex quad[4];
        const float xs[4] = {x, x + 10, x + 10, x}, ys[4] = {20, 20, 0, 0};
        for (int i = 0; i < 4; ++i) quad[i].position = {xs[i], ys[i], 0};
        vh.AddUIVertexQuad(quad);
    }
    return vh;
}

// The plain copy: the vertex stream (six per glyph) written back one by one.
void PlainCopy(Engine::VertexHelper& vh) {
    std::vector<Engine::UIVertex> stream;
    // The stream must be read out before Clear, which would otherwise leave nothing to write back.
    vh.GetUIVertexStream(stream);
    vh.Clear();
    for (const Engine::UIVertex& v : stream) vh.AddVert(v);
}

void BM_ThreeColourGradient1000Glyphs(benchmark::State& state) {
    Engine::EngineLoop::ResetForTests();
    auto* effect =
        Engine::GameObject::CreateWith<Engine::RectTransform>("label")->AddComponent<TextVerticalGradientThreeColor>();
    const Engine::VertexHelper source = GlyphQuads();
    {
        // Not the same output: each run is checked for its own (30 band vertices per
        // glyph; the six stream vertices per glyph).
        Engine::VertexHelper ours = source, plain = source;
        effect->ModifyMesh(ours);
        PlainCopy(plain);
        if (!BenchSupport::Same(state, "gradient vertices of 1,000 glyphs", ours.currentVertCount(), 30 * 1000) ||
            !BenchSupport::Same(state, "plain copy vertices of 1,000 glyphs", plain.currentVertCount(), 6 * 1000))
            return;
    }
    BenchSupport::Versus(state, "BM_PlainCopy1000Glyphs");
    for (auto _ : state) {
        state.PauseTiming();
        // ModifyMesh rewrites the mesh in place, so each iteration needs a fresh copy; a reused
        // one would start from 30,000 vertices. The copy is made while the timer is paused.
        Engine::VertexHelper vh = source;
        state.ResumeTiming();
        effect->ModifyMesh(vh);
        benchmark::DoNotOptimize(vh.currentVertCount());
    }
}
BENCHMARK(BM_ThreeColourGradient1000Glyphs)->Unit(benchmark::kMicrosecond);

void BM_PlainCopy1000Glyphs(benchmark::State& state) {
    const Engine::VertexHelper source = GlyphQuads();
    for (auto _ : state) {
        // Pauses in the same way as the gradient run, so the timer's own overhead weighs on both
        // sides alike.
        state.PauseTiming();
        Engine::VertexHelper vh = source;
        state.ResumeTiming();
        PlainCopy(vh);
        benchmark::DoNotOptimize(vh.currentVertCount());
    }
}
BENCHMARK(BM_PlainCopy1000Glyphs)->Unit(benchmark::kMicrosecond);

}  // namespace

GF_BENCHMARK_MAIN();
