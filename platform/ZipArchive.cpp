/*
 * Reads ZIP archives through libzip from memory, a file or a stream, and writes one-entry archives
 * into memory. Each From function builds an Impl and a libzip source and hands both to Impl::Open,
 * which checks the directory before an Archive exists. Read checks the recorded facts of an entry
 * before it allocates, then reads to the very end so that libzip's own checks run. Failures come
 * back as text in error, which ReadEntry logs. The limits are shared by the whole process and
 * looked up at each check.
 */
#include "platform/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/Log.h"

namespace Engine::Zip {
namespace {
// Deflate emits at least two bits for a 258-byte copy (the longest match).
constexpr uint64_t kMaxDeflateRatio = 1032;

// Each limit is atomic by itself, not the three as a set.
std::atomic<uint64_t> g_maxEntryBytes{Limits{}.maxEntryBytes};
std::atomic<uint64_t> g_maxBundleBytes{Limits{}.maxBundleBytes};
std::atomic<uint64_t> g_maxEntries{Limits{}.maxEntries};

std::string Text(uint64_t n) { return std::to_string(n); }

// Why an entry with these recorded facts cannot be read, or empty when it can be.
std::string CheckRecorded(const zip_stat_t& st, uint64_t archiveBytes) {
    // libzip marks in valid which fields it filled in; the others must not be read.
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if ((st.valid & needed) != needed) return "its sizes are not recorded";
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return "it is enciphered";
    // One entry cannot hold more stored bytes than the whole archive. This also bounds comp_size
    // before it is multiplied below.
    if (st.comp_size > archiveBytes)
        return "it records " + Text(st.comp_size) + " stored bytes in an archive of " + Text(archiveBytes);
    if (st.comp_method == ZIP_CM_STORE) {
        if (st.size != st.comp_size)
            return "it is stored as " + Text(st.comp_size) + " bytes but records " + Text(st.size);
    } else if (st.comp_method == ZIP_CM_DEFLATE) {
        // Two bits for 258 bytes make 1032 bytes for each stored byte. An entry of 10 stored bytes
        // may thus record up to 10320 bytes, and 10321 is refused before any memory is taken for
        // it.
        if (st.size > st.comp_size * kMaxDeflateRatio)
            return "it records " + Text(st.size) + " bytes, more than its " + Text(st.comp_size) +
                   " stored bytes can inflate to";
    } else {
        return "its compression method " + Text(st.comp_method) + " is not supported";
    }
    const uint64_t limit = GetLimits().maxEntryBytes;
    if (st.size > limit) return "it records " + Text(st.size) + " bytes, beyond the limit of " + Text(limit);
    return std::string();
}

// Reads an opened entry to its end (where libzip compares the CRC-32 and the
// size) into out, which holds the recorded size already.
std::string ReadToEnd(zip_file_t* f, std::vector<uint8_t>& out) {
    // zip_fread may give fewer bytes than asked, hence the loop. An empty entry skips it and goes
    // straight to the probe below.
    size_t got = 0;
    while (got < out.size()) {
        const zip_int64_t n = zip_fread(f, out.data() + got, out.size() - got);
        if (n < 0) return zip_file_strerror(f);
        if (n == 0) return "it ends after " + Text(got) + " of its " + Text(out.size()) + " recorded bytes";
        got += static_cast<size_t>(n);
    }
    // Filling out does not yet prove the end was reached. Reading one more byte makes libzip meet
    // the end and compare the checksum, and it also shows an entry longer than recorded.
    uint8_t more = 0;
    const zip_int64_t n = zip_fread(f, &more, 1);
    if (n < 0) return zip_file_strerror(f);
    if (n > 0) return "it is longer than its " + Text(out.size()) + " recorded bytes";
    return std::string();
}
}  // namespace

// A zero field selects the default for that limit; it does not mean unlimited. Archives already
// open use the new entry size limit at their next Read.
void SetLimits(const Limits& limits) {
    const Limits defaults;
    g_maxEntryBytes = limits.maxEntryBytes ? limits.maxEntryBytes : defaults.maxEntryBytes;
    g_maxBundleBytes = limits.maxBundleBytes ? limits.maxBundleBytes : defaults.maxBundleBytes;
    g_maxEntries = limits.maxEntries ? limits.maxEntries : defaults.maxEntries;
}

Limits GetLimits() { return Limits{g_maxEntryBytes.load(), g_maxBundleBytes.load(), g_maxEntries.load()}; }

// Owns all that libzip refers to while the archive is open, so it must outlive za. The
// destructor's body runs before the members go, so zip_discard can still reach the bytes or call
// the stream.
struct Archive::Impl {
    std::vector<uint8_t> bytes;  // the archive when held in memory
    uint64_t archiveBytes = 0;
    // The archive read through a stream, where libzip stands in it, and its last error.
    std::unique_ptr<SourceStream> stream;
    // Counted from the start of the archive and kept in step with the stream: open and seek set
    // both, a full read advances both.
    uint64_t position = 0;
    // Zeroed here so that the destructor may finish it even when the archive does not come from a
    // stream.
    zip_error_t streamError{};
    zip_t* za = nullptr;
    ~Impl() {
        if (za) zip_discard(za);
        zip_error_fini(&streamError);
    }

    // libzip calls this for each operation on a stream source, with the Impl as user. The Impl
    // must therefore keep its address: moving the unique_ptr is fine, moving the object is not.
    // Exceptions of the stream are turned into a read error here, as they must not travel through
    // libzip's C code.
    static zip_int64_t StreamCommand(void* user, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
        auto* self = static_cast<Impl*>(user);
        try {
            switch (cmd) {
            case ZIP_SOURCE_OPEN:
                self->position = 0;
                self->stream->Seek(0);
                return 0;
            case ZIP_SOURCE_READ: {
                // The request is cut to what is left: at position 900 of 1000, a request for 4096
                // bytes wants 100. At the end it wants 0 and returns 0, which libzip takes as the
                // end of the data.
                const uint64_t left = self->archiveBytes - self->position;
                const size_t want = static_cast<size_t>(std::min<uint64_t>(len, left));
                size_t got = 0;
                while (got < want) {
                    const size_t n = self->stream->Read(static_cast<uint8_t*>(data) + got, want - got);
                    if (n == 0) break;
                    got += n;
                }
                // The stream ended before the length it gave, so this is an error and not a normal
                // end.
                if (got < want) {
                    zip_error_set(&self->streamError, ZIP_ER_EOF, 0);
                    return -1;
                }
                self->position += got;
                return static_cast<zip_int64_t>(got);
            }
            case ZIP_SOURCE_CLOSE:
                // The stream stays with the Impl, as libzip may open the source again.
                return 0;
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                // libzip needs the total size to look for the directory, which stands at the end
                // of a ZIP file.
                st->size = self->archiveBytes;
                st->comp_size = self->archiveBytes;
                st->comp_method = ZIP_CM_STORE;
                st->encryption_method = ZIP_EM_NONE;
                st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
                return sizeof(*st);
            }
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&self->streamError, data, len);
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_SEEK: {
                // Works out the target from the start, the current position or the end, and
                // refuses one outside the archive, with the reason in streamError.
                const zip_int64_t to = zip_source_seek_compute_offset(
                    self->position, self->archiveBytes, data, len, &self->streamError);
                if (to < 0) return -1;
                self->position = static_cast<uint64_t>(to);
                self->stream->Seek(self->position);
                return 0;
            }
            case ZIP_SOURCE_TELL:
                return static_cast<zip_int64_t>(self->position);
            case ZIP_SOURCE_SUPPORTS:
                // Seek and tell must be listed, since libzip reads the directory at the end before
                // the entries. The -1 ends the argument list.
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                      ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
            default:
                zip_error_set(&self->streamError, ZIP_ER_OPNOTSUPP, 0);
                return -1;
            }
        } catch (const std::exception&) {
            zip_error_set(&self->streamError, ZIP_ER_READ, 0);
            return -1;
        }
    }

    // Opens over a source; takes the source in every case.
    static std::unique_ptr<Impl> Open(std::unique_ptr<Impl> impl, zip_source_t* src, zip_error_t& err,
                                      std::string& error) {
        // A null source means its creation failed, with the reason in err. The caller owns err and
        // finishes it after this returns.
        if (!src) {
            error = zip_error_strerror(&err);
            return nullptr;
        }
        // libzip takes no bytes at all for an archive without entries.
        if (impl->archiveBytes == 0) {
            zip_source_free(src);
            error = "the archive is empty";
            return nullptr;
        }
        impl->za = zip_open_from_source(src, ZIP_RDONLY, &err);
        if (!impl->za) {
            // libzip takes the source only when the open succeeds, so it is freed here. That
            // happens while impl still lives, because freeing a stream source calls back into it.
            zip_source_free(src);
            error = zip_error_strerror(&err);
            return nullptr;
        }
        // From here za owns the source. If the directory is refused, dropping impl discards the
        // archive and the source with it.
        error = impl->CheckDirectory();
        return error.empty() ? std::move(impl) : nullptr;
    }

    // Why the opened directory cannot be used, or empty when it can be.
    std::string CheckDirectory() const {
        const zip_int64_t n = zip_get_num_entries(za, 0);
        // Checked first, so that the loop over the names is bounded by the limit.
        const uint64_t limit = GetLimits().maxEntries;
        if (n > 0 && static_cast<uint64_t>(n) > limit)
            return "the archive has " + Text(static_cast<uint64_t>(n)) + " entries, beyond the limit of " + Text(limit);
        // libzip keeps the first of a repeated name and finds that one: a later entry
        // of the name does not find itself.
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
            if (!name) return zip_strerror(za);
            // With the names a, b, a the third entry has index 2 but is found at 0, so the archive
            // is refused. Lookups by name in Has and Read are therefore unambiguous.
            if (zip_name_locate(za, name, 0) != i) return "the entry name '" + std::string(name) + "' repeats";
        }
        return std::string();
    }
};

Archive::Archive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Archive::~Archive() = default;

std::unique_ptr<Archive> Archive::FromMemory(std::vector<uint8_t> bytes, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->bytes = std::move(bytes);
    impl->archiveBytes = impl->bytes.size();
    zip_error_t err;
    zip_error_init(&err);
    // The buffer is borrowed, not copied: the last 0 tells libzip not to free it. The vector stays
    // in the Impl, whose address does not change when the pointer is moved.
    zip_source_t* src = zip_source_buffer_create(impl->bytes.data(), impl->bytes.size(), 0, &err);
    impl = Impl::Open(std::move(impl), src, err, error);
    zip_error_fini(&err);
    return impl ? std::unique_ptr<Archive>(new Archive(std::move(impl))) : nullptr;
}

// The archive may start after a header of offset bytes: a file of 1000 bytes with offset 16 holds
// an archive of 984. An offset equal to the file size passes here, and Open then reports an empty
// archive.
std::unique_ptr<Archive> Archive::FromFile(const std::string& path, std::string& error, uint64_t offset) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return nullptr;
    }
    if (offset > size) {
        error = "the file is shorter than its header";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->archiveBytes = size - offset;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_file_create(path.c_str(), offset, static_cast<zip_int64_t>(size - offset), &err);
    impl = Impl::Open(std::move(impl), src, err, error);
    zip_error_fini(&err);
    return impl ? std::unique_ptr<Archive>(new Archive(std::move(impl))) : nullptr;
}

std::unique_ptr<Archive> Archive::FromStream(std::unique_ptr<SourceStream> stream, std::string& error) {
    if (!stream) {
        error = "no stream";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // The length is asked once, before the stream is moved away, and later reads and seeks are
    // held to it.
    impl->archiveBytes = stream->Length();
    impl->stream = std::move(stream);
    // Must come before the source is created, as libzip already calls StreamCommand during
    // creation.
    zip_error_init(&impl->streamError);
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_function_create(&Impl::StreamCommand, impl.get(), &err);
    impl = Impl::Open(std::move(impl), src, err, error);
    zip_error_fini(&err);
    return impl ? std::unique_ptr<Archive>(new Archive(std::move(impl))) : nullptr;
}

bool Archive::Has(const std::string& entry) const { return zip_name_locate(impl_->za, entry.c_str(), 0) >= 0; }

// Names come in directory order; an entry whose name libzip cannot give is left out.
std::vector<std::string> Archive::Names() const {
    std::vector<std::string> names;
    const zip_int64_t n = zip_get_num_entries(impl_->za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(impl_->za, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
    return names;
}

// Adds up what the directory claims without inflating anything. Entries without a recorded size
// are not counted.
uint64_t Archive::RecordedBytes() const {
    uint64_t total = 0;
    const zip_int64_t n = zip_get_num_entries(impl_->za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(impl_->za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;
        // The sum stops at the largest 64-bit value instead of wrapping round to a small one that
        // would pass a limit check.
        total = st.size > UINT64_MAX - total ? UINT64_MAX : total + st.size;
    }
    return total;
}

// Empties out first and leaves it empty on every failure, so a caller never sees part of an entry.
// On success error is empty too.
bool Archive::Read(const std::string& entry, std::vector<uint8_t>& out, std::string& error) const {
    out.clear();
    const zip_int64_t index = zip_name_locate(impl_->za, entry.c_str(), 0);
    if (index < 0) {
        error = "the archive has no such entry";
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(impl_->za, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
        error = zip_strerror(impl_->za);
        return false;
    }
    // Must come before the resize below, which takes as much memory as the entry records.
    error = CheckRecorded(st, impl_->archiveBytes);
    if (!error.empty()) return false;
    zip_file_t* f = zip_fopen_index(impl_->za, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        error = zip_strerror(impl_->za);
        return false;
    }
    out.resize(static_cast<size_t>(st.size));
    error = ReadToEnd(f, out);
    zip_fclose(f);
    if (error.empty()) return true;
    out.clear();
    // Clearing alone keeps the capacity, which may be as large as the entry limit.
    out.shrink_to_fit();
    return false;
}

// Opens the archive anew on each call. A missing entry gives false without a log line, while an
// archive or entry that cannot be read is logged. In the first two cases, no archive or no entry,
// out is not touched.
bool ReadEntry(const std::string& archiveFile, const std::string& entry, std::vector<uint8_t>& out) {
    std::string error;
    auto archive = Archive::FromFile(archiveFile, error);
    if (archive && !archive->Has(entry)) return false;
    if (archive && archive->Read(entry, out, error)) return true;
    Debug::LogError("Unable to read '" + entry + "' from archive file " + archiveFile + ": " + error);
    return false;
}

// Builds the archive in a libzip memory buffer, then copies it out. On failure archive is empty
// and error says which step failed.
bool WriteOneEntry(const std::string& entry, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& archive,
                   std::string& error) {
    archive.clear();
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!target) {
        error = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    zip_t* za = zip_open_from_source(target, ZIP_TRUNCATE, &ze);
    if (!za) {
        error = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        zip_source_free(target);
        return false;
    }
    zip_error_fini(&ze);
    // zip_close gives up the archive's hold on target. This second reference keeps the written
    // bytes alive for the read back, and each way out from here must free it once.
    zip_source_keep(target);  // still ours after the archive is closed
    auto fail = [&](const char* what) {
        // The text must be taken before the discard, which destroys the error along with za.
        error = std::string(what) + ": " + zip_strerror(za);
        zip_discard(za);
        zip_source_free(target);
        return false;
    };
    // Borrows the caller's bytes, which must stay unchanged until zip_close, where they are
    // compressed.
    zip_source_t* data = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    if (!data) return fail("zip source");
    const zip_int64_t index = zip_file_add(za, entry.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The archive takes data only when the add succeeds, so later failures must not free it.
        zip_source_free(data);
        return fail("zip add");
    }
    // Level 6, deflate's own default (libzip's default is its slowest, 9).
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6) != 0) return fail("zip compression");
    // Compression and writing happen here. When this fails za is still valid, so fail can read its
    // error and discard it.
    if (zip_close(za) != 0) return fail("zip close");
    bool ok = zip_source_open(target) == 0;
    if (ok) {
        // Seeking to the end and asking the position gives the finished size, then the source goes
        // back to the start for one read of the whole.
        ok = zip_source_seek(target, 0, SEEK_END) == 0;
        const zip_int64_t size = ok ? zip_source_tell(target) : -1;
        ok = ok && size >= 0 && zip_source_seek(target, 0, SEEK_SET) == 0;
        if (ok) {
            archive.resize(static_cast<size_t>(size));
            ok = zip_source_read(target, archive.data(), static_cast<zip_uint64_t>(size)) == size;
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    if (!ok) {
        // The vector may already have its full size with the read incomplete, so it is emptied
        // again.
        archive.clear();
        error = "zip read back failed";
    }
    return ok;
}

}  // namespace Engine::Zip
