#pragma once
// Screenshots of a run: every frame is drawn into an off-screen target of a fixed
// size (headless) or into a window's renderer, and the chosen frames are written as
// PNG files into a folder.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/SceneRenderer.h"

namespace VantorApp {

class Screenshots {
public:
    // Draws at width × height; writes DIR/frame-NNNNNN.png for the frames whose
    // number is a multiple of every (none for 0).
    Screenshots(std::string dir, int every, int width, int height);
    // Draws into that renderer (a window's, which stays the caller's) at its output
    // size, reads the chosen frames back from it, then calls afterDraw (presenting).
    Screenshots(std::string dir, int every, SDL_Renderer* target, std::function<void()> afterDraw);
    ~Screenshots();
    Screenshots(const Screenshots&) = delete;
    Screenshots& operator=(const Screenshots&) = delete;

    // Makes the folder and hangs the drawing on the frame loop; false after one
    // line on standard error when the folder cannot be made.
    bool Start();
    // Writes the last frame drawn (its numbered file when not written yet, and
    // last.png) and stops drawing; false when any screenshot could not be written.
    bool Finish();

private:
    bool Write(const std::string& name);
    std::string dir_;
    int every_;
    std::optional<Engine::OffscreenTarget> offscreen_;
    SDL_Renderer* target_;
    std::function<void()> afterDraw_;
    std::unique_ptr<Engine::SceneRenderer> renderer_;
    long long lastWritten_ = -1;
    long long lastDrawn_ = -1;
    bool failed_ = false;
};

}  // namespace VantorApp
