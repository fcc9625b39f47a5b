/*
 * Keeps textures as two RGBA byte buffers, one that edits write to and one that drawing and PNG
 * export read, and cuts checked rectangles out of them as sprites. Apply copies the first buffer
 * over the second, while loading a PNG replaces both at once. Sprites are grouped into atlases
 * under a tag, and one process-wide table matches atlases with the callbacks waiting for them. A
 * request is answered from that table if it can be; otherwise it waits until a handler or Bind
 * delivers. Neither the table nor the image limits take a lock.
 */
#include "platform/Texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace Engine {
namespace {
// Function-local so that the limits exist on first use, whatever the order in which static objects
// are initialised.
ImageLimits& Limits() {
    static ImageLimits limits;
    return limits;
}

// Clamps first, so 1.7 becomes 255 and -0.2 becomes 0. Rounding is to the nearest step with halves
// going up: 0.5 gives 127.5 and is stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

const ImageLimits& GetImageLimits() { return Limits(); }
void SetImageLimits(const ImageLimits& limits) { Limits() = limits; }

// ----- Texture2D -----

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0), applied_(pixels_) {}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Four bytes per pixel, rows from the bottom: in a texture 4 wide, pixel (1, 2) starts at byte
    // (2 * 4 + 1) * 4 = 36. The size_t casts keep the product out of int range limits.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Unlike GetPixel, coordinates outside are ignored rather than clamped, so drawing past the edge
// doesn't smear onto border pixels. Only the edit buffer changes; appliedPixels stays as it was
// until Apply.
void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size() / 4);
    for (size_t i = 0; i < pixels_.size(); i += 4)
        out.push_back({pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f});
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    // Checked before the first write, so a refused call leaves the pixels untouched.
    if (colors.size() * 4 != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                        std::to_string(width_) + "x" + std::to_string(height_) + " pixels.");
        return false;
    }
    for (size_t i = 0; i < colors.size(); ++i) {
        pixels_[i * 4] = ToByte(colors[i].r);
        pixels_[i * 4 + 1] = ToByte(colors[i].g);
        pixels_[i * 4 + 2] = ToByte(colors[i].b);
        pixels_[i * 4 + 3] = ToByte(colors[i].a);
    }
    return true;
}

// The copy comes with a version step, because a cache comparing appliedVersion would otherwise
// keep the old pixels.
void Texture2D::Apply() {
    applied_ = pixels_;
    ++version_;
}

// Works in three steps: parse the header, check the size, then decode into a separate buffer.
// Members are assigned only after the last step that can fail, which keeps the texture unchanged
// on every error return.
bool Texture2D::LoadImage(const std::vector<uint8_t>& png, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        // The message lives inside image, so it is copied out before the struct is released.
        error = png.empty() ? "no image bytes" : std::string("not a PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    const auto& limits = GetImageLimits();
    // Multiplied in 64 bits, since two 32-bit sides could wrap. Both limits count: with the
    // defaults 4096x4096 is exactly 16777216 pixels and passes, while 8192x8192 has allowed sides
    // but too many pixels.
    const uint64_t pixels = static_cast<uint64_t>(image.width) * image.height;
    if (image.width == 0 || image.height == 0 || image.width > limits.maxDimension ||
        image.height > limits.maxDimension || pixels > limits.maxPixels) {
        error = "image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                " pixels is beyond the limits";
        png_image_free(&image);
        return false;
    }
    // Asks libpng to convert whatever the file holds to 8-bit RGBA, the layout of pixels_. It must
    // be set before the size and stride macros, which compute from the format.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rows(static_cast<size_t>(PNG_IMAGE_SIZE(image)));
    // A negative row stride stores the top image row last: rows run bottom-up.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, rows.data(), stride, nullptr)) {
        error = std::string("unreadable PNG image: ") + image.message;
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    pixels_ = std::move(rows);
    // Both buffers get the new image, so no Apply is needed after loading.
    applied_ = pixels_;
    ++version_;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::FromPNG(const std::vector<uint8_t>& png, std::string& error) {
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(png, error)) return nullptr;
    return texture;
}

// Encodes what was last applied; edits made since then are missing from the result. The size
// always fits applied_, as only the constructor and LoadImage set it, together with both buffers.
std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // Negative as in LoadImage: the stored bottom-up rows are written top row first, so a round
    // trip keeps the image upright.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the bytes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, applied_.data(), stride, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, applied_.data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

// ----- Sprite -----

std::shared_ptr<Sprite> Sprite::Create(const std::shared_ptr<Texture2D>& texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Could not create sprite: the texture is null.");
        return nullptr;
    }
    // The comparisons are written negated so that NaN fails them too. A rect that ends exactly on
    // the right or top edge is accepted.
    if (!(rect.width > 0) || !(rect.height > 0) || !(rect.x >= 0) || !(rect.y >= 0) ||
        rect.xMax() > static_cast<float>(texture->width()) || rect.yMax() > static_cast<float>(texture->height())) {
        Debug::LogError("Could not create sprite (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                        std::to_string(rect.width) + ", " + std::to_string(rect.height) +
                        ") from a texture of " + std::to_string(texture->width()) + "x" +
                        std::to_string(texture->height()) + ".");
        return nullptr;
    }
    // The pivot only has to be finite: values below 0 or above 1 are allowed and put it outside
    // the rect.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit) || !std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        Debug::LogError("Could not create sprite: pixels per unit must be above 0 and the pivot finite.");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = texture;
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->setName(texture->name());
    return sprite;
}

void Sprite::setBorder(const Vector4& b) {
    // Infinite and NaN sides also become 0: (-2, 3, NaN, 4) is stored as (0, 3, 0, 4).
    auto positive = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    border_ = {positive(b.x), positive(b.y), positive(b.z), positive(b.w)};
}

// ----- SpriteAtlas -----

SpriteAtlas::SpriteAtlas(std::string tag, std::vector<std::shared_ptr<Sprite>> sprites)
    : tag_(std::move(tag)), sprites_(std::move(sprites)) {
    // Reads the member, because the parameter has already been moved from.
    setName(tag_);
}

// Linear search; when several sprites share a name, the first in the list wins.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    for (const auto& s : sprites_)
        if (s->name() == name) return s;
    return nullptr;
}

// Compares identity, not names: a different sprite object with an equal name doesn't count.
bool SpriteAtlas::CanBindTo(const Sprite* sprite) const {
    return std::any_of(sprites_.begin(), sprites_.end(), [sprite](const auto& s) { return s.get() == sprite; });
}

// ----- SpriteAtlasManager -----

namespace {
struct AtlasState {
    std::map<int, SpriteAtlasManager::RequestHandler> handlers;
    int nextId = 1;
    std::map<std::string, std::shared_ptr<SpriteAtlas>> bound;
    // A multimap, as several users may wait for one tag.
    std::multimap<std::string, SpriteAtlasManager::AtlasCallback> waiting;
};
AtlasState& Atlases() {
    static AtlasState s;
    return s;
}

// Binds (a set atlas) under the tag asked for and answers who waits for it.
void Answer(const std::string& tag, const std::shared_ptr<SpriteAtlas>& atlas) {
    // Callbacks are moved out and their entries erased before any of them runs, so a callback may
    // request or bind again without disturbing this loop, and none is called twice. A null atlas
    // binds nothing but still ends the wait: the callbacks receive null.
    auto& s = Atlases();
    if (atlas) s.bound[tag] = atlas;
    std::vector<SpriteAtlasManager::AtlasCallback> due;
    auto [from, to] = s.waiting.equal_range(tag);
    for (auto it = from; it != to; ++it) due.push_back(std::move(it->second));
    s.waiting.erase(from, to);
    for (auto& cb : due)
        if (cb) cb(atlas);
}
}  // namespace

int SpriteAtlasManager::AddAtlasRequested(RequestHandler handler) {
    auto& s = Atlases();
    // Ids count up from 1 and aren't reused after a removal; only ResetForTests starts them over.
    const int id = s.nextId++;
    s.handlers[id] = std::move(handler);
    return id;
}

void SpriteAtlasManager::RemoveAtlasRequested(int id) { Atlases().handlers.erase(id); }

int SpriteAtlasManager::handlerCount() { return static_cast<int>(Atlases().handlers.size()); }

void SpriteAtlasManager::RequestAtlas(const std::string& tag, AtlasCallback waiting) {
    auto& s = Atlases();
    if (auto it = s.bound.find(tag); it != s.bound.end()) {
        if (waiting) waiting(it->second);
        return;
    }
    // Queued before the handlers run, so a handler that binds at once already finds this callback.
    if (waiting) s.waiting.emplace(tag, std::move(waiting));
    if (s.handlers.empty()) {
        Debug::LogWarning("SpriteAtlasManager.atlasRequested wasn't listened to while " + tag + " requested.");
        return;
    }
    // A handler may add or remove handlers while it runs.
    auto handlers = s.handlers;
    // Each copied handler is called, even if an earlier one has delivered; a later delivery then
    // replaces the bound atlas. The callback keeps its own copy of the tag, so it can be called
    // long after this function returns.
    for (auto& [id, handler] : handlers)
        if (handler) handler(tag, [tag](std::shared_ptr<SpriteAtlas> atlas) { Answer(tag, atlas); });
}

// Files the atlas under its own tag, whereas a handler's callback files it under the tag that was
// requested. Null is ignored.
void SpriteAtlasManager::Bind(const std::shared_ptr<SpriteAtlas>& atlas) {
    if (atlas) Answer(atlas->tag(), atlas);
}

std::shared_ptr<SpriteAtlas> SpriteAtlasManager::BoundAtlas(const std::string& tag) {
    auto& s = Atlases();
    auto it = s.bound.find(tag);
    return it == s.bound.end() ? nullptr : it->second;
}

void SpriteAtlasManager::ResetForTests() { Atlases() = AtlasState{}; }

}  // namespace Engine
