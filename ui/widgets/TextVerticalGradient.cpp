/*
 * Recolours a text's mesh by height. One effect rebuilds the mesh: it copies the triangle stream,
 * empties the helper and emits each glyph again as five stacked quads. The other keeps positions
 * and triangles and writes only new vertex colours, chosen by where each vertex lies in the text's
 * height. Both reuse a member buffer from call to call.
 */
#include "ui/widgets/TextVerticalGradient.h"

#include <algorithm>
#include <cstdint>

namespace GameFramework {
namespace {

using Engine::Color32;
using Engine::UIVertex;

// A vertex t of the way from lower to upper: the upper x, the interpolated y and
// first texture coordinates, the colour; everything else zero.
UIVertex BandVertex(const UIVertex& upper, const UIVertex& lower, float t, Color32 color) {
    UIVertex v{};
    v.position = {upper.position.x, lower.position.y + (upper.position.y - lower.position.y) * t, 0};
    v.uv0 = {lower.uv0.x + (upper.uv0.x - lower.uv0.x) * t, lower.uv0.y + (upper.uv0.y - lower.uv0.y) * t, 0, 0};
    v.color = color;
    return v;
}

uint8_t Lerp(uint8_t from, uint8_t to, float s) {
    // The cast drops the fraction: halfway from 0 to 255 is 127.5 and gives 127.
    return static_cast<uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * s);
}

Color32 Lerp(Color32 from, Color32 to, float s) {
    return {Lerp(from.r, to.r, s), Lerp(from.g, to.g, s), Lerp(from.b, to.b, s), Lerp(from.a, to.a, s)};
}

}  // namespace

void TextVerticalGradientThreeColor::ModifyMesh(Engine::VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    // The copy has to come before Clear, which empties the helper the stream is read from.
    vh.GetUIVertexStream(stream_);
    vh.Clear();
    const Color32 top = Color32::From(colorTop), centerTop = Color32::From(colorCenterTop),
                  center = Color32::From(colorCenter), bottomTop = Color32::From(colorBottomTop);
    const size_t whole = stream_.size() / 6 * 6;
    for (size_t i = 0; i < whole; i += 6) {
        // Six stream vertices are two triangles; entries 2 and 5 are taken as repeats of lr and ul
        // and are not read.
        const UIVertex &ul = stream_[i], &ur = stream_[i + 1], &lr = stream_[i + 3], &ll = stream_[i + 4];
        // Fractions count up from the glyph's bottom: with y from 0 to 20 the cuts lie at 17, 10,
        // 6 and 2. The outer corners keep the text's own colours, so the top and bottom bands
        // blend into those.
        const UIVertex l85 = BandVertex(ul, ll, 0.85f, top), r85 = BandVertex(ur, lr, 0.85f, top);
        const UIVertex l50 = BandVertex(ul, ll, 0.5f, centerTop), r50 = BandVertex(ur, lr, 0.5f, centerTop);
        const UIVertex l30 = BandVertex(ul, ll, 0.3f, center), r30 = BandVertex(ur, lr, 0.3f, center);
        const UIVertex l10 = BandVertex(ul, ll, 0.1f, bottomTop), r10 = BandVertex(ur, lr, 0.1f, bottomTop);
        for (const UIVertex* v : {&ul, &ur, &r85, &r85, &l85, &ul, &l85, &r85, &r50, &r50, &l50, &l85,
                                  &l50, &r50, &r30, &r30, &l30, &l50, &l30, &r30, &r10, &r10, &l10, &l30,
                                  &l10, &r10, &lr, &lr, &ll, &l10})
            vh.AddVert(*v);
    }
    // Taken before the remainder is added: band triangles end at this index and the remainder's
    // begin there.
    const int bands = vh.currentVertCount();
    for (int k = 0; k + 29 < bands; k += 30)
        for (int j = 0; j < 30; j += 3) vh.AddTriangle(k + j, k + j + 1, k + j + 2);
    // A remainder that makes no whole glyph stays as it was.
    for (size_t i = whole; i < stream_.size(); ++i) vh.AddVert(stream_[i]);
    for (int k = bands; k + 2 < vh.currentVertCount(); k += 3) vh.AddTriangle(k, k + 1, k + 2);
}

Color32 TextVerticalGradientThreeColor::Multiply(Color32 a, Color32 b) {
    auto m = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y) >> 8); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Color32 TextVerticalGradientTwoColor::GradientColor(float t) const {
    // Either end gives the whole text one colour; the second test also keeps 1 - center from being
    // a zero divisor below.
    if (center == 0.0f) return bottomColor;
    if (center == 1.0f) return topColor;
    const Color32 mid = Lerp(bottomColor, topColor, 0.5f);
    // From black to white with center 0.25, t = 0.125 is halfway up the lower part and gives 63,
    // while t = 0.625 is halfway up the upper part and gives 191.
    if (t < center) return Lerp(bottomColor, mid, std::clamp(t / center, 0.0f, 1.0f));
    return Lerp(mid, topColor, std::clamp((t - center) / (1.0f - center), 0.0f, 1.0f));
}

void TextVerticalGradientTwoColor::ModifyMesh(Engine::VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    vertices_.resize(static_cast<size_t>(vh.currentVertCount()));
    for (int i = 0; i < vh.currentVertCount(); ++i) vh.PopulateUIVertex(vertices_[static_cast<size_t>(i)], i);
    float highest = vertices_[0].position.y, lowest = highest;
    for (size_t i = 1; i < vertices_.size(); ++i) {
        const float y = vertices_[i].position.y;
        if (y > highest) highest = y;
        else if (y < lowest) lowest = y;
    }
    const float span = highest - lowest;
    for (size_t i = 0; i < vertices_.size(); ++i) {
        UIVertex& v = vertices_[i];
        v.color = GradientColor(span == 0.0f ? 0.0f : (v.position.y - lowest) / span);
        vh.SetUIVertex(v, static_cast<int>(i));
    }
}

}  // namespace GameFramework
