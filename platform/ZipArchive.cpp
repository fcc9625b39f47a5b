#include "platform/ZipArchive.h"

#include <zip.h>

namespace Engine::Zip {
namespace {
bool ReadOpen(zip_t* za, zip_uint64_t index, zip_uint64_t size, std::string& out) {
    zip_file_t* f = zip_fopen_index(za, index, 0);
    if (!f) return false;
    out.assign(static_cast<size_t>(size), '\0');
    const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), size);
    zip_fclose(f);
    return got >= 0 && static_cast<zip_uint64_t>(got) == size;
}
}  // namespace

bool ReadAll(const std::vector<uint8_t>& archive, std::map<std::string, std::string>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &err);
    if (!src) {
        zip_error_fini(&err);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!za) {
        zip_source_free(src);
        zip_error_fini(&err);
        return false;
    }
    bool ok = true;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            !(st.valid & ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        std::string data;
        ok = ReadOpen(za, static_cast<zip_uint64_t>(i), st.size, data);
        if (ok) entries[st.name] = std::move(data);
    }
    zip_close(za);
    zip_error_fini(&err);
    return ok;
}

bool ReadEntry(const std::string& archiveFile, const std::string& entry, std::vector<uint8_t>& out) {
    int errorCode = 0;
    zip_t* za = zip_open(archiveFile.c_str(), ZIP_RDONLY, &errorCode);
    if (!za) return false;
    bool ok = false;
    zip_stat_t st;
    if (zip_stat(za, entry.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_INDEX)) {
        std::string data;
        ok = ReadOpen(za, st.index, st.size, data);
        if (ok) out.assign(data.begin(), data.end());
    }
    zip_close(za);
    return ok;
}

}  // namespace Engine::Zip
