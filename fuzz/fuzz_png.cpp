// Fuzz target: the PNG reader (the texture's, which the renderer's ReadPng and every
// texture asset go through) over arbitrary bytes. The first byte picks what the
// rest becomes:
//   0  the bytes as they are;
//   1  a PNG signature and a well-formed header chunk whose declared width, height,
//      bit depth and colour type come from the next bytes (sizes up to 2^31 - 1),
//      followed by the rest as the file's further chunks;
//   2  a good small image with the rest written over it from a byte offset.
// A read either fails with a reason or gives an image within the limits, whose
// pixels are exactly width × height × 4 bytes; an image declared beyond the limits
// is refused before its pixels are allocated (the run's malloc limit catches any
// allocation of the declared size). A read image drawn off-screen and written back
// as PNG reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneRenderer.h"
#include "platform/Texture.h"

namespace {
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_png: %s\n", what);
    std::abort();
}

uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

uint32_t Take32(const uint8_t* p, size_t n, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | (at + i < n ? p[at + i] : 0);
    return v & 0x7FFFFFFFu;
}

// The signature, an IHDR chunk from the bytes, then the rest of the bytes.
std::vector<uint8_t> WithHeader(const uint8_t* p, size_t n) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> chunk{'I', 'H', 'D', 'R'};
    Put32(chunk, Take32(p, n, 0) % 2 ? Take32(p, n, 0) : Take32(p, n, 0) % 4096 + 1);
    Put32(chunk, Take32(p, n, 4) % 2 ? Take32(p, n, 4) : Take32(p, n, 4) % 4096 + 1);
    static const uint8_t depths[] = {1, 2, 4, 8, 16};
    static const uint8_t kinds[] = {0, 2, 3, 4, 6};
    chunk.push_back(depths[(n > 8 ? p[8] : 0) % 5]);
    chunk.push_back(kinds[(n > 9 ? p[9] : 0) % 5]);
    chunk.push_back(0);
    chunk.push_back(0);
    chunk.push_back(n > 10 ? p[10] % 2 : 0);
    Put32(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    Put32(out, Crc(chunk.data(), chunk.size()));
    if (n > 11) out.insert(out.end(), p + 11, p + n);
    return out;
}

std::vector<uint8_t> GoodPng() {
    Engine::Texture2D t(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) t.SetPixel(x, y, Engine::Color(x / 4.0f, y / 2.0f, 0.5f, 1));
    t.Apply();
    return t.EncodeToPNG();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        return true;
    }();
    (void)ready;
    constexpr uint32_t kMaxSide = 1024;
    constexpr uint64_t kMaxPixels = 256u * 1024u;
    Engine::SetImageLimits({kMaxSide, kMaxPixels});
    if (size == 0) return 0;
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    std::vector<uint8_t> bytes;
    switch (data[0] % 3) {
        case 0:
            bytes.assign(rest, rest + n);
            break;
        case 1:
            bytes = WithHeader(rest, n);
            break;
        default: {
            static const std::vector<uint8_t> good = GoodPng();
            bytes = good;
            const size_t at = n ? rest[0] % bytes.size() : 0;
            for (size_t i = 1; i < n && at + i - 1 < bytes.size(); ++i) bytes[at + i - 1] = rest[i];
            break;
        }
    }
    std::string error;
    auto texture = Engine::Texture2D::FromPNG(bytes, error);
    if (!texture) {
        if (error.empty()) Fail("a refused image without a reason");
        return 0;
    }
    const auto w = static_cast<uint64_t>(texture->width()), h = static_cast<uint64_t>(texture->height());
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) Fail("an image beyond the limits");
    if (texture->appliedPixels().size() != w * h * 4) Fail("pixels of another size than declared");
    // Back to PNG and read again: the same pixels.
    const auto again = texture->EncodeToPNG();
    auto back = Engine::Texture2D::FromPNG(again, error);
    if (!back || back->appliedPixels() != texture->appliedPixels()) Fail("a written image reads differently");
    return 0;
}
