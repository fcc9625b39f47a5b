/*
 * Draws the frames of the loop into one renderer, owned or the caller's, and saves some of them as
 * PNG files. The callback hung up by Start records which frame was drawn and which was last saved,
 * and Finish uses both to save the last frame without repeating work. Finish does its work only
 * after a successful Start.
 */
#include "app/Screenshots.h"

#include <cstdio>
#include <utility>
#include <filesystem>
#include <iostream>

#include "platform/Time.h"

namespace VantorApp {

// offscreen_ is declared before target_, so it already exists when its renderer is taken here.
Screenshots::Screenshots(std::string dir, int every, int width, int height)
    : dir_(std::move(dir)), every_(every), offscreen_(std::in_place, width, height), target_(offscreen_->renderer()) {}

Screenshots::Screenshots(std::string dir, int every, SDL_Renderer* target, std::function<void()> afterDraw)
    : dir_(std::move(dir)), every_(every), target_(target), afterDraw_(std::move(afterDraw)) {}

Screenshots::~Screenshots() {
    // The drawing callback captures this, so it must be unhooked before the members go.
    if (renderer_) renderer_->Detach();
}

bool Screenshots::Start() {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec || !std::filesystem::is_directory(dir_, ec)) {
        std::cerr << "vantor_puzzle: cannot use the screenshot folder " << dir_ << "\n";
        return false;
    }
    if (!target_) {
        std::cerr << "vantor_puzzle: cannot draw off-screen\n";
        return false;
    }
    renderer_ = std::make_unique<Engine::SceneRenderer>(target_);
    renderer_->Attach([this] {
        lastDrawn_ = Engine::Time::frameCount();
        if (every_ > 0 && lastDrawn_ % every_ == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06lld.png", lastDrawn_);
            // Recorded only on success, so Finish tries a failed last frame again.
            if (Write(name)) lastWritten_ = lastDrawn_;
        }
        // Runs after the read-back, because presenting may invalidate the back buffer's pixels.
        if (afterDraw_) afterDraw_();
    });
    return true;
}

bool Screenshots::Write(const std::string& name) {
    std::string error;
    const std::string path = (std::filesystem::path(dir_) / name).string();
    if (Engine::WritePng(path, Engine::ReadPixels(target_), error)) return true;
    if (!failed_) std::cerr << "vantor_puzzle: cannot write the screenshot " << path << ": " << error << "\n";
    // Stays set: one failure makes Finish return false even if later writes succeed, and only the
    // first is printed.
    failed_ = true;
    return false;
}

bool Screenshots::Finish() {
    if (!renderer_) return !failed_;
    renderer_->Detach();
    if (lastDrawn_ >= 0) {
        // With an interval of 50 and a last frame of 120, frame 100 is already saved and 120 is
        // written here.
        if (lastWritten_ != lastDrawn_) {
            char name[32];
            std::snprintf(name, sizeof name, "frame-%06lld.png", lastDrawn_);
            Write(name);
        }
        Write("last.png");
    }
    // A second Finish then writes nothing and returns the same result.
    renderer_.reset();
    return !failed_;
}

}  // namespace VantorApp
