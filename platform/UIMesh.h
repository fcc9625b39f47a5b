#pragma once
// UI mesh modification of the engine stand-in: UI vertices, the vertex buffer a
// graphic's mesh is built in, and the mesh-effect base whose step edits the buffer
// before the mesh is drawn. A text's mesh is one quad per glyph (spaces included
// as glyphs without a quad); a quad is added as upper-left, upper-right,
// lower-right, lower-left with the triangles (0, 1, 2) and (2, 3, 0), so that its
// triangle stream reads UL, UR, LR, LR, LL, UL.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Engine {

class Graphic;
class Image;
class Text;

struct UIVertex {
    Vector3 position;
    Vector3 normal;
    Vector4 tangent;
    Color32 color{255, 255, 255, 255};
    Vector4 uv0, uv1, uv2, uv3;
};

class VertexHelper {
public:
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    // The vertex at an index; an index outside the buffer leaves the vertex unchanged.
    void PopulateUIVertex(UIVertex& vertex, int i) const;
    void SetUIVertex(const UIVertex& vertex, int i);
    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    void AddTriangle(int a, int b, int c);
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // The triangles' vertices in index order; the list is resized to that length.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    void Clear();
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

// Base of mesh effects: the toolkit calls ModifyMesh with the graphic's buffer at
// every rebuild of the graphic's mesh (Graphic::Rebuild); enabling or disabling the
// effect asks the graphic of its object for a rebuild (Graphic::SetVerticesDirty).
class BaseMeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    Graphic* graphic() const;
    // The rebuilds asked for so far.
    int rebuildRequests = 0;

    void OnEnable() override { AskForRebuild(); }
    void OnDisable() override { AskForRebuild(); }

protected:
    BaseMeshEffect() = default;
    BaseMeshEffect(const BaseMeshEffect&) = default;

private:
    void AskForRebuild();
};

namespace UIMesh {
// A character of a text with its markup read: the colour of the innermost open
// <color=...> tag (hasColor false outside any). With rich text on, the tags
// <color=X>, </color>, <b>, </b>, <i>, </i>, <size=N> and </size> are not
// characters; any other text in angle brackets is.
struct MarkedChar {
    char32_t character = 0;
    bool hasColor = false;
    Color32 color;
};
std::vector<MarkedChar> ReadMarkup(const std::string& text, bool richText);

// The image's quads in its colour, UVs over its sprite's texture (the whole
// texture without a sprite): Simple one quad over the rect; Sliced nine quads
// whose corners keep the sprite's border size (scaled down when the rect is
// smaller than the borders); Filled the part of the rect that fillAmount shows
// (horizontal and vertical from fillOrigin's side, radial as a fan around the
// centre, a corner or an edge's middle); Tiled as Simple.
void BuildImage(const Image& image, VertexHelper& vh);
// The text's glyph quads, in its colour (a colour tag's inside one, with rich text
// on): glyph i spans x from i × 0.6 × size to that plus 0.5 × size and y from 0 to
// size (one glyph per UTF-8 character; markup tags are none with rich text on).
void BuildText(const Text& text, VertexHelper& vh);
// Builds the text's mesh and lets every mesh effect of its object edit it, in order.
void Rebuild(const Text& text, VertexHelper& vh);
// The mesh effects of an object edit a buffer, in component order.
void ModifyByEffects(const GameObject& go, VertexHelper& vh);
}  // namespace UIMesh

}  // namespace Engine
