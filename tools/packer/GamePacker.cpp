#include "tools/packer/GamePacker.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/PathComponent.h"
#include "platform/AsciiText.h"
#include "platform/AssetBundle.h"
#include "platform/AudioClip.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"
#include "resources/bundles/PatchManifest.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileCryptoHelper.h"

namespace fs = std::filesystem;

namespace GameFramework::Packer {
namespace {

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Asset {
    std::string path;
    std::string type;
    std::vector<uint8_t> bytes;
    boost::json::object meta;
};

struct BundleSpec {
    std::string name;
    std::vector<std::string> direct;
    std::vector<Asset> assets;
};

std::string Text(const boost::json::object& o, const char* key, const std::string& fallback) {
    const auto* v = o.if_contains(key);
    if (!v) return fallback;
    if (!v->is_string()) throw Refused(std::string("\"") + key + "\" must be a text");
    return std::string(v->as_string());
}

bool Flag(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    if (!v) return false;
    if (!v->is_bool()) throw Refused(std::string("\"") + key + "\" must be true or false");
    return v->as_bool();
}

std::vector<std::string> Texts(const boost::json::object& o, const char* key) {
    std::vector<std::string> out;
    const auto* v = o.if_contains(key);
    if (!v) return out;
    if (!v->is_array()) throw Refused(std::string("\"") + key + "\" must be a list of texts");
    for (const auto& e : v->as_array()) {
        if (!e.is_string()) throw Refused(std::string("\"") + key + "\" must be a list of texts");
        out.emplace_back(e.as_string());
    }
    return out;
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Refused("cannot read " + file.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) throw Refused("cannot write " + file.string());
}

// The app's keyword map beside the game folders: one line name "|" folder per
// game. The packed game's line replaces its earlier one; other games' lines stay.
void WriteKeywordMap(const fs::path& platformDir, const std::string& game, const std::string& folder) {
    const fs::path mapFile = platformDir / GameConst::KeywordEncryption;
    std::map<std::string, std::string> entries;
    if (fs::exists(mapFile)) {
        std::string text;
        try {
            const std::vector<uint8_t> bytes = ReadBytes(mapFile);
            text = FileCryptoHelper::DecryptToString(bytes);
        } catch (const std::exception& e) {
            throw Refused("the keyword map " + mapFile.string() + " cannot be read: " + e.what());
        }
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            const size_t bar = line.find('|');
            if (bar != std::string::npos && line.find('|', bar + 1) == std::string::npos)
                entries.emplace(line.substr(0, bar), line.substr(bar + 1));
            start = end + 1;
        }
    }
    entries[game] = folder;
    std::string text;
    for (const auto& [name, to] : entries) text += (text.empty() ? "" : "\n") + name + "|" + to;
    WriteBytes(mapFile, std::vector<uint8_t>(text.begin(), text.end()));
    FileCryptoHelper::EncryptFile(mapFile.string());
}


// An asset path of the description: relative, plain segments, no list separators.
void CheckAssetPath(const std::string& path) {
    if (!PatchManifest::IsSafeStoredName(path) || path.find_first_of("|\r\n") != std::string::npos)
        throw Refused("asset path refused: " + path);
}

std::string BundleNameOf(const std::string& assetPath) { return Engine::AsciiLower(assetPath) + ".vantor3d"; }

// The asset kind of a file by its extension.
std::string KindOf(const fs::path& file) {
    const std::string ext = Engine::AsciiLower(file.extension().string());
    if (ext == ".bytes") return "bytes";
    if (ext == ".png") return "texture";
    if (ext == ".prefab") return "prefab";
    if (ext == ".scene") return "scene";
    if (ext == ".mat") return "material";
    if (ext == ".wav" || ext == ".ogg") return "clip";
    if (ext == ".mesh") return "mesh";
    return "text";
}

// A folder named "<Tag>.spriteatlas" is a sprite atlas: one sprite per PNG right in
// it, named after the file, in name order; the images are packed as textures too.
Asset AtlasOf(const fs::path& source, const fs::path& folder, const std::vector<fs::path>& files) {
    boost::json::array sprites;
    for (const auto& f : files) {
        if (f.parent_path() != folder || KindOf(f) != "texture") continue;
        sprites.push_back(boost::json::object{
            {"name", f.stem().string()},
            {"path", Engine::AsciiLower("assets/" + fs::relative(f, source).generic_string())}});
    }
    Asset a;
    a.path = Engine::AsciiLower("assets/" + fs::relative(folder, source).generic_string());
    a.type = "atlas";
    const std::string text =
        boost::json::serialize(boost::json::object{{"tag", folder.stem().string()}, {"sprites", std::move(sprites)}});
    a.bytes.assign(text.begin(), text.end());
    return a;
}

// The sidecar of an image: the image's file name with ".meta" added.
constexpr const char* kSidecarExtension = ".meta";

bool IsSidecar(const fs::path& file) {
    return file.extension() == kSidecarExtension && Engine::AsciiLower(file.stem().extension().string()) == ".png";
}

// A sprite's sidecar ("<name>.png.meta" beside its image in an atlas folder): a JSON
// object with optional "rect" [x, y, w, h] (pixels, inside the image, w and h above
// 0), "pivot" [x, y] and "pixelsPerUnit" (above 0). Its members go into the image's
// asset metadata, as written.
boost::json::object SpriteMetaOf(const fs::path& sidecar, const std::string& rel, const std::vector<uint8_t>& png) {
    const auto refuse = [&rel](const std::string& why) { return Refused("sprite metadata refused: " + rel + " (" + why + ")"); };
    const auto bytes = ReadBytes(sidecar);
    boost::system::error_code ec;
    auto doc = boost::json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ec);
    if (ec || !doc.is_object()) throw refuse("no JSON object");
    const auto numbers = [&](const boost::json::value& v, size_t count, const char* shape) {
        std::vector<double> out;
        if (v.is_array() && v.as_array().size() == count)
            for (const auto& e : v.as_array())
                if (e.is_number() && std::isfinite(e.to_number<double>())) out.push_back(e.to_number<double>());
        if (out.size() != count) throw refuse(shape);
        return out;
    };
    boost::json::object meta;
    for (const auto& [key, value] : doc.as_object()) {
        if (key == "rect") {
            const auto r = numbers(value, 4, "\"rect\" must be four numbers [x, y, w, h]");
            std::string why;
            const auto image = Engine::Texture2D::FromPNG(png, why);
            if (!image) throw refuse("its image does not decode: " + why);
            if (!(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= image->width() &&
                  r[1] + r[3] <= image->height()))
                throw refuse("\"rect\" lies outside the image of " + std::to_string(image->width()) + "x" +
                             std::to_string(image->height()));
        } else if (key == "pivot") {
            numbers(value, 2, "\"pivot\" must be two numbers [x, y]");
        } else if (key == "pixelsPerUnit") {
            if (!value.is_number() || !(value.to_number<double>() > 0) || !std::isfinite(value.to_number<double>()))
                throw refuse("\"pixelsPerUnit\" must be a number above 0");
        } else {
            throw refuse("unknown key \"" + std::string(key) + "\"");
        }
        meta[key] = value;
    }
    return meta;
}

std::vector<Asset> ReadAssets(const fs::path& source, const std::string& assetPath) {
    const fs::path at = source / assetPath;
    std::error_code ec;
    std::vector<fs::path> files;
    if (fs::is_regular_file(at, ec) && !fs::is_symlink(at, ec)) {
        files.push_back(at);
    } else if (fs::is_directory(at, ec) && !fs::is_symlink(at, ec)) {
        for (auto it = fs::recursive_directory_iterator(at, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
        if (ec) throw Refused("cannot read " + at.string() + ": " + ec.message());
    } else {
        throw Refused("no source for " + assetPath);
    }
    std::sort(files.begin(), files.end());
    std::vector<Asset> assets;
    std::set<fs::path> atlases;
    for (const auto& f : files) {
        const std::string rel = fs::relative(f, source).generic_string();
        CheckAssetPath(rel);
        const fs::path folder = f.parent_path();
        const bool inAtlas = folder.extension() == ".spriteatlas";
        if (inAtlas && IsSidecar(f)) {
            // A sprite's sidecar is read with its image, not packed itself.
            fs::path image = f;
            image.replace_extension();
            if (!std::binary_search(files.begin(), files.end(), image))
                throw Refused("sprite metadata refused: " + rel + " (no image " + image.filename().string() + " beside it)");
            continue;
        }
        if (inAtlas && atlases.insert(folder).second) assets.push_back(AtlasOf(source, folder, files));
        Asset a;
        a.path = Engine::AsciiLower("assets/" + rel);
        a.type = KindOf(f);
        a.bytes = ReadBytes(f);
        if (inAtlas && a.type == "texture") {
            const fs::path sidecar = f.string() + kSidecarExtension;
            if (std::binary_search(files.begin(), files.end(), sidecar))
                a.meta = SpriteMetaOf(sidecar, rel + kSidecarExtension, a.bytes);
        }
        if (a.type == "clip") {
            // The index carries the clip's length; a file that does not decode is refused.
            std::string why;
            const auto clip = Engine::AudioClip::Decode(f.stem().string(), a.bytes, why);
            if (!clip) throw Refused("audio clip refused: " + rel + " (" + why + ")");
            a.meta["length"] = static_cast<double>(clip->samples()) / clip->frequency();
        }
        if (a.type == "mesh") {
            // A mesh that does not read is refused.
            std::string why;
            if (!Engine::Mesh::FromJson(std::string_view(reinterpret_cast<const char*>(a.bytes.data()), a.bytes.size()),
                                        why))
                throw Refused("mesh refused: " + rel + " (" + why + ")");
        }
        assets.push_back(std::move(a));
    }
    return assets;
}

std::vector<uint8_t> BuildBundle(const std::string& name, const std::vector<Asset>& assets) {
    Engine::BundleWriter writer(name);
    for (const auto& a : assets) writer.Add(a.path, a.type, a.bytes, a.meta);
    auto bytes = writer.Build();
    if (bytes.empty()) throw Refused("cannot build bundle " + name);
    return bytes;
}

// All dependencies of a bundle, depth first in the listed order, each once.
void Collect(const std::string& name, const std::map<std::string, const BundleSpec*>& byName,
             std::vector<std::string>& out, std::vector<std::string>& path) {
    if (std::find(path.begin(), path.end(), name) != path.end()) throw Refused("dependency cycle at " + name);
    path.push_back(name);
    for (const auto& dep : byName.at(name)->direct) {
        if (std::find(out.begin(), out.end(), dep) == out.end()) out.push_back(dep);
        Collect(dep, byName, out, path);
    }
    path.pop_back();
}

}  // namespace

std::string StoredName(const std::string& bundleName) { return MD5Utils::MD5(bundleName); }

bool PackGame(const std::string& descriptionFile, const std::string& settingsFile, const std::string& appDataDir,
              std::string& error) {
    try {
        if (!FrameworkSettings::Load(settingsFile)) throw Refused("cannot read the settings file " + settingsFile);
        const auto text = ReadBytes(descriptionFile);
        boost::system::error_code ec;
        auto doc = boost::json::parse(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), ec);
        if (ec || !doc.is_object()) throw Refused("the build description is no JSON object");
        const auto& d = doc.as_object();
        const std::string game = Text(d, "game", "");
        const std::string folder = Text(d, "folder", game);
        const std::string platform = Text(d, "platform", "Android");
        for (const auto* n : {&game, &folder, &platform})
            if (!IsSafePathComponent(*n)) throw Refused("name refused: [" + *n + "]");
        int64_t version = 0;
        if (const auto* v = d.if_contains("version")) {
            if (!v->is_int64()) throw Refused("\"version\" must be a whole number");
            version = v->as_int64();
            if (version < INT32_MIN || version > INT32_MAX) throw Refused("\"version\" is out of range");
        }
        const std::string versionData = Text(d, "versionData", "0");
        const bool encrypted = Flag(d, "encrypted");
        const std::string seed = Text(d, "seed", "");
        const bool cipherList = Flag(d, "cipherList");
        for (const auto* t : {&versionData, &seed})
            if (t->find_first_of("|\r\n") != std::string::npos) throw Refused("list header fields may not hold \"|\" or line ends");
        const fs::path source = fs::path(descriptionFile).parent_path() / Text(d, "source", ".");

        // Bundles in description order.
        std::vector<BundleSpec> bundles;
        std::map<std::string, const BundleSpec*> byName;
        const auto* list = d.if_contains("bundles");
        if (!list || !list->is_array()) throw Refused("\"bundles\" must be a list");
        for (const auto& item : list->as_array()) {
            if (!item.is_object()) throw Refused("a bundle must be an object");
            const std::string path = Text(item.as_object(), "path", "");
            CheckAssetPath(path);
            BundleSpec spec;
            spec.name = BundleNameOf(path);
            for (const auto& dep : Texts(item.as_object(), "dependencies")) spec.direct.push_back(BundleNameOf(dep));
            spec.assets = ReadAssets(source, path);
            bundles.push_back(std::move(spec));
        }
        for (const auto& b : bundles)
            if (!byName.emplace(b.name, &b).second) throw Refused("bundle listed twice: " + b.name);
        if (byName.count(Engine::AsciiLower(game)) || byName.count(game)) throw Refused("a bundle is named after the game");
        for (const auto& b : bundles)
            for (const auto& dep : b.direct)
                if (!byName.count(dep)) throw Refused("unknown dependency " + dep + " of " + b.name);

        Engine::AssetBundleManifest manifest;
        for (const auto& b : bundles) {
            Engine::AssetBundleManifest::Entry e;
            e.name = b.name;
            e.direct = b.direct;
            std::vector<std::string> path;
            Collect(b.name, byName, e.all, path);
            manifest.entries.push_back(std::move(e));
        }

        // The first pack: the assets of the bundles it names, each asset path once.
        const std::vector<std::string> firstPack = Texts(d, "firstpack");
        std::vector<std::string> firstPackNames;
        if (!firstPack.empty()) {
            BundleSpec pack;
            pack.name = "firstpack.vantor3d";
            std::set<std::string> seen;
            for (const auto& p : firstPack) {
                const std::string name = BundleNameOf(p);
                auto it = byName.find(name);
                if (it == byName.end()) throw Refused("the first pack names an unknown bundle " + name);
                firstPackNames.push_back(name);
                for (const auto& a : it->second->assets) {
                    if (!seen.insert(a.path).second) throw Refused("asset used twice in the first pack: " + a.path);
                    pack.assets.push_back(a);
                }
            }
            if (byName.count(pack.name)) throw Refused("a bundle is named firstpack.vantor3d");
            manifest.entries.push_back({pack.name, {}, {}});
            bundles.push_back(std::move(pack));
        }

        BundleSpec manifestBundle;
        manifestBundle.name = game;
        {
            const std::string json = manifest.ToJson();
            manifestBundle.assets.push_back({"AssetBundleManifest", "manifest", {json.begin(), json.end()}, {}});
        }
        bundles.push_back(std::move(manifestBundle));

        const fs::path out = fs::path(appDataDir) / "assets" / platform / folder;
        std::error_code rm;
        fs::remove_all(out, rm);
        fs::create_directories(out);
        std::string listText = std::to_string(version) + "|" + versionData + "|0";
        if (encrypted) listText += "|" + seed;
        for (const auto& b : bundles) {
            const std::string stored = StoredName(b.name);
            const fs::path file = out / stored;
            WriteBytes(file, BuildBundle(b.name, b.assets));
            if (encrypted) {
                const bool config = b.name.rfind("data/", 0) == 0;
                if (!FileCryptoHelper::EncryptAssetBundle(b.name, file.string(), config ? seed : std::string()))
                    throw Refused("cannot encrypt " + b.name);
            }
            int64_t length = 0;
            const std::string digest = MD5Utils::MD5File(file.string(), length);
            PatchElement e;
            e.EName = b.name;
            e.ObfuscatorName = stored;
            e.MD5 = digest;
            e.Size = static_cast<uint64_t>(length);
            e.Version = static_cast<int32_t>(version);
            listText += "\n" + e.GetFileString();
        }
        const fs::path listFile = out / "ABFiles.txt";
        WriteBytes(listFile, std::vector<uint8_t>(listText.begin(), listText.end()));
        if (cipherList) FileCryptoHelper::EncryptFile(listFile.string());
        WriteKeywordMap(out.parent_path(), game, folder);

        const fs::path resources = fs::path(appDataDir) / "Resources";
        fs::create_directories(resources);
        const fs::path firstPackFile = resources / "firstpack.json";
        if (firstPackNames.empty()) {
            fs::remove(firstPackFile, rm);
        } else {
            const std::string json = boost::json::serialize(boost::json::array(firstPackNames.begin(), firstPackNames.end()));
            WriteBytes(firstPackFile, std::vector<uint8_t>(json.begin(), json.end()));
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace GameFramework::Packer
