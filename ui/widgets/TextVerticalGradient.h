#pragma once
// Vertical gradients on UI texts, as mesh effects. The three-colour effect cuts
// each glyph quad into five horizontal bands (at 10, 30, 50 and 85 per cent of the
// glyph's height); the two-colour effect recolours the whole text from its lowest
// to its highest vertex. Both do nothing unless active and enabled.
#include <boost/describe.hpp>
#include <vector>

#include "platform/UIMesh.h"

namespace GameFramework {

class TextVerticalGradientThreeColor : public Engine::Cloneable<TextVerticalGradientThreeColor, Engine::BaseMeshEffect> {
public:
    Engine::Color colorTop{1, 0, 0, 1};
    Engine::Color colorCenterTop{1, 0, 0, 1};
    Engine::Color colorCenter{0, 0, 1, 1};
    Engine::Color colorBottomTop{1, 0, 0, 1};
    Engine::Color colorBottom{0, 1, 0, 1};  // not read by the effect
    bool MultiplyTextColor = false;         // not read by the effect
    float centerPoint = 0.3f;               // not read by the effect

    // Each glyph's six stream vertices become 30 band vertices and ten triangles; a
    // remainder of fewer than six stream vertices is kept as it was.
    void ModifyMesh(Engine::VertexHelper& vh) override;
    // Channel-wise product, each channel (a × b) >> 8.
    static Engine::Color32 Multiply(Engine::Color32 a, Engine::Color32 b);

private:
    std::vector<Engine::UIVertex> stream_;
};

class TextVerticalGradientTwoColor : public Engine::Cloneable<TextVerticalGradientTwoColor, Engine::BaseMeshEffect> {
public:
    Engine::Color32 topColor{255, 255, 255, 255};
    Engine::Color32 bottomColor{0, 0, 0, 255};
    float center = 0.5f;

    // A text without a height span takes t = 0 (the bottom colour).
    void ModifyMesh(Engine::VertexHelper& vh) override;
    Engine::Color32 GradientColor(float t) const;

private:
    std::vector<Engine::UIVertex> vertices_;
};

BOOST_DESCRIBE_STRUCT(TextVerticalGradientThreeColor, (),
                      (colorTop, colorCenterTop, colorCenter, colorBottomTop, colorBottom, MultiplyTextColor, centerPoint))
BOOST_DESCRIBE_STRUCT(TextVerticalGradientTwoColor, (), (topColor, bottomColor, center))

}  // namespace GameFramework
