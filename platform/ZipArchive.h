#pragma once
// Reading ZIP archives (libzip): bundles and the packaged app data; and an archive
// of one entry written in memory.
//
// Opening an archive reads its directory only; an entry is inflated when it is
// read. Before anything is allocated for an entry its recorded sizes are checked:
// the inflated size against the entry limit, the stored size against the archive,
// and the inflated size against what the stored bytes can hold (deflate inflates
// at most 1032-fold; a stored entry is its own size). Every read runs to the end
// of the entry so that its CRC-32 is checked: a damaged entry is an error, never
// changed bytes. Only stored and deflated entries are read. An archive with more
// entries than the entry-count limit, or whose entry names repeat (names carry no
// checksum: a damaged name could make one entry stand for another), is refused at
// open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Zip {

struct Limits {
    // What one entry may inflate to.
    uint64_t maxEntryBytes = uint64_t{64} << 20;
    // What the entries of one bundle may inflate to together (checked at open).
    uint64_t maxBundleBytes = uint64_t{512} << 20;
    // How many entries one archive may hold (checked at open).
    uint64_t maxEntries = 65536;
};
// In force for every later open and read (any thread); a zero field keeps its
// default. The framework installs its settings here at start-up.
void SetLimits(const Limits& limits);
Limits GetLimits();

// A seekable stream of archive bytes (a deciphering stream, for one).
class SourceStream {
public:
    virtual ~SourceStream() = default;
    virtual uint64_t Length() const = 0;
    virtual void Seek(uint64_t position) = 0;
    // Up to count bytes; 0 at the end. Raises on a read error.
    virtual size_t Read(uint8_t* out, size_t count) = 0;
};

class Archive {
public:
    // The archive held in memory (kept by the archive) or a file; null and the
    // reason when the bytes are no readable archive.
    static std::unique_ptr<Archive> FromMemory(std::vector<uint8_t> bytes, std::string& error);
    // A file is read from the byte offset on (a header in front of the archive);
    // the file stays open while the archive lives.
    static std::unique_ptr<Archive> FromFile(const std::string& path, std::string& error, uint64_t offset = 0);
    // An archive read through a stream (kept by the archive); libzip seeks and reads
    // it as it needs. A stream that ends before its length fails the read.
    static std::unique_ptr<Archive> FromStream(std::unique_ptr<SourceStream> stream, std::string& error);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool Has(const std::string& entry) const;
    // Entry names in directory order.
    std::vector<std::string> Names() const;
    // The sum of the recorded inflated sizes of every entry.
    uint64_t RecordedBytes() const;
    // The inflated bytes of an entry; false and the reason when it is missing,
    // beyond the limits, damaged or of an unsupported kind.
    bool Read(const std::string& entry, std::vector<uint8_t>& out, std::string& error) const;

private:
    struct Impl;
    explicit Archive(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// One entry of an archive file; false when it has no such entry, and false with
// one error line when the file is no readable archive or the entry cannot be read.
bool ReadEntry(const std::string& archiveFile, const std::string& entry, std::vector<uint8_t>& out);

// An archive of one deflated entry, built in memory; false and the reason when
// libzip refuses.
bool WriteOneEntry(const std::string& entry, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& archive,
                   std::string& error);

}  // namespace Engine::Zip
