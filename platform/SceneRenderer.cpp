/*
 * Turns pixels into PNG files and back, and finds the surface that a renderer draws on. WritePng
 * goes through EncodePng, ReadPng decodes through Texture2D and turns the rows over, and
 * ReadPixels copies a renderer's output into the same top-row-first image. OffscreenTarget owns a
 * surface and a software renderer over it, and enters the pair in a map shared by the process;
 * TargetSurfaceOf looks there before it asks SDL about a window. An entry lasts exactly as long as
 * its target.
 */
#include "platform/SceneRenderer.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Texture.h"

namespace Engine {

// ----- PNG files -----

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
    // The PNG writer gets a row stride of 0, meaning tightly packed rows, and reads height rows of
    // width * 4 bytes. A 2x3 image must therefore hold exactly 24 bytes, or it would read past the
    // end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return {};
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only stores the size needed in size; the second call fills the
    // buffer, and resize then cuts it to the bytes really written.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
    const auto bytes = EncodePng(image);
    if (bytes.empty()) {
        error = "cannot encode a " + std::to_string(image.width) + "x" + std::to_string(image.height) + " image";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here. The file
    // is closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    auto tex = Texture2D::FromPNG(bytes, error);
    if (!tex) {
        error = path + ": " + error;
        return false;
    }
    // The texture keeps the bottom row first.
    image.width = tex->width();
    image.height = tex->height();
    const size_t row = static_cast<size_t>(image.width) * 4;
    image.pixels.resize(row * static_cast<size_t>(image.height));
    const auto& src = tex->appliedPixels();
    // In an image of 3 rows, row 0 of the result comes from source row 2, row 1 from row 1 and row
    // 2 from row 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(image.height - 1 - y)), row,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return true;
}

RgbaImage ReadPixels(SDL_Renderer* renderer) {
    RgbaImage img;
    if (!renderer) return img;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, img.pixels.data(), w * 4) != 0) {
        Debug::LogError(std::string("reading the drawn pixels failed: ") + SDL_GetError());
        // A failed read gives the empty 0x0 image, which EncodePng refuses, and not a half-filled
        // one.
        img = {};
    }
    return img;
}

const std::string& DefaultFontPath() {
    static const std::string path = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    return path;
}

// ----- the surfaces drawn on -----

namespace SceneTargetDetail {

// The off-screen targets' renderers and their surfaces.
std::map<SDL_Renderer*, SDL_Surface*>& OffscreenSurfaces() {
    static std::map<SDL_Renderer*, SDL_Surface*> surfaces;
    return surfaces;
}

}  // namespace SceneTargetDetail

SDL_Surface* TargetSurfaceOf(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    const auto& known = SceneTargetDetail::OffscreenSurfaces();
    if (auto it = known.find(renderer); it != known.end()) return it->second;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "software") != 0)
        return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    return window ? SDL_GetWindowSurface(window) : nullptr;
}

// ----- OffscreenTarget -----

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width < 1 ? 1 : width), height_(height < 1 ? 1 : height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface_) {
        Debug::LogError(std::string("cannot make an off-screen surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) Debug::LogError(std::string("cannot make an off-screen renderer: ") + SDL_GetError());
    else SceneTargetDetail::OffscreenSurfaces()[renderer_] = surface_;
}

OffscreenTarget::~OffscreenTarget() {
    if (renderer_) {
        // The entry goes first, so that a later renderer at the same address is not matched with a
        // freed surface. The renderer goes before the surface it draws on.
        SceneTargetDetail::OffscreenSurfaces().erase(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

RgbaImage OffscreenTarget::Read() const { return ReadPixels(renderer_); }

}  // namespace Engine
