#pragma once
// The packaged app data as the app's build lays it out (the framework settings,
// the device profile, the streaming assets, the built-in resources, the project's
// settings) with the whole game packed into it, from the repository's content.
// Header-only: the benchmarks use it too.
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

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

// A packed app laid out in a folder of its own under the temporary folder (named
// after the user and the process), with an empty persistent data folder beside it;
// removed again when it goes.
struct PackedAppFolder {
    std::filesystem::path root;
    bool packed = false;
    std::string error;

    PackedAppFolder(const std::filesystem::path& sourceDir, const std::string& user)
        : root(std::filesystem::temp_directory_path() / (user + "_" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::create_directories(persistent(), ec);
        packed = LayOutPackedApp(sourceDir, data(), error);
    }
    ~PackedAppFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    PackedAppFolder(const PackedAppFolder&) = delete;
    PackedAppFolder& operator=(const PackedAppFolder&) = delete;

    std::filesystem::path data() const { return root / "app" / "com.vantor.puzzle" / "base.apk"; }
    std::filesystem::path persistent() const { return root / "persistent"; }
};

}  // namespace TestSupport
