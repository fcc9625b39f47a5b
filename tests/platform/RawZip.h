#pragma once
// ZIP archives written byte by byte (no libzip), so that a test can record sizes,
// checksums and methods that disagree with the bytes an entry holds.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace PlatformTest {

struct RawEntry {
    std::string name;
    std::string stored;   // the entry's bytes as they lie in the archive
    uint16_t method = 0;  // 0 stored, 8 deflated
    uint64_t size = 0;    // the recorded inflated size
    uint32_t crc = 0;     // the recorded CRC-32
};

inline uint32_t Crc32(const std::string& data) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

inline RawEntry StoredEntry(std::string name, const std::string& data) {
    return RawEntry{std::move(name), data, 0, data.size(), Crc32(data)};
}

inline RawEntry DeflatedEntry(std::string name, const std::string& data) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return RawEntry{std::move(name), std::move(out), 8, data.size(), Crc32(data)};
}

// The archive; a recorded size of 4 GiB or more goes into a zip64 field.
inline std::vector<uint8_t> RawZip(const std::vector<RawEntry>& entries) {
    std::vector<uint8_t> out, directory;
    auto put = [](std::vector<uint8_t>& v, uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto putText = [](std::vector<uint8_t>& v, const std::string& s) { v.insert(v.end(), s.begin(), s.end()); };
    for (const RawEntry& e : entries) {
        const bool wide = e.size >= 0xFFFFFFFFu;
        const uint64_t size32 = wide ? 0xFFFFFFFFu : e.size;
        const uint64_t offset = out.size();
        auto common = [&](std::vector<uint8_t>& v) {
            put(v, wide ? 45 : 20, 2);  // version needed
            put(v, 0, 2);               // flags
            put(v, e.method, 2);
            put(v, 0, 2);               // time
            put(v, 0x21, 2);            // date: 1980-01-01
            put(v, e.crc, 4);
            put(v, e.stored.size(), 4);
            put(v, size32, 4);
            put(v, e.name.size(), 2);
            put(v, wide ? 12 : 0, 2);  // extra field length
        };
        auto extra = [&](std::vector<uint8_t>& v) {
            if (!wide) return;
            put(v, 1, 2);  // zip64 field
            put(v, 8, 2);
            put(v, e.size, 8);
        };
        put(out, 0x04034b50, 4);
        common(out);
        putText(out, e.name);
        extra(out);
        putText(out, e.stored);

        put(directory, 0x02014b50, 4);
        put(directory, 45, 2);  // made by
        common(directory);
        put(directory, 0, 2);  // comment length
        put(directory, 0, 2);  // disk
        put(directory, 0, 2);  // internal attributes
        put(directory, 0, 4);  // external attributes
        put(directory, offset, 4);
        putText(directory, e.name);
        extra(directory);
    }
    const uint64_t directoryOffset = out.size();
    out.insert(out.end(), directory.begin(), directory.end());
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, entries.size(), 2);
    put(out, entries.size(), 2);
    put(out, directory.size(), 4);
    put(out, directoryOffset, 4);
    put(out, 0, 2);
    return out;
}

// The index entry of a bundle listing one text asset per given entry.
inline RawEntry BundleIndex(const std::string& bundleName, const std::vector<std::string>& entryNames) {
    std::string text = R"({"name":")" + bundleName + R"(","assets":[)";
    for (size_t i = 0; i < entryNames.size(); ++i) {
        if (i) text += ',';
        text += R"({"path":"assets/)" + entryNames[i] + R"(.txt","type":"text","entry":")" + entryNames[i] + R"("})";
    }
    return StoredEntry("bundle.json", text + "]}");
}

}  // namespace PlatformTest
