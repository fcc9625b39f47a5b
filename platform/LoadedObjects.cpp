/*
 * Keeps a process-wide table of living assets and builds from it, together with the scene's
 * objects, the list of everything loaded. Asset constructors and the destructor add and remove
 * entries under one mutex, from whichever thread they run on. Listing turns the raw table pointers
 * into shared ones while holding that mutex, then sorts and adds scene objects after releasing it.
 * Sizes and type names are worked out from the object passed in, without the table.
 */
#include "platform/LoadedObjects.h"

#include <algorithm>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "platform/AnimationClip.h"
#include "platform/AssetBundle.h"
#include "platform/AudioClip.h"
#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "platform/TypeRegistry.h"

namespace Engine {

namespace LoadedObjectsDetail {

struct Registry {
    std::mutex m;
    // Each entered asset with the order of its entering.
    std::unordered_map<const LoadedAsset*, uint64_t> assets;
    // Only grows, so a number is not reused after its asset leaves and sorting by it gives the
    // order of making.
    uint64_t next = 0;
};

// Never destroyed: assets held by statics go after every other static.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}

}  // namespace LoadedObjectsDetail

// The derived parts are not built yet at this point. No shared pointer owns the object either, so
// All passes over it.
LoadedAsset::LoadedAsset() { LoadedObjects::Enter(this); }
// A copy has its own address and needs its own entry, with a new order number.
LoadedAsset::LoadedAsset(const LoadedAsset& other) : Object(other) { LoadedObjects::Enter(this); }
LoadedAsset::~LoadedAsset() { LoadedObjects::Leave(this); }

void LoadedObjects::Enter(const LoadedAsset* asset) {
    auto& r = LoadedObjectsDetail::R();
    std::lock_guard lock(r.m);
    r.assets[asset] = r.next++;
}

void LoadedObjects::Leave(const LoadedAsset* asset) {
    auto& r = LoadedObjectsDetail::R();
    std::lock_guard lock(r.m);
    r.assets.erase(asset);
}

size_t LoadedObjects::AssetCount() {
    auto& r = LoadedObjectsDetail::R();
    std::lock_guard lock(r.m);
    return r.assets.size();
}

std::vector<std::shared_ptr<Object>> LoadedObjects::All() {
    std::vector<std::pair<uint64_t, std::shared_ptr<Object>>> assets;
    {
        auto& r = LoadedObjectsDetail::R();
        // A destructor on another thread waits for this lock in Leave, so the entries met in the
        // loop still have their LoadedAsset part.
        std::lock_guard lock(r.m);
        assets.reserve(r.assets.size());
        // An asset whose last owner is letting go yields no pointer here, so no
        // destructor runs (and re-enters the lock) inside this loop.
        for (const auto& [asset, order] : r.assets) {
            if (asset->destroyed()) continue;
            if (auto held = std::const_pointer_cast<Object>(asset->weak_from_this().lock()))
                assets.emplace_back(order, std::move(held));
        }
    }
    // The hash map has no useful order, so the numbers restore it.
    std::sort(assets.begin(), assets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::shared_ptr<Object>> out;
    out.reserve(assets.size());
    for (auto& a : assets) out.push_back(std::move(a.second));
    // Runs without the registry lock, which guards assets only.
    for (GameObject* go : AllGameObjects()) {
        if (go->destroyed()) continue;
        if (auto held = std::const_pointer_cast<Object>(static_cast<const Object*>(go)->weak_from_this().lock()))
            out.push_back(std::move(held));
        for (Component* c : go->components()) {
            if (c->destroyed()) continue;
            if (auto held = std::const_pointer_cast<Object>(static_cast<const Object*>(c)->weak_from_this().lock()))
                out.push_back(std::move(held));
        }
    }
    return out;
}

// The first matching type decides, and an unmatched one counts 0. Counts are widened to 64 bits
// before multiplying: a 1024 by 1024 texture gives 4194304.
int64_t LoadedObjects::RuntimeMemorySize(const Object& obj) {
    auto n = [](size_t count, int64_t each) { return static_cast<int64_t>(count) * each; };
    if (auto* t = dynamic_cast<const Texture2D*>(&obj)) return n(static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()), 4);
    if (auto* t = dynamic_cast<const TextAsset*>(&obj)) return n(t->bytes().size(), 1);
    if (auto* a = dynamic_cast<const AudioClip*>(&obj)) return n(a->data().size(), 4);
    // A quad with 4 vertices, 6 indices, 4 UVs and 4 normals takes 48 + 24 + 32 + 48 = 152.
    if (auto* m = dynamic_cast<const Mesh*>(&obj))
        return n(m->vertices().size(), 12) + n(m->triangles().size(), 4) + n(m->uv().size(), 8) +
               n(m->normals().size(), 12);
    // Texture slots count 8 bytes each; the pixels are counted with the texture itself.
    if (auto* m = dynamic_cast<const Material*>(&obj))
        return n(m->floatCount(), 4) + n(m->colorCount(), 16) + n(m->textureCount(), 8);
    if (auto* f = dynamic_cast<const Font*>(&obj)) return n(f->data().size(), 1);
    if (auto* s = dynamic_cast<const Shader*>(&obj)) return n(s->source().size(), 1);
    if (auto* c = dynamic_cast<const AnimationClip*>(&obj)) return n(c->keys().size(), 8);
    return 0;
}

// typeid on a polymorphic reference yields the object's actual type, not Object.
std::string LoadedObjects::TypeName(const Object& obj) { return TypeRegistry::Name(std::type_index(typeid(obj))); }

}  // namespace Engine
