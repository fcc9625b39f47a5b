#pragma once
// Widgets over the rich-text renderer: a line of text bent along a curve
// (DruvWarpText) and the registration of extra font assets and materials
// (ZuntFontMaterialReference).
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/RichText.h"

namespace Engine {
class Material;
}

namespace GameFramework {

// Bends its text along vertexCurve (over 0..1 of the text's width, scaled by
// yCurveScaling): each visible character is moved up by the curve and turned
// along its slope. It bends when enabled and whenever its text changes; disabled,
// the text goes back to its plain layout. A busy flag keeps the bend from
// re-entering through the notice its own mesh update sends.
class DruvWarpText : public Engine::Cloneable<DruvWarpText> {
public:
    Engine::Ref<Engine::RichText> text;
    Engine::AnimationCurve vertexCurve;
    float yCurveScaling = 100;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The default curve: (0, 0) rising with tangent 30, (0.5, 0.25), (1, 0) falling
    // with tangent -30; then a bend.
    void Reset();
    void WarpText();
    bool busy() const { return busy_; }

private:
    void Unsubscribe();
    bool busy_ = false;
    int subscription_ = 0;
};

// Registers its font assets and materials (under the name hash) with the rich-text
// renderer each time it is enabled, then has its text rebuilt.
class ZuntFontMaterialReference : public Engine::Cloneable<ZuntFontMaterialReference> {
public:
    std::vector<std::shared_ptr<Engine::FontAsset>> zunt_FontAssets;
    std::vector<std::shared_ptr<Engine::Material>> tempMaterials;
    void OnEnable() override;

private:
    Engine::Ref<Engine::RichText> text_;
};

}  // namespace GameFramework
