#pragma once
// Reading ZIP archives (libzip): bundles and the packaged app data.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine::Zip {

// Every entry of an archive held in memory; false when the bytes are no readable archive.
bool ReadAll(const std::vector<uint8_t>& archive, std::map<std::string, std::string>& entries);
// One entry of an archive file; false when the file is no archive or has no such entry.
bool ReadEntry(const std::string& archiveFile, const std::string& entry, std::vector<uint8_t>& out);

}  // namespace Engine::Zip
