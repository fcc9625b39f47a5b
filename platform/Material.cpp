/*
 * Stores a material's properties in one map per kind, with the shader name beside them, and loads
 * them from JSON. Reads fall back to a default for a missing name, while FromJson fills a new
 * material section by section through the same setters other callers use. A failure in any section
 * gives up the whole material, so callers get a complete one or null.
 */
#include "platform/Material.h"

#include <boost/json.hpp>

#include "platform/Fields.h"
#include "platform/Texture.h"

namespace Engine {

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {}

// The maps are copied, so changes to the copy's properties leave the source alone; the textures
// themselves are shared through their pointers.
Material::Material(const Material& other)
    : LoadedAsset(other), shader_(other.shader_), floats_(other.floats_), colors_(other.colors_),
      textures_(other.textures_) {}

bool Material::HasProperty(const std::string& name) const {
    return HasFloat(name) || HasColor(name) || HasTexture(name);
}

// Looks up with find, since operator[] would add the name and make HasFloat true after a mere
// read.
float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> Material::FromJson(std::string_view text, const TextureLookup& textures,
                                             std::string& error) {
    boost::system::error_code ec;
    auto doc = boost::json::parse(text, ec);
    // The comma operator sets error first and then makes null the returned value.
    if (ec || !doc.is_object()) return error = "the material is no JSON object", nullptr;
    const auto& o = doc.as_object();
    auto material = std::make_shared<Material>();
    FieldContext ctx;
    // Turns an asset path into a texture through the caller's lookup; an empty lookup function
    // resolves each path to null.
    ctx.resolveAsset = [&](const std::string& path, const std::string&) -> std::shared_ptr<Object> {
        return textures ? textures(path) : nullptr;
    };
    // An absent section is fine and gives null; one of the wrong JSON type throws, which the catch
    // below turns into the error text.
    auto section = [&](const char* key) -> const boost::json::object* {
        const auto* v = o.if_contains(key);
        if (!v) return nullptr;
        if (!v->is_object()) throw std::invalid_argument(std::string("\"") + key + "\" must be an object");
        return &v->as_object();
    };
    try {
        if (const auto* s = o.if_contains("shader")) {
            if (!FieldKinds::Read(*s, material->shader_, ctx, error)) throw std::invalid_argument("shader: " + error);
        }
        // Read before "colors", so a "_Color" entry in that section replaces this value.
        if (const auto* c = o.if_contains("color")) {
            Color value;
            if (!FieldKinds::Read(*c, value, ctx, error)) throw std::invalid_argument("color: " + error);
            material->setColor(value);
        }
        if (const auto* colors = section("colors"))
            for (const auto& [k, v] : *colors) {
                Color value;
                if (!FieldKinds::Read(v, value, ctx, error)) throw std::invalid_argument(std::string(k) + ": " + error);
                material->SetColor(std::string(k), value);
            }
        if (const auto* floats = section("floats"))
            for (const auto& [k, v] : *floats) {
                float value = 0;
                if (!FieldKinds::Read(v, value, ctx, error)) throw std::invalid_argument(std::string(k) + ": " + error);
                material->SetFloat(std::string(k), value);
            }
        if (const auto* list = section("textures"))
            for (const auto& [k, v] : *list) {
                std::shared_ptr<Texture2D> value;
                if (!FieldKinds::Read(v, value, ctx, error)) throw std::invalid_argument(std::string(k) + ": " + error);
                material->SetTexture(std::string(k), std::move(value));
            }
    } catch (const std::invalid_argument& e) {
        error = e.what();
        return nullptr;
    }
    return material;
}

}  // namespace Engine
