/*
 * Gives UI graphics under masks a copy of their material with stencil settings, shared between
 * graphics that need the same ones. materialForRendering picks the base material, and
 * GetModifiedMaterial passes it to ApplyMaskStencil, which counts the enclosing masks and asks
 * StencilMaterial for the matching copy. The copies sit in one process-wide list with a user
 * count, so an Add is to be paired with a Remove.
 */
#include "platform/Mask.h"

#include <algorithm>
#include <vector>

#include "platform/Material.h"
#include "platform/UI.h"

namespace Engine {
namespace {
// The base pointer and the six settings are the key. Holding the base also keeps its address from
// being reused by another material while the entry lives.
struct Entry {
    std::shared_ptr<Material> base;
    std::shared_ptr<Material> material;
    int id, op, compare, colorMask, readMask, writeMask;
    int users;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

std::shared_ptr<Material> StencilMaterial::Add(const std::shared_ptr<Material>& base, int stencilId, StencilOp op,
                                               CompareFunction compare, ColorWriteMask colorWriteMask, int readMask,
                                               int writeMask) {
    if (!base) return nullptr;
    const int o = static_cast<int>(op), c = static_cast<int>(compare), m = static_cast<int>(colorWriteMask);
    for (auto& e : Entries())
        if (e.base == base && e.id == stencilId && e.op == o && e.compare == c && e.colorMask == m &&
            e.readMask == readMask && e.writeMask == writeMask) {
            ++e.users;
            return e.material;
        }
    // A copy, so the base stays free of stencil settings; later changes to the base do not reach
    // it.
    auto mat = std::make_shared<Material>(*base);
    mat->SetFloat("_Stencil", static_cast<float>(stencilId));
    mat->SetFloat("_StencilOp", static_cast<float>(o));
    mat->SetFloat("_StencilComp", static_cast<float>(c));
    mat->SetFloat("_ColorMask", static_cast<float>(m));
    mat->SetFloat("_StencilReadMask", static_cast<float>(readMask));
    mat->SetFloat("_StencilWriteMask", static_cast<float>(writeMask));
    Entries().push_back({base, mat, stencilId, o, c, m, readMask, writeMask, 1});
    return mat;
}

// Found by the derived material, not the base. After two equal Adds the first Remove leaves one
// user and the second erases the entry; null or an unlisted material changes nothing.
void StencilMaterial::Remove(const std::shared_ptr<Material>& material) {
    if (!material) return;
    auto& list = Entries();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->material == material) {
            if (--it->users <= 0) list.erase(it);
            return;
        }
}

size_t StencilMaterial::Count() { return Entries().size(); }
void StencilMaterial::ResetForTests() { Entries().clear(); }

// Counting starts at the parent, so a mask on t itself is left out. With a null stopAfter the walk
// goes up to the topmost parent.
int GetStencilDepth(const Transform* t, const Transform* stopAfter) {
    int depth = 0;
    if (!t || t == stopAfter) return 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        if (const Mask* m = p->gameObject()->GetComponent<Mask>(); m && m->MaskEnabled()) ++depth;
        if (p == stopAfter) break;
    }
    return depth;
}

std::shared_ptr<Material> DefaultUIMaterial() {
    static std::shared_ptr<Material> m = std::make_shared<Material>("UI/Default");
    return m;
}

std::shared_ptr<Material> ApplyMaskStencil(Graphic& g, const std::shared_ptr<Material>& base, CompareFunction compare) {
    if (g.shouldRecalculateStencil) {
        const Canvas* c = g.canvas();
        const Transform* root = c ? c->rootCanvas()->transform() : nullptr;
        g.stencilValue = g.maskable ? GetStencilDepth(g.transform(), root) : 0;
        g.shouldRecalculateStencil = false;
    }
    const Mask* own = g.GetComponent<Mask>();
    if (g.stencilValue > 0 && !(own && own->MaskEnabled())) {
        // One bit per enclosing mask: depth 1 gives 1, depth 2 gives (1 << 2) - 1 = 3.
        const int id = (1 << g.stencilValue) - 1;
        // Add comes before Remove so that unchanged settings keep their entry: its users go 1, 2,
        // 1. The other order would drop to 0, erase the entry and build a new copy.
        auto mat = StencilMaterial::Add(base, id, StencilOp::Keep, compare, ColorWriteMask::All, id, 0);
        StencilMaterial::Remove(g.maskMaterial);
        g.maskMaterial = mat;
        return mat;
    }
    return base;
}

std::shared_ptr<Material> Graphic::GetModifiedMaterial(const std::shared_ptr<Material>& base) {
    return ApplyMaskStencil(*this, base, CompareFunction::Equal);
}

std::shared_ptr<Material> Graphic::materialForRendering() {
    return GetModifiedMaterial(material ? material : DefaultUIMaterial());
}

}  // namespace Engine
