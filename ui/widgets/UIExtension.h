#pragma once
// The UI operations every window and widget uses: callback hookups on UI objects
// and controls, sprites from atlases onto images, and the shared effect materials.
//
// Hookups on plain UI objects go through the object's EventListener (or
// DragEventListener) and REPLACE one callback field: a second hookup of the same
// kind on an object drops the first. Hookups on controls ADD to the control's own
// event: every one runs. A button click also sends "GF_UIButtonClick" with the
// button after the callback.
//
// The shared assets "Materials/UIGray", "Materials/UIMarkGray", "Materials/UILight"
// (float "_Bright"), "Materials/UIFlash" and the font "Font/SIMHEI" load from the
// built-in resources on the first call that needs them; one missing is looked up
// again at the next call. Turning an effect off never loads anything. The light
// material is one for every image: the last brightness set applies to all.
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/EventData.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "ui/events/EventListener.h"

namespace Engine {
class AssetHandle;
class Camera;
class SpriteRenderer;
class Material;
class Font;
}  // namespace Engine

namespace GameFramework {

class BaseItem;

class UIExtension {
public:
    static constexpr const char* kButtonClickMessage = "GF_UIButtonClick";
    using Action = std::function<void()>;
    using PointerDataArgDelegate = std::function<void(const std::any& arg, Engine::PointerEventData& data)>;

    // ----- plain objects (replace a field) -----
    static void AddClick(Engine::GameObject* go, Action action);
    template <class T1>
    static void AddClick(Engine::GameObject* go, std::function<void(T1)> action, T1 first) {
        AddClick(go, Action([action = std::move(action), first] { action(first); }));
    }
    template <class T1, class T2>
    static void AddClick(Engine::GameObject* go, std::function<void(T1, T2)> action, T1 first, T2 second) {
        AddClick(go, Action([action = std::move(action), first, second] { action(first, second); }));
    }
    static void AddClick(Engine::GameObject* go, PointerDataArgDelegate action, std::any arg);
    // The component forms act on the component's object.
    static void AddClick(Engine::Component* c, Action action) { AddClick(ObjectOf(c), std::move(action)); }
    template <class T1>
    static void AddClick(Engine::Component* c, std::function<void(T1)> action, T1 first) {
        AddClick<T1>(ObjectOf(c), std::move(action), std::move(first));
    }
    template <class T1, class T2>
    static void AddClick(Engine::Component* c, std::function<void(T1, T2)> action, T1 first, T2 second) {
        AddClick<T1, T2>(ObjectOf(c), std::move(action), std::move(first), std::move(second));
    }
    static void AddClick(Engine::Component* c, PointerDataArgDelegate action, std::any arg) {
        AddClick(ObjectOf(c), std::move(action), std::move(arg));
    }
    static void AddEnter(Engine::GameObject* go, Action action);
    static void AddEnter(Engine::Component* c, Action action) { AddEnter(ObjectOf(c), std::move(action)); }
    static void AddExit(Engine::GameObject* go, Action action);
    static void AddExit(Engine::Component* c, Action action) { AddExit(ObjectOf(c), std::move(action)); }
    static void AddDown(Engine::GameObject* go, Action action);
    static void AddUp(Engine::GameObject* go, Action action);
    static void AddDragEnd(Engine::GameObject* go, Action action);

    // ----- controls (add to the control's event) -----
    static void AddClick(Engine::Button* btn, Action action);
    static void AddChange(Engine::Dropdown* dropdown, std::function<void(int)> action);
    static void AddChange(Engine::Toggle* toogle, std::function<void(bool, Engine::Toggle*)> action);
    static void AddChange(Engine::ScrollRect* scroll, std::function<void(Engine::Vector2)> action);
    static void AddChange(Engine::Slider* slider, std::function<void(float)> action);
    static void AddChange(Engine::InputField* field, std::function<void(const std::string&)> action);

    // ----- sprites from atlases -----
    // "UIAtlas/" + uiAtlas + ".spriteatlas"
    static std::string AtlasPath(const std::string& uiAtlas) { return "UIAtlas/" + uiAtlas + ".spriteatlas"; }
    // Loads the atlas (package loading while AppSetting::UseNewRes is on, else queued
    // loading); when it lands and the target still exists, the target's sprite :=
    // the atlas's sprite of that name (empty when it has none), the native size with
    // autoSetSize. No result: the warning "图集[" + uiAtlas + "]加载失败". A missing
    // target loads nothing.
    static void SetSprite(Engine::Image* img, const std::string& spriteName, const std::string& uiAtlas,
                          bool autoSetSize = false);
    // The same; queued loading starts it at once.
    static void SetSpriteNow(Engine::Image* img, const std::string& spriteName, const std::string& uiAtlas,
                             bool autoSetSize = false);
    // Onto a scene sprite; queued loading warns "加载图集[" + uiAtlas + "]" on every
    // completion.
    static void SetSpriteImage(Engine::SpriteRenderer* img, const std::string& spriteName, const std::string& uiAtlas);
    // Package-loading forms, returning the atlas load's handle (autoRelease: released
    // once the sprite is set). Without package loading they log the error
    // "此接口只支持新资源加载" and return no handle.
    static std::shared_ptr<Engine::AssetHandle> SetSpriteForNewRes(Engine::Image* img, const std::string& spriteName,
                                                                   const std::string& uiAtlas, bool autoSetSize = false,
                                                                   bool autoRelease = false);
    static std::shared_ptr<Engine::AssetHandle> SetSpriteImageForNewRes(Engine::SpriteRenderer* spriteRenderer,
                                                                        const std::string& spriteName,
                                                                        const std::string& uiAtlas,
                                                                        bool autoSetSize = false,
                                                                        bool autoRelease = false);

    // ----- textures (they resume on the main thread) -----
    // The sprite over the whole texture "Textures/" + assetBundleName + ".png" (task
    // loading; with package loading the package's texture, as a sprite pivoted at
    // its corner); when it is missing the error "图片加载失败[" + assetBundleName +
    // "]", else (the image still existing) the image's sprite, and its native size
    // with autoSetSize. A missing image ends at once.
    static Engine::Task<> SetTexturesSprite(Engine::Image* img, std::string assetBundleName, bool autoSetSize = false);
    // The same over the texture at the path as given (its file extension included),
    // through task loading whatever the switch.
    static Engine::Task<> SetTexturesSpriteForAll(Engine::Image* img, std::string assetBundleName,
                                                  bool autoSetSize = false);
    // The raw image's texture := the texture "Textures/" + imgName + ".png" (also when
    // it is missing), when the raw image still exists.
    static void SetTextures(Engine::RawImage* img, std::string imgName);
    static Engine::Task<> SetTexturesAwait(Engine::RawImage* img, std::string imgName);

    // ----- materials -----
    static void SetGray(Engine::Image* img, bool gray);
    static void SetGray(Engine::GameObject* go, bool gray);
    static void SetGray(Engine::Button* btn, bool gray);
    static void SetGrayButton(Engine::Button* btn, bool gray);
    static void SetGrayByUIMark(Engine::Image* img, bool gray);
    static void SetGrayByUIMark(Engine::GameObject* go, bool gray);
    static void SetLight(Engine::Image* img, bool on, float bright = 1.5f);
    static void SetLight(Engine::Button* btn, bool on);
    static void Setflash(Engine::Image* img, bool on);
    static void Setflash(Engine::Button* btn, bool on);
    static void CloseAllLight(Engine::Image* img);

    // ----- the rest -----
    // The button's image takes hits only where the alpha is at least 0.3.
    static void AlphaUnClick(Engine::Button* btn);
    static void SetAlpha(Engine::Graphic* graphic, float alpha);
    // Disposes every item in order, then empties the list.
    template <class Item>
    static void Dispose(std::vector<Item*>& items) {
        for (Item* item : items)
            if (item) item->Dispose();
        items.clear();
    }
    static std::vector<Engine::Transform*> GetChildrenTransform(Engine::GameObject* go);
    // Gives a text without a font the default font.
    static void SetDefultFont(Engine::Text* text);
    // The rect's corners on the screen: top-left, bottom-left, top-right,
    // bottom-right around the transform's own origin.
    static std::array<Engine::Vector2, 4> GetRect4ScreenPointPoint(Engine::RectTransform* rt, Engine::Camera* camera);

    // The shared assets (loaded on first use; null while missing).
    static std::shared_ptr<Engine::Material> GrayMaterial();
    static std::shared_ptr<Engine::Material> MarkGrayMaterial();
    static std::shared_ptr<Engine::Material> LightMaterial();
    static std::shared_ptr<Engine::Material> FlashMaterial();
    static std::shared_ptr<Engine::Font> DefaultFont();
    // Forgets the shared assets (tests).
    static void ResetForTests();

private:
    static Engine::GameObject* ObjectOf(Engine::Component* c) { return c ? c->gameObject() : nullptr; }
};

}  // namespace GameFramework
