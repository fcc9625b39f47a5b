#pragma once
// Materials of the engine stand-in: a shader name and named colour, float and
// texture properties. Stored as JSON:
//   {"shader":"UI/Default","color":[r,g,b,a],"colors":{"_X":[..]},"floats":{"_Y":1},
//    "textures":{"_MainTex":{"asset":"path"}}}
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/LoadedObjects.h"

namespace Engine {

class Texture2D;

class Material : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "Material";
    static constexpr const char* kColorProperty = "_Color";
    static constexpr const char* kMainTexProperty = "_MainTex";

    explicit Material(std::string shaderName = "Standard");
    Material(const Material& other);

    const std::string& shaderName() const { return shader_; }
    void setShaderName(std::string shader) { shader_ = std::move(shader); }

    // The main colour (white until set).
    Color color() const { return GetColor(kColorProperty); }
    void setColor(const Color& c) { SetColor(kColorProperty, c); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTexProperty); }
    void setMainTexture(std::shared_ptr<Texture2D> t) { SetTexture(kMainTexProperty, std::move(t)); }

    // A property of any kind by that name.
    bool HasProperty(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) > 0; }
    bool HasColor(const std::string& name) const { return colors_.count(name) > 0; }
    bool HasTexture(const std::string& name) const { return textures_.count(name) > 0; }
    // How many properties of each kind are set.
    size_t floatCount() const { return floats_.size(); }
    size_t colorCount() const { return colors_.size(); }
    size_t textureCount() const { return textures_.size(); }
    // Unset properties read as 0, white and null.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value) { colors_[name] = value; }
    std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
        textures_[name] = std::move(texture);
    }

    using TextureLookup = std::function<std::shared_ptr<Texture2D>(const std::string& path)>;
    // Null with the reason in error when the text is no material; a texture the
    // lookup does not find is an error too.
    static std::shared_ptr<Material> FromJson(std::string_view text, const TextureLookup& textures,
                                              std::string& error);

private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace Engine
