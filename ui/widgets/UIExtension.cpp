/*
 * Gives UI controls null-tolerant helpers for events, sprites, textures and material effects. A
 * sprite or texture request goes to the package loader or to the older loaders, as
 * AppSetting::UseNewRes() decides, and its result is put on the target when the load completes.
 * Because the target may be gone by then, completions hold it through a weak Ref and look it up
 * again before writing. The gray, light and flash effects all work by swapping an image's single
 * material slot for a shared material that is loaded once and cached.
 */
#include "ui/widgets/UIExtension.h"

#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/Camera.h"
#include "platform/Font.h"
#include "platform/Material.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "core/registry/GameFrameEntry.h"
#include "platform/AssetPackage.h"
#include "resources/package/NewResLoadHelper.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/task/LoadHelper.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework {
namespace {

// The cache behind the material and font getters. The strong pointers keep each asset loaded until
// ResetForTests drops them.
struct SharedAssets {
    std::shared_ptr<Engine::Material> gray, markGray, light, flash;
    std::shared_ptr<Engine::Font> font;
};
SharedAssets& Assets() {
    static SharedAssets& a = *new SharedAssets();  // lives for the run
    return a;
}
// Loads into the slot on first use and returns the cached pointer afterwards. A load that gives
// null leaves the slot empty, so the next call tries again.
std::shared_ptr<Engine::Material> Lazy(std::shared_ptr<Engine::Material>& slot, const char* path) {
    if (!slot) slot = Engine::Resources::LoadMaterial(path);
    return slot;
}

// The graphics on the object and its active children, in hierarchy order.
template <class G>
std::vector<G*> Below(Engine::GameObject* go) {
    return go ? go->GetComponentsInChildren<G>(false) : std::vector<G*>{};
}

// Says that the call supports only the new resource loading; logged by the two ForNewRes setters
// when that mode is off.
constexpr const char* kNewResOnly = "此接口只支持新资源加载";

}  // namespace

std::shared_ptr<Engine::Material> UIExtension::GrayMaterial() { return Lazy(Assets().gray, "Materials/UIGray"); }
std::shared_ptr<Engine::Material> UIExtension::MarkGrayMaterial() { return Lazy(Assets().markGray, "Materials/UIMarkGray"); }
std::shared_ptr<Engine::Material> UIExtension::LightMaterial() { return Lazy(Assets().light, "Materials/UILight"); }
std::shared_ptr<Engine::Material> UIExtension::FlashMaterial() { return Lazy(Assets().flash, "Materials/UIFlash"); }
std::shared_ptr<Engine::Font> UIExtension::DefaultFont() {
    auto& a = Assets();
    if (!a.font) a.font = Engine::Resources::LoadFont("Font/SIMHEI");
    return a.font;
}
// Only the cache lets go here: an asset still held elsewhere lives on, and the next getter call
// loads it afresh.
void UIExtension::ResetForTests() { Assets() = SharedAssets{}; }

// ----- plain objects -----

void UIExtension::AddClick(Engine::GameObject* go, Action action) {
    // The handler is assigned, not added, so a second call on the same object replaces the first
    // one's action. The Button overload adds listeners instead, and they pile up. The action is
    // run without a test and must therefore be callable.
    if (EventListener* l = EventListener::Get(go)) l->onClick = [action = std::move(action)](Engine::PointerEventData&) { action(); };
}

void UIExtension::AddClick(Engine::GameObject* go, PointerDataArgDelegate action, std::any arg) {
    // The argument is stored inside the handler and handed over again at each click, ahead of the
    // event data.
    if (EventListener* l = EventListener::Get(go))
        l->onClick = [action = std::move(action), arg = std::move(arg)](Engine::PointerEventData& e) { action(arg, e); };
}

void UIExtension::AddEnter(Engine::GameObject* go, Action action) {
    if (EventListener* l = EventListener::Get(go)) l->onEnter = [action = std::move(action)](Engine::PointerEventData&) { action(); };
}

void UIExtension::AddExit(Engine::GameObject* go, Action action) {
    if (EventListener* l = EventListener::Get(go)) l->onExit = [action = std::move(action)](Engine::PointerEventData&) { action(); };
}

void UIExtension::AddDown(Engine::GameObject* go, Action action) {
    if (EventListener* l = EventListener::Get(go)) l->onDown = [action = std::move(action)](Engine::PointerEventData&) { action(); };
}

void UIExtension::AddUp(Engine::GameObject* go, Action action) {
    if (EventListener* l = EventListener::Get(go)) l->onUp = [action = std::move(action)](Engine::PointerEventData&) { action(); };
}

void UIExtension::AddDragEnd(Engine::GameObject* go, Action action) {
    if (DragEventListener* l = DragEventListener::Get(go, std::any()))
        l->onEndDrag = [action = std::move(action)](Engine::PointerEventData&) { action(); };
}

// ----- controls -----

void UIExtension::AddClick(Engine::Button* btn, Action action) {
    if (!btn) return;
    // The listener is stored in the button itself, so it holds the button weakly rather than by a
    // plain pointer.
    const Engine::Ref<Engine::Button> ref(btn);
    btn->onClick.AddListener([action = std::move(action), ref] {
        if (action) action();
        // The message goes out after the action, and also when the action is empty. The button is
        // looked up only now, so if the action destroyed it the message carries a null Button
        // pointer.
        ObjectArray args{std::any(ref.get())};
        MsgDispatcher::SendMessage(kButtonClickMessage, &args);
    });
}

void UIExtension::AddChange(Engine::Dropdown* dropdown, std::function<void(int)> action) {
    if (dropdown) dropdown->onValueChanged.AddListener(std::move(action));
}

void UIExtension::AddChange(Engine::Toggle* toogle, std::function<void(bool, Engine::Toggle*)> action) {
    if (!toogle || !action) return;
    // The toggle is passed to the action along with its new state, so one function can serve
    // several toggles and tell them apart.
    const Engine::Ref<Engine::Toggle> ref(toogle);
    toogle->onValueChanged.AddListener([action = std::move(action), ref](bool on) { action(on, ref.get()); });
}

void UIExtension::AddChange(Engine::ScrollRect* scroll, std::function<void(Engine::Vector2)> action) {
    if (scroll) scroll->onValueChanged.AddListener(std::move(action));
}

void UIExtension::AddChange(Engine::Slider* slider, std::function<void(float)> action) {
    if (slider) slider->onValueChanged.AddListener(std::move(action));
}

void UIExtension::AddChange(Engine::InputField* field, std::function<void(const std::string&)> action) {
    if (field) field->onValueChanged.AddListener(std::move(action));
}

// ----- sprites from atlases -----

namespace {
// The completion of an atlas load onto a target held weakly; setter puts the sprite.
template <class Target>
LoadAssetCompleteHandler AtlasCompletion(Target* target, std::string spriteName, std::string uiAtlas, bool loadingNote,
                                         std::function<void(Target&, std::shared_ptr<Engine::Sprite>)> set) {
    // The load may finish after the target is destroyed; the weak reference then yields null and
    // the result is dropped. The names are moved into the closure because the caller's strings
    // need not live that long.
    const Engine::Ref<Target> ref(target);
    return LoadAssetCompleteHandler([ref, spriteName = std::move(spriteName), uiAtlas = std::move(uiAtlas), loadingNote,
                                     set = std::move(set)](const std::shared_ptr<ResourcesInfo>& info) {
        if (!info) {
            CLog::Warning("图集[" + uiAtlas + "]加载失败");
            if (loadingNote) CLog::Warning("加载图集[" + uiAtlas + "]");
            return;
        }
        // With loadingNote set, the atlas name is logged for successful loads as well as failed
        // ones.
        if (loadingNote) CLog::Warning("加载图集[" + uiAtlas + "]");
        const auto atlas = info->LoadAsset<Engine::SpriteAtlas>(std::any(), uiAtlas);
        Target* t = ref.get();
        // The setter receives whatever GetSprite returns for the name, with no test for null in
        // between.
        if (atlas && t) set(*t, atlas->GetSprite(spriteName));
    });
}

std::function<void(Engine::Image&, std::shared_ptr<Engine::Sprite>)> ImageSetter(bool autoSetSize) {
    return [autoSetSize](Engine::Image& img, std::shared_ptr<Engine::Sprite> sprite) {
        // The sprite has to be in place before SetNativeSize, which takes its size from the
        // current sprite.
        img.sprite = std::move(sprite);
        if (autoSetSize) img.SetNativeSize();
    };
}
}  // namespace

namespace UIExtensionPackaged {
// The completion of a package atlas load onto a target held weakly.
template <class Target>
YOResourcesModule::AssetCallback AtlasCompletion(Target* target, std::string spriteName, std::string uiAtlas,
                                                 bool autoRelease,
                                                 std::function<void(Target&, std::shared_ptr<Engine::Sprite>)> set) {
    const Engine::Ref<Target> ref(target);
    return [ref, spriteName = std::move(spriteName), uiAtlas = std::move(uiAtlas), autoRelease,
            set = std::move(set)](const PackageAssetHandlePtr& handle) {
        // A handle can arrive although its load failed, so the status is checked as well as the
        // pointer.
        if (!handle || handle->Status != Engine::EOperationStatus::Succeed) {
            CLog::Warning("图集[" + uiAtlas + "]加载失败");
            return;
        }
        const auto atlas = std::dynamic_pointer_cast<Engine::SpriteAtlas>(handle->AssetObject);
        Target* t = ref.get();
        if (!atlas || !t) return;
        set(*t, atlas->GetSprite(spriteName));
        // Release comes last, after the sprite has been taken from the atlas and placed. Without
        // autoRelease the handle stays open, and whoever received it from the loading call decides
        // when to release it.
        if (autoRelease) handle->Release();
    };
}

void PutRendererSprite(Engine::SpriteRenderer& r, std::shared_ptr<Engine::Sprite> s) { r.sprite = std::move(s); }
}  // namespace UIExtensionPackaged

void UIExtension::SetSprite(Engine::Image* img, const std::string& spriteName, const std::string& uiAtlas,
                            bool autoSetSize) {
    if (!img) return;
    // The two loaders report through different callback types, a package handle here and a
    // ResourcesInfo below, which is why there are two AtlasCompletion templates. Both end in the
    // same ImageSetter.
    if (AppSetting::UseNewRes()) {
        NewResLoadHelper::LoadAsset(AtlasPath(uiAtlas), UIExtensionPackaged::AtlasCompletion<Engine::Image>(
                                                            img, spriteName, uiAtlas, false, ImageSetter(autoSetSize)));
        return;
    }
    ResLoadHelper::LoadAsset(AtlasPath(uiAtlas), AtlasCompletion(img, spriteName, uiAtlas, false, ImageSetter(autoSetSize)));
}

void UIExtension::SetSpriteNow(Engine::Image* img, const std::string& spriteName, const std::string& uiAtlas,
                               bool autoSetSize) {
    if (!img) return;
    // Package loading has no immediate variant here, so the request becomes an ordinary SetSprite.
    // In this mode a caller must not count on the sprite being in place on return.
    if (AppSetting::UseNewRes()) {
        SetSprite(img, spriteName, uiAtlas, autoSetSize);
        return;
    }
    ResLoadHelper::LoadAssetNow(AtlasPath(uiAtlas),
                                AtlasCompletion(img, spriteName, uiAtlas, false, ImageSetter(autoSetSize)));
}

void UIExtension::SetSpriteImage(Engine::SpriteRenderer* img, const std::string& spriteName, const std::string& uiAtlas) {
    if (!img) return;
    if (AppSetting::UseNewRes()) {
        NewResLoadHelper::LoadAsset(AtlasPath(uiAtlas), UIExtensionPackaged::AtlasCompletion<Engine::SpriteRenderer>(
                                                            img, spriteName, uiAtlas, false,
                                                            UIExtensionPackaged::PutRendererSprite));
        return;
    }
    // On this path the completion runs with loadingNote on, unlike the Image setters. A renderer
    // has no native-size step, so the setter only assigns the sprite.
    ResLoadHelper::LoadAsset(AtlasPath(uiAtlas),
                             AtlasCompletion<Engine::SpriteRenderer>(
                                 img, spriteName, uiAtlas, true,
                                 [](Engine::SpriteRenderer& r, std::shared_ptr<Engine::Sprite> s) { r.sprite = std::move(s); }));
}

std::shared_ptr<Engine::AssetHandle> UIExtension::SetSpriteForNewRes(Engine::Image* img, const std::string& spriteName,
                                                                     const std::string& uiAtlas, bool autoSetSize,
                                                                     bool autoRelease) {
    if (!img) return nullptr;
    // These setters return the package handle, which the older loaders cannot supply, so outside
    // package mode they log an error and load nothing. Callers must expect null both here and for
    // a null target.
    if (!AppSetting::UseNewRes()) {
        CLog::Error(kNewResOnly);
        return nullptr;
    }
    return NewResLoadHelper::LoadAsset(AtlasPath(uiAtlas),
                                       UIExtensionPackaged::AtlasCompletion<Engine::Image>(
                                           img, spriteName, uiAtlas, autoRelease, ImageSetter(autoSetSize)));
}

std::shared_ptr<Engine::AssetHandle> UIExtension::SetSpriteImageForNewRes(Engine::SpriteRenderer* spriteRenderer,
                                                                          const std::string& spriteName,
                                                                          const std::string& uiAtlas,
                                                                          bool /*autoSetSize*/, bool autoRelease) {
    if (!spriteRenderer) return nullptr;
    if (!AppSetting::UseNewRes()) {
        CLog::Error(kNewResOnly);
        return nullptr;
    }
    // The autoSetSize argument has no effect: it exists in the signature only, and the setter
    // passed here just assigns the sprite.
    return NewResLoadHelper::LoadAsset(AtlasPath(uiAtlas), UIExtensionPackaged::AtlasCompletion<Engine::SpriteRenderer>(
                                                               spriteRenderer, spriteName, uiAtlas, autoRelease,
                                                               UIExtensionPackaged::PutRendererSprite));
}

// ----- textures -----

namespace UIExtensionPackagedTextures {
// The package's texture as a sprite over all of it, pivoted at its corner and
// named after it; null when it does not load.
Engine::Task<std::shared_ptr<Engine::Sprite>> PackagedTextureSprite(std::string name) {
    auto module = GameFramework::GameFrameEntry::GetModule<GameFramework::YOResourcesModule>();
    // The name is a by-value parameter and therefore lives in the coroutine's frame, still valid
    // after the await.
    Engine::Task<PackageAssetHandlePtr> load = module->GetSpriteByTexture(name);
    PackageAssetHandlePtr handle = co_await load;
    auto texture = handle ? std::dynamic_pointer_cast<Engine::Texture2D>(handle->AssetObject) : nullptr;
    if (!texture) co_return nullptr;
    auto sprite = Engine::Sprite::Create(
        texture, Engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
        Engine::Vector2(0, 0));
    if (sprite) sprite->setName(texture->name());
    co_return sprite;
}

}  // namespace UIExtensionPackagedTextures

namespace {
// Tasks are held in named locals across their awaits (no temporaries inside a
// co_await expression).
Engine::Task<> PutTextureSprite(Engine::Ref<Engine::Image> img, std::string name, bool autoSetSize, bool forAll) {
    Engine::Task<std::shared_ptr<Engine::Sprite>> load;
    // The order of the tests matters: forAll wins whatever UseNewRes() says, and only the
    // remaining requests are split between the package and the older loader.
    if (forAll)
        load = LoadHelper::LoadSpriteForAll(name);
    else if (AppSetting::UseNewRes())
        load = UIExtensionPackagedTextures::PackagedTextureSprite(name);
    else
        load = LoadHelper::LoadSprite(name);
    std::shared_ptr<Engine::Sprite> sprite;
    // An exception from the load is turned into a null sprite, so both kinds of failure end in the
    // same log line. The image then keeps the sprite it had.
    try {
        sprite = co_await load;
    } catch (const std::exception&) {
        sprite = nullptr;
    }
    if (!sprite) {
        CLog::Error("图片加载失败[" + name + "]");
        co_return;
    }
    // The image may have been destroyed while the load was awaited, so it is fetched from the weak
    // reference only now.
    if (Engine::Image* target = img.get()) {
        target->sprite = sprite;
        if (autoSetSize) target->SetNativeSize();
    }
}
}  // namespace

Engine::Task<> UIExtension::SetTexturesSprite(Engine::Image* img, std::string assetBundleName, bool autoSetSize) {
    if (!img) co_return;
    // The raw pointer is wrapped before the first await; from then on only the weak reference is
    // used. The task sits in a named local so that it outlives the co_await.
    Engine::Task<> put = PutTextureSprite(Engine::Ref<Engine::Image>(img), std::move(assetBundleName), autoSetSize, false);
    co_await put;
}

Engine::Task<> UIExtension::SetTexturesSpriteForAll(Engine::Image* img, std::string assetBundleName, bool autoSetSize) {
    if (!img) co_return;
    Engine::Task<> put = PutTextureSprite(Engine::Ref<Engine::Image>(img), std::move(assetBundleName), autoSetSize, true);
    co_await put;
}

// The task is discarded, so the caller can neither wait for the texture nor learn whether it
// loaded. Use SetTexturesAwait where that matters.
void UIExtension::SetTextures(Engine::RawImage* img, std::string imgName) { (void)SetTexturesAwait(img, std::move(imgName)); }

Engine::Task<> UIExtension::SetTexturesAwait(Engine::RawImage* img, std::string imgName) {
    if (!img) co_return;
    const Engine::Ref<Engine::RawImage> ref(img);
    std::shared_ptr<Engine::Texture2D> texture;
    if (AppSetting::UseNewRes()) {
        Engine::Task<PackageAssetHandlePtr> load = NewResLoadHelper::LoadTextureAsync(imgName);
        try {
            PackageAssetHandlePtr handle = co_await load;
            // A null handle or an asset that is not a Texture2D leaves the texture null, just as
            // an exception does.
            if (handle) texture = std::dynamic_pointer_cast<Engine::Texture2D>(handle->AssetObject);
        } catch (const std::exception&) {
            texture = nullptr;
        }
    } else {
        Engine::Task<std::shared_ptr<Engine::Texture2D>> load = LoadHelper::LoadTexture(imgName);
        try {
            texture = co_await load;
        } catch (const std::exception&) {
            texture = nullptr;
        }
    }
    // A failed load arrives here as null and clears the picture without a log line, whereas
    // PutTextureSprite logs the failure and keeps the old sprite.
    if (Engine::RawImage* target = ref.get()) target->texture = texture;
}

// ----- materials -----

void UIExtension::SetGray(Engine::Image* img, bool gray) {
    // Gray, mark-gray, light and flash share this one slot, so the last call wins. Turning any of
    // them off writes null and thereby removes whichever effect was on: SetLight(img, true)
    // followed by SetGray(img, false) leaves the image unlit.
    if (img) img->material = gray ? GrayMaterial() : nullptr;
}

void UIExtension::SetGray(Engine::GameObject* go, bool gray) {
    for (Engine::Graphic* g : Below<Engine::Graphic>(go)) {
        // Graphics that are not maskable are left out altogether, their shadows included.
        if (!g->maskable) continue;
        // Shadow effects go off with gray and on without it. No earlier state is remembered, so
        // ungraying also enables a shadow that was off before.
        for (Engine::Shadow* effect : g->gameObject()->GetComponents<Engine::Shadow>()) effect->setEnabled(!gray);
        g->material = gray ? GrayMaterial() : nullptr;
    }
}

void UIExtension::SetGray(Engine::Button* btn, bool gray) {
    if (!btn) return;
    // The button's own image is set first, and the call tolerates a button without one. The loop
    // below reaches images on active children only, so texts under the button keep their look;
    // meeting the own image again just writes the same value.
    SetGray(btn->GetComponent<Engine::Image>(), gray);
    for (Engine::Image* img : Below<Engine::Image>(btn->gameObject())) SetGray(img, gray);
}

void UIExtension::SetGrayButton(Engine::Button*, bool) {}

void UIExtension::SetGrayByUIMark(Engine::Image* img, bool gray) {
    if (img) img->material = gray ? MarkGrayMaterial() : nullptr;
}

void UIExtension::SetGrayByUIMark(Engine::GameObject* go, bool gray) {
    // Unlike SetGray on an object, this leaves shadow effects as they are and changes only the
    // material.
    for (Engine::Graphic* g : Below<Engine::Graphic>(go))
        if (g->maskable) g->material = gray ? MarkGrayMaterial() : nullptr;
}

void UIExtension::SetLight(Engine::Image* img, bool on, float bright) {
    if (!img) return;
    if (!on) {
        img->material = nullptr;
        return;
    }
    img->material = LightMaterial();
    // The brightness is written to the shared light material, not to a copy for this image.
    // Lighting one image at 1.5 and then another at 2 therefore shows both at 2. The test covers a
    // material that did not load.
    if (img->material) img->material->SetFloat("_Bright", bright);
}

void UIExtension::SetLight(Engine::Button* btn, bool on) {
    if (!btn) return;
    // No brightness is passed, so the button's images all use the default from the declaration.
    SetLight(btn->GetComponent<Engine::Image>(), on);
    for (Engine::Image* img : Below<Engine::Image>(btn->gameObject())) SetLight(img, on);
}

void UIExtension::Setflash(Engine::Image* img, bool on) {
    if (img) img->material = on ? FlashMaterial() : nullptr;
}

void UIExtension::Setflash(Engine::Button* btn, bool on) {
    if (!btn) return;
    Setflash(btn->GetComponent<Engine::Image>(), on);
    for (Engine::Image* img : Below<Engine::Image>(btn->gameObject())) Setflash(img, on);
}

void UIExtension::CloseAllLight(Engine::Image* img) {
    // The same write as turning gray or flash off: it empties the slot whatever effect was in it,
    // not just light.
    if (img) img->material = nullptr;
}

// ----- the rest -----

void UIExtension::AlphaUnClick(Engine::Button* btn) {
    if (!btn) return;
    // Touches on pixels whose alpha is below 0.3 no longer hit the image, so the see-through parts
    // of a button stop taking clicks: alpha 0.2 is missed, 0.5 is hit.
    if (auto* img = btn->GetComponent<Engine::Image>()) img->alphaHitTestMinimumThreshold = 0.3f;
}

void UIExtension::SetAlpha(Engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

std::vector<Engine::Transform*> UIExtension::GetChildrenTransform(Engine::GameObject* go) {
    if (!go) return {};
    return go->transform()->children();
}

void UIExtension::SetDefultFont(Engine::Text* text) {
    // Only a text without a font is changed; one that has its own font keeps it.
    if (text && !text->font) text->font = DefaultFont();
}

std::array<Engine::Vector2, 4> UIExtension::GetRect4ScreenPointPoint(Engine::RectTransform* rt, Engine::Camera* camera) {
    std::array<Engine::Vector2, 4> out{};
    // Without a rectangle or camera the result is four zero points, which a caller cannot tell
    // from real corners at the screen's origin.
    if (!rt || !camera) return out;
    const Engine::Rect r = rt->rect();
    const float w = r.width, h = r.height;
    // The order is upper left, lower left, upper right, lower right, not a walk around the edge. A
    // 200 by 100 rectangle gives (-100, 50), (-100, -50), (100, 50), (100, -50). The rect's own x
    // and y are not read, so these are its true corners only when the pivot is at its centre.
    const Engine::Vector2 local[4] = {{-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
    for (int i = 0; i < 4; ++i) {
        const Engine::Vector2 world = rt->WorldPoint(local[i]);
        // Each corner goes from local to world space and then to the screen, taken at world depth
        // 0.
        const Engine::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
        out[static_cast<size_t>(i)] = {screen.x, screen.y};
    }
    return out;
}

}  // namespace GameFramework
