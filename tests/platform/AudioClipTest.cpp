// Audio clips: WAV of every sample format and OGG Vorbis decoded from memory, and
// the bytes that give no clip (no such file, cut short, damaged, unsupported, over
// the clip limit) with the reason, without a large allocation.
#include "platform/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/AudioFiles.h"
#include "tests/support/CountingAllocator.h"

using namespace Engine;

namespace AudioClipTests {
namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

std::vector<float> Sine(int frames, int channels, int rate) { return AudioFiles::Sine(frames, channels, rate, 440, 0.5f); }

class AudioClipTest : public ::testing::Test {
protected:
    void TearDown() override { SetAudioLimits({}); }
};

}  // namespace
}  // namespace AudioClipTests

using namespace AudioClipTests;

// Each format decodes to its channels, rate and frames, the samples within the
// format's precision of what was written.
TEST_F(AudioClipTest, EverySampleFormatDecodesToItsSamples) {
    const struct {
        const char* name;
        int format;
        int channels;
        int rate;
        float tolerance;
    } cases[] = {
        {"8-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, 1.0f / 127},
        {"16-bit stereo", kWav16, 2, 44100, 1.0f / 32767},
        {"24-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 1e-6f},
        {"32-bit stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 22050, 1e-6f},
        {"float mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 48000, 0},
        {"float stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 96000, 0},
        {"extensible 16-bit stereo", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, 48000, 1.0f / 32767},
        {"vorbis mono", kOgg, 1, 44100, 0.05f},
        {"vorbis stereo", kOgg, 2, 48000, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = c.rate / 4;
        const auto written = Sine(frames, c.channels, c.rate);
        const auto bytes = AudioFiles::Encode(c.format, c.channels, c.rate, written);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        auto clip = AudioClip::Decode("Click", bytes, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name(), "Click");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(frames) / static_cast<float>(c.rate));
        ASSERT_EQ(clip->data().size(), written.size());
        float worst = 0;
        for (size_t i = 0; i < written.size(); ++i) worst = std::max(worst, std::abs(clip->data()[i] - written[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

// Samples of a hand-made file land where they stand: 8-bit unsigned around 128,
// 16-bit signed, the float's values as they are (a value that is no number silent).
TEST_F(AudioClipTest, HandMadeFilesGiveTheirExactValues) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<float> samples;
    } cases[] = {
        {"8-bit", AudioFiles::Wav(1, 1, 8000, 8, {0x80, 0xC0, 0x40, 0x00}), {0.0f, 0.5f, -0.5f, -1.0f}},
        {"16-bit stereo", AudioFiles::Wav(1, 2, 8000, 16, {0x00, 0x40, 0x00, 0xC0}), {0.5f, -0.5f}},
        {"float", AudioFiles::Wav(3, 1, 8000, 32, {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x7F}), {1.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = AudioClip::Decode("x", c.bytes, error);
        ASSERT_TRUE(clip) << c.name << ": " << error;
        EXPECT_EQ(clip->data(), c.samples) << c.name;
    }
}

TEST_F(AudioClipTest, BytesThatAreNoGoodClipGiveNoneAndTheReason) {
    const auto wav = AudioFiles::Encode(kWav16, 1, 8000, Sine(800, 1, 8000));
    const auto ogg = AudioFiles::Encode(kOgg, 1, 44100, Sine(3 * 44100, 1, 44100));
    const auto pages = AudioFiles::OggPages(ogg);
    ASSERT_GE(pages.size(), 4u);
    auto cut = [](std::vector<uint8_t> b, size_t size) {
        b.resize(size);
        return b;
    };
    auto flipped = [](std::vector<uint8_t> b, size_t at) {
        b[at] ^= 0x55;
        return b;
    };
    // The comment header's "vorbis" misspelt, the page's checksum mended.
    auto badHeader = [&pages](std::vector<uint8_t> b) {
        b[pages[1] + 27 + b[pages[1] + 26] + 1] = 'x';
        AudioFiles::MendOggPage(b, pages[1]);
        return b;
    };
    auto withTail = [](std::vector<uint8_t> b, const std::string& tail) {
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    const std::string png = "\x89PNG\r\n\x1a\n";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"nothing", {}, "no WAV or OGG data"},
        {"a text", {'h', 'e', 'l', 'l', 'o'}, "no WAV or OGG data"},
        {"a PNG", {png.begin(), png.end()}, "no WAV or OGG data"},
        {"a bare RIFF", {'R', 'I', 'F', 'F'}, "no WAV or OGG data"},
        {"a WAV cut in its header", cut(wav, 20), "cut short"},
        {"a WAV without sample data", cut(wav, 36), "cut short"},
        {"a WAV cut in its samples", cut(wav, wav.size() - 10), "cut short"},
        {"a WAV that claims more samples", AudioFiles::Wav(1, 1, 8000, 16, {0, 0, 0, 0}, 4000), "cut short"},
        {"a WAV of no samples", AudioFiles::Wav(1, 1, 8000, 16, {}), "no samples"},
        {"a WAV of nonsense shape", AudioFiles::Wav(1, 0, 0, 16, {0, 0, 0, 0}), "damaged"},
        {"a WAV in mu-law", AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000, Sine(800, 1, 8000)),
         "unsupported sample format"},
        {"a WAV of three channels", AudioFiles::Encode(kWav16, 3, 8000, std::vector<float>(300, 0.25f)),
         "unsupported channel count 3"},
        {"an OGG cut in half", cut(ogg, ogg.size() / 2), "cut short"},
        {"an OGG cut after a page", cut(ogg, pages[pages.size() - 1]), "cut short"},
        {"an OGG with a damaged page", flipped(ogg, pages[2] + 40), "checksum"},
        {"an OGG with bytes after its end", withTail(ogg, "junk"), "damaged"},
        {"an OGG whose Vorbis header is damaged", badHeader(ogg), "headers do not read"},
        {"an OGG of Opus", AudioFiles::Encode(SF_FORMAT_OGG | SF_FORMAT_OPUS, 1, 48000, Sine(4800, 1, 48000)),
         "no Vorbis stream"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::Decode("x", c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// The limit counts the decoded bytes, four per sample of each channel; a clip at
// the limit decodes, one frame more does not.
TEST_F(AudioClipTest, AClipOverTheLimitIsRefused) {
    SetAudioLimits({.maxClipBytes = 4000});
    const struct {
        int channels;
        int frames;
        bool decodes;
    } cases[] = {{1, 1000, true}, {1, 1001, false}, {2, 500, true}, {2, 501, false}};
    for (const auto& c : cases) {
        const auto bytes = AudioFiles::Encode(kWav16, c.channels, 8000, std::vector<float>(c.frames * c.channels, 0.1f));
        std::string error;
        EXPECT_EQ(AudioClip::Decode("x", bytes, error) != nullptr, c.decodes) << c.channels << "x" << c.frames;
        if (!c.decodes) {
            EXPECT_NE(error.find("over the clip limit"), std::string::npos) << error;
        }
        std::string made;
        EXPECT_EQ(AudioClip::Create("x", c.channels, 8000, std::vector<float>(c.frames * c.channels), made) != nullptr,
                  c.decodes);
    }
    SetAudioLimits({});
    EXPECT_EQ(GetAudioLimits().maxClipBytes, uint64_t{600} * 48000 * 2 * 4);
}

// Ten seconds of silence take a few kilobytes as Vorbis and two megabytes decoded:
// over a small limit, the clip is refused before its samples are allocated.
TEST_F(AudioClipTest, TheDecodedSizeIsCheckedBeforeAnythingIsAllocated) {
    const auto ogg = AudioFiles::Encode(kOgg, 1, 48000, std::vector<float>(10 * 48000, 0.0f));
    ASSERT_LT(ogg.size(), 64u << 10);
    SetAudioLimits({.maxClipBytes = 64 << 10});
    TestSupport::ByteMeter meter;
    std::string error;
    EXPECT_FALSE(AudioClip::Decode("x", ogg, error));
    EXPECT_NE(error.find("over the clip limit (480000 frames of mono; 65536 bytes allowed)"), std::string::npos) << error;
    EXPECT_LT(meter.peak(), 1 << 20);
}

TEST_F(AudioClipTest, MadeClipsFollowTheSameRules) {
    const struct {
        int channels;
        int frequency;
        size_t values;
        const char* reason;
    } cases[] = {
        {1, 48000, 10, nullptr},
        {2, 44100, 10, nullptr},
        {2, 44100, 9, "whole frames"},
        {3, 44100, 9, "channel count 3"},
        {0, 44100, 9, "channel count 0"},
        {1, 0, 10, "sample rate 0"},
        {1, 384001, 10, "sample rate 384001"},
        {1, 48000, 0, "no samples"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = AudioClip::Create("made", c.channels, c.frequency, std::vector<float>(c.values, 0.5f), error);
        if (!c.reason) {
            ASSERT_TRUE(clip) << error;
            EXPECT_EQ(clip->samples(), static_cast<int64_t>(c.values) / c.channels);
            continue;
        }
        EXPECT_FALSE(clip);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
