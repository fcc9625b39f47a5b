// Fuzz target: arbitrary bytes as a downloaded manifest, checked as the
// pre-download checks it, once against their own MD5 (so the reading is reached)
// and once against a published hash taken from the first line of the input.
// Whatever the bytes: no crash; an accepted manifest is of the asked package and
// version, names each file once and only by one safe path component, and written
// back it is accepted again under its new MD5; a refusal's reason is printable
// ASCII (it goes to the log).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetPackage.h"

namespace FuzzPatchManifest {

void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckAccepted(const Engine::PackageManifest& m) {
    Check(m.package == "DefaultPackage" && m.version == "2");
    std::set<std::string> files;
    for (const auto& b : m.bundles) {
        Check(Engine::PackageFiles::IsSafeComponent(b.fileName));
        Check(files.insert(b.fileName).second);
    }
    const std::string json = m.ToJson();
    const std::string hash = Engine::PackageFiles::Md5Hex(std::vector<uint8_t>(json.begin(), json.end()));
    std::string error;
    const auto again = Engine::PackageFiles::CheckDownloadedManifest(json, hash, "DefaultPackage", "2", error);
    Check(again.has_value() && again->bundles.size() == m.bundles.size() && again->assets.size() == m.assets.size());
}

void CheckReason(const std::string& error) {
    Check(!error.empty());
    for (char c : error) Check(c >= 0x20 && c < 0x7f);
}

}  // namespace FuzzPatchManifest

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace FuzzPatchManifest;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string own = Engine::PackageFiles::Md5Hex(std::vector<uint8_t>(data, data + size));
    std::string error;
    if (const auto m = Engine::PackageFiles::CheckDownloadedManifest(bytes, own, "DefaultPackage", "2", error))
        CheckAccepted(*m);
    else
        CheckReason(error);
    const size_t line = bytes.find('\n');
    if (line != std::string_view::npos) {
        const auto m = Engine::PackageFiles::CheckDownloadedManifest(bytes.substr(line + 1), bytes.substr(0, line),
                                                                     "DefaultPackage", "2", error);
        if (m) CheckAccepted(*m);
        else CheckReason(error);
    }
    return 0;
}
