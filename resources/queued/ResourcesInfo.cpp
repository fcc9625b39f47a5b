/*
 * Turns one held bundle into usable objects: clones of templates, a sprite over the main texture
 * and textures cut out of an atlas. Most calls start from the main object, which is looked up on
 * first use and then cached, so the bundle's asset list is not read again after a success.
 * Unloading empties the handle first and notifies last, so the handler sees a handle that no
 * longer holds a bundle.
 */
#include "resources/queued/ResourcesInfo.h"

#include "core/base/GameFrameworkException.h"
#include "core/log/CLog.h"
#include "platform/GameObject.h"

namespace GameFramework {

std::shared_ptr<Engine::Object> ResourcesInfo::mainObjectInner() {
    // Until setReady(true) this gives null without a log line. Only a success is cached, so a
    // failed lookup is tried again at the next call.
    if (mainObjectCache_ || !isReady_) return mainObjectCache_;
    if (!assetBundle) {
        CLog::AssetBundlesLog("LoadrID" + bundleName + "异常");
        return nullptr;
    }
    const std::vector<std::string> names = assetBundle->GetAllAssetNames();
    if (names.empty()) return nullptr;
    mainObjectCache_ = assetBundle->LoadAsset(names.front(), "Object");
    return mainObjectCache_;
}

Engine::GameObject* ResourcesInfo::Clone(const std::shared_ptr<Engine::Object>& asset, const Engine::Vector3* position,
                                         const Engine::Quaternion* rotation, bool active) const {
    // The cast of a null asset gives null too, so a missing asset and one of another type end the
    // same way.
    const auto* original = dynamic_cast<const Engine::GameObject*>(asset.get());
    if (!original) return nullptr;
    // Position and rotation go together: rotation is dereferenced whenever position is given.
    Engine::GameObject* clone = position ? Engine::GameObject::Instantiate(original, *position, *rotation)
                                         : Engine::GameObject::Instantiate(original);
    if (!clone) throw GameFrameworkException("Please set the user!");
    clone->SetActive(active);
    clone->setName(original->name());
    return clone;
}

Engine::GameObject* ResourcesInfo::Instantiate(bool active) { return Clone(mainObject(), nullptr, nullptr, active); }

Engine::GameObject* ResourcesInfo::Instantiate(const std::string& assetName, bool active) {
    // A named asset needs only the bundle, not the ready flag that the main object waits for.
    if (!assetBundle) return nullptr;
    return Clone(assetBundle->LoadAsset(assetName, "Object"), nullptr, nullptr, active);
}

Engine::GameObject* ResourcesInfo::Instantiate(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                               bool active) {
    return Clone(mainObject(), &position, &rotation, active);
}

std::shared_ptr<Engine::Sprite> ResourcesInfo::LoadSprite(float pivotX, float pivotY) {
    if (spriteCache_) return spriteCache_;
    auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(mainObject());
    if (!texture) return spriteCache_;
    const Engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    spriteCache_ = Engine::Sprite::Create(texture, whole, Engine::Vector2{pivotX, pivotY});
    if (spriteCache_) spriteCache_->setName(texture->name());
    return spriteCache_;
}

std::shared_ptr<Engine::Texture2D> ResourcesInfo::LoadTextureForAtlas(const std::string& spriteName) {
    if (auto cached = textureCache_.find(spriteName); cached != textureCache_.end()) return cached->second;
    auto atlas = std::dynamic_pointer_cast<Engine::SpriteAtlas>(mainObject());
    if (!atlas) return nullptr;
    auto sprite = atlas->GetSprite(spriteName);
    if (!sprite || !sprite->texture()) return nullptr;
    // The new texture has the size of rect, but only textureRect is copied, starting at pixel (0,
    // 0). With a rect of 64x64 and a textureRect of 60x50 at (100, 200), pixel (59, 49) comes from
    // (159, 249) and the pixels beyond are not written.
    const Engine::Rect& size = sprite->rect();
    const Engine::Rect& from = sprite->textureRect();
    auto texture = std::make_shared<Engine::Texture2D>(static_cast<int>(size.width), static_cast<int>(size.height));
    const Engine::Texture2D& source = *sprite->texture();
    const int x0 = static_cast<int>(from.x), y0 = static_cast<int>(from.y);
    for (int y = 0; y < static_cast<int>(from.height); ++y)
        for (int x = 0; x < static_cast<int>(from.width); ++x) texture->SetPixel(x, y, source.GetPixel(x0 + x, y0 + y));
    texture->Apply();
    textureCache_.emplace(spriteName, texture);
    return texture;
}

void ResourcesInfo::Unload(bool notify) {
    assetBundle.reset();
    mainObjectCache_.reset();
    spriteCache_.reset();
    userArgs_.clear();
    hasArgs_ = false;
    if (notify && onUnloaded) {
        // The handler is moved out before it runs, so it fires once and may set onUnloaded anew
        // without destroying itself. isReleased() still answers false while it runs.
        OnUnloadedHandler handler = std::move(onUnloaded);
        onUnloaded = nullptr;
        handler(*this);
    }
    isReleased_ = true;
}

}  // namespace GameFramework
