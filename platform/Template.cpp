/*
 * Builds trees of game objects from JSON, for single templates and for scenes with several roots.
 * Parse checks the text, then TemplateBuilder creates nodes, transforms and components depth first
 * and queues the component fields. Only when a root's tree is complete are the queued fields read,
 * with references resolved inside that tree. Mistakes in a part are logged and the part is skipped
 * or left at its default, while a Refused exception gives up the whole document and yields null.
 */
#include "platform/Template.h"

#include <boost/json.hpp>

#include <map>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace Engine {
namespace {
// A function-local static is built on first use, so limits and transform kinds can be set during
// the static initialisation of other files.
TemplateLimits& Limits() {
    static TemplateLimits limits;
    return limits;
}

std::map<std::string, ObjectTemplates::TransformKind>& TransformKinds() {
    static std::map<std::string, ObjectTemplates::TransformKind> kinds;
    return kinds;
}

// Thrown for what makes the whole document unusable: too deep, too many nodes, or a node that is
// no object. Caught in Read and ReadScene.
struct Refused {
    std::string what;
};
}  // namespace

const TemplateLimits& GetTemplateLimits() { return Limits(); }
void SetTemplateLimits(const TemplateLimits& limits) { Limits() = limits; }

// Builds template nodes (objects outside every scene) from parsed data.
class TemplateBuilder {
public:
    // The lookup is held by reference and must outlive the builder; the origin is kept as its own
    // string and only labels messages.
    TemplateBuilder(const ObjectTemplates::AssetLookup& assets, std::string origin)
        : assets_(assets), origin_(std::move(origin)) {}

    // The queue is cleared so that the next root of a scene does not load these fields again. The
    // node count is not reset, so maxNodes applies to all roots of a scene together, while depth
    // starts at 1 for each root.
    std::shared_ptr<GameObject> Build(const boost::json::value& v) {
        auto root = Node(v, nullptr, 1, "");
        LoadFields(*root);
        pending_.clear();
        return root;
    }

    void Error(const std::string& where, const std::string& what) const {
        Debug::LogError("The object template '" + origin_ + "'" + (where.empty() ? "" : " at '" + where + "'") +
                        ": " + what);
    }

private:
    // Borrowed pointers: the component belongs to the tree and the fields to the parsed document,
    // so both must stay alive and unmoved until LoadFields has run.
    struct PendingFields {
        Component* component;
        const boost::json::object* fields;
        std::string where;
        const TypeInfo* info;
    };

    static std::shared_ptr<Transform> PlainTransform(const boost::json::object& block, std::string& error) {
        auto t = std::make_shared<Transform>();
        if (!ObjectTemplates::ReadTransformValues(block, *t, error)) return nullptr;
        return t;
    }

    // Reads into a temporary, so a value of the wrong kind is logged and out keeps its default. A
    // missing key is no error.
    template <class M>
    void Value(const boost::json::object& o, const char* key, M& out, const std::string& where) {
        const auto* v = o.if_contains(key);
        if (!v) return;
        std::string error;
        M value{};
        if (FieldKinds::Read(*v, value, {}, error))
            out = std::move(value);
        else
            Error(where, std::string("\"") + key + "\": " + error);
    }

    // Creates one node, links it to its parent, then adds its components and recurses into its
    // children. The limits are checked before anything is allocated for the node.
    std::shared_ptr<GameObject> Node(const boost::json::value& v, GameObject* parent, int depth,
                                     const std::string& parentPath) {
        if (depth > Limits().maxDepth)
            throw Refused{"the tree is deeper than " + std::to_string(Limits().maxDepth) + " levels"};
        if (++nodes_ > Limits().maxNodes)
            throw Refused{"the tree has more than " + std::to_string(Limits().maxNodes) + " nodes"};
        if (!v.is_object()) throw Refused{"a node is no JSON object"};
        const auto& o = v.as_object();
        std::string name = GameObject::kDefaultName;
        // Errors about the name are reported at the parent's path, as the node's own path needs
        // the name first.
        Value(o, "name", name, parentPath);
        const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
        for (const auto& [k, unused] : o)
            if (k != "name" && k != "tag" && k != "layer" && k != "active" && k != "transform" && k != "children" &&
                k != "components")
                Error(where, "unknown key '" + std::string(k) + "' skipped");

        auto go = std::make_shared<GameObject>();
        go->Object::setName(name);
        go->scene_ = nullptr;
        go->template_ = true;
        Value(o, "tag", go->tag_, where);
        int layer = 0;
        Value(o, "layer", layer, where);
        go->setLayer(layer);
        Value(o, "active", go->activeSelf_, where);

        std::shared_ptr<Transform> t;
        if (const auto* block = o.if_contains("transform")) {
            std::string error;
            if (!block->is_object()) {
                Error(where, "\"transform\" must be an object");
            } else {
                // "plain" is tested before the registered kinds, so registering a kind of that
                // name has no effect.
                std::string kind = "plain";
                Value(block->as_object(), "kind", kind, where);
                auto it = TransformKinds().find(kind);
                if (kind == "plain") t = PlainTransform(block->as_object(), error);
                else if (it != TransformKinds().end() && it->second) t = it->second(block->as_object(), error);
                else error = "unknown transform kind '" + kind + "'";
                if (!t) Error(where, "transform: " + error);
            }
        }
        // A missing or unreadable transform falls back to a default one, because the linking below
        // needs a transform on every node.
        if (!t) t = std::make_shared<Transform>();
        t->gameObject_ = go.get();
        go->transform_ = t.get();
        // The components list owns the transform and transform_ only points at it. It goes in
        // ahead of the components read from JSON.
        go->components_.push_back(t);
        if (parent) {
            // The transforms link to each other by raw pointer; templateChildren_ is what keeps
            // the child alive, so the recursive call below can ignore its result.
            t->parent_ = parent->transform_;
            Transform::Moved();
            parent->transform_->children_.push_back(t.get());
            parent->templateChildren_.push_back(go);
        }

        if (const auto* list = o.if_contains("components")) {
            if (!list->is_array()) Error(where, "\"components\" must be a list");
            else
                for (const auto& c : list->as_array()) AddComponent(*go, c, where);
        }
        if (const auto* children = o.if_contains("children")) {
            if (!children->is_array()) Error(where, "\"children\" must be a list");
            else
                for (const auto& c : children->as_array()) Node(c, go.get(), depth + 1, where);
        }
        return go;
    }

    // A failure here leaves out this one component and the node goes on. Transforms, derived ones
    // included, are turned down because the node already has its own.
    void AddComponent(GameObject& go, const boost::json::value& v, const std::string& where) {
        if (!v.is_object()) return Error(where, "a component is no JSON object");
        const auto& o = v.as_object();
        std::string type;
        Value(o, "type", type, where);
        if (type.empty()) return Error(where, "a component without \"type\" left out");
        std::shared_ptr<Component> c = TypeRegistry::CreateAs<Component>(type);
        if (!c || std::dynamic_pointer_cast<Transform>(c))
            return Error(where, "'" + type + "' is not a registered component type; the component is left out");
        bool enabled = true;
        Value(o, "enabled", enabled, where);
        // Only behaviours can be switched off; for other components the key is accepted but has no
        // effect.
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->setEnabled(enabled);
        for (const auto& [k, unused] : o)
            if (k != "type" && k != "enabled" && k != "fields") Error(where, "unknown key '" + std::string(k) + "' skipped");
        c->gameObject_ = &go;
        go.components_.push_back(c);
        if (const auto* fields = o.if_contains("fields")) {
            if (!fields->is_object()) Error(where, "\"fields\" of " + type + " must be an object");
            else pending_.push_back({c.get(), &fields->as_object(), where, TypeRegistry::Find(type)});
        }
    }

    // Fields load once the whole tree stands, so references reach every node.
    void LoadFields(GameObject& root) {
        FieldContext ctx;
        ctx.resolveRef = [&root](const std::string& ref) { return Resolve(root, ref); };
        ctx.resolveAsset = assets_;
        for (const auto& p : pending_) {
            for (const auto& [key, value] : *p.fields) {
                const FieldInfo* field = nullptr;
                // The loop does not stop at a match, so if two fields share a name the later one
                // in the list is used.
                for (const auto& f : p.info->fields)
                    if (f.name == key) field = &f;
                if (!field) {
                    Error(p.where, "unknown field '" + std::string(key) + "' of " + p.info->fullName + " skipped");
                    continue;
                }
                std::string error;
                if (!field->read(*p.component, value, ctx, error))
                    Error(p.where, "field '" + std::string(key) + "' of " + p.info->fullName + ": " + error);
            }
        }
    }

    // "a/b" from the root ("" the root itself; a path may also start with the
    // root's name), "#Full.Type" for a component of that registered type.
    static Object* Resolve(GameObject& root, const std::string& ref) {
        // For "a/b#X.Y" the path is "a/b" and the type "X.Y". With no '#', substr takes the whole
        // text as the path and the object itself is returned.
        const size_t hash = ref.find('#');
        const std::string path = ref.substr(0, hash);
        Transform* t = root.transform();
        if (!path.empty()) {
            Transform* found = root.transform()->Find(path);
            // The root's name is tried only after a normal search fails, so a child with the
            // root's name wins. Under a root "Panel", "Panel/Icon" becomes Find("Icon"), cut at 5
            // + 1 = 6.
            if (!found && (path == root.name() || path.starts_with(root.name() + "/")))
                found = path == root.name() ? root.transform() : root.transform()->Find(path.substr(root.name().size() + 1));
            t = found;
        }
        if (!t) return nullptr;
        GameObject* go = t->gameObject();
        if (hash == std::string::npos) return go;
        const std::string type = ref.substr(hash + 1);
        for (Component* c : go->components()) {
            const Component& component = *c;
            // Compares the exact dynamic type, so naming a base type does not find a derived
            // component; the first match is returned.
            if (TypeRegistry::FullName(std::type_index(typeid(component))) == type) return c;
        }
        return nullptr;
    }

    const ObjectTemplates::AssetLookup& assets_;
    std::string origin_;
    size_t nodes_ = 0;
    std::vector<PendingFields> pending_;
};

// Keys that are absent leave t unchanged. Values are set as they are read, so after a bad scale t
// already has the new position and rotation; PlainTransform then discards it.
bool ObjectTemplates::ReadTransformValues(const boost::json::object& block, Transform& t, std::string& error) {
    Vector3 v;
    Quaternion q;
    if (const auto* p = block.if_contains("position")) {
        if (!FieldKinds::Read(*p, v, {}, error)) return error = "position: " + error, false;
        t.setLocalPosition(v);
    }
    if (const auto* r = block.if_contains("rotation")) {
        if (!FieldKinds::Read(*r, q, {}, error)) return error = "rotation: " + error, false;
        t.setLocalRotation(q);
    }
    if (const auto* s = block.if_contains("scale")) {
        if (!FieldKinds::Read(*s, v, {}, error)) return error = "scale: " + error, false;
        t.setLocalScale(v);
    }
    return true;
}

// A later registration replaces an earlier one, and an empty function makes the kind count as
// unknown.
void ObjectTemplates::SetTransformKind(const std::string& kind, TransformKind make) {
    TransformKinds()[kind] = std::move(make);
}

namespace {
bool Parse(std::string_view json, boost::json::value& out, const std::string& origin, const char* what) {
    boost::json::parse_options opts;
    // Each level of nodes nests a node object and its children list.
    opts.max_depth = static_cast<size_t>(Limits().maxDepth) * 2 + 16;
    boost::system::error_code ec;
    out = boost::json::parse(json, ec, {}, opts);
    if (ec) {
        Debug::LogError(std::string("The ") + what + " '" + origin + "' is unreadable: " + ec.message());
        return false;
    }
    return true;
}
}  // namespace

// The document is declared before the builder and outlives the build, as the queued fields point
// into it.
std::shared_ptr<GameObject> ObjectTemplates::Read(std::string_view json, const AssetLookup& assets,
                                                  const std::string& origin) {
    boost::json::value doc;
    if (!Parse(json, doc, origin, "object template")) return nullptr;
    TemplateBuilder builder(assets, origin);
    try {
        return builder.Build(doc);
    } catch (const Refused& r) {
        builder.Error("", r.what);
        return nullptr;
    }
}

// One refused root discards the whole scene, including roots already built. An empty list gives a
// scene without roots.
std::shared_ptr<SceneAsset> ObjectTemplates::ReadScene(std::string_view json, const AssetLookup& assets,
                                                       const std::string& origin) {
    boost::json::value doc;
    if (!Parse(json, doc, origin, "scene")) return nullptr;
    if (!doc.is_array()) {
        Debug::LogError("The scene '" + origin + "' is no list of root objects.");
        return nullptr;
    }
    auto scene = std::make_shared<SceneAsset>();
    TemplateBuilder builder(assets, origin);
    try {
        for (const auto& root : doc.as_array()) scene->roots.push_back(builder.Build(root));
    } catch (const Refused& r) {
        builder.Error("", r.what);
        return nullptr;
    }
    return scene;
}

}  // namespace Engine
