#pragma once
// The rich-text stand-in: a text component with a fixed-advance layout, the
// per-character information a renderer keeps (visible, vertex and material index,
// baseline, corners), the vertex arrays per material, bounds, a text-changed
// notice, forced mesh updates and vertex pushes; and the manager of extra font
// assets and materials by hash.
//
// Layout: character i of the text (one per code point; markup tags such as
// <color=#f00> and </color> are not characters, UIMesh::ReadMarkup) sits at x = i × advance,
// advance = fontSize × 0.5, from the baseline y = 0 to fontSize up; spaces are not
// visible. Each visible character has four vertices (bottom-left, top-left,
// top-right, bottom-right) in material 0's array, from vertexIndex on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace Engine {

class Material;

// A key of a curve: time, value, tangents and weights.
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0, inWeight = 0, outWeight = 0;
};

// A curve through keys (cubic Hermite between neighbours; weights are kept but
// not used); before the first and after the last key it holds their values.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}
    std::vector<Keyframe> keys;
    float Evaluate(float t) const;
};

class FontAsset : public Object {
public:
    explicit FontAsset(std::string fontName) { setName(std::move(fontName)); }
};

struct CharacterInfo {
    char32_t character = 0;
    bool isVisible = false;
    int vertexIndex = 0;
    int materialReferenceIndex = 0;
    float baseLine = 0;
    Vector3 bottomLeft, topLeft, topRight, bottomRight;
};

struct MeshInfo {
    std::vector<Vector3> vertices;
};

struct TextInfo {
    int characterCount = 0;
    std::vector<CharacterInfo> characterInfo;
    std::vector<MeshInfo> meshInfo;
};

struct TextBounds {
    Vector3 min, max;
};

class RichText : public Cloneable<RichText, Graphic> {
public:
    float fontSize = 36;
    std::shared_ptr<FontAsset> font;

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    // Whether the layout must be built again before the next mesh update.
    bool havePropertiesChanged = true;
    // Rebuilds the plain layout when properties changed (or always when forced),
    // then sends the text-changed notice.
    void ForceMeshUpdate(bool forced = true);
    const TextInfo& textInfo() const { return info_; }
    TextInfo& textInfo() { return info_; }
    TextBounds bounds() const;
    // Hands the vertex arrays to the renderer (counted).
    void UpdateVertexData() { ++vertexPushes_; }
    int vertexPushes() const { return vertexPushes_; }
    // The layout needs building again; the rebuild for the pre-render stage builds it.
    void SetLayoutDirty() { havePropertiesChanged = true; }
    void RebuildForPreRender() { ForceMeshUpdate(false); }
    int rebuilds() const { return rebuilds_; }

private:
    std::string text_;
    TextInfo info_;
    int vertexPushes_ = 0;
    int rebuilds_ = 0;
};

// The renderer's notices.
class RichTextEvents {
public:
    using TextChanged = std::function<void(Object*)>;
    static int AddTextChanged(TextChanged fn);
    static void RemoveTextChanged(int id);
    static void SendTextChanged(Object* text);
    static void ResetForTests();
};

// Extra font assets and the font materials by hash.
class MaterialReferenceManager {
public:
    static void AddFontAsset(const std::shared_ptr<FontAsset>& font);
    static bool HasFontAsset(const FontAsset* font);
    static std::shared_ptr<Material> GetFontMaterial(int hash);
    static void AddFontMaterial(int hash, const std::shared_ptr<Material>& material);
    static void ResetForTests();
};

}  // namespace Engine
