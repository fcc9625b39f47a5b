/*
 * Turns WAV or Ogg Vorbis bytes held in memory into clips of interleaved float samples, or gives
 * no clip and a reason. A decode first walks the container itself (chunk sizes for WAV, page
 * checksums and then the codec headers for Ogg), and libsndfile opens the bytes only once that has
 * passed. The shape it reports is checked before the sample buffer is allocated. Clips made from
 * ready samples go through the same shape check. The size limit is the one changeable state that
 * calls share.
 */
#include "platform/AudioClip.h"

#include <ogg/ogg.h>
#include <sndfile.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

// Atomic because a decode on another thread may read it while it is being set.
std::atomic<uint64_t> g_maxClipBytes{AudioLimits{}.maxClipBytes};

constexpr int kMaxChannels = 2;
constexpr int kMaxFrequency = 384000;

// The bytes being decoded, read by libsndfile through its virtual I/O.
struct MemoryFile {
    // Not owned: the byte vector has to outlive the open sound file.
    const uint8_t* data;
    sf_count_t size;
    // Stays within 0..size; Read needs that for a valid clamp range.
    sf_count_t pos = 0;
};

sf_count_t FileLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

// Limits the offset rather than the sum, so base + offset cannot overflow. With 100 bytes and pos
// at 40, a relative seek by 90 is cut to 60 and ends at 100.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    else if (whence == SEEK_END) base = f->size;
    else if (whence != SEEK_SET) return -1;
    // Out-of-range offsets stop at the ends (a damaged header may point anywhere).
    if (offset < -base) offset = -base;
    if (offset > f->size - base) offset = f->size - base;
    f->pos = base + offset;
    return f->pos;
}

sf_count_t Read(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    // At the end of the bytes this gives 0, which tells the reader that the data is over; a
    // negative count also reads nothing.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, f->size - f->pos);
    if (n > 0) std::memcpy(ptr, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Puts the value together byte by byte, lowest first, so the result does not depend on the host's
// byte order or on alignment. WAV chunk sizes and Ogg page checksums are both stored this way.
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Bytes too short to hold the tag at that place count as no match, so callers may ask before they
// check the length.
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

// A RIFF WAVE file whose sample chunk lies whole inside the bytes (libsndfile
// would read a shorter clip from a cut file without a word).
bool CheckWav(const std::vector<uint8_t>& b, std::string& error) {
    // The first chunk follows the 12 bytes of RIFF, size and WAVE. The caller has matched both
    // tags, so at least 12 bytes exist and the subtraction below cannot wrap.
    for (size_t at = 12;;) {
        if (b.size() - at < 8) return error = "cut short (no sample data)", false;
        const uint64_t size = Le32(b.data() + at + 4);
        if (Tag(b, at, "data")) {
            if (size > b.size() - at - 8) return error = "cut short", false;
            return true;
        }
        // Chunks are padded to an even length: one at 12 with 15 bytes of content leads to 12 + 8
        // + 15 + 1 = 36. The sum is 64-bit, so a huge size cannot wrap round to an earlier place,
        // and the check after it keeps at within the bytes.
        const uint64_t next = at + 8 + size + (size & 1);
        if (next > b.size()) return error = "cut short", false;
        at = static_cast<size_t>(next);
    }
}

// The page checksum of the Ogg container (polynomial 0x04c11db7, not reflected).
const std::array<uint32_t, 256>& OggCrcTable() {
    // Built once, on first use; the language makes that initialisation safe across threads.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// Ogg pages back to back from the first byte to the last, each with a good
// checksum, the last one ending the stream: a cut or damaged stream is refused
// (its decoder would skip the bad pages and give a shorter clip).
bool CheckOgg(const std::vector<uint8_t>& b, std::string& error) {
    const auto& table = OggCrcTable();
    bool ended = false;
    for (size_t at = 0; at < b.size();) {
        if (!Tag(b, at, "OggS") || b.size() - at < 27) return error = "damaged (no Ogg page where one should start)", false;
        const size_t segments = b[at + 26];
        if (b.size() - at < 27 + segments) return error = "cut short", false;
        // A page is a 27-byte header, a table of segment lengths and the segments themselves. With
        // two segments of 255 and 10 bytes it takes 27 + 2 + 265 = 294 bytes.
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i) size += b[at + 27 + i];
        if (b.size() - at < size) return error = "cut short", false;
        uint32_t crc = 0;
        for (size_t i = 0; i < size; ++i) {
            // The checksum field, bytes 22 to 25, counts as zero because the sum was made before
            // it was filled in.
            const uint8_t byte = (i >= 22 && i < 26) ? 0 : b[at + i];
            crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
        }
        if (crc != Le32(b.data() + at + 22)) return error = "damaged (an Ogg page checksum does not match)", false;
        // Overwritten by each page, so after the loop it tells whether the last one carried the
        // end-of-stream flag.
        ended = (b[at + 5] & 0x04) != 0;
        at += size;
    }
    if (!ended) return error = "cut short (the stream does not end)", false;
    return true;
}

// The three Vorbis header packets of the stream's first pages read and set up a
// decoder: libsndfile keeps (leaks) what it made of headers that do not.
bool CheckVorbisHeaders(const std::vector<uint8_t>& b, std::string& error) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream{};
    bool streamMade = false;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    int headers = 0;
    bool bad = false;
    constexpr size_t kChunk = 16 << 10;
    for (size_t fed = 0; headers < 3 && !bad;) {
        ogg_page page;
        const int got = ogg_sync_pageout(&sync, &page);
        if (got == 0) {
            // Only what the headers need is handed over, a chunk at a time.
            if (fed == b.size()) break;
            const size_t n = std::min(kChunk, b.size() - fed);
            char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
            if (!buffer) break;
            std::memcpy(buffer, b.data() + fed, n);
            ogg_sync_wrote(&sync, static_cast<long>(n));
            fed += n;
            continue;
        }
        // Bytes were skipped in search of a page; the next call goes on from there.
        if (got < 0) continue;
        if (!streamMade) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamMade = true;
        }
        if (ogg_stream_pagein(&stream, &page) != 0) continue;  // another stream's page
        ogg_packet packet;
        // One page may complete several packets or none, so packets are drawn until the stream
        // asks for another page (0). A negative result is a gap in the data and counts as damage.
        for (int r; headers < 3 && (r = ogg_stream_packetout(&stream, &packet)) != 0;) {
            if (r < 0 || vorbis_synthesis_headerin(&info, &comment, &packet) != 0) {
                bad = true;
                break;
            }
            ++headers;
        }
    }
    // Headers can parse and still fail to set up a decoder, so one is made here as a trial and
    // dropped. That happens before info is cleared, because the decoder state refers to it.
    if (!bad && headers == 3) {
        vorbis_dsp_state dsp;
        if (vorbis_synthesis_init(&dsp, &info) == 0)
            vorbis_dsp_clear(&dsp);
        else
            bad = true;
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (streamMade) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    if (bad || headers < 3) return error = "damaged (no Vorbis stream, or its headers do not read)", false;
    return true;
}

// Rates, channels and the size against the limit; before the samples are made.
bool CheckShape(int channels, int frequency, uint64_t frames, std::string& error) {
    if (channels < 1 || channels > kMaxChannels)
        return error = "unsupported channel count " + std::to_string(channels), false;
    if (frequency < 1 || frequency > kMaxFrequency)
        return error = "unsupported sample rate " + std::to_string(frequency), false;
    if (frames == 0) return error = "holds no samples", false;
    const uint64_t limit = GetAudioLimits().maxClipBytes;
    const uint64_t perFrame = static_cast<uint64_t>(channels) * sizeof(float);
    // Dividing the limit avoids the overflow that multiplying a huge frame count could cause. The
    // default of 230,400,000 bytes allows 28,800,000 stereo frames at 8 bytes each. The channel
    // check above keeps perFrame from being 0.
    if (frames > limit / perFrame)
        return error = "over the clip limit (" + std::to_string(frames) + " frames of " +
                       (channels == 1 ? "mono" : "stereo") + "; " + std::to_string(limit) + " bytes allowed)",
               false;
    return true;
}

// Closes the handle on every way out of the decode, the early error returns included.
struct SndFile {
    SNDFILE* f = nullptr;
    ~SndFile() {
        if (f) sf_close(f);
    }
};

}  // namespace

void SetAudioLimits(const AudioLimits& limits) {
    g_maxClipBytes = limits.maxClipBytes ? limits.maxClipBytes : AudioLimits{}.maxClipBytes;
}

AudioLimits GetAudioLimits() { return AudioLimits{g_maxClipBytes.load()}; }

// Needs at least one channel, which both factories check first. The frame count is read from data
// before the move empties it; this rests on samples_ being declared ahead of data_.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : channels_(channels),
      frequency_(frequency),
      samples_(static_cast<int64_t>(data.size() / static_cast<size_t>(channels))),
      data_(std::move(data)) {
    setName(std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> data,
                                             std::string& error) {
    if (channels >= 1 && data.size() % static_cast<size_t>(channels) != 0)
        return error = "the samples do not fill whole frames", nullptr;
    // With no valid channel count this stays 0 instead of dividing by it, and CheckShape then
    // reports the channels, which it tests first.
    const uint64_t frames = channels >= 1 ? data.size() / static_cast<size_t>(channels) : 0;
    if (!CheckShape(channels, frequency, frames, error)) return nullptr;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(data)));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, const std::vector<uint8_t>& bytes, std::string& error) {
    // Only the two formats are read at all: other bytes never reach libsndfile's
    // other readers.
    const bool wav = Tag(bytes, 0, "RIFF") && Tag(bytes, 8, "WAVE");
    const bool ogg = !wav && Tag(bytes, 0, "OggS");
    if (!wav && !ogg) return error = "no WAV or OGG data", nullptr;
    if (wav ? !CheckWav(bytes, error) : !CheckOgg(bytes, error) || !CheckVorbisHeaders(bytes, error)) return nullptr;

    // Declared before the handle, so it is destroyed after it: libsndfile may still use the
    // callbacks while closing.
    MemoryFile file{bytes.data(), static_cast<sf_count_t>(bytes.size())};
    SF_VIRTUAL_IO io{FileLength, Seek, Read, Write, Tell};
    SF_INFO info{};
    SndFile sf;
    sf.f = sf_open_virtual(&io, SFM_READ, &info, &file);
    // There is no handle to ask after a failed open, so the reason comes from the library's global
    // error.
    if (!sf.f) return error = std::string("damaged (") + sf_strerror(nullptr) + ")", nullptr;
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int sub = info.format & SF_FORMAT_SUBMASK;
    // The library reads more encodings inside these containers than are accepted here, compressed
    // WAV kinds among them.
    const bool known = wav ? (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) &&
                                 (sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 ||
                                  sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT)
                           : major == SF_FORMAT_OGG && sub == SF_FORMAT_VORBIS;
    if (!known) return error = "unsupported sample format", nullptr;
    // Tested before the cast below, which would turn a negative length into a huge one.
    if (info.frames < 0) return error = "damaged (no length)", nullptr;
    if (!CheckShape(info.channels, info.samplerate, static_cast<uint64_t>(info.frames), error)) return nullptr;

    std::vector<float> data(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = 0;
    while (got < info.frames) {
        // Counts are in frames but the buffer is in values, hence got × channels. A read may give
        // less than asked; one that gives nothing ends the loop.
        const sf_count_t n = sf_readf_float(sf.f, data.data() + got * info.channels, info.frames - got);
        if (n <= 0) break;
        got += n;
    }
    // Asked before the count is compared, so a decoding error is reported as damage and not as a
    // short file.
    if (sf_error(sf.f) != SF_ERR_NO_ERROR) return error = std::string("damaged (") + sf_strerror(sf.f) + ")", nullptr;
    if (got != info.frames)
        return error = "cut short (" + std::to_string(got) + " of " + std::to_string(info.frames) + " frames)", nullptr;
    // A float file may hold values that are no numbers: they would silence the mix.
    for (float& v : data)
        if (!std::isfinite(v)) v = 0.0f;
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), info.channels, info.samplerate, std::move(data)));
}

}  // namespace Engine
