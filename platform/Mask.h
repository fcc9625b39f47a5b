#pragma once
// Masks and the stencil materials of the UI toolkit. A graphic under enabled
// masks (counted on its parents up to its root canvas) draws through a stencil
// material: reference and read mask 2^depth - 1 (one bit per mask level),
// operation keep, compare equal, write mask 0; so it shows only where every
// enclosing mask drew. A graphic with an active mask of its own, or not
// maskable, uses its base material. Stencil materials are shared: one per base
// material and settings, counted by users, dropped at the last Remove.
// The settings are the material's float properties "_Stencil", "_StencilOp",
// "_StencilComp", "_ColorMask", "_StencilReadMask", "_StencilWriteMask".
#include <boost/describe.hpp>
#include <memory>

#include "platform/GameObject.h"

namespace Engine {

class Material;
class Transform;

enum class StencilOp { Keep = 0, Zero = 1, Replace = 2, IncrementSaturate = 3, DecrementSaturate = 4, Invert = 5 };
enum class CompareFunction { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8 };
enum class ColorWriteMask { None = 0, Alpha = 1, Blue = 2, Green = 4, Red = 8, All = 15 };

class Mask : public Cloneable<Mask> {
public:
    bool showMaskGraphic = true;
    // Active and enabled.
    bool MaskEnabled() const { return isActiveAndEnabled(); }
};

namespace StencilMaterial {
// The shared stencil material for the base material with these settings (one more
// user); null for a null base.
std::shared_ptr<Material> Add(const std::shared_ptr<Material>& base, int stencilId, StencilOp op,
                              CompareFunction compare, ColorWriteMask colorWriteMask, int readMask, int writeMask);
// One user less; the last one drops it.
void Remove(const std::shared_ptr<Material>& material);
// Shared stencil materials held now.
size_t Count();
void ResetForTests();
}  // namespace StencilMaterial

// The number of enabled masks on the parents of t, up to and including stopAfter.
int GetStencilDepth(const Transform* t, const Transform* stopAfter);
class Graphic;
// The material step of a maskable graphic: works out its stencil depth when asked
// to, then, under masks and without an active mask of its own, the shared stencil
// material with that compare function (releasing the one made before).
std::shared_ptr<Material> ApplyMaskStencil(Graphic& g, const std::shared_ptr<Material>& base, CompareFunction compare);
// The material every graphic without its own material draws with.
std::shared_ptr<Material> DefaultUIMaterial();

BOOST_DESCRIBE_STRUCT(Mask, (), (showMaskGraphic))

}  // namespace Engine
