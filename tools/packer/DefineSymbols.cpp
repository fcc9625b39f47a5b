#include "tools/packer/DefineSymbols.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include "core/settings/FrameworkSettings.h"
#include "debugger/Encryption.h"

namespace GameFramework::Packer {

std::string DefineSymbolsText(const std::vector<std::string>& symbols) {
    std::string joined;
    for (const std::string& s : symbols) {
        if (s.empty()) continue;
        if (!joined.empty()) joined += ';';
        joined += s;
    }
    return Encryption::Encrypt(joined);
}

bool WriteDefineSymbols(const std::vector<std::string>& symbols, const std::string& settingsFile,
                        const std::string& outFile, std::string& error) {
    if (!FrameworkSettings::Load(settingsFile)) {
        error = "cannot read the settings " + settingsFile;
        return false;
    }
    std::string text;
    try {
        text = DefineSymbolsText(symbols);
    } catch (const std::exception& e) {
        error = std::string("cannot encipher the define symbols: ") + e.what();
        return false;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path out(outFile);
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        error = "cannot write " + outFile;
        return false;
    }
    return true;
}

}  // namespace GameFramework::Packer
