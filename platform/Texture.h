#pragma once
// Image assets of the engine stand-in: textures (RGBA pixels, read from PNG through
// libpng), sprites (a rectangle of a texture with a pivot) and sprite atlases
// (sprites by name under a tag), and the late binding of atlases by tag.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"
#include "platform/LoadedObjects.h"

namespace Engine {

// Bounds on decoded images: a larger PNG is refused before its pixels are allocated.
struct ImageLimits {
    uint32_t maxDimension = 8192;
    uint64_t maxPixels = 16u * 1024u * 1024u;
};
const ImageLimits& GetImageLimits();
void SetImageLimits(const ImageLimits& limits);  // tests and fuzzing

// Base of the image assets that hold pixels.
class Texture : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "Texture";
};

// Pixels are stored row by row from the bottom row up (y = 0 is the bottom), as
// 8-bit RGBA. Pixel edits are seen by renderers after Apply().
class Texture2D : public Texture {
public:
    static constexpr const char* kTypeName = "Texture2D";
    // A texture of that size, every pixel transparent black; sizes below 1 become 1.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Coordinates outside the texture are clamped to its edge.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    std::vector<Color> GetPixels() const;
    // Needs width × height colours; false (and an error line) otherwise.
    bool SetPixels(const std::vector<Color>& colors);
    // Publishes the edited pixels to what draws the texture.
    void Apply();
    const std::vector<uint8_t>& rawPixels() const { return pixels_; }
    const std::vector<uint8_t>& appliedPixels() const { return applied_; }
    // Changes whenever the applied pixels do (Apply, LoadImage), so a drawing cache
    // knows when to take them again.
    uint64_t appliedVersion() const { return version_; }

    // Replaces size and pixels with those of a PNG; false with the reason in error
    // (the texture unchanged) when the bytes are no PNG or beyond the image limits.
    bool LoadImage(const std::vector<uint8_t>& png, std::string& error);
    static std::shared_ptr<Texture2D> FromPNG(const std::vector<uint8_t>& png, std::string& error);
    // The applied pixels as a PNG; empty on failure.
    std::vector<uint8_t> EncodeToPNG() const;

private:
    int width_ = 1;
    int height_ = 1;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> applied_;
    uint64_t version_ = 0;
};

class Sprite : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "Sprite";
    // A sprite over rect (pixels) of the texture; pivot is relative to the rect
    // (0.5, 0.5 its centre). Null (and an error line) without a texture, with a
    // rect outside it, or with pixelsPerUnit not above 0.
    static std::shared_ptr<Sprite> Create(const std::shared_ptr<Texture2D>& texture, const Rect& rect,
                                          const Vector2& pivot, float pixelsPerUnit = 100.0f);

    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    // The pivot in pixels from the rect's lower-left corner.
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    const Vector2& normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // The border of a sliced image in pixels of the rect: left, bottom, right, top
    // (0 by default); negative values count as 0.
    const Vector4& border() const { return border_; }
    void setBorder(const Vector4& b);

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector4 border_{};
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

class SpriteAtlas : public Object {
public:
    static constexpr const char* kTypeName = "SpriteAtlas";
    SpriteAtlas(std::string tag, std::vector<std::shared_ptr<Sprite>> sprites);
    const std::string& tag() const { return tag_; }
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // The sprite packed under that name; null when none is.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    const std::vector<std::shared_ptr<Sprite>>& GetSprites() const { return sprites_; }
    bool CanBindTo(const Sprite* sprite) const;

private:
    std::string tag_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

// Late binding of atlases: a user that needs the atlas of a tag raises a request;
// the registered handlers get the tag and a callback that binds the atlas they load.
class SpriteAtlasManager {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using RequestHandler = std::function<void(const std::string& tag, AtlasCallback bind)>;

    static int AddAtlasRequested(RequestHandler handler);
    static void RemoveAtlasRequested(int id);
    static int handlerCount();
    // Asks the handlers for the atlas of tag; waiting is called once, with the atlas
    // bound for that tag (at once when one is bound already). Without a handler a
    // warning line, and waiting is kept for a later bind.
    static void RequestAtlas(const std::string& tag, AtlasCallback waiting = {});
    // Binds an atlas to its tag and answers every user waiting for it.
    static void Bind(const std::shared_ptr<SpriteAtlas>& atlas);
    static std::shared_ptr<SpriteAtlas> BoundAtlas(const std::string& tag);
    static void ResetForTests();
};

}  // namespace Engine
