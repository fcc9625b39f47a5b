/*
 * Lays text out as a row of equal-width cells, evaluates keyed curves, and keeps process-wide
 * lists of text-changed listeners, extra fonts and font materials. Setting the text only marks the
 * layout as outdated; ForceMeshUpdate turns the marked-up string into character records and
 * vertices, then sends the notice. The bounds are computed from those records, so after a new text
 * they describe the former layout until the next update.
 */
#include "platform/RichText.h"

#include <algorithm>
#include <utility>

#include "platform/UIMesh.h"

namespace Engine {

// Expects keys in ascending time order. Between two keys, s runs from 0 to 1 and the tangents are
// scaled by the key distance, as they are slopes per unit of time. With keys (0, 0) and (1, 10)
// and flat tangents, t = 0.5 gives s = 0.5, weights of 0.5 each, and the result 5.
float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        if (t > b.time) continue;
        const float dt = b.time - a.time;
        if (dt <= 0) return b.value;
        const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
               (s3 - s2) * dt * b.inTangent;
    }
    return keys.back().value;
}


void RichText::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    havePropertiesChanged = true;
}

// The notice goes out even when nothing was rebuilt. Since fontSize is a plain field, a new size
// reaches the layout through a forced call or after the flag is set.
void RichText::ForceMeshUpdate(bool forced) {
    if (forced || havePropertiesChanged) {
        ++rebuilds_;
        // Markup tags (<color=...>, <b>, ...) are no characters.
        std::vector<char32_t> chars;
        for (const UIMesh::MarkedChar& m : UIMesh::ReadMarkup(text_, true)) chars.push_back(m.character);
        const float advance = fontSize * 0.5f;
        // Starting from an empty record discards changes callers made to the vertices through
        // textInfo().
        info_ = TextInfo{};
        info_.characterCount = static_cast<int>(chars.size());
        info_.meshInfo.resize(1);
        auto& verts = info_.meshInfo[0].vertices;
        for (size_t i = 0; i < chars.size(); ++i) {
            CharacterInfo ci;
            ci.character = chars[i];
            ci.isVisible = chars[i] != U' ' && chars[i] != U'\t' && chars[i] != U'\n';
            const float x0 = static_cast<float>(i) * advance, x1 = x0 + advance;
            ci.baseLine = 0;
            ci.bottomLeft = {x0, 0, 0};
            ci.topLeft = {x0, fontSize, 0};
            ci.topRight = {x1, fontSize, 0};
            ci.bottomRight = {x1, 0, 0};
            // Invisible characters get an index too, though they add no vertices: for "a b" the
            // indices are 0, 4 and 4. Check isVisible before using it.
            ci.vertexIndex = static_cast<int>(verts.size());
            if (ci.isVisible) {
                verts.push_back(ci.bottomLeft);
                verts.push_back(ci.topLeft);
                verts.push_back(ci.topRight);
                verts.push_back(ci.bottomRight);
            }
            info_.characterInfo.push_back(ci);
        }
        havePropertiesChanged = false;
    }
    RichTextEvents::SendTextChanged(this);
}

TextBounds RichText::bounds() const {
    TextBounds b;
    bool any = false;
    for (const auto& ci : info_.characterInfo) {
        if (!ci.isVisible) continue;
        // The first visible character seeds both corners; otherwise the default corner values
        // would count as part of the text. Without visible characters those defaults are returned.
        if (!any) {
            b.min = ci.bottomLeft;
            b.max = ci.topRight;
            any = true;
        }
        b.min.x = std::min(b.min.x, ci.bottomLeft.x);
        b.min.y = std::min(b.min.y, ci.bottomLeft.y);
        b.max.x = std::max(b.max.x, ci.topRight.x);
        b.max.y = std::max(b.max.y, ci.topRight.y);
    }
    return b;
}

namespace {
struct Notices {
    int next = 1;
    std::vector<std::pair<int, RichTextEvents::TextChanged>> list;
};
Notices& N() {
    static Notices n;
    return n;
}
struct References {
    std::vector<std::shared_ptr<FontAsset>> fonts;
    std::map<int, std::shared_ptr<Material>> materials;
};
References& Refs() {
    static References r;
    return r;
}
}  // namespace

int RichTextEvents::AddTextChanged(TextChanged fn) {
    const int id = N().next++;
    N().list.emplace_back(id, std::move(fn));
    return id;
}
void RichTextEvents::RemoveTextChanged(int id) {
    auto& l = N().list;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.first == id; }), l.end());
}
void RichTextEvents::SendTextChanged(Object* text) {
    // A listener removed during this round is therefore still called once, and one added waits for
    // the next notice.
    const auto copy = N().list;  // a listener may subscribe or leave
    for (const auto& [id, fn] : copy) fn(text);
}
void RichTextEvents::ResetForTests() { N() = Notices{}; }

// Null and already listed fonts are ignored. The list shares ownership, so a listed font stays
// alive until the reset.
void MaterialReferenceManager::AddFontAsset(const std::shared_ptr<FontAsset>& font) {
    if (font && !HasFontAsset(font.get())) Refs().fonts.push_back(font);
}
bool MaterialReferenceManager::HasFontAsset(const FontAsset* font) {
    for (const auto& f : Refs().fonts)
        if (f.get() == font) return true;
    return false;
}
std::shared_ptr<Material> MaterialReferenceManager::GetFontMaterial(int hash) {
    auto it = Refs().materials.find(hash);
    return it == Refs().materials.end() ? nullptr : it->second;
}
void MaterialReferenceManager::AddFontMaterial(int hash, const std::shared_ptr<Material>& material) {
    // A later material under the same hash replaces the earlier one.
    Refs().materials[hash] = material;
}
void MaterialReferenceManager::ResetForTests() { Refs() = References{}; }

}  // namespace Engine
