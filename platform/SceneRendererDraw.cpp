// The drawing of SceneRenderer (SceneRenderer.h): the scene walk, the texture and
// glyph caches, and the triangles handed to SDL.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mask.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Engine.h"
#include "platform/SceneRenderer.h"
#include "platform/SceneRendererText.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "platform/UIMesh.h"

namespace Engine {

namespace SceneDrawDetail {

// Sprites, images and glyphs take its red, green and blue but keep their own alpha, so a faded
// object stays faded; a mesh takes it whole, at alpha 255.
constexpr SDL_Color kPlaceholder{255, 0, 255, 255};
// Bounds the glyphs, their tinted copies and the look-ups by quad, each counted by itself. A cache
// that reaches it is emptied whole, not trimmed, and fills again as glyphs are asked for.
constexpr size_t kMaxGlyphs = 4096;
// Counted for each font face: asking for a 49th size closes the 48 open ones first.
constexpr size_t kMaxFontSizes = 48;

// Screen points (y up, the framework's screen size) to the target's pixels (y down).
struct ScreenMap {
    // sx and sy are target pixels per screen point, height is the target's own. For a 1920x1080
    // screen on a 960x540 target both are 0.5, and the screen point (100, 1080) lands at (50, 540
    // - 540) = (50, 0), the top edge.
    float sx = 1, sy = 1, height = 0;
    SDL_FPoint operator()(float x, float y) const { return {x * sx, height - y * sy}; }
};

// The main camera's view: world points to screen points and their distance.
struct View {
    Camera* cam = nullptr;
    Vector3 eye;
    Quaternion inverse;
    // Turns the point into the camera's frame, where z is the distance ahead, and divides by the
    // world units one pixel covers at that distance. On a screen 1920 wide, v.x = 2 at 0.01 units
    // a pixel gives 960 + 200 = 1160. When the units are 0 it returns false and leaves screen
    // untouched; drawing callers then drop the whole shape or glyph.
    bool Project(const Vector3& world, Vector3& screen) const {
        const Vector3 v = inverse.Rotate(world - eye);
        const float u = cam->UnitsPerPixel(v.z);
        if (u == 0) return false;
        screen = {static_cast<float>(Screen::width()) * 0.5f + v.x / u,
                  static_cast<float>(Screen::height()) * 0.5f + v.y / u, v.z};
        return true;
    }
};

// An object's local-to-world affine map, from four transformed points.
struct Affine {
    // The image of the origin, and how far one unit along x, y and z moves from it. A mesh's
    // vertices are then placed by multiplying and adding, without a TransformPoint call for each.
    // The map is a snapshot: it does not follow later changes of the transform.
    Vector3 o, ex, ey, ez;
    explicit Affine(const Transform* t) {
        o = t->TransformPoint({0, 0, 0});
        ex = t->TransformPoint({1, 0, 0}) - o;
        ey = t->TransformPoint({0, 1, 0}) - o;
        ez = t->TransformPoint({0, 0, 1}) - o;
    }
    Vector3 operator()(const Vector3& p) const { return o + ex * p.x + ey * p.y + ez * p.z; }
};

// Multiplies as floats and rounds once at the end, so no precision is lost between the factors.
// White at a tint of 0.5 gives 127.5, which lround takes to 128. Products outside 0 to 1 are
// clamped before the conversion, since a tint above 1 would not fit a byte.
SDL_Color Mul(const Color32& c, const Color& tint, float alpha) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r / 255.0f * tint.r), ch(c.g / 255.0f * tint.g), ch(c.b / 255.0f * tint.b),
            ch(c.a / 255.0f * tint.a * alpha)};
}

// Rectangles that do not overlap give one of no width and height, which callers can test or loop
// over without a special case.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
    return out;
}

}  // namespace SceneDrawDetail

using namespace SceneDrawDetail;

// Holds what is tied to one SDL renderer. An SDL texture works only with the renderer that made
// it, so these caches cannot be shared between SceneRenderers. verts and indices are scratch lists
// that a shape fills and that Flush or a cached copy empties; code that gives up midway must clear
// what it has put in, or the leftovers would join the next shape.
struct SceneRenderer::Impl {
    SDL_Renderer* renderer = nullptr;
    bool ttfStarted = false;

    struct TextureEntry {
        // Weak, so the cache does not keep a texture alive; PruneTextures drops the entry once
        // this has expired.
        std::weak_ptr<Texture2D> source;
        // The applied version that was uploaded; when the source has moved on to another,
        // TextureFor uploads it again.
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    std::set<SDL_Texture*> opaque;  // textures without a translucent pixel
    // Each texture made gets a number of its own (a later one may reuse the address).
    std::unordered_map<SDL_Texture*, uint64_t> serials;
    uint64_t nextSerial = 1;
    // The number goes into the picture keys in place of the address. When a texture is destroyed
    // its serial is erased too, so a new texture at the same address gets, say, 8 where the old
    // one had 5, and no picture made with the old one matches it. Numbers start at 1, which leaves
    // 0 to mean no texture.
    uint64_t SerialOf(SDL_Texture* t) {
        auto [it, made] = serials.try_emplace(t, nextSerial);
        if (made) ++nextSerial;
        return it->second;
    }
    std::unordered_map<const Texture2D*, TextureEntry> textures;

    // A font by its bytes: the default font file or a font asset's data.
    struct FontFace {
        // Open fonts read from this buffer in place, so it must stay unchanged until the sizes
        // opened from it are closed.
        std::vector<uint8_t> bytes;
        // Set by empty data or by a size that cannot be opened, and not reset. From then on Face
        // gives null, and glyphs not already cached become placeholders.
        bool failed = false;
        std::map<int, TTF_Font*> sizes;  // by point size
        // Measured at 100 points on first use; 0 means not measured yet.
        float heightPerPoint = 0;
    };
    std::map<const void*, FontFace> faces;  // key: the font asset (null: the default font)
    FontFace defaultFace;
    bool defaultLoaded = false;

    struct GlyphKey {
        const void* face;
        char32_t ch;
        int size;
        bool operator<(const GlyphKey& o) const { return std::tie(face, ch, size) < std::tie(o.face, o.ch, o.size); }
    };
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        // Shared, because a Glyph is returned by value and stored in two maps; the copies point to
        // one buffer.
        std::shared_ptr<std::vector<Uint32>> pixels;  // its ARGB pixels, for its tinted copies
    };
    std::map<GlyphKey, Glyph> glyphs;
    // Glyphs in a colour of their own, by the glyph's texture and the colour: SDL's
    // copy through a colour and alpha modulation is several times slower than a
    // plain one.
    struct TintKey {
        // The texture's address stands for the glyph, so the tinted copies must go whenever glyph
        // textures are destroyed. ClearGlyphs therefore starts with ClearTinted.
        SDL_Texture* glyph;
        Uint32 rgba;
        bool operator==(const TintKey& o) const { return glyph == o.glyph && rgba == o.rgba; }
    };
    struct TintHash {
        size_t operator()(const TintKey& k) const {
            // Different keys may share a hash. operator== compares both fields, so a collision
            // costs a little time and does not give a wrong colour.
            return std::hash<const void*>()(k.glyph) ^ (size_t{k.rgba} * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<TintKey, SDL_Texture*, TintHash> tinted;

    // The glyph in colour c: its pixels modulated as SDL modulates them in a copy.
    SDL_Texture* Tinted(const Glyph& g, SDL_Color c) {
        const TintKey key{g.texture, (Uint32{c.r} << 24) | (Uint32{c.g} << 16) | (Uint32{c.b} << 8) | c.a};
        if (auto it = tinted.find(key); it != tinted.end()) return it->second;
        // Null here, or when the texture cannot be made, sends DrawGlyph to its slower path with
        // SDL's own modulation.
        if (!g.pixels || g.pixels->size() != static_cast<size_t>(g.w) * static_cast<size_t>(g.h)) return nullptr;
        // Done before the new copy is made, so the texture returned is not among those destroyed.
        if (tinted.size() >= kMaxGlyphs) ClearTinted();
        std::vector<Uint32> px(*g.pixels);
        for (Uint32& v : px) {
            // Integer division drops the fraction: a coverage of 200 under a colour alpha of 128
            // gives 25600 / 255 = 100. The glyph was rendered white, so a channel of 255 becomes
            // exactly the colour's own value.
            const Uint32 a = (v >> 24) * c.a / 255, r = ((v >> 16) & 255u) * c.r / 255,
                         gr = ((v >> 8) & 255u) * c.g / 255, b = (v & 255u) * c.b / 255;
            v = (a << 24) | (r << 16) | (gr << 8) | b;
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, g.w, g.h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, px.data(), g.w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        tinted[key] = t;
        return t;
    }
    void ClearTinted() {
        for (auto& [k, t] : tinted) SDL_DestroyTexture(t);
        tinted.clear();
    }

    std::set<std::string> reported;  // error lines written once each

    std::vector<SDL_Vertex> verts;
    std::vector<GlyphQuad> glyphQuads;
    std::vector<int> indices;
    int width = 0, height = 0;
    ScreenMap map;

    explicit Impl(SDL_Renderer* r) : renderer(r) {
        // Another renderer may have started TTF already, in which case it is used as it is. If the
        // start fails, ttfStarted stays false, FontAt opens nothing and glyphs are drawn as
        // placeholders.
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            ReportOnce("font", std::string("SceneRenderer: the font engine did not start: ") + TTF_GetError());
            return;
        }
        ttfStarted = true;
    }
    // SDL_DestroyRenderer frees the textures of its renderer, so the SDL renderer must outlive
    // this object; otherwise the textures here would be destroyed a second time.
    ~Impl() {
        for (auto& [k, e] : textures)
            if (e.texture) SDL_DestroyTexture(e.texture);
        for (auto& [k, sh] : shapes)
            if (sh.texture) SDL_DestroyTexture(sh.texture);
        for (auto& [k, p] : placedShapes)
            if (p.texture) SDL_DestroyTexture(p.texture);
        ClearGlyphs();
        auto closeFace = [](FontFace& f) {
            for (auto& [s, font] : f.sizes) TTF_CloseFont(font);
            f.sizes.clear();
        };
        for (auto& [k, f] : faces) closeFace(f);
        closeFace(defaultFace);
        // TTF stays started: other renderers may use it, and it holds nothing per renderer.
    }

    // Drawing repeats every frame, and a missing texture would otherwise write its line each time.
    // Keys carry a prefix such as "font:" or "texture:", so a font and a texture of the same name
    // each get their line.
    void ReportOnce(const std::string& key, const std::string& line) {
        if (reported.insert(key).second) Debug::LogError(line);
    }

    // The tinted copies are keyed by glyph textures, and glyphsByQuad holds the same texture
    // pointers as glyphs. The three are emptied together, since an entry left behind would hand
    // out a destroyed texture.
    void ClearGlyphs() {
        ClearTinted();
        for (auto& [k, g] : glyphs)
            if (g.texture) SDL_DestroyTexture(g.texture);
        glyphs.clear();
        glyphsByQuad.clear();
    }

    // ----- textures -----

    // The SDL texture of a texture's applied pixels; null (and one error line) when
    // it cannot be made.
    SDL_Texture* TextureFor(const std::shared_ptr<Texture2D>& tex) {
        if (!tex) return nullptr;
        auto it = textures.find(tex.get());
        if (it != textures.end()) {
            TextureEntry& e = it->second;
            // The key is an address, which another Texture2D may take over once the first is gone.
            // Comparing the locked source tells the two apart, and the version catches new pixels
            // applied to the same texture.
            if (e.source.lock() == tex && e.version == tex->appliedVersion() && e.texture) return e.texture;
            // Both sets go by the SDL texture's address, so they must forget it before SDL can
            // give that address to the next texture. A stale mark in opaque would turn off
            // blending for a translucent one.
            opaque.erase(e.texture);
            serials.erase(e.texture);
            if (e.texture) SDL_DestroyTexture(e.texture);
            textures.erase(it);
        }
        const int w = tex->width(), h = tex->height();
        const auto& px = tex->appliedPixels();
        SDL_Texture* t = nullptr;
        // Pixels that do not match the size count as a texture that cannot be made, so the row
        // copy below stays within both buffers.
        if (px.size() == static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
            t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            ReportOnce("texture:" + tex->name(), "SceneRenderer: the texture '" + tex->name() +
                                                      "' cannot be drawn; drawing a placeholder (" + SDL_GetError() + ")");
            return nullptr;
        }
        // The texture keeps its bottom row first; SDL wants the top row first.
        std::vector<uint8_t> flipped(px.size());
        const size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(h - 1 - y)), row,
                        flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
        SDL_UpdateTexture(t, nullptr, flipped.data(), static_cast<int>(row));
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        bool solid = true;
        // Alpha is the fourth byte of each pixel. A single value below 255 ends the scan and keeps
        // the texture out of the opaque set, so it is drawn with blending.
        for (size_t i = 3; solid && i < px.size(); i += 4) solid = px[i] == 255;
        if (solid) opaque.insert(t);
        else opaque.erase(t);
        textures[tex.get()] = {tex, tex->appliedVersion(), t};
        return t;
    }

    // Drops the cached textures whose source is gone.
    void PruneTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                opaque.erase(it->second.texture);
                serials.erase(it->second.texture);
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // ----- fonts and glyphs -----

    FontFace* Face(const Font* font) {
        if (font) {
            // Only font assets go into faces; the default font, asked for as null, is kept in
            // defaultFace. The data is copied on the first request for an asset and reused after
            // that.
            auto [it, made] = faces.try_emplace(font);
            if (made) {
                it->second.bytes = font->data();
                if (it->second.bytes.empty()) it->second.failed = true;
            }
            if (it->second.failed)
                ReportOnce("font:" + font->name(),
                           "SceneRenderer: the font '" + font->name() + "' cannot be read; drawing placeholders");
            return it->second.failed ? nullptr : &it->second;
        }
        if (!defaultLoaded) {
            // Set before the outcome is known, so an unreadable file is not tried again by this
            // renderer. It only takes its own copy of the bytes.
            defaultLoaded = true;
            // The file is read once for every renderer of the process.
            static const std::vector<uint8_t> bytes = [] {
                std::ifstream in(DefaultFontPath(), std::ios::binary);
                return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }();
            defaultFace.bytes = bytes;
            defaultFace.failed = defaultFace.bytes.empty();
        }
        if (defaultFace.failed)
            ReportOnce("font:" + DefaultFontPath(),
                       "SceneRenderer: the font '" + DefaultFontPath() + "' cannot be read; drawing placeholders");
        return defaultFace.failed ? nullptr : &defaultFace;
    }

    // Gives the face opened at a point size, opening it if needed. Reaching the size limit closes
    // the fonts handed out before for this face, so a caller must not use an earlier pointer after
    // another call. LookUpGlyph is done with its probe by the time it asks for the final size.
    TTF_Font* FontAt(FontFace& face, const void* key, const std::string& name, int points) {
        auto it = face.sizes.find(points);
        if (it != face.sizes.end()) return it->second;
        if (!ttfStarted) return nullptr;
        if (face.sizes.size() >= kMaxFontSizes) {
            ClearGlyphs();
            for (auto& [s, f] : face.sizes) TTF_CloseFont(f);
            face.sizes.clear();
        }
        // The stream reads face.bytes without copying them. The 1 in the next call makes TTF close
        // the stream together with the font, and also when opening fails.
        SDL_RWops* rw = SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
        TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, points) : nullptr;
        if (!f) {
            face.failed = true;
            ReportOnce("font:" + name, "SceneRenderer: the font '" + name + "' cannot be read; drawing placeholders (" +
                                           TTF_GetError() + ")");
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        face.sizes[points] = f;
        (void)key;
        return f;
    }

    // The glyph's texture at a height of about pixelHeight pixels; null texture
    // when the font cannot draw it (placeholder) and w = -1 for nothing to draw.
    // The glyphs already looked up, by font, character and the quad's size in pixels.
    struct QuadKey {
        const void* face;
        char32_t ch;
        // Compared exactly, so quads 20 and 20.01 pixels wide have entries of their own, even
        // where both lead to the same rendered glyph.
        float w, h;
        bool operator==(const QuadKey& o) const { return face == o.face && ch == o.ch && w == o.w && h == o.h; }
    };
    struct QuadHash {
        size_t operator()(const QuadKey& k) const {
            uint32_t w = 0, h = 0;
            std::memcpy(&w, &k.w, sizeof w);
            std::memcpy(&h, &k.h, sizeof h);
            return std::hash<const void*>()(k.face) ^ (size_t{k.ch} * 0x9E3779B97F4A7C15ull) ^ (size_t{w} << 17) ^ h;
        }
    };
    std::unordered_map<QuadKey, Glyph, QuadHash> glyphsByQuad;

    // A first cache in front of LookUpGlyph: a hit skips the font metrics and the choice of a
    // point size. Failures are not stored, but a glyph with nothing to draw is, so a missing
    // character is looked up once for each quad size.
    Glyph GlyphFor(const Font* font, char32_t ch, float pixelWidth, float pixelHeight, bool& failed) {
        const QuadKey quad{font, ch, pixelWidth, pixelHeight};
        if (auto it = glyphsByQuad.find(quad); it != glyphsByQuad.end()) {
            failed = false;
            return it->second;
        }
        const Glyph g = LookUpGlyph(font, ch, pixelWidth, pixelHeight, failed);
        if (!failed) {
            if (glyphsByQuad.size() >= kMaxGlyphs) glyphsByQuad.clear();
            glyphsByQuad[quad] = g;
        }
        return g;
    }

    // Finds the point size that fits the quad, then takes the glyph at that size from the cache or
    // renders it. The first use of a face measures its height at 100 points. failed means that the
    // font itself cannot be used; a character that the font lacks is no failure.
    Glyph LookUpGlyph(const Font* font, char32_t ch, float pixelWidth, float pixelHeight, bool& failed) {
        failed = false;
        FontFace* face = Face(font);
        const std::string name = font ? font->name() : DefaultFontPath();
        if (!face) {
            failed = true;
            return {};
        }
        if (face->heightPerPoint == 0) {
            TTF_Font* probe = FontAt(*face, font, name, 100);
            if (!probe) {
                failed = true;
                return {};
            }
            face->heightPerPoint = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
            if (face->heightPerPoint <= 0) face->heightPerPoint = 1;
        }
        // The size whose cell fits the quad: its height, and the glyph's width.
        float points = pixelHeight / face->heightPerPoint;
        if (TTF_Font* probe = FontAt(*face, font, name, 100)) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(probe, static_cast<Uint32>(ch), &minx, &maxx, &miny, &maxy, &advance) == 0) {
                const float widthPerPoint = static_cast<float>(std::max({advance, maxx, 1})) / 100.0f;
                // Say the font is 117 pixels tall and the glyph 100 wide at 100 points, so 1.17
                // and 1.0 a point. A quad 20 wide and 35.1 high allows 30 points by its height but
                // only 20 by its width; the smaller is taken, or the glyph would stick out at the
                // sides.
                points = std::min(points, pixelWidth / widthPerPoint);
            }
        }
        // Rounding down keeps the glyph inside its quad and lets near sizes share a texture: 20.2
        // and 20.9 points both use 20. The clamp keeps tiny quads at 1 point and limits the
        // texture made for a huge one.
        const int pointSize = std::clamp(static_cast<int>(std::floor(points)), 1, 512);
        const GlyphKey key{font, ch, pointSize};
        if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
        // Room is made before the new glyph exists; clearing after it was rendered would destroy
        // the texture about to be returned.
        if (glyphs.size() >= kMaxGlyphs) ClearGlyphs();
        TTF_Font* f = FontAt(*face, font, name, pointSize);
        if (!f) {
            failed = true;
            return {};
        }
        Glyph g;
        if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(ch))) {
            // The glyph is still cached, with failed left false, so such a character leaves a gap
            // and not a magenta box.
            g.w = -1;  // nothing to draw for a character the font lacks
        } else if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(ch), SDL_Color{255, 255, 255, 255})) {
            g.texture = SDL_CreateTextureFromSurface(renderer, s);
            g.w = s->w;
            g.h = s->h;
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                auto px = std::make_shared<std::vector<Uint32>>(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
                // Copied row by row because a surface's pitch may be larger than w * 4, while px
                // holds its rows without gaps.
                for (int y = 0; y < g.h; ++y)
                    std::memcpy(px->data() + static_cast<size_t>(y) * static_cast<size_t>(g.w),
                                static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                                static_cast<size_t>(g.w) * 4);
                g.pixels = std::move(px);
                SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(s);
            if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
            else g.w = -1;
        } else {
            g.w = -1;
        }
        glyphs[key] = g;
        return g;
    }

    // ----- triangles -----

    // The screen box of the vertices: left, top, right, bottom.
    static std::array<float, 4> BoundsOf(const std::vector<SDL_Vertex>& vs) {
        // Starts from the first vertex, so the list must not be empty; the callers check that
        // first.
        float x0 = vs[0].position.x, y0 = vs[0].position.y, x1 = x0, y1 = y0;
        for (const SDL_Vertex& v : vs) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1, y1};
    }

    // Two triangles covering an axis-aligned rectangle in one colour, with UVs that
    // run along it (or no texture): a rectangle fill or copy, the pixels of the
    // triangles (the texture's part rounded to whole texels) at a fraction of the cost.
    bool FlushRectangle(SDL_Texture* texture) {
        // Returning false means that nothing has been drawn and that verts and indices are
        // untouched, so Flush can still draw them as triangles.
        if (verts.size() != 4 || indices.size() != 6) return false;
        const auto [x0, y0, x1, y1] = BoundsOf(verts);
        const SDL_Color c = verts[0].color;
        const SDL_Vertex* at[2][2] = {};  // [right][bottom]
        for (const SDL_Vertex& v : verts) {
            if (v.color.r != c.r || v.color.g != c.g || v.color.b != c.b || v.color.a != c.a) return false;
            const bool left = std::abs(v.position.x - x0) < 1e-3f, right = std::abs(v.position.x - x1) < 1e-3f;
            const bool top = std::abs(v.position.y - y0) < 1e-3f, bottom = std::abs(v.position.y - y1) < 1e-3f;
            // A vertex must lie on one vertical side and on one horizontal side, within 0.001
            // pixel. Equal flags mean that it lies on neither side, as in a turned quad, or on
            // both, as in a rectangle with no width; both cases are left to the triangles.
            if (left == right || top == bottom) return false;
            // The flags are the indices: the top right corner goes to at[1][0]. Two vertices on
            // the same corner leave another place null, which the next loop finds.
            at[right][bottom] = &v;
        }
        for (auto& col : at)
            for (const SDL_Vertex* v : col)
                if (!v) return false;
        // The two triangles must be the rectangle's halves: no index repeats in either.
        for (int t = 0; t < 2; ++t) {
            const int a = indices[3 * t], b = indices[3 * t + 1], d = indices[3 * t + 2];
            if (a == b || b == d || a == d) return false;
        }
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (!texture) {
            // An opaque colour covers what is under it: no blending (the same pixels, faster).
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetRenderDrawBlendMode(renderer, &mode);
            // FillDirect knows only blending and plain overwriting. In any other mode, or when it
            // cannot reach the pixels, SDL's own fill below does the work.
            if ((mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE) &&
                FillDirect(dst, c, mode == SDL_BLENDMODE_BLEND))
                return true;
            if (c.a == 255) {
                SDL_GetRenderDrawBlendMode(renderer, &mode);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            }
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &dst);
            if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer, mode);
            return true;
        }
        int tw = 0, th = 0;
        if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
        const SDL_FPoint tl = at[0][0]->tex_coord, br = at[1][1]->tex_coord;
        // The top right corner must share its u with the bottom right and its v with the top left,
        // and the bottom left the other way round. Otherwise the texture runs askew over the
        // rectangle, and a straight copy would show something else.
        if (std::abs(at[1][0]->tex_coord.x - br.x) > 1e-6f || std::abs(at[1][0]->tex_coord.y - tl.y) > 1e-6f ||
            std::abs(at[0][1]->tex_coord.x - tl.x) > 1e-6f || std::abs(at[0][1]->tex_coord.y - br.y) > 1e-6f)
            return false;
        if (!(br.x > tl.x && br.y > tl.y)) return false;  // turned or mirrored
        // UVs become texels here: u from 0.25 to 0.75 in a texture 128 wide gives 32 to 96, a
        // source 64 texels wide.
        const float u0 = tl.x * static_cast<float>(tw), u1 = br.x * static_cast<float>(tw);
        const float v0 = tl.y * static_cast<float>(th), v1 = br.y * static_cast<float>(th);
        // The source rect is in whole texels: UVs between texels move by half a texel at most.
        const SDL_Rect src{static_cast<int>(std::lround(u0)), static_cast<int>(std::lround(v0)),
                           static_cast<int>(std::lround(u1 - u0)), static_cast<int>(std::lround(v1 - v0))};
        // An opaque texture drawn untinted covers what is under it: no blending.
        const bool copy = opaque.count(texture) && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyF(renderer, texture, &src, &dst);
        // Modulation and blend mode belong to the texture and outlast the call, so they are put
        // back for the next draw that uses it.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return true;
    }

    // Draws the triangles collected so far with one texture, or in plain colour when it is null.
    // The rectangle copy is tried first and the general triangle path takes the rest. Either way
    // verts and indices end up empty, which the next shape relies on.
    void Flush(SDL_Texture* texture) {
        if (FlushRectangle(texture)) {
            verts.clear();
            indices.clear();
            return;
        }
        // An opaque texture drawn untinted and unfaded needs no blending (a faster path).
        const bool copy = texture && opaque.count(texture) &&
                          std::all_of(verts.begin(), verts.end(), [](const SDL_Vertex& v) {
                              return v.color.r == 255 && v.color.g == 255 && v.color.b == 255 && v.color.a == 255;
                          });
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        if (!indices.empty())
            SDL_RenderGeometry(renderer, texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                               static_cast<int>(indices.size()));
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        verts.clear();
        indices.clear();
    }

    // A glyph drawn inside a quad given by its screen-space corners (target pixels).
    void DrawGlyph(const Font* font, char32_t ch, const SDL_FPoint (&corner)[4], SDL_Color color) {
        float x0 = corner[0].x, x1 = x0, y0 = corner[0].y, y1 = y0;
        for (const auto& p : corner) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        const float qw = x1 - x0, qh = y1 - y0;
        // Tested before the look-up, so a quad too small to see or fully transparent does not
        // cause a glyph to be rendered and cached.
        if (qw < 0.5f || qh < 0.5f || color.a == 0) return;
        bool failed = false;
        const Glyph g = GlyphFor(font, ch, qw, qh, failed);
        if (failed) {
            SDL_SetRenderDrawColor(renderer, kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color.a);
            const SDL_FRect r{x0, y0, qw, qh};
            SDL_RenderFillRectF(renderer, &r);
            return;
        }
        if (!g.texture || g.w <= 0 || g.h <= 0) return;
        // The glyph's cell at its own size (made to fit the quad), centred on it.
        const SDL_Rect dst{static_cast<int>(std::lround(x0 + (qw - static_cast<float>(g.w)) * 0.5f)),
                           static_cast<int>(std::lround(y0 + (qh - static_cast<float>(g.h)) * 0.5f)), g.w, g.h};
        // White uses the glyph's own texture, and any other colour a copy made for it. Only when
        // that copy cannot be made does the code below modulate the glyph's texture itself.
        const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
        if (SDL_Texture* t = plain ? g.texture : Tinted(g, color)) {
            SDL_RenderCopy(renderer, t, nullptr, &dst);
            return;
        }
        SDL_SetTextureColorMod(g.texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(g.texture, color.a);
        SDL_RenderCopy(renderer, g.texture, nullptr, &dst);
        // White glyphs are copied without setting any modulation, so a tint left on the texture
        // would colour the next of them.
        SDL_SetTextureColorMod(g.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(g.texture, 255);
    }

    // ----- the UI -----

    struct Batch {
        Canvas* canvas;
        int layer, order, index;
    };
    std::vector<Batch> uiBatches;

    // Where a point of a graphic's own space lands on the target.
    struct UiSpace {
        const RectTransform* rt;
        bool world;
        const View* view;
        const ScreenMap* map;
        float z;
        // Points of a screen canvas are screen points already and only need scaling to the target.
        // Those of a world canvas go through the camera first, with the node's z for each of its
        // points. Without a camera, or where the camera cannot project the point, the result is
        // false.
        bool Point(const Vector3& local, SDL_FPoint& out) const {
            const Vector2 w = rt->WorldPoint({local.x, local.y});
            if (!world) {
                out = (*map)(w.x, w.y);
                return true;
            }
            Vector3 s;
            if (!view || !view->cam || !view->Project({w.x, w.y, z}, s)) return false;
            out = (*map)(s.x, s.y);
            return true;
        }
    };

    // Multiplies the groups' alphas from t up to the root. Groups of 0.8 and, above it, 0.5 give
    // 0.4; if the 0.8 one ignores its parents, the walk ends there with 0.8. A nested canvas with
    // its own sorting starts a walk of its own and would otherwise miss the groups above it.
    float GroupAlphaAbove(const Transform* t) {
        float alpha = 1;
        for (; t; t = t->parent()) {
            bool stop = false;
            t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
                alpha *= g->alpha;
                stop = stop || g->ignoreParentGroups;
            });
            if (stop) break;
        }
        return alpha;
    }

    // Collects the canvases that sort by themselves, orders them by layer and then by order, and
    // walks the object tree under each. Later canvases are drawn over earlier ones. Each walk
    // starts with the whole target as its clip.
    void DrawUi(const View& view) {
        std::vector<Batch>& batches = uiBatches;  // kept from frame to frame: no allocation a frame
        batches.clear();
        int index = 0;
        for (Canvas* c : GameObject::FindObjectsOfType<Canvas>()) {
            if (!c->enabled()) continue;
            // A nested canvas without its own sorting is reached from the canvas above it, so a
            // batch here would draw it twice.
            if (!c->isRootCanvas() && !c->overrideSorting) continue;
            batches.push_back({c, c->sortingLayerID(), c->sortingOrder, index++});
        }
        const auto& layers = SortingLayer::Layers();
        auto position = [&](int id) {
            const auto name = SortingLayer::IDToName(id);
            // Layers are ordered by their place in the list and not by their id. A name missing
            // from the list gets the place after the last.
            return static_cast<int>(std::find(layers.begin(), layers.end(), name) - layers.begin());
        };
        // Stable, so canvases equal in layer and order keep the order in which they were found.
        std::stable_sort(batches.begin(), batches.end(), [&](const Batch& a, const Batch& b) {
            const int la = position(a.layer), lb = position(b.layer);
            if (la != lb) return la < lb;
            return a.order < b.order;
        });
        const SDL_Rect full{0, 0, width, height};
        for (const Batch& b : batches) {
            const Canvas* root = b.canvas->rootCanvas();
            const bool world = root && root->renderMode == RenderMode::WorldSpace;
            const Transform* t = b.canvas->transform();
            // Starts at the parent because DrawUiNode applies the node's own groups; counting them
            // here as well would fade the canvas twice.
            const float alpha = GroupAlphaAbove(t->parent());
            DrawUiNode(t, b.canvas, world, view, full, alpha);
        }
        // The clip stays on the renderer until it is changed, so drawing that follows the UI would
        // be cut to the last graphic's area.
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    // Draws a node's graphics and then its children in order, so children lie over their parent
    // and later siblings over earlier ones. clip and alpha are passed by value: what a mask or
    // group changes here reaches the subtree but not the siblings.
    void DrawUiNode(const Transform* t, const Canvas* batchRoot, bool world, const View& view, SDL_Rect clip,
                    float alpha) {
        const GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        if (const Canvas* c = go->GetComponent<Canvas>(); c && c != batchRoot && c->enabled() && c->overrideSorting)
            return;  // drawn in its own batch
        bool ignoreParents = false;
        float own = 1;
        go->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            own *= g->alpha;
            ignoreParents = ignoreParents || g->ignoreParentGroups;
        });
        // An inherited 0.5 and an own 0.5 give 0.25, or 0.5 when a group here ignores its parents.
        // At 0 the whole subtree is skipped, even if a group further down ignores its parents.
        alpha = (ignoreParents ? 1.0f : alpha) * own;
        if (alpha <= 0) return;
        const auto* rt = dynamic_cast<const RectTransform*>(t);
        if (rt) {
            UiSpace space{rt, world, &view, &map, t->position().z};
            go->ForEachComponent<Graphic>([&](Graphic* g) {
                if (!g->enabled()) return;
                // A mask may hide its own graphic and still clip the children further down.
                if (const Mask* m = go->GetComponent<Mask>(); m && m->MaskEnabled() && !m->showMaskGraphic) return;
                // Set for each graphic, as the renderer still holds the clip of whichever node was
                // drawn before.
                SDL_RenderSetClipRect(renderer, &clip);
                DrawGraphic(*g, space, alpha);
            });
            if (const Mask* m = go->GetComponent<Mask>(); m && m->MaskEnabled()) {
                // The children show only inside the mask's rect.
                const Rect r = rt->rect();
                SDL_FPoint a{}, c{};
                if (space.Point({r.x, r.y, 0}, a) && space.Point({r.xMax(), r.yMax(), 0}, c)) {
                    // The target's y runs the other way from the screen's, so min and max put the
                    // corners in order. Edges are rounded, not sizes: 10.4 to 20.6 becomes 10 to
                    // 21, and two masks that share an edge meet without a gap or an overlap.
                    const int x0 = static_cast<int>(std::floor(std::min(a.x, c.x) + 0.5f));
                    const int x1 = static_cast<int>(std::floor(std::max(a.x, c.x) + 0.5f));
                    const int y0 = static_cast<int>(std::floor(std::min(a.y, c.y) + 0.5f));
                    const int y1 = static_cast<int>(std::floor(std::max(a.y, c.y) + 0.5f));
                    // Intersecting means that a mask inside another can only narrow the visible
                    // area. Once nothing is left, the children are not visited.
                    clip = Intersect(clip, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
                }
                if (clip.w <= 0 || clip.h <= 0) return;
            }
        }
        for (const Transform* child : t->children()) DrawUiNode(child, batchRoot, world, view, clip, alpha);
    }

    void DrawGraphic(Graphic& g, const UiSpace& space, float alpha) {
        // Picks the drawing by the graphic's kind. An image without a sprite is a plain coloured
        // shape, and only a sprite whose texture cannot be made becomes a placeholder. Rich text
        // is drawn glyph by glyph with the default font. Anything else is drawn from its own mesh
        // without a texture.
        if (auto* image = dynamic_cast<Image*>(&g)) {
            VertexHelper vh;
            UIMesh::BuildImage(*image, vh);
            SDL_Texture* tex = nullptr;
            bool placeholder = false;
            if (image->sprite) {
                tex = TextureFor(image->sprite->texture());
                placeholder = tex == nullptr;
            }
            DrawVertexHelper(vh, space, tex, alpha, placeholder);
        } else if (auto* text = dynamic_cast<Text*>(&g)) {
            DrawText(*text, space, alpha);
        } else if (RichTextGlyphs(g, glyphQuads)) {
            for (const GlyphQuad& q : glyphQuads) {
                SDL_FPoint corner[4];
                bool ok = true;
                for (int k = 0; k < 4; ++k) ok = ok && space.Point(q.corner[k], corner[k]);
                if (ok) DrawGlyph(nullptr, q.character, corner, Mul(q.color, Color::white(), alpha));
            }
        } else {
            DrawVertexHelper(g.mesh(), space, nullptr, alpha, false);
        }
    }

    void DrawVertexHelper(const VertexHelper& vh, const UiSpace& space, SDL_Texture* tex, float alpha,
                          bool placeholder) {
        const auto& vs = vh.vertices();
        for (const UIVertex& v : vs) {
            SDL_Vertex out{};
            if (!space.Point(v.position, out.position)) {
                // Some vertices may be in the list already; they must go, or the next shape would
                // start with them and its indices would point at the wrong ones.
                verts.clear();
                return;
            }
            out.color = Mul(v.color, Color::white(), alpha);
            if (placeholder) out.color = {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, out.color.a};
            // UVs count from the bottom, while the uploaded texture has its top row first, so v =
            // 0.25 becomes 0.75.
            out.tex_coord = {v.uv0.x, 1.0f - v.uv0.y};
            verts.push_back(out);
        }
        // Nothing to see: nothing drawn.
        if (std::none_of(verts.begin(), verts.end(), [](const SDL_Vertex& v) { return v.color.a > 0; })) {
            verts.clear();
            return;
        }
        for (int i : vh.indices())
            if (i >= 0 && i < static_cast<int>(vs.size())) indices.push_back(i);
        // SDL_RenderGeometry refuses a count that is not a multiple of three, so 8 indices are cut
        // to 6.
        indices.resize(indices.size() / 3 * 3);
        Flush(tex);
    }

    // Builds the text's quads, moves them to where the alignment puts them, and draws a real glyph
    // into each. The quads carry no characters, so these are read from the markup once more and
    // matched to the quads in order.
    void DrawText(const Text& text, const UiSpace& space, float alpha) {
        VertexHelper vh;
        UIMesh::BuildText(text, vh);
        const auto chars = UIMesh::ReadMarkup(text.text, text.supportRichText);
        // The glyph run starts at the rect's pivot; it is placed in the rect by the
        // text's alignment.
        const float size = static_cast<float>(text.fontSize);
        // Each character takes 0.6 of the font size, and the last gives up a gap of 0.1. Ten
        // characters at size 20 are (6 - 0.1) * 20 = 118 wide.
        const float runWidth = chars.empty() ? 0 : (static_cast<float>(chars.size()) * 0.6f - 0.1f) * size;
        const Rect r = space.rt->rect();
        // The alignment counts row by row from the top left: the remainder by 3 is left, centre or
        // right, the quotient top, middle or bottom. The value 5 has remainder 2 and quotient 1,
        // so the run ends at the right edge, half way up.
        const int a = static_cast<int>(text.alignment);
        const float dx = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - runWidth) * 0.5f : r.xMax() - runWidth;
        const float dy = a / 3 == 0 ? r.yMax() - size : a / 3 == 1 ? r.y + (r.height - size) * 0.5f : r.y;
        size_t next = 0;
        auto vs = vh.vertices();
        for (UIVertex& v : vs) v.position = {v.position.x + dx, v.position.y + dy, v.position.z};
        // Four vertices make one quad. Spaces and line breaks are taken to have no quad, so they
        // are skipped in chars to keep both lists in step. If the characters run out first, '?'
        // fills the remaining quads.
        for (int q = 0; q + 3 < static_cast<int>(vs.size()); q += 4) {
            while (next < chars.size() && (chars[next].character == U' ' || chars[next].character == U'\n')) ++next;
            const char32_t ch = next < chars.size() ? chars[next++].character : U'?';
            SDL_FPoint corner[4];
            bool ok = true;
            for (int k = 0; k < 4; ++k) ok = ok && space.Point(vs[static_cast<size_t>(q + k)].position, corner[k]);
            if (ok) DrawGlyph(text.font.get(), ch, corner, Mul(vs[static_cast<size_t>(q)].color, Color::white(), alpha));
        }
    }

    // ----- the main camera's meshes and sprites -----

    struct WorldItem {
        Renderer* renderer;
        int layer, order;
        float depth;
        int index;
    };
    std::vector<WorldItem> worldItems;

    // Gathers the enabled meshes and sprites within the camera's depth range, sorts them and draws
    // them one after another. Without a main camera there is no view to draw, and only the UI can
    // still appear.
    void DrawWorld(const View& view) {
        if (!view.cam) return;
        std::vector<WorldItem>& items = worldItems;  // kept from frame to frame
        items.clear();
        const auto& layers = SortingLayer::Layers();
        std::map<std::string, int> layerPos;
        auto position = [&](const std::string& name) {
            // Each layer name is looked up in the list once a frame. A name that is not there
            // takes place 0, together with the first layer.
            auto it = layerPos.find(name);
            if (it != layerPos.end()) return it->second;
            auto at = std::find(layers.begin(), layers.end(), name);
            const int p = at == layers.end() ? 0 : static_cast<int>(at - layers.begin());
            layerPos[name] = p;
            return p;
        };
        int index = 0;
        const float nearPlane = view.cam->nearClipPlane, farPlane = view.cam->farClipPlane;
        for (GameObject* go : AllGameObjects()) {
            if (!go->activeInHierarchy()) continue;
            go->ForEachComponent<Renderer>([&](Renderer* r) {
                if (!r->enabled()) return;
                const bool isMesh = dynamic_cast<MeshRenderer*>(r) != nullptr;
                if (!isMesh && !dynamic_cast<SpriteRenderer*>(r)) return;
                const Vector3 v = view.inverse.Rotate(r->transform()->position() - view.eye);
                float depth = v.z;
                if (isMesh) {
                    const Bounds b = static_cast<MeshRenderer*>(r)->bounds();
                    // A mesh is sorted by the centre of its bounds, since its vertices may lie
                    // well away from the object's own position.
                    depth = view.inverse.Rotate(b.center - view.eye).z;
                    // The radius of a sphere around the bounds, which holds the mesh however it is
                    // turned. Extents of (3, 4, 0) give 5: with the near plane at 0.3 a mesh at
                    // depth -4 stays, as 1 reaches past the plane, and one at -5 is dropped.
                    const float reach = std::sqrt(Vector3::Dot(b.extents, b.extents));
                    if (depth + reach < nearPlane || depth - reach > farPlane) return;
                } else if (depth < nearPlane || depth > farPlane) {
                    return;
                }
                items.push_back({r, position(r->sortingLayerName), r->sortingOrder, depth, index++});
            });
        }
        // No depth buffer is used, so what is drawn later covers what came before; hence the
        // farther item goes first within a layer and order. Ties keep the order in which they were
        // gathered, so equal items do not change places between frames.
        std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            return a.depth > b.depth;  // farther first
        });
        for (const WorldItem& it : items) {
            if (auto* mr = dynamic_cast<MeshRenderer*>(it.renderer)) DrawMesh(*mr, view);
            else DrawSprite(*static_cast<SpriteRenderer*>(it.renderer), view);
        }
    }

    // Settles colour and texture from the material, projects the vertices into verts, and then
    // tries one of the two picture caches before drawing the triangles plainly. The caches return
    // false without having drawn, so Flush can follow. A single vertex that cannot be projected
    // drops the whole mesh.
    void DrawMesh(MeshRenderer& mr, const View& view) {
        const MeshFilter* filter = mr.GetComponent<MeshFilter>();
        const std::shared_ptr<Mesh> mesh = filter ? filter->currentMesh() : nullptr;
        if (!mesh || mesh->triangles().empty()) return;
        // material() is called only when the renderer has an instance already; the others draw
        // with the shared one.
        const std::shared_ptr<Material> mat = mr.hasMaterialInstance() ? mr.material() : mr.sharedMaterial;
        Color tint = Color::white();
        SDL_Texture* tex = nullptr;
        bool placeholder = false;
        if (!mat) {
            placeholder = true;
            ReportOnce("material:" + mr.gameObject()->name(), "SceneRenderer: the mesh of '" + mr.gameObject()->name() +
                                                                  "' has no material; drawing a placeholder");
        } else {
            tint = mat->color();
            if (mat->HasTexture(Material::kMainTexProperty)) {
                const auto t = mat->mainTexture();
                tex = TextureFor(t);
                if (!tex) {
                    placeholder = true;
                    // A texture that exists but could not be made has been reported by TextureFor;
                    // only the missing one still needs a line here.
                    if (!t)
                        ReportOnce("texture-of:" + mat->name(), "SceneRenderer: the material '" + mat->name() +
                                                                   "' has no texture loaded; drawing a placeholder");
                }
            }
        }
        const Affine toWorld(mr.transform());
        const auto& vs = mesh->vertices();
        const auto& uv = mesh->uv();
        const bool hasUv = uv.size() == vs.size();
        SDL_Color color = Mul(Color32{255, 255, 255, 255}, tint, 1);
        if (placeholder) color = kPlaceholder;
        for (size_t i = 0; i < vs.size(); ++i) {
            Vector3 s;
            if (!view.Project(toWorld(vs[i]), s)) {
                verts.clear();
                return;
            }
            SDL_Vertex v{};
            v.position = map(s.x, s.y);
            v.color = color;
            if (hasUv) v.tex_coord = {uv[i].x, 1.0f - uv[i].y};
            verts.push_back(v);
        }
        indices.assign(mesh->triangles().begin(), mesh->triangles().end());
        SDL_Texture* drawn = placeholder ? nullptr : tex;
        // A mesh of few triangles drawn where it was is copied as it was drawn
        // there; one of many triangles is copied at whole pixels.
        const bool few = indices.size() / 3 < kMinTriangles;
        // Under an orthographic camera a mesh keeps its shape wherever it stands, so a picture of
        // it can be reused. In perspective its outline changes with its place, and it is drawn as
        // triangles each time.
        if (view.cam->orthographic && few && DrawPlacedFromCache(drawn)) return;
        if (view.cam->orthographic && !few) {
            Vector3 o, ax, ay, az;
            view.Project(toWorld({0, 0, 0}), o);
            view.Project(toWorld({1, 0, 0}), ax);
            view.Project(toWorld({0, 1, 0}), ay);
            view.Project(toWorld({0, 0, 1}), az);
            shapeOf.mesh = mesh.get();
            // The projected unit axes less the projected origin describe size and turn without the
            // place. A mesh scaled by 2 at 50 pixels a unit has (100, 0) for x whether it stands
            // left or right, so both draws get the same key.
            const float k[6] = {(ax.x - o.x) * map.sx, (ax.y - o.y) * map.sy, (ay.x - o.x) * map.sx,
                                (ay.y - o.y) * map.sy, (az.x - o.x) * map.sx, (az.y - o.y) * map.sy};
            std::copy(std::begin(k), std::end(k), shapeOf.axes);
            const bool cached = DrawFromCache(drawn);
            // The pointer serves this one call. DrawFromCache refuses to work without it, so no
            // later call can use an outdated mesh.
            shapeOf.mesh = nullptr;
            if (cached) return;
        }
        Flush(drawn);
    }

    // ----- drawn meshes kept as pictures -----
    //
    // A mesh of many triangles is drawn once into a picture of its own, which later
    // draws of the same projected shape (the same mesh, size, turn, colour and
    // texture, anywhere on the screen) copy: the many bubbles of a level cost one
    // copy each. Its place is rounded to whole pixels. (A mesh of few triangles is
    // copied only where it was drawn: the placed shapes below.)

    struct Shape {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        // The value of frame at the last draw, which Prune compares with the current one.
        int64_t lastUsed = 0;
        int uses = 0;
    };
    std::unordered_map<uint64_t, Shape> shapes;
    struct Placed {
        SDL_Texture* texture = nullptr;
        SDL_Rect dst{};
        // The complete key behind the hash, kept so that two shapes with the same hash can be told
        // apart.
        std::vector<uint32_t> key;
        int64_t lastUsed = 0;
        int uses = 0;
    };
    std::unordered_map<uint64_t, Placed> placedShapes;
    static constexpr float kMaxPlacedSide = 1024;
    int64_t frame = 0;
    // Divides meshes between the caches: below 16 triangles they go to placedShapes, from 16 on to
    // shapes.
    static constexpr size_t kMinTriangles = 16;
    static constexpr size_t kMaxShapes = 256;
    static constexpr float kMaxShapeSide = 512;

    // Draws verts and indices (screen positions) through the cache; false when it
    // does not take them (they are left for a plain draw).
    struct ShapeOf {
        const Mesh* mesh = nullptr;
        float axes[6] = {};  // screen pixels per unit along the mesh's x, y and z
    } shapeOf;
    bool DrawFromCache(SDL_Texture* tex) {
        if (indices.size() / 3 < kMinTriangles || verts.empty() || !shapeOf.mesh) return false;
        // One colour over the whole mesh.
        for (const SDL_Vertex& v : verts)
            if (std::memcmp(&v.color, &verts[0].color, sizeof v.color) != 0) return false;
        const auto [x0, y0, x1, y1] = BoundsOf(verts);
        // Written as a negated test so that a NaN size is refused too, as would not happen with a
        // plain "greater than".
        if (!(x1 - x0 <= kMaxShapeSide && y1 - y0 <= kMaxShapeSide)) return false;
        // The shape's key: the mesh's own vertices, UVs and triangles, its screen
        // size and turn (the projection of its axes), colour and texture.
        uint64_t key = 1469598103934665603ull;
        // Each step depends on the result before it, so the same numbers in another order give
        // another key.
        auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
        auto bits = [](float f) {
            uint32_t u = 0;
            std::memcpy(&u, &f, sizeof u);
            return uint64_t{u};
        };
        for (const Vector3& p : shapeOf.mesh->vertices()) mix((bits(p.x) << 32) ^ (bits(p.y) << 16) ^ bits(p.z));
        for (const Vector2& p : shapeOf.mesh->uv()) mix((bits(p.x) << 32) ^ bits(p.y));
        for (int i : indices) mix(static_cast<uint64_t>(i));
        // Rounded to 1/4096 of a pixel: 32.5 becomes 133120. Tiny float differences between equal
        // meshes at different places then mostly fall on the same number.
        for (float a : shapeOf.axes) mix(static_cast<uint64_t>(std::llround(a * 4096)));
        const SDL_Color c = verts[0].color;
        mix((uint64_t{c.r} << 24) | (uint64_t{c.g} << 16) | (uint64_t{c.b} << 8) | c.a);
        mix(tex ? SerialOf(tex) : 0);
        Shape& shape = shapes[key];
        shape.lastUsed = frame;
        // A shape is kept once it is drawn a second time.
        if (++shape.uses < 2 && !shape.texture) {
            return false;
        }
        // Leaves a margin of one pixel on each side for the rounding at the edges. A mesh from
        // 100.4 to 180.9 is 80.5 wide, rounded up to 81, so its picture is 83 wide.
        const int w = static_cast<int>(std::ceil(x1 - x0)) + 2, h = static_cast<int>(std::ceil(y1 - y0)) + 2;
        if (!shape.texture) {
            shape.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (!shape.texture) return false;
            shape.w = w;
            shape.h = h;
            SDL_SetTextureBlendMode(shape.texture, SDL_BLENDMODE_BLEND);
            SDL_Rect clip{};
            const bool clipped = SDL_RenderIsClipEnabled(renderer);
            // The clip is read before the target changes, as switching to the texture and back may
            // not bring it back.
            if (clipped) SDL_RenderGetClipRect(renderer, &clip);
            SDL_SetRenderTarget(renderer, shape.texture);
            // The picture must hold the plain colour and alpha. Blending them onto the transparent
            // ground here, and once more when the picture is copied, would apply the alpha twice
            // and darken translucent parts.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            std::vector<SDL_Vertex> local = verts;
            // Moves the mesh so that its top left corner lies at (1, 1), inside the margin.
            for (SDL_Vertex& v : local) v.position = {v.position.x - x0 + 1, v.position.y - y0 + 1};
            SDL_BlendMode texBlend = SDL_BLENDMODE_BLEND;
            if (tex) {
                SDL_GetTextureBlendMode(tex, &texBlend);
                // With a texture its own blend mode counts, not the renderer's, so that is turned
                // off as well and put back after the draw.
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            }
            SDL_RenderGeometry(renderer, tex, local.data(), static_cast<int>(local.size()), indices.data(),
                               static_cast<int>(indices.size()));
            if (tex) SDL_SetTextureBlendMode(tex, texBlend);
            // Back to the renderer's own target before the copy; otherwise the picture would be
            // copied onto itself and the frame would miss the mesh.
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            if (clipped) SDL_RenderSetClipRect(renderer, &clip);
        }
        // The 1 taken off matches the margin in the picture: for x0 = 100.4 the copy starts at 99,
        // and the mesh itself at 100.
        const SDL_Rect dst{static_cast<int>(std::lround(x0)) - 1, static_cast<int>(std::lround(y0)) - 1, shape.w, shape.h};
        SDL_RenderCopy(renderer, shape.texture, nullptr, &dst);
        verts.clear();
        indices.clear();
        return true;
    }

    // A mesh of few triangles drawn at the same place as before, to the bit, in the
    // same colours and texture (a piece at rest, a slot) is copied from the picture
    // of its first such draw, at whole pixels: the picture is the same pixels as
    // the triangles drawn there. Whatever moves or turns is drawn as it is.
    std::vector<uint32_t> placedKey;
    // The key is the exact list of projected vertices, UVs, colours and indices along with the
    // texture's serial, so a hit means the same triangles at the same place. Returning false
    // leaves verts and indices as they were for a plain draw.
    bool DrawPlacedFromCache(SDL_Texture* tex) {
        if (verts.empty() || indices.empty()) return false;
        const auto [x0, y0, x1, y1] = BoundsOf(verts);
        if (!(x1 - x0 <= kMaxPlacedSide && y1 - y0 <= kMaxPlacedSide)) return false;
        // Only what lies wholly on the target: clipping would change the pixels.
        if (!(x0 >= 0 && y0 >= 0 && x1 <= static_cast<float>(width) && y1 <= static_cast<float>(height))) return false;
        placedKey.clear();
        auto word = [this](float f) {
            uint32_t u = 0;
            // Takes the float's bits, so even a move of a thousandth of a pixel gives another key,
            // and the mesh is drawn as triangles again.
            std::memcpy(&u, &f, sizeof u);
            placedKey.push_back(u);
        };
        for (const SDL_Vertex& v : verts) {
            word(v.position.x);
            word(v.position.y);
            word(v.tex_coord.x);
            word(v.tex_coord.y);
            placedKey.push_back((uint32_t{v.color.r} << 24) | (uint32_t{v.color.g} << 16) | (uint32_t{v.color.b} << 8) |
                                v.color.a);
        }
        for (int i : indices) placedKey.push_back(static_cast<uint32_t>(i));
        const uint64_t serial = tex ? SerialOf(tex) : 0;
        placedKey.push_back(static_cast<uint32_t>(serial));
        placedKey.push_back(static_cast<uint32_t>(serial >> 32));
        uint64_t key = 14695981039346656037ull;
        for (uint32_t w : placedKey) key = (key ^ w) * 1099511628211ull;
        Placed& placed = placedShapes[key];
        placed.lastUsed = frame;
        // The full key decides, not the hash. A different shape under the same hash takes the
        // entry over: the old picture is destroyed, and the count starts again at 0, so the new
        // shape must also be drawn twice before it is kept.
        if (placed.key != placedKey) {  // new, or another shape under the same hash
            if (placed.texture) SDL_DestroyTexture(placed.texture);
            placed = Placed{};
            placed.key = placedKey;
            placed.lastUsed = frame;
        }
        // A shape is kept once it is drawn a second time.
        if (++placed.uses < 2 && !placed.texture) return false;
        // Whole pixels with a margin of one: a mesh from 10.3 to 20.6 starts at 10 - 1 = 9, and
        // the picture is 21 - 9 + 1 = 13 wide. Inside it the mesh runs from 1.3 to 11.6.
        const int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
        if (!placed.texture) {
            const int w = static_cast<int>(std::ceil(x1)) - ix + 1, h = static_cast<int>(std::ceil(y1)) - iy + 1;
            placed.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            // Must come before the vertices are moved below, since the caller draws them where
            // they are when this returns false.
            if (!placed.texture) return false;
            placed.dst = {ix, iy, w, h};
            SDL_SetTextureBlendMode(placed.texture, SDL_BLENDMODE_BLEND);
            SDL_SetRenderTarget(renderer, placed.texture);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            // Moved by whole pixels, the vertices keep their fractions and cover the same pixels
            // as on the target. They are changed in place, as Flush empties the list anyway.
            for (SDL_Vertex& v : verts)
                v.position = {v.position.x - static_cast<float>(ix), v.position.y - static_cast<float>(iy)};
            SDL_BlendMode texBlend = SDL_BLENDMODE_BLEND;
            if (tex) {
                SDL_GetTextureBlendMode(tex, &texBlend);
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            }
            Flush(tex);
            if (tex) SDL_SetTextureBlendMode(tex, texBlend);
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            // World drawing runs without a clip, so there is none to bring back here.
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        placed.dst.x = ix;
        placed.dst.y = iy;
        SDL_RenderCopy(renderer, placed.texture, nullptr, &placed.dst);
        verts.clear();
        indices.clear();
        return true;
    }

    // Drops the shapes not drawn in this frame or the one before.
    template <typename Map>
    void Prune(Map& map) {
        for (auto it = map.begin(); it != map.end();) {
            // With frame at 7, an entry last used in 6 stays, as 7 < 7 is false, and one from 5
            // goes. While the map holds more than 256 entries, those met first go as well,
            // whatever their age, until it is back at the limit. erase returns the next entry, so
            // the loop steps on only when one is kept.
            if (it->second.lastUsed + 1 < frame || map.size() > kMaxShapes) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    }
    void PruneShapes() {
        Prune(placedShapes);
        Prune(shapes);
        // Counted after both caches are pruned, so the draws of one frame and its pruning see the
        // same number.
        ++frame;
    }

    // Builds the sprite's four corners around its pivot in the object's own space and projects
    // them like a mesh. A texture that cannot be made gives a magenta quad with the sprite's
    // alpha.
    void DrawSprite(SpriteRenderer& sr, const View& view) {
        if (!sr.sprite) return;
        const Sprite& sp = *sr.sprite;
        SDL_Texture* tex = TextureFor(sp.texture());
        const Affine toWorld(sr.transform());
        const float ppu = sp.pixelsPerUnit();
        const Rect& rect = sp.rect();
        const Vector2 pivot = sp.pivot();
        // rect and pivot are in pixels, the corners in units. A sprite of 200x100 pixels with its
        // pivot at (100, 50) and 100 pixels a unit runs from -1 to 1 across and from -0.5 to 0.5
        // upwards.
        const float x0 = -pivot.x / ppu, y0 = -pivot.y / ppu;
        const float x1 = x0 + rect.width / ppu, y1 = y0 + rect.height / ppu;
        const float tw = static_cast<float>(sp.texture()->width()), th = static_cast<float>(sp.texture()->height());
        const float u0 = rect.x / tw, u1 = rect.xMax() / tw, v0 = rect.y / th, v1 = rect.yMax() / th;
        const Vector3 corners[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
        // Listed in the order of corners: top left, top right, bottom right, bottom left. v is
        // turned over for the uploaded texture, so a rect covering the lowest quarter, v 0 to
        // 0.25, is read from 0.75 to 1.
        const SDL_FPoint uvs[4] = {{u0, 1 - v1}, {u1, 1 - v1}, {u1, 1 - v0}, {u0, 1 - v0}};
        SDL_Color color = Mul(Color32{255, 255, 255, 255}, sr.color, 1);
        if (!tex) color = {kPlaceholder.r, kPlaceholder.g, kPlaceholder.b, color.a};
        for (int i = 0; i < 4; ++i) {
            Vector3 s;
            if (!view.Project(toWorld(corners[i]), s)) {
                verts.clear();
                return;
            }
            verts.push_back({map(s.x, s.y), color, uvs[i]});
        }
        // Two triangles that share the diagonal from top left to bottom right. When the sprite is
        // not turned, FlushRectangle recognises them and makes a plain copy.
        indices = {0, 1, 2, 2, 3, 0};
        Flush(tex);
    }

    // Clears the target to opaque black: straight into the pixels of the surface
    // drawn on when it is known (SDL's own fill is several times slower), else
    // through the renderer.
    void Clear() {
        if (SDL_Surface* surface = DirectSurface()) {
            const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
            auto* first = static_cast<uint8_t*>(surface->pixels);
            // Fills the first row pixel by pixel and copies it to the others. Rows start pitch
            // bytes apart, which may be more than the width of the pixels, so the surface cannot
            // be filled in one run.
            std::fill_n(reinterpret_cast<Uint32*>(first), surface->w, black);
            const size_t row = static_cast<size_t>(surface->w) * 4;
            for (int y = 1; y < surface->h; ++y) std::memcpy(first + static_cast<ptrdiff_t>(y) * surface->pitch, first, row);
            SDL_UnlockSurface(surface);
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }

    // The surface drawn on, locked, when its pixels can be written here as SDL
    // would write them: the renderer draws on a known 32-bit surface of its output
    // size, unscaled, with nothing left queued. Null otherwise (draw through SDL).
    SDL_Surface* DirectSurface() {
        // While a picture for a cache is being drawn, the render target is a texture, and writing
        // to the surface would miss it. A surface returned from here is locked, and the caller
        // must unlock it when done.
        SDL_Surface* surface = SDL_GetRenderTarget(renderer) ? nullptr : TargetSurfaceOf(renderer);
        if (!surface || surface->format->BytesPerPixel != 4) return nullptr;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (surface->w != w || surface->h != h) return nullptr;
        SDL_Rect viewport{};
        SDL_RenderGetViewport(renderer, &viewport);
        float sx = 0, sy = 0;
        SDL_RenderGetScale(renderer, &sx, &sy);
        if (viewport.x != 0 || viewport.y != 0 || viewport.w != w || viewport.h != h || sx != 1 || sy != 1)
            return nullptr;
        // SDL may hold draws back in a queue. They must reach the surface first, or they would
        // land on top of pixels written here after them.
        if (SDL_RenderFlush(renderer) != 0 || SDL_LockSurface(surface) != 0) return nullptr;
        return surface;
    }

    // A rectangle filled in one colour straight into the surface's pixels, the
    // same pixels as SDL's fill (its rounding of the rectangle, its clip and its
    // blend: d = s·a + d·(1 − a) per channel, alpha included), at a fraction of the
    // cost; false when the surface cannot be written here.
    bool FillDirect(const SDL_FRect& rect, SDL_Color c, bool blend) {
        SDL_Surface* surface = DirectSurface();
        if (!surface) return false;
        const SDL_PixelFormat* f = surface->format;
        if (blend && c.a != 255 && (f->Rloss || f->Gloss || f->Bloss || (f->Amask && f->Aloss))) {
            SDL_UnlockSurface(surface);  // channels of other than eight bits: SDL blends those
            return false;
        }
        // Casting drops the fraction, and a side keeps at least one pixel: x = 10.7 with a width
        // of 5.9 covers 5 pixels from 10, and a width of 0.4 still gives 1.
        SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                      std::max(static_cast<int>(rect.h), 1)};
        SDL_Rect bounds{0, 0, surface->w, surface->h};
        if (SDL_RenderIsClipEnabled(renderer)) {
            SDL_Rect clip{};
            SDL_RenderGetClipRect(renderer, &clip);
            // The clip can be used as it is, because DirectSurface accepts only a viewport that
            // starts at 0 and a scale of 1.
            bounds = Intersect(bounds, clip);
        }
        // When nothing is left inside the clip, the loops do not run and the result is still true:
        // the fill is finished, and SDL need not try it again.
        const SDL_Rect out = Intersect(area, bounds);
        auto* base = static_cast<uint8_t*>(surface->pixels);
        auto rowAt = [&](int y) { return reinterpret_cast<Uint32*>(base + static_cast<ptrdiff_t>(y) * surface->pitch) + out.x; };
        if (!blend || c.a == 255) {
            const Uint32 px = SDL_MapRGBA(f, c.r, c.g, c.b, c.a);
            for (int y = out.y; y < out.y + out.h; ++y) std::fill_n(rowAt(y), out.w, px);
        } else {
            // Divides a product of two bytes by 255 without a division: for 255 * 255 = 65025 it
            // is (65025 + 1 + 254) >> 8 = 255, and for 200 * 128 = 25600 it is (25600 + 1 + 100)
            // >> 8 = 100.
            auto mul = [](Uint32 a, Uint32 b) { return (a * b + 1 + ((a * b) >> 8)) >> 8; };
            const Uint32 inv = 255u - c.a;
            const Uint32 rs = f->Rshift, gs = f->Gshift, bs = f->Bshift, as = f->Ashift;
            // The source's share is the same for each pixel, so it is worked out once, outside the
            // loops.
            const Uint32 sr = mul(c.r, c.a), sg = mul(c.g, c.a), sb = mul(c.b, c.a), sa = c.a;
            // Without an alpha channel the bits outside the colour stay as they are.
            const Uint32 keep = f->Amask ? 0u : ~(f->Rmask | f->Gmask | f->Bmask);
            const Uint32 alphaMask = f->Amask;
            for (int y = out.y; y < out.y + out.h; ++y) {
                Uint32* p = rowAt(y);
                for (int x = 0; x < out.w; ++x) {
                    const Uint32 v = p[x];
                    // A sum stays within 255, as the source gives at most c.a and the pixel at
                    // most 255 - c.a. The channels can therefore be joined by shifts without one
                    // running into the next.
                    const Uint32 r = sr + mul((v >> rs) & 255u, inv), g = sg + mul((v >> gs) & 255u, inv),
                                 b = sb + mul((v >> bs) & 255u, inv), a = (sa + mul((v >> as) & 255u, inv)) & 255u;
                    p[x] = (v & keep) | (r << rs) | (g << gs) | (b << bs) | ((a << as) & alphaMask);
                }
            }
        }
        SDL_UnlockSurface(surface);
        return true;
    }

    // Draws one frame: scale, clear, camera, world, UI, then pruning. Without a main camera,
    // screen canvases are still drawn. The sizes are held to at least 1, so an empty window or
    // screen does not lead to a division by zero.
    void Draw(int w, int h) {
        width = std::max(w, 1);
        height = std::max(h, 1);
        const float sw = static_cast<float>(std::max(Screen::width(), 1));
        const float sh = static_cast<float>(std::max(Screen::height(), 1));
        map = {static_cast<float>(width) / sw, static_cast<float>(height) / sh, static_cast<float>(height)};
        SDL_RenderSetClipRect(renderer, nullptr);
        Clear();
        // Comes after Clear, which may leave the renderer overwriting instead of blending.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        View view;
        view.cam = Camera::main();
        if (view.cam) {
            view.eye = view.cam->transform()->position();
            view.inverse = view.cam->transform()->rotation().Inverse();
        }
        // Comes before the canvases are walked, since DrawGraphic reads a graphic's mesh as it
        // stands.
        CanvasUpdateRegistry::PerformUpdate();
        DrawWorld(view);
        DrawUi(view);
        // Pruned after drawing, when the textures and pictures that this frame needed have been
        // marked as used.
        PruneTextures();
        PruneShapes();
    }
};

// ----- SceneRenderer -----

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), impl_(std::make_unique<Impl>(renderer)) {}

// The hook calls Draw through this object, so it must be gone before impl_ is destroyed.
SceneRenderer::~SceneRenderer() { Detach(); }

void SceneRenderer::Draw(int width, int height) {
    if (!renderer_) return;
    impl_->Draw(width, height);
}

// An earlier hook is removed first, so at most one is in place and a frame is not drawn twice. The
// hook holds this object's address; it stays valid because the class cannot be copied and its
// destructor detaches. afterDraw runs within the same hook, when the frame's drawing calls have
// been made.
void SceneRenderer::Attach(std::function<void()> afterDraw) {
    Detach();
    hook_ = EngineLoop::AddPhaseHook(Phase::Render, [this, afterDraw = std::move(afterDraw)] {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
            w = Screen::width();
            h = Screen::height();
        }
        Draw(w, h);
        if (afterDraw) afterDraw();
    });
}

// -1 means that no hook is set, so calling this again, or without a preceding Attach, does
// nothing.
void SceneRenderer::Detach() {
    if (hook_ >= 0) EngineLoop::RemovePhaseHook(hook_);
    hook_ = -1;
}

}  // namespace Engine
