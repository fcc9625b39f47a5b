#include "tools/packer/PackagePacker.h"

#include <boost/json.hpp>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "platform/AssetBundle.h"
#include "platform/AssetPackage.h"
#include "resources/package/BundleEncryption.h"

namespace GameFramework::Packer {

namespace PackagePackerDetail {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::unique_ptr<IBundleEncryptionServices> Service(const std::string& name) {
    if (name == "zel") return std::make_unique<ZelEncryption>();
    if (name == "stream") return std::make_unique<FileStreamEncryption>();
    if (name == "memory") return std::make_unique<MemoryEncryption>();
    return nullptr;
}

std::vector<std::string> Texts(const boost::json::object& o, const char* key) {
    std::vector<std::string> out;
    if (const auto* v = o.if_contains(key); v && v->is_array())
        for (const auto& e : v->as_array())
            if (e.is_string()) out.emplace_back(e.as_string());
    return out;
}

std::string Text(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : std::string();
}

}  // namespace PackagePackerDetail

bool PackPackage(const std::string& descriptionFile, const std::string& service, const std::string& outFolder,
                 std::string& error) {
    using namespace PackagePackerDetail;
    auto encryption = Service(service);
    if (!encryption && service != "none") return error = "unknown service \"" + service + "\"", false;
    std::vector<uint8_t> raw;
    if (!ReadFile(descriptionFile, raw)) return error = "cannot read " + descriptionFile, false;
    boost::system::error_code ec;
    auto doc = boost::json::parse(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()), ec);
    if (ec || !doc.is_object()) return error = "description is no JSON object", false;
    const auto& d = doc.as_object();
    Engine::PackageManifest manifest;
    manifest.package = Text(d, "package");
    manifest.version = Text(d, "version");
    if (!Engine::PackageFiles::IsSafeComponent(manifest.package) ||
        !Engine::PackageFiles::IsSafeComponent(manifest.version))
        return error = "package name or version is no safe file name", false;
    const fs::path source = fs::path(descriptionFile).parent_path() / Text(d, "source");
    const auto* bundles = d.if_contains("bundles");
    if (!bundles || !bundles->is_array()) return error = "description has no bundles", false;
    std::error_code fec;
    fs::create_directories(outFolder, fec);
    if (fec) return error = "cannot create " + outFolder, false;
    for (const auto& bv : bundles->as_array()) {
        if (!bv.is_object()) return error = "a bundle is no object", false;
        const auto& b = bv.as_object();
        Engine::PackageBundle entry;
        entry.name = Text(b, "name");
        entry.fileName = entry.name + ".bundle";
        if (!Engine::PackageFiles::IsSafeComponent(entry.fileName))
            return error = "bundle \"" + entry.name + "\" is no safe file name", false;
        entry.tags = Texts(b, "tags");
        entry.dependencies = Texts(b, "dependencies");
        Engine::BundleWriter writer(entry.name);
        const auto* assets = b.if_contains("assets");
        if (!assets || !assets->is_array()) return error = "bundle \"" + entry.name + "\" has no assets", false;
        for (const auto& av : assets->as_array()) {
            if (!av.is_object()) return error = "an asset is no object", false;
            const auto& a = av.as_object();
            Engine::PackageAsset asset{Text(a, "location"), Text(a, "type"), entry.name};
            std::vector<uint8_t> bytes;
            if (const auto* t = a.if_contains("text"); t && t->is_string()) {
                bytes.assign(t->as_string().begin(), t->as_string().end());
            } else if (!ReadFile(source / Text(a, "file"), bytes)) {
                return error = "cannot read the source of \"" + asset.location + "\"", false;
            }
            writer.Add(asset.location, asset.type, bytes);
            manifest.assets.push_back(std::move(asset));
        }
        const fs::path target = fs::path(outFolder) / entry.fileName;
        std::vector<uint8_t> stored = writer.Build();
        if (stored.empty()) return error = "bundle \"" + entry.name + "\" does not build", false;
        if (encryption) {
            const fs::path plain = fs::path(outFolder) / (entry.fileName + ".plain");
            if (!WriteFile(plain, stored)) return error = "cannot write " + plain.string(), false;
            try {
                BundleEncryptResult result = encryption->Encrypt(BundleFileInfo{entry.name, plain.string()});
                stored = std::move(result.EncryptedData);
                entry.loadMethod = static_cast<int>(result.LoadMethod);
            } catch (const std::exception& e) {
                fs::remove(plain, fec);
                return error = e.what(), false;
            }
            fs::remove(plain, fec);
        }
        entry.size = stored.size();
        entry.md5 = Engine::PackageFiles::Md5Hex(stored);
        if (!WriteFile(target, stored)) return error = "cannot write " + target.string(), false;
        manifest.bundles.push_back(std::move(entry));
    }
    // Check what was written reads back as a manifest.
    const std::string json = manifest.ToJson();
    if (!Engine::PackageManifest::Parse(json, error)) return false;
    const fs::path root(outFolder);
    const std::vector<uint8_t> jsonBytes(json.begin(), json.end());
    const std::string hash = Engine::PackageFiles::Md5Hex(jsonBytes);
    if (!WriteFile(root / Engine::PackageFiles::ManifestFileName(manifest.package, manifest.version), jsonBytes) ||
        !WriteFile(root / Engine::PackageFiles::ManifestHashFileName(manifest.package, manifest.version),
                   std::vector<uint8_t>(hash.begin(), hash.end())) ||
        !WriteFile(root / Engine::PackageFiles::VersionFileName(manifest.package),
                   std::vector<uint8_t>(manifest.version.begin(), manifest.version.end())))
        return error = "cannot write the manifest", false;
    return true;
}

}  // namespace GameFramework::Packer
