#pragma once
// Object templates and scenes as data. A node is a JSON object:
//   {"name":N, "tag":T, "layer":0..31, "active":true,
//    "transform":{"kind":"plain", "position":[x,y,z], "rotation":[x,y,z,w], "scale":[x,y,z]},
//    "children":[node...],
//    "components":[{"type":"GameFramework.X", "enabled":true, "fields":{...}}]}
// Every key may be missing (the default stays). Component fields load by their
// described names (platform/Fields.h): an unknown field, a value of the wrong
// kind or an unregistered component type is an error line and is left out. A scene
// is a JSON list of root nodes. A tree deeper or larger than the template limits,
// or text that is no tree, is refused with an error line.
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"

namespace Engine {

class GameObject;
class Transform;

struct TemplateLimits {
    int maxDepth = 64;
    size_t maxNodes = 20000;
};
const TemplateLimits& GetTemplateLimits();
void SetTemplateLimits(const TemplateLimits& limits);  // tests and fuzzing

// A scene asset: its root templates, built into a scene when it loads.
class SceneAsset : public Object {
public:
    static constexpr const char* kTypeName = "SceneAsset";
    std::vector<std::shared_ptr<GameObject>> roots;
};

class ObjectTemplates {
public:
    // An asset a field names by path, of the type name the field holds.
    using AssetLookup = std::function<std::shared_ptr<Object>(const std::string& path, const std::string& typeName)>;
    // Makes the transform of a node from its transform block (the "kind" picks it);
    // null with the reason in error.
    using TransformKind = std::function<std::shared_ptr<Transform>(const boost::json::object& block, std::string& error)>;

    // The template tree (outside every scene); null with an error line naming origin.
    static std::shared_ptr<GameObject> Read(std::string_view json, const AssetLookup& assets,
                                            const std::string& origin);
    static std::shared_ptr<SceneAsset> ReadScene(std::string_view json, const AssetLookup& assets,
                                                 const std::string& origin);

    // Adds a transform kind ("plain" is built in; a block without "kind" is plain).
    static void SetTransformKind(const std::string& kind, TransformKind make);
    // Reads "position", "rotation" and "scale" of a block into t; false with the
    // reason in error (values read so far stay).
    static bool ReadTransformValues(const boost::json::object& block, Transform& t, std::string& error);
};

}  // namespace Engine
