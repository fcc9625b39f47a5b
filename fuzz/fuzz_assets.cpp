// Fuzz target: the asset readers over arbitrary entry bytes: the same bytes as a
// PNG texture (and its sprite), an object template, a scene, a sprite atlas and a
// material in one bundle, each loaded by every type it answers to, the templates
// instantiated and the scene built; plus the image and template readers directly.
// Templates may carry the UI toolkit's components, rect transforms and outlet
// lists; an instantiated tree gets its rects, ray casts and outlet map read.
// The image and tree limits are kept small so that no input allocates much.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "ui/window/UIOutlet.h"

namespace {
// What the UI reads of an instantiated tree: every rect, a ray cast, the outlets.
void ReadUITree(Engine::GameObject* go) {
    if (!go) return;
    for (auto* rt : go->GetComponentsInChildren<Engine::Transform>(true))
        if (auto* r = dynamic_cast<Engine::RectTransform*>(rt)) (void)r->worldRect();
    (void)Engine::RaycastGraphics({1, 1});
    GameFramework::OutletObjects outlets(go);
    for (const auto& [name, object] : outlets.Objects) (void)outlets.GetGameObject(name);
}

// A small valid image the atlas and material data may name.
std::vector<uint8_t> SmallPng() {
    Engine::Texture2D t(2, 2);
    t.Apply();
    return t.EncodeToPNG();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        Engine::RegisterUIToolkitTypes();
        GameFramework::RegisterOutletTypes();
        return true;
    }();
    (void)ready;
    Engine::SetImageLimits({1024, 256u * 1024u});
    Engine::SetTemplateLimits({64, 2000});
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (auto t = Engine::Texture2D::FromPNG(bytes, error)) (void)t->EncodeToPNG();
    if (auto tree = Engine::ObjectTemplates::Read(text, {}, "fuzz")) ReadUITree(Engine::GameObject::Instantiate(tree.get()));
    (void)Engine::ObjectTemplates::ReadScene(text, {}, "fuzz");

    static const std::vector<uint8_t> png = SmallPng();
    Engine::BundleWriter w("fuzz/assets.vantor3d");
    w.Add("assets/f/image.png", "texture", bytes);
    w.Add("assets/f/good.png", "texture", png);
    w.Add("assets/f/tree.prefab", "prefab", bytes);
    w.Add("assets/f/level.scene", "scene", bytes);
    w.Add("assets/f/set.spriteatlas", "atlas", bytes);
    w.Add("assets/f/look.mat", "material", bytes);
    auto bundle = Engine::AssetBundle::LoadFromMemory(w.Build());
    if (!bundle) return 0;
    for (const auto& name : bundle->GetAllAssetNames())
        for (const char* type : {"Object", "TextAsset", "Texture2D", "Sprite", "SpriteAtlas", "Material", "GameObject",
                                 "SceneAsset"})
            (void)bundle->LoadAsset(name, type);
    if (auto tree = bundle->LoadAsset<Engine::GameObject>("tree")) (void)Engine::GameObject::Instantiate(tree.get());
    (void)Engine::SceneManager::LoadSceneNow("level");
    bundle->Unload(true);
    Engine::EngineLoop::ResetForTests();
    return 0;
}
