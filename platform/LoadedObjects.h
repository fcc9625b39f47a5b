#pragma once
// The engine's list of loaded objects and their runtime memory sizes, what the
// memory profiler pages read.
//
// Loaded objects are the assets that live now (each asset type derives from
// LoadedAsset, which enters the object here while it lives, from any thread) and
// the live scene objects with their components. An object is listed only while a
// shared pointer owns it: one being made or going away is not.
//
// Sizes come from an object's own data, in bytes:
//   Texture2D       width × height × 4 (RGBA pixels)
//   TextAsset       its bytes
//   AudioClip       its samples × channels × 4 (32-bit float samples)
//   Mesh            vertices × 12 + triangle indices × 4 + UVs × 8 + normals × 12
//   Material        floats × 4 + colours × 16 + texture slots × 8
//   Font            the font file's bytes
//   Shader          its source text's bytes
//   AnimationClip   keyframes × 8
// Everything else (sprites, whose pixels are their texture's; scriptable objects;
// scene objects and components) holds no data of its own here and counts 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace Engine {

// Base of the asset types: enters the object in the list of loaded objects when it
// is made (copies too) and takes it out when it goes.
class LoadedAsset : public Object {
public:
    ~LoadedAsset() override;

protected:
    LoadedAsset();
    LoadedAsset(const LoadedAsset& other);
};

class LoadedObjects {
public:
    // Every loaded object that is a T (subtypes included), held for the caller:
    // the assets in the order they were made, then the scene objects in creation
    // order, each followed by its live components. Main thread (scene objects are
    // the frame loop's).
    template <class T>
    static std::vector<std::shared_ptr<T>> FindAll() {
        std::vector<std::shared_ptr<T>> out;
        for (std::shared_ptr<Object>& obj : All()) {
            if (auto t = std::dynamic_pointer_cast<T>(obj)) out.push_back(std::move(t));
        }
        return out;
    }
    // Bytes the object takes, by the table above.
    static int64_t RuntimeMemorySize(const Object& obj);
    // The short name of the object's own type ("Texture2D", "Image", "GMWindowKalm").
    static std::string TypeName(const Object& obj);
    // The number of assets entered now, whether or not a shared pointer owns them (tests).
    static size_t AssetCount();

private:
    friend class LoadedAsset;
    static std::vector<std::shared_ptr<Object>> All();
    static void Enter(const LoadedAsset* asset);
    static void Leave(const LoadedAsset* asset);
};

}  // namespace Engine
