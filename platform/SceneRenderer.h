#pragma once
// Draws the current scene through an SDL renderer: the meshes and sprites the main
// camera sees, back to front by sorting layer, order and depth, then the canvases
// of the UI over them in their sorting order (images, sliced and filled images,
// texts and rich texts as glyph quads, masks as clip rectangles). The renderer only
// reads the scene; nothing in the framework knows whether it is drawn.
//
// The same drawing goes to a window's renderer or to an off-screen target (an SDL
// software renderer over a surface), whose pixels can be read back and written as a
// PNG. Drawing is deterministic: the same scene gives the same pixels.
//
// A texture or the font that cannot be used draws a magenta placeholder, with one
// error line naming it (once per name), and drawing goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

// 8-bit RGBA pixels, the top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The image as PNG bytes (empty on failure); the same pixels give the same bytes.
std::vector<uint8_t> EncodePng(const RgbaImage& image);
// Writes the image as a PNG file; false with the reason in error.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
// Reads a PNG file (RGBA, top row first) within the engine's image limits; false
// with the reason in error.
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);
// The current pixels of a renderer's target (width × height from its output size).
RgbaImage ReadPixels(SDL_Renderer* renderer);

// The surface a renderer draws on when it is known: an off-screen target's, or the
// window's for a software renderer of a window; null otherwise.
SDL_Surface* TargetSurfaceOf(SDL_Renderer* renderer);

// The CJK-capable font the renderer draws texts with (a path of Debian's fonts).
const std::string& DefaultFontPath();

class SceneRenderer {
public:
    // Draws through renderer, which stays the caller's.
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the target and draws the current scene at that output size (the
    // screen the framework sees scaled to it): the main camera's meshes and sprites,
    // then the UI canvases over them.
    void Draw(int width, int height);

    // Hangs Draw on the frame loop's render phase, at the renderer's output size
    // (the screen's size when it has none), followed by afterDraw (presenting,
    // screenshots); Detach (or destruction) removes it.
    void Attach(std::function<void()> afterDraw = {});
    void Detach();

    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    struct Impl;
    SDL_Renderer* renderer_;
    std::unique_ptr<Impl> impl_;
    int hook_ = -1;
};

// An off-screen drawing target: an SDL software renderer over a surface of a
// fixed size. Needs no display.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Renderer* renderer() const { return renderer_; }
    RgbaImage Read() const;

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace Engine
