#pragma once
// Sound files made in memory for the audio tests (and the fuzz target's seeds):
// written by libsndfile in any format it writes, or a WAV header put together by
// hand over given bytes; and the page layout of an Ogg stream, to damage one page
// and mend its checksum.
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace AudioFiles {

// Interleaved frames of a sine of that frequency and amplitude, the right channel
// (when stereo) at half the left's amplitude.
inline std::vector<float> Sine(int frames, int channels, int rate, double frequency, float amplitude) {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / rate));
        out.push_back(v);
        if (channels == 2) out.push_back(v * 0.5f);
    }
    return out;
}

namespace detail {
struct Buffer {
    std::vector<uint8_t> bytes;
    sf_count_t pos = 0;
};
inline sf_count_t Length(void* u) { return static_cast<sf_count_t>(static_cast<Buffer*>(u)->bytes.size()); }
inline sf_count_t Seek(sf_count_t offset, int whence, void* u) {
    auto* b = static_cast<Buffer*>(u);
    const sf_count_t base = whence == SEEK_CUR ? b->pos : whence == SEEK_END ? Length(u) : 0;
    b->pos = base + offset < 0 ? 0 : base + offset;
    return b->pos;
}
inline sf_count_t Read(void* ptr, sf_count_t count, void* u) {
    auto* b = static_cast<Buffer*>(u);
    const sf_count_t left = Length(u) - b->pos;
    const sf_count_t n = count < left ? count : (left > 0 ? left : 0);
    if (n > 0) std::memcpy(ptr, b->bytes.data() + b->pos, static_cast<size_t>(n));
    b->pos += n;
    return n;
}
inline sf_count_t Write(const void* ptr, sf_count_t count, void* u) {
    auto* b = static_cast<Buffer*>(u);
    if (b->pos + count > Length(u)) b->bytes.resize(static_cast<size_t>(b->pos + count));
    std::memcpy(b->bytes.data() + b->pos, ptr, static_cast<size_t>(count));
    b->pos += count;
    return count;
}
inline sf_count_t Tell(void* u) { return static_cast<Buffer*>(u)->pos; }
}  // namespace detail

// The samples written by libsndfile in that format (SF_FORMAT_WAV | SF_FORMAT_PCM_16,
// SF_FORMAT_OGG | SF_FORMAT_VORBIS, ...); empty when it cannot write them.
inline std::vector<uint8_t> Encode(int format, int channels, int rate, const std::vector<float>& samples) {
    detail::Buffer buffer;
    SF_VIRTUAL_IO io{detail::Length, detail::Seek, detail::Read, detail::Write, detail::Tell};
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &buffer);
    if (!f) return {};
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    sf_close(f);
    return ok ? buffer.bytes : std::vector<uint8_t>{};
}

inline void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A RIFF WAVE file by hand: a "fmt " chunk (format 1 PCM or 3 float) and a "data"
// chunk that says it holds dataSize bytes, followed by the given bytes.
inline std::vector<uint8_t> Wav(int formatTag, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                                uint32_t dataSize) {
    std::vector<uint8_t> out;
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    PutLe(out, 36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);
    PutLe(out, static_cast<uint32_t>(formatTag), 2);
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(rate), 4);
    PutLe(out, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    PutLe(out, static_cast<uint32_t>(channels * bits / 8), 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    tag("data");
    PutLe(out, dataSize, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}
inline std::vector<uint8_t> Wav(int formatTag, int channels, int rate, int bits, const std::vector<uint8_t>& data) {
    return Wav(formatTag, channels, rate, bits, data, static_cast<uint32_t>(data.size()));
}

// Where each page of an Ogg stream starts (the stream's own layout, unchecked).
inline std::vector<size_t> OggPages(const std::vector<uint8_t>& b) {
    std::vector<size_t> pages;
    for (size_t at = 0; at + 27 <= b.size() && std::memcmp(b.data() + at, "OggS", 4) == 0;) {
        pages.push_back(at);
        const size_t segments = b[at + 26];
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments && at + 27 + i < b.size(); ++i) size += b[at + 27 + i];
        at += size;
    }
    return pages;
}

// Writes the right checksum into the page that starts at `at`.
inline void MendOggPage(std::vector<uint8_t>& b, size_t at) {
    const size_t segments = b[at + 26];
    size_t size = 27 + segments;
    for (size_t i = 0; i < segments; ++i) size += b[at + 27 + i];
    std::memset(b.data() + at + 22, 0, 4);
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(b[at + i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) b[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

}  // namespace AudioFiles
