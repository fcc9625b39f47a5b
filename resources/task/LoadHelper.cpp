/*
 * Adds load ids, folder prefixes and derived images on top of AssetbundleModule. The callback
 * forms draw an id, announce it, start the load and pass the same id back with the result, so a
 * caller can match answers to requests. The awaitable forms need no id and return the module's
 * task or a coroutine built on it. Sprites made from whole textures and textures cut out of
 * atlases are kept in the module's caches, so a repeated request for a live one does no loading.
 */
#include "resources/task/LoadHelper.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace GameFramework {
namespace {
constexpr const char* kPrefabFolder = "Prefabs/";
constexpr const char* kModelFolder = "Model/";
}  // namespace

// The sum is formed in 64 bits, so it cannot overflow. Ids stay below 2147483647: after 2147483645
// comes 2147483646, and the next call wraps to 0, from where ids repeat.
int32_t LoadHelper::NextLoadID() {
    const int64_t next = static_cast<int64_t>(lastLoadID) + 1;
    lastLoadID = next >= std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(next);
    return lastLoadID;
}

// Cuts at the first dot of the last part: "ui/icon.big.png" gives "icon". Without a dot, find
// returns npos and substr keeps the whole part.
std::string LoadHelper::FirstPiece(const std::string& name) {
    const std::string last = AssetbundleModule::LastPart(name);
    return last.substr(0, last.find('.'));
}

// Runs before the load is started, so the caller already knows the id when the result arrives with
// it.
int LoadHelper::Announce(const TakIdCallback& LoadTakId) {
    const int id = NextLoadID();
    if (LoadTakId) LoadTakId(id);
    return id;
}

Engine::Task<std::shared_ptr<Engine::Texture2D>> LoadHelper::LoadTexture(const std::string& name) {
    return AssetbundleModule::LoadAsset<Engine::Texture2D>(TexturePath(name), AssetbundleModule::LastPart(name));
}

void LoadHelper::LoadTexture(const std::string& name, ResultCallback<Engine::Texture2D> CallBack,
                             const TakIdCallback& LoadTakId) {
    LoadWithId<Engine::Texture2D>(TexturePath(name), AssetbundleModule::LastPart(name), std::move(CallBack), LoadTakId);
}

Engine::Task<std::shared_ptr<Engine::Sprite>> LoadHelper::LoadSprite(std::string name) {
    // The sprite is cached under the name as given, not under its texture path.
    return SpriteOverTexture(name, TexturePath(name), AssetbundleModule::LastPart(name));
}

Engine::Task<std::shared_ptr<Engine::Sprite>> LoadHelper::LoadSpriteForAll(std::string path) {
    const std::string last = AssetbundleModule::LastPart(path);
    const size_t dot = last.rfind('.');
    // The dot must be in the last part: "pack.v2/icon" fails here although the folder has one. The
    // cut is at the last dot, unlike FirstPiece, so "icon.big.png" asks for the asset "icon.big".
    if (dot == std::string::npos) throw std::out_of_range("Length cannot be less than zero.");
    co_return co_await SpriteOverTexture(path, path, last.substr(0, dot));
}

Engine::Task<std::shared_ptr<Engine::Sprite>> LoadHelper::SpriteOverTexture(std::string key, std::string bundlePath,
                                                                            std::string assetName) {
    auto module = Module();
    // GetSprite may return a destroyed sprite, hence the IsAlive test; such an entry is rebuilt
    // and replaced below.
    if (auto cached = module->GetSprite(key); Engine::IsAlive(cached.get())) co_return cached;
    auto texture = co_await AssetbundleModule::LoadAsset<Engine::Texture2D>(bundlePath, assetName);
    // Failures are not cached, so the next request tries the load again.
    if (!texture) co_return nullptr;
    // The sprite covers the full texture: 64 by 32 pixels give the rectangle (0, 0, 64, 32).
    const Engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = Engine::Sprite::Create(texture, whole, Engine::Vector2(0, 0));
    if (!sprite) co_return nullptr;
    sprite->setName(texture->name());
    module->AddSprite(key, sprite);
    co_return sprite;
}

Engine::Task<std::shared_ptr<Engine::Texture2D>> LoadHelper::LoadTexture2DForAtlas(std::string uiAtlas,
                                                                                std::string spriteName) {
    auto module = Module();
    const std::string key = uiAtlas + "/" + spriteName;
    if (auto cached = module->GetTexture2D(key); Engine::IsAlive(cached.get())) co_return cached;
    auto atlas = co_await module->LoadSpriteAtlas(uiAtlas);
    auto sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    // Covers a missing atlas, an unknown sprite name and a sprite without a texture alike; nothing
    // is cached for them.
    if (!sprite || !sprite->texture()) co_return nullptr;
    const Engine::Rect& size = sprite->rect();
    const Engine::Rect& packed = sprite->textureRect();
    // The new texture takes its size from rect, while the pixels are read from textureRect, the
    // sprite's place in the atlas texture. Fractions are cut off by the casts.
    auto texture = std::make_shared<Engine::Texture2D>(static_cast<int>(size.width), static_cast<int>(size.height));
    // Where the packed rectangle differs in size from the rectangle, the overlap is copied.
    const int width = std::min(texture->width(), static_cast<int>(packed.width));
    const int height = std::min(texture->height(), static_cast<int>(packed.height));
    const int x0 = static_cast<int>(packed.x);
    const int y0 = static_cast<int>(packed.y);
    const Engine::Texture2D& source = *sprite->texture();
    // With a 64 by 64 rect and a packed area of 60 by 62 at (128, 256), source pixels 128 to 187
    // across and 256 to 317 up land at (0, 0) onwards; the remaining columns and rows are not
    // written.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, source.GetPixel(x0 + x, y0 + y));
    // Called once after the last SetPixel and before the texture is cached, so nobody receives it
    // half filled.
    texture->Apply();
    module->AddGetTexture2D(key, texture);
    co_return texture;
}

Engine::Task<Engine::GameObject*> LoadHelper::LoadPrefab(const std::string& PrefabsName) {
    // "Hero/Knight" becomes "Prefabs/Hero/Knight"; with no asset name given, the module asks for
    // "Knight".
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
    // The lambda owns copies of id and CallBack, because the load can finish after this function
    // has returned. A missing template still calls back, with the id and null.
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

// Takes its arguments by value since it goes on after LoadScene has returned and the caller's
// references may be gone.
Engine::Task<> LoadHelper::LoadSceneTask(std::string sceneName, int id, std::function<void(int)> CallBack,
                                         bool isAdditive, AssetbundleModule::ProgressCallback cbProgress) {
    // The bool in second place selects the awaitable overload, so no second id is drawn.
    co_await LoadScene(sceneName, isAdditive, std::move(cbProgress));
    if (CallBack) CallBack(id);
}

}  // namespace GameFramework
