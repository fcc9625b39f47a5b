#pragma once
// The packaged app data as the app's build lays it out (the framework settings,
// the device profile, the streaming assets, the built-in resources, the project's
// settings) with the whole game packed into it, from the repository's content.
// Header-only: the benchmarks use it too.
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/packer/GamePacker.h"

namespace TestSupport {

// False, with the reason, when a copy or the packing failed.
inline bool LayOutPackedApp(const std::filesystem::path& sourceDir, const std::filesystem::path& dataDir,
                            std::string& reason) {
    namespace fs = std::filesystem;
    const fs::path content = sourceDir / "content";
    std::error_code ec;
    fs::create_directories(dataDir / "assets", ec);
    for (const char* file : {"FrameworkSettings.json", "AndroidDevice.json"})
        if (!ec) fs::copy_file(content / file, dataDir / file, fs::copy_options::overwrite_existing, ec);
    const auto tree = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    if (!ec) fs::copy(content / "streaming", dataDir / "assets", tree, ec);
    if (!ec) fs::copy(content / "Resources", dataDir / "Resources", tree, ec);
    if (!ec) fs::copy(content / "ProjectSettings", dataDir / "ProjectSettings", tree, ec);
    if (ec) {
        reason = "cannot lay out the app data in " + dataDir.string() + ": " + ec.message();
        return false;
    }
    return GameFramework::Packer::PackGame((content / "puzzle/build.json").string(),
                                           (content / "FrameworkSettings.json").string(), dataDir.string(), reason);
}

}  // namespace TestSupport
