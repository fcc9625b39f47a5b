/*
 * Holds the vertex and index buffer in which UI meshes are built, and turns a text into glyph
 * quads. Rebuild fills the buffer through BuildText, which clears it first, and then hands it to
 * the object's mesh effects, each working on what the one before left. Effects therefore run on a
 * fresh mesh and their changes do not pile up from one Rebuild to the next.
 */
#include "platform/UIMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/Texture.h"
#include "platform/UI.h"

namespace Engine {

// Clamps before scaling so that the cast stays within a byte; 0.5 becomes 127.5 and, in the
// default rounding mode, 128.
Color32 Color32::From(const Color& c) {
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
    if (i >= 0 && i < currentVertCount()) vertex = vertices_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
    if (i >= 0 && i < currentVertCount()) vertices_[static_cast<size_t>(i)] = vertex;
}

// Indices are stored unchecked, so a triangle may name vertices that are added later.
void VertexHelper::AddTriangle(int a, int b, int c) {
    indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    const int start = currentVertCount();
    for (const UIVertex& v : quad) AddVert(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.resize(indices_.size());
    for (size_t i = 0; i < indices_.size(); ++i) {
        const int at = indices_[i];
        // An index outside the buffer yields a default vertex, which keeps the stream in step with
        // the indices.
        stream[i] = at >= 0 && at < currentVertCount() ? vertices_[static_cast<size_t>(at)] : UIVertex{};
    }
}

void VertexHelper::Clear() {
    vertices_.clear();
    indices_.clear();
}

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::AskForRebuild() {
    ++rebuildRequests;
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

namespace UIMesh {

void BuildText(const Text& text, VertexHelper& vh) {
    vh.Clear();
    const float size = static_cast<float>(text.fontSize);
    const Color32 color = Color32::From(text.color);
    int glyph = 0;
    for (const MarkedChar& m : ReadMarkup(text.text, text.supportRichText)) {
        // The counter advances before blanks are skipped, so a space or line break still takes up
        // 0.6 of the size.
        const float x = static_cast<float>(glyph++) * 0.6f * size;
        if (m.character == U' ' || m.character == U'\n') continue;
        Color32 c = color;
        // A tag replaces the colour but its alpha is multiplied by the text's, with 127 added for
        // rounding: 255 and 128 give 128.
        if (m.hasColor) c = {m.color.r, m.color.g, m.color.b, static_cast<uint8_t>((m.color.a * color.a + 127) / 255)};
        UIVertex quad[4];
        const float xs[4] = {x, x + 0.5f * size, x + 0.5f * size, x};
        const float ys[4] = {size, size, 0, 0};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            quad[i].position = {xs[i], ys[i], 0};
            quad[i].color = c;
            quad[i].uv0 = {us[i], vs[i], 0, 0};
        }
        vh.AddUIVertexQuad(quad);
    }
}

void Rebuild(const Text& text, VertexHelper& vh) {
    BuildText(text, vh);
    ModifyByEffects(*text.gameObject(), vh);
}

void ModifyByEffects(const GameObject& go, VertexHelper& vh) {
    for (BaseMeshEffect* effect : go.GetComponents<BaseMeshEffect>()) effect->ModifyMesh(vh);
}

}  // namespace UIMesh
}  // namespace Engine
