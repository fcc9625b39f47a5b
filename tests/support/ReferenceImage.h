#pragma once
// Pictures compared with reference PNGs kept in the repository, within a small
// difference per channel of each pixel. GF_UPDATE_REFERENCES=1 writes the
// references anew from what was drawn; on a mismatch the picture drawn and a
// difference image (red where a pixel is off) are kept in render-failures/ of the
// test's working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SceneRenderer.h"
#include "tests/support/TestSupport.h"

namespace TestSupport {

// The largest difference of one channel of one pixel that still matches.
constexpr int kReferenceTolerance = 24;

// The reference `name` of the tests in tests/<folder>/references.
inline std::filesystem::path ReferencePath(const std::string& folder, const std::string& name) {
    return std::filesystem::path(SourceDir()) / "tests" / folder / "references" / (name + ".png");
}

inline void ExpectMatchesReference(const Engine::RgbaImage& image, const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path ref = ReferencePath(folder, name);
    std::string error;
    if (const char* update = std::getenv("GF_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        fs::create_directories(ref.parent_path());
        ASSERT_TRUE(Engine::WritePng(ref.string(), image, error)) << error;
        return;
    }
    Engine::RgbaImage expected;
    ASSERT_TRUE(Engine::ReadPng(ref.string(), expected, error)) << error << " (GF_UPDATE_REFERENCES=1 writes it)";
    ASSERT_EQ(expected.width, image.width);
    ASSERT_EQ(expected.height, image.height);
    ASSERT_EQ(expected.pixels.size(), image.pixels.size());
    Engine::RgbaImage diff{image.width, image.height, std::vector<uint8_t>(image.pixels.size(), 0)};
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int(image.pixels[i + c]) - int(expected.pixels[i + c])));
        worst = std::max(worst, d);
        const bool bad = d > kReferenceTolerance;
        off += bad ? 1 : 0;
        diff.pixels[i] = bad ? 255 : static_cast<uint8_t>(image.pixels[i] / 4);
        diff.pixels[i + 1] = bad ? 0 : static_cast<uint8_t>(image.pixels[i + 1] / 4);
        diff.pixels[i + 2] = bad ? 0 : static_cast<uint8_t>(image.pixels[i + 2] / 4);
        diff.pixels[i + 3] = 255;
    }
    if (off == 0) return;
    const fs::path dir = fs::current_path() / "render-failures";
    fs::create_directories(dir);
    Engine::WritePng((dir / (name + ".png")).string(), image, error);
    Engine::WritePng((dir / (name + ".diff.png")).string(), diff, error);
    ADD_FAILURE() << name << ": " << off << " pixels differ from " << ref << " by more than " << kReferenceTolerance
                  << " (worst " << worst << "); the picture and its difference are in " << dir;
}

}  // namespace TestSupport
