// Bundle packer: builds a bundle archive from a folder of assets, or a whole game
// from its build description into the packaged app data (tools/packer/GamePacker.h).
//
//   gf_pack --name NAME [--prefix PATH] --out FILE FOLDER
//   gf_pack --game DESCRIPTION --settings FILE --out APP_DATA_FOLDER
//   gf_pack --package DESCRIPTION --service zel|stream|memory|none --settings FILE
//           --streaming FOLDER [--platform NAME]   (into FOLDER/NAME/ResPackage)
//   gf_pack --package DESCRIPTION --service S --settings FILE --server FOLDER
//           (a content server's folder for that version: the same files in FOLDER)
//   gf_pack --define-symbols FILE --settings FILE [SYMBOL ...]
//           (the build's define symbols, enciphered, tools/packer/DefineSymbols.h)
//
// Every regular file below FOLDER (in name order) becomes one asset whose path is
// PREFIX + "/" + its path inside FOLDER, lower-cased; ".bytes" files are bytes
// assets, all others text assets. The first file is the bundle's main asset.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/AssetBundle.h"
#include "core/settings/FrameworkSettings.h"
#include "tools/packer/DefineSymbols.h"
#include "tools/packer/GamePacker.h"
#include "tools/packer/PackagePacker.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string name, prefix, out, folder, game, settings, package, service, streaming, serverFolder,
        platform = "Android";
    std::string defineSymbols;
    std::vector<std::string> symbols;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--define-symbols" && i + 1 < argc) { defineSymbols = argv[++i]; continue; }
        if (!defineSymbols.empty() && a != "--settings") {
            symbols.push_back(a);
            continue;
        }
        if (a == "--package" && i + 1 < argc) { package = argv[++i]; continue; }
        if (a == "--service" && i + 1 < argc) { service = argv[++i]; continue; }
        if (a == "--streaming" && i + 1 < argc) { streaming = argv[++i]; continue; }
        if (a == "--server" && i + 1 < argc) { serverFolder = argv[++i]; continue; }
        if (a == "--platform" && i + 1 < argc) { platform = argv[++i]; continue; }
        if (a == "--game" && i + 1 < argc) game = argv[++i];
        else if (a == "--settings" && i + 1 < argc) settings = argv[++i];
        else if (a == "--name" && i + 1 < argc) name = argv[++i];
        else if (a == "--prefix" && i + 1 < argc) prefix = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (!a.empty() && a[0] != '-' && folder.empty()) folder = a;
        else {
            std::cerr << "usage: gf_pack --name NAME [--prefix PATH] --out FILE FOLDER\n";
            return 2;
        }
    }
    if (!defineSymbols.empty()) {
        std::string error;
        if (settings.empty()) {
            std::cerr << "usage: gf_pack --define-symbols FILE --settings FILE [SYMBOL ...]\n";
            return 2;
        }
        if (!GameFramework::Packer::WriteDefineSymbols(symbols, settings, defineSymbols, error)) {
            std::cerr << "gf_pack: " << error << "\n";
            return 1;
        }
        std::cout << "gf_pack: " << symbols.size() << " define symbols -> " << defineSymbols << "\n";
        return 0;
    }
    if (!package.empty()) {
        if (service.empty() || settings.empty() || streaming.empty() == serverFolder.empty()) {
            std::cerr << "usage: gf_pack --package DESCRIPTION --service S --settings FILE"
                         " (--streaming FOLDER | --server FOLDER)\n";
            return 2;
        }
        const std::string target = serverFolder.empty() ? streaming + "/" + platform + "/ResPackage" : serverFolder;
        std::string error;
        if ((!GameFramework::FrameworkSettings::Load(settings) && (error = "cannot read the settings " + settings, true)) ||
            !GameFramework::Packer::PackPackage(package, service, target, error)) {
            std::cerr << "gf_pack: " << error << "\n";
            return 1;
        }
        std::cout << "gf_pack: " << package << " -> " << target << "\n";
        return 0;
    }
    if (!game.empty()) {
        if (settings.empty() || out.empty()) {
            std::cerr << "usage: gf_pack --game DESCRIPTION --settings FILE --out APP_DATA_FOLDER\n";
            return 2;
        }
        std::string error;
        if (!GameFramework::Packer::PackGame(game, settings, out, error)) {
            std::cerr << "gf_pack: " << error << "\n";
            return 1;
        }
        std::cout << "gf_pack: " << game << " -> " << out << "\n";
        return 0;
    }
    if (name.empty() || out.empty() || folder.empty()) {
        std::cerr << "usage: gf_pack --name NAME [--prefix PATH] --out FILE FOLDER\n";
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        std::cerr << "gf_pack: not a folder: " << folder << "\n";
        return 1;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
    }
    if (ec) {
        std::cerr << "gf_pack: cannot read " << folder << ": " << ec.message() << "\n";
        return 1;
    }
    std::sort(files.begin(), files.end());
    Engine::BundleWriter writer(name);
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string rel = fs::relative(f, folder).generic_string();
        std::string path = prefix.empty() ? rel : prefix + "/" + rel;
        writer.Add(path, f.extension() == ".bytes" ? "bytes" : "text", bytes);
    }
    if (!out.empty()) fs::create_directories(fs::path(out).parent_path(), ec);
    if (!writer.WriteTo(out)) {
        std::cerr << "gf_pack: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "gf_pack: " << files.size() << " assets -> " << out << "\n";
    return 0;
}
