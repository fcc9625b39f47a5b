/*
 * Bends laid-out text by rewriting its mesh vertices, and feeds extra fonts and materials to the
 * rich-text renderer. DruvWarpText holds one text-changed subscription while enabled, and
 * enabling, a change notice and Reset all lead to WarpText, which starts over from the plain mesh.
 */
#include "ui/widgets/RichTextWidgets.h"

#include <cmath>

#include "platform/Material.h"
#include "ui/widgets/SmallWidgets.h"

namespace GameFramework {

using Engine::Vector3;

void DruvWarpText::Awake() {
    if (!text.get()) text = GetComponent<Engine::RichText>();
}

void DruvWarpText::OnEnable() {
    WarpText();
    // Dropping an earlier subscription first keeps it at one per component, since a single handle
    // is stored.
    Unsubscribe();
    const Engine::Ref<DruvWarpText> self(this);
    subscription_ = Engine::RichTextEvents::AddTextChanged([self](Engine::Object* changed) {
        DruvWarpText* me = self.get();
        if (me && changed == me->text.get() && !me->busy_) me->WarpText();
    });
}

void DruvWarpText::Unsubscribe() {
    if (subscription_) Engine::RichTextEvents::RemoveTextChanged(subscription_);
    subscription_ = 0;
}

void DruvWarpText::OnDisable() {
    // Unsubscribing comes first: the notice from the mesh update below would otherwise bend the
    // text again.
    Unsubscribe();
    if (Engine::RichText* t = text.get()) t->ForceMeshUpdate();
}

void DruvWarpText::OnDestroy() { Unsubscribe(); }

void DruvWarpText::Reset() {
    vertexCurve = Engine::AnimationCurve({{0, 0, 0, 30, 0, 0.01f}, {0.5f, 0.25f, 0, 0, 0, 0}, {1, 0, -30, 0, 0.01f, 0}});
    WarpText();
}

void DruvWarpText::WarpText() {
    Engine::RichText* t = text.get();
    if (!t) return;
    busy_ = true;
    // Regenerates the plain mesh first, so that each bend starts from unbent vertices and bends
    // don't add up.
    t->havePropertiesChanged = true;
    t->ForceMeshUpdate();
    Engine::TextInfo& info = t->textInfo();
    if (info.characterInfo.empty() || info.characterCount == 0) {
        busy_ = false;
        return;
    }
    const Engine::TextBounds b = t->bounds();
    const float minX = b.min.x, maxX = b.max.x;
    const int count = std::min(info.characterCount, static_cast<int>(info.characterInfo.size()));
    for (int i = 0; i < count; ++i) {
        const Engine::CharacterInfo& ci = info.characterInfo[static_cast<size_t>(i)];
        if (!ci.isVisible) continue;
        const auto mat = static_cast<size_t>(ci.materialReferenceIndex);
        if (mat >= info.meshInfo.size()) continue;
        auto& v = info.meshInfo[mat].vertices;
        const auto vi = static_cast<size_t>(ci.vertexIndex);
        if (vi + 3 >= v.size()) continue;
        // The pivot lies on the baseline, midway between two corners; the quad is moved to the
        // origin so that it turns about this point.
        const Vector3 mid{(v[vi].x + v[vi + 2].x) / 2, ci.baseLine, 0};
        for (size_t k = 0; k < 4; ++k) v[vi + k] = v[vi + k] - mid;
        const float width = maxX - minX;
        // With bounds from -50 to 50, a character centred at 0 gets x0 = 0.5; the curve set by
        // Reset gives 0.25 there, which at scaling 100 is a lift of 25. x1 lies just beyond it and
        // yields the slope.
        const float x0 = width != 0 ? (mid.x - minX) / width : 0.0f;
        const float x1 = x0 + 0.0001f;
        const float y0 = vertexCurve.Evaluate(x0) * yCurveScaling;
        const float y1 = vertexCurve.Evaluate(x1) * yCurveScaling;
        float tx = minX + width * x1 - mid.x, ty = y1 - y0;
        const float len = std::sqrt(tx * tx + ty * ty);
        if (len < 0.00001f) {
            tx = ty = 0;
        } else {
            tx /= len;
            ty /= len;
        }
        // acos gives no sign, so the slope decides it: a rise of 45 degrees turns by 45, a fall of
        // 45 by 315, and a flat stretch by 360, which changes nothing.
        const float angle = std::acos(std::clamp(tx, -1.0f, 1.0f)) * 57.29578f;
        const float rotation = (y1 - y0 > 0 ? angle : 360 - angle) * 0.017453292f;
        const float c = std::cos(rotation), s = std::sin(rotation);
        for (size_t k = 0; k < 4; ++k) {
            const Vector3 p = v[vi + k];
            v[vi + k] = Vector3{p.x * c - p.y * s, p.x * s + p.y * c + y0, p.z} + mid;
        }
        t->UpdateVertexData();
    }
    busy_ = false;
}

void ZuntFontMaterialReference::OnEnable() {
    for (const auto& font : zunt_FontAssets)
        if (font) Engine::MaterialReferenceManager::AddFontAsset(font);
    for (const auto& m : tempMaterials) {
        if (!m) continue;
        const int hash = ZuntHelper::StringToValueHashCode(m->name());
        // The material already held under a name hash stays; a later one with the same name is not
        // added.
        if (!Engine::MaterialReferenceManager::GetFontMaterial(hash)) Engine::MaterialReferenceManager::AddFontMaterial(hash, m);
    }
    if (!text_.get()) text_ = GetComponent<Engine::RichText>();
    if (Engine::RichText* t = text_.get()) {
        t->SetLayoutDirty();
        t->RebuildForPreRender();
    }
}

}  // namespace GameFramework
