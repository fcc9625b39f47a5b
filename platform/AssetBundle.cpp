/*
 * Opens a ZIP archive as a bundle of assets and turns its entries into engine objects on request;
 * also reads and writes the bundle manifest and builds new bundle archives. The load functions
 * differ in how they get the archive and then meet in Open, which parses the index, builds the
 * lookup tables and registers the bundle name. From there LoadAsset resolves a name through Find,
 * looks in the object cache, and has Make decode the entry, which may call LoadAsset again for
 * referenced assets. Two process-wide tables, the names in use and the bundles held, must stay in
 * step with each bundle's loaded_ flag. BundleWriter produces the index layout that Open reads
 * back.
 */
#include "platform/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/AsciiText.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Resources.h"
#include "platform/Template.h"
#include "platform/Texture.h"
#include "platform/WebRequest.h"

namespace Engine {
namespace {
// The two tables outlive every static that may hold a bundle (a loader's cache
// released at exit still takes its name out): they are never destroyed.
std::set<std::string>& LoadedNames() {
    static auto* names = new std::set<std::string>;
    return *names;
}

// Every bundle opened and not yet unloaded or released.
std::vector<std::weak_ptr<AssetBundle>>& HeldBundles() {
    // Weak references, so this table never keeps a bundle alive; Open sweeps out the expired ones.
    static auto* held = new std::vector<std::weak_ptr<AssetBundle>>;
    return *held;
}

// The type name an untyped load of the kind gives; empty for a kind no load gives.
std::string MainTypeOf(const std::string& kind) {
    // A kind needs a line here as well as a branch in Make: without one here a typed load never
    // matches it, and without the branch every load of it ends null.
    if (kind == "text" || kind == "bytes") return TextAsset::kTypeName;
    if (kind == "manifest") return AssetBundleManifest::kTypeName;
    if (kind == "texture") return Texture2D::kTypeName;
    if (kind == "atlas") return SpriteAtlas::kTypeName;
    if (kind == "material") return Material::kTypeName;
    if (kind == "prefab") return "GameObject";
    if (kind == "scene") return SceneAsset::kTypeName;
    if (kind == "clip") return AudioClip::kTypeName;
    if (kind == "mesh") return Mesh::kTypeName;
    return {};
}

// Kinds stored as JSON text: a TextAsset load gives their source text.
bool IsTextData(const std::string& kind) {
    return kind == "prefab" || kind == "scene" || kind == "material" || kind == "atlas" || kind == "mesh";
}

// Whether a load asking for the type name may give an asset of this kind (a
// texture also gives its sprite).
bool KindFits(const std::string& kind, const std::string& typeName) {
    // "Object" accepts even a kind MainTypeOf does not know, so Find and Contains can report an
    // asset whose load then ends null in Make.
    if (typeName == "Object") return true;
    const std::string main = MainTypeOf(kind);
    if (main.empty()) return false;
    if (typeName == main) return true;
    // Kinds "text" and "bytes" have matched as their main type by now; what is left is asking for
    // the source text of a JSON kind, such as a "prefab" loaded as TextAsset.
    if (typeName == TextAsset::kTypeName) return IsTextData(kind);
    return kind == "texture" && typeName == Sprite::kTypeName;
}

// A number of the metadata, or the fallback when it is missing or no number.
float MetaNumber(const boost::json::object& meta, const char* key, size_t index, float fallback) {
    const auto* v = meta.if_contains(key);
    if (!v) return fallback;
    const boost::json::value* item = v;
    // A single number ignores the index and serves each position: "pivot": 0 gives (0, 0). An
    // array is read by position, with the fallback past its end, so "rect": [0, 0, 32] takes width
    // 32 and the full texture height.
    if (v->is_array()) {
        if (index >= v->as_array().size()) return fallback;
        item = &v->as_array()[index];
    }
    // JSON keeps whole and fractional numbers apart, so 1 and 1.0 arrive as different kinds and
    // both have to be accepted.
    if (item->is_double()) return static_cast<float>(item->as_double());
    if (item->is_int64()) return static_cast<float>(item->as_int64());
    return fallback;
}

// A sprite over a texture: the rect, pivot and pixels per unit of the metadata, or
// the whole image, its centre and 100.
std::shared_ptr<Sprite> SpriteOf(const std::shared_ptr<Texture2D>& texture, const boost::json::object& m) {
    // The size comes from the decoded image, so metadata without a rect still covers the whole
    // picture.
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const Rect rect(MetaNumber(m, "rect", 0, 0), MetaNumber(m, "rect", 1, 0), MetaNumber(m, "rect", 2, w),
                    MetaNumber(m, "rect", 3, h));
    const Vector2 pivot(MetaNumber(m, "pivot", 0, 0.5f), MetaNumber(m, "pivot", 1, 0.5f));
    return Sprite::Create(texture, rect, pivot, MetaNumber(m, "pixelsPerUnit", 0, 100.0f));
}

// The result is a view into the argument, which must outlive it; IndexAssets relies on this to key
// its tables without copying strings.
std::string_view FileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A leading dot starts no extension.
std::string_view WithoutExtension(std::string_view name) {
    // Just the last extension goes: "level.json.txt" becomes "level.json", while ".hidden" stays
    // whole because its dot is at position 0.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// Fills out with the file's bytes from offset to the end. An offset equal to the size succeeds
// with an empty buffer; one beyond it fails.
bool ReadFileFrom(const std::string& path, uint64_t offset, std::vector<uint8_t>& out) {
    // The Android streaming-assets form "jar:file://<app>!/assets/...", whose app is
    // a ZIP file or a folder.
    if (path.starts_with("jar:file://")) {
        const std::string rest = path.substr(11);
        const size_t bang = rest.find("!/");
        std::error_code ec;
        if (bang != std::string::npos && std::filesystem::is_regular_file(rest.substr(0, bang), ec)) {
            if (!Zip::ReadEntry(rest.substr(0, bang), rest.substr(bang + 2), out) || offset > out.size()) return false;
            // The offset counts within the inflated entry, not within the surrounding ZIP file, so
            // the entry is read whole and its front cut off.
            out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(offset));
            return true;
        }
        // Reached when the part before "!/" is no regular file, for instance a folder; the path is
        // mapped to a local one and read by the same function.
        const auto local = WebRequest::ResolveLocal(path);
        return local && ReadFileFrom(*local, offset, out);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
    // Both values are unsigned: without this check size - offset would wrap round to a huge length
    // in the resize below.
    if (offset > size) return false;
    in.seekg(static_cast<std::streamoff>(offset));
    out.resize(static_cast<size_t>(size - offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return in.good() || in.eof();
}
}  // namespace

TextAsset::TextAsset(std::string name, std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    setName(std::move(name));
}

AssetBundle::AssetBundle() = default;

AssetBundle::~AssetBundle() {
    // Only a bundle that registered its name may take it out. One refused as a duplicate, or
    // already unloaded, would otherwise free a name that another bundle holds.
    if (loaded_) LoadedNames().erase(bundleName_);
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::vector<uint8_t> bytes, const std::string& origin) {
    std::string error;
    auto archive = Zip::Archive::FromMemory(std::move(bytes), error);
    return Open(std::move(archive), error, origin);
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<Zip::Archive> archive, const std::string& openError,
                                               const std::string& origin) {
    auto bundle = std::make_shared<AssetBundle>();
    // A copy of its own, because the index read further down reuses the variable for its own
    // message.
    std::string error = openError;
    bundle->archive_ = std::move(archive);
    if (!bundle->archive_) {
        Debug::LogError("Unable to read header from archive file: " + origin + " (" + error + ")");
        return nullptr;
    }
    // The total comes from what the archive records, so an oversized bundle is turned away before
    // its index or an asset is inflated.
    const uint64_t recorded = bundle->archive_->RecordedBytes();
    const uint64_t limit = Zip::GetLimits().maxBundleBytes;
    if (recorded > limit) {
        Debug::LogError("The asset bundle records " + std::to_string(recorded) + " bytes, beyond the limit of " +
                        std::to_string(limit) + ": " + origin);
        return nullptr;
    }
    // Asked separately from the read so that a ZIP file which is no bundle gets a different
    // message from a bundle with a damaged index.
    if (!bundle->archive_->Has(kIndexEntry)) {
        Debug::LogError("The asset bundle has no index: " + origin);
        return nullptr;
    }
    std::vector<uint8_t> indexBytes;
    if (!bundle->archive_->Read(kIndexEntry, indexBytes, error)) {
        Debug::LogError("The asset bundle index is unreadable: " + origin + " (" + error + ")");
        return nullptr;
    }
    boost::system::error_code ec;
    // The parsed index lives only while the bundle opens: taken from one block and
    // let go at once.
    boost::json::monotonic_resource parsing;
    auto doc = boost::json::parse(
        std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()), ec, &parsing);
    // The order of the tests matters: at("name") throws on a missing key and as_object() on
    // another kind, so each test shields those after it.
    if (ec || !doc.is_object() || !doc.as_object().if_contains("name") || !doc.at("name").is_string()) {
        Debug::LogError("The asset bundle index is unreadable: " + origin);
        return nullptr;
    }
    bundle->bundleName_ = std::string(doc.at("name").as_string());
    if (const auto* list = doc.as_object().if_contains("assets"); list && list->is_array()) {
        for (const auto& a : list->as_array()) {
            // A malformed list item is skipped rather than failing the bundle, unlike the manifest
            // reader, which refuses the whole text.
            if (!a.is_object()) continue;
            const auto& o = a.as_object();
            BundleAssetInfo info;
            if (auto* p = o.if_contains("path"); p && p->is_string()) info.path = std::string(p->as_string());
            if (auto* t = o.if_contains("type"); t && t->is_string()) info.type = std::string(t->as_string());
            if (auto* e = o.if_contains("entry"); e && e->is_string()) info.entry = std::string(e->as_string());
            // Assigning copies the metadata into info.meta's own default storage. That lets it
            // outlive the parsing block, which is released when this function returns.
            if (auto* m = o.if_contains("meta"); m && m->is_object()) info.meta = m->as_object();
            // Without a path the asset could not be found and without an entry it could not be
            // read. A missing type is let through: the kind stays empty and fits only an "Object"
            // lookup.
            if (info.path.empty() || info.entry.empty()) continue;
            bundle->assets_.push_back(std::move(info));
        }
    }
    // Must follow the last push_back: the tables hold views into the path strings, and a growing
    // vector would move those strings away from under them.
    bundle->IndexAssets();
    // Compares the name written in the index, not the file path, so two files that carry the same
    // bundle name cannot be loaded at the same time.
    if (LoadedNames().count(bundle->bundleName_)) {
        Debug::LogError("The AssetBundle '" + origin + "' can't be loaded because another AssetBundle with the same files is already loaded.");
        return nullptr;
    }
    LoadedNames().insert(bundle->bundleName_);
    auto& held = HeldBundles();
    // Dropping dead references at each open keeps the table from growing over many load and
    // release cycles. The rest keep their order, which FindLoadedScene searches in.
    held.erase(std::remove_if(held.begin(), held.end(), [](const auto& w) { return w.expired(); }), held.end());
    held.push_back(bundle);
    // Set last, after the name is registered: every earlier return leaves it false, so the
    // destructor of a refused bundle does not touch the name table.
    bundle->loaded_ = true;
    bundle->setName(bundle->bundleName_);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
    // A plain file is read where it lies: its directory at open, an entry when its
    // asset loads.
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing; such a path then goes
    // on to ReadFileFrom and its error line.
    if (!path.starts_with("jar:file://") && std::filesystem::is_regular_file(path, ec)) {
        std::string error;
        auto archive = Zip::Archive::FromFile(path, error, offset);
        return Open(std::move(archive), error, path);
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileFrom(path, offset, bytes)) {
        Debug::LogError("Unable to open archive file: " + path);
        return nullptr;
    }
    return Open(std::move(bytes), path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes) {
    return Open(std::move(bytes), "<memory>");
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromStream(std::unique_ptr<Zip::SourceStream> stream) {
    std::string error;
    auto archive = Zip::Archive::FromStream(std::move(stream), error);
    return Open(std::move(archive), error, "<stream>");
}

// The request returns at once with a null bundle; the posted message does the opening. The lambda
// holds the request, so it stays alive even if the caller drops it. A failed open still completes,
// with the bundle left null.
std::shared_ptr<AssetBundle::CreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path, uint64_t offset) {
    auto req = std::make_shared<CreateRequest>();
    EngineLoop::Post([req, path, offset] {
        req->assetBundle = LoadFromFile(path, offset);
        req->Complete();
    });
    return req;
}

std::shared_ptr<AssetBundle::CreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
    auto req = std::make_shared<CreateRequest>();
    // Held through a shared pointer so that copying the posted lambda does not copy the archive
    // bytes; the message then moves them out, which suits a single run.
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    EngineLoop::Post([req, shared] {
        req->assetBundle = LoadFromMemory(std::move(*shared));
        req->Complete();
    });
    return req;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (const auto& a : assets_) out.push_back(a.path);
    return out;
}

// "Object" takes every kind, so this form finds the first listed match whatever its type.
const BundleAssetInfo* AssetBundle::Find(const std::string& name) const { return Find(name, "Object"); }

void AssetBundle::KeyIndex::Reserve(size_t keys, size_t slots) {
    heads_.reserve(keys);
    slots_.reserve(slots);
}

// Appends the asset to the key's chain in slots_. The map keeps the first and last slot of each
// key, so appending needs no walk and the chain stays in index order. With "a/x.png" and "b/x.txt"
// the file table fills slots 0 "x.png", 1 "x", 2 "x.txt", 3 "x"; key "x" then holds (1, 3) and
// slot 1 points to slot 3.
void AssetBundle::KeyIndex::Add(std::string_view key, uint32_t asset) {
    const auto slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({asset, kEnd});
    auto [it, added] = heads_.try_emplace(key, slot, slot);
    if (added) return;
    // Links the old tail before the new slot replaces it as tail; the other way round the slot
    // would point to itself and First would loop for ever.
    slots_[it->second.second].next = slot;
    it->second.second = slot;
}

template <class Fits>
const BundleAssetInfo* AssetBundle::KeyIndex::First(std::string_view key, const std::vector<BundleAssetInfo>& assets,
                                                    Fits fits) const {
    const auto it = heads_.find(key);
    if (it == heads_.end()) return nullptr;
    // Walks from the oldest slot, so among assets sharing a key the one listed first and accepted
    // by fits wins.
    for (uint32_t slot = it->second.first; slot != kEnd; slot = slots_[slot].next) {
        const BundleAssetInfo& a = assets[slots_[slot].asset];
        if (fits(a)) return &a;
    }
    return nullptr;
}

void AssetBundle::IndexAssets() {
    byPath_.Reserve(assets_.size(), assets_.size());
    // Doubled because an asset adds up to two file keys, with and without its extension.
    byFileName_.Reserve(2 * assets_.size(), 2 * assets_.size());
    for (uint32_t i = 0; i < assets_.size(); ++i) {
        const std::string_view path = assets_[i].path;
        byPath_.Add(path, i);
        const std::string_view file = FileName(path);
        byFileName_.Add(file, i);
        // Equal sizes mean there was no extension to cut; adding the key again would list the same
        // asset twice under it.
        if (const std::string_view bare = WithoutExtension(file); bare.size() != file.size()) byFileName_.Add(bare, i);
    }
}

// A full path first (paths are matched as the index lists them), then a full path
// without its extension, then a file name with or without its extension; among
// several, the first listed asset of a kind the type name takes.
const BundleAssetInfo* AssetBundle::Find(const std::string& name, const std::string& typeName) const {
    // Only the request is folded here, so it relies on the index listing lower-case paths, as
    // BundleWriter stores them.
    const std::string key = Engine::AsciiLower(name);
    const auto fits = [&typeName](const BundleAssetInfo& a) { return KindFits(a.type, typeName); };
    if (const BundleAssetInfo* a = byPath_.First(key, assets_, fits)) return a;
    const std::string_view file = FileName(key);
    if (file.size() != key.size()) {
        // A path without extension: among the assets of its file name, the one of that
        // path (no file name holds a "/").
        const std::string_view folder = std::string_view(key).substr(0, key.size() - file.size());
        // For "Assets/Data/Level" the file is "level" and the folder "assets/data/", 12
        // characters. Of "assets/ui/level.json" and "assets/data/level.json", both under the key
        // "level", only the second has 22 - 10 = 12 characters before its file name and starts
        // with that folder. A request with a folder never falls back to a bare file name
        // elsewhere.
        return byFileName_.First(file, assets_, [&](const BundleAssetInfo& a) {
            const std::string_view path = a.path, itsFile = FileName(path);
            return fits(a) && itsFile.size() != file.size() && path.size() - itsFile.size() == folder.size() &&
                   path.starts_with(folder);
        });
    }
    return byFileName_.First(key, assets_, fits);
}

bool AssetBundle::Contains(const std::string& name) const { return Find(name) != nullptr; }

bool AssetBundle::ReadEntry(const std::string& entry, std::vector<uint8_t>& out) const {
    // This text stands when archive_ is gone, because the test below then skips Read, which would
    // otherwise supply the reason.
    std::string error = "the asset bundle is unloaded";
    if (archive_ && archive_->Read(entry, out, error)) return true;
    Debug::LogError("The asset bundle '" + bundleName_ + "' cannot read entry '" + entry + "': " + error);
    return false;
}

std::shared_ptr<TextAsset> AssetBundle::LoadTextAsset(const std::string& name) { return LoadAsset<TextAsset>(name); }

std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& name, const std::string& typeName) {
    // The asset list and lookup tables outlive Unload, so Find would still succeed; this check is
    // what stops loads afterwards.
    if (!loaded_) return nullptr;
    const BundleAssetInfo* info = Find(name, typeName);
    if (!info) return nullptr;
    // The object a load gives: the kind's own, or the sprite of a texture.
    const bool other = typeName == Sprite::kTypeName || typeName == TextAsset::kTypeName;
    // "Object" resolves to the kind's own type, so typed and untyped loads of an asset share one
    // cached object.
    const std::string made = other ? typeName : MainTypeOf(info->type);
    // The made type is part of the key since one asset can give several objects: "assets/p.prefab"
    // is cached apart as "GameObject" and as "TextAsset". It also lets a sprite load its own
    // texture without looking like a self-reference.
    std::string key = info->path + "\n" + made;
    auto cached = loadedAssets_.find(key);
    // An object destroyed elsewhere is still in the cache; it is passed over here and replaced by
    // a fresh one below.
    if (cached != loadedAssets_.end() && !cached->second->destroyed()) return cached->second;
    // An asset whose data names itself (directly or through others) is refused.
    if (std::find(making_.begin(), making_.end(), key) != making_.end()) {
        Debug::LogError("The asset bundle '" + bundleName_ + "' holds an asset that refers to itself: " + info->path);
        return nullptr;
    }
    // Make may come back into LoadAsset for textures or template references, so making_ works as a
    // stack. Push and pop must stay paired around it, or a later load of this key would be refused
    // as self-referring.
    making_.push_back(key);
    auto asset = Make(*info, made);
    making_.pop_back();
    // Failures are not cached: the next load of the asset tries again and logs again.
    if (!asset) return nullptr;
    // Inserts by key rather than through the iterator found earlier, since nested loads may have
    // added entries and rehashed the flat map.
    loadedAssets_.insert_or_assign(std::move(key), asset);
    return asset;
}

std::shared_ptr<Object> AssetBundle::Make(const BundleAssetInfo& info, const std::string& made) {
    const std::string shortName(WithoutExtension(FileName(info.path)));
    // Handled before any entry is read, as a sprite has no data of its own. Its texture comes
    // through the cache, so a sprite and a plain texture load share one image.
    if (made == Sprite::kTypeName) {
        auto texture = LoadAsset<Texture2D>(info.path);
        if (!texture) return nullptr;
        auto sprite = SpriteOf(texture, info.meta);
        if (sprite) sprite->setName(shortName);
        return sprite;
    }
    std::vector<uint8_t> bytes;
    if (!ReadEntry(info.entry, bytes)) return nullptr;
    // A view over bytes, valid only while bytes keeps its content; the TextAsset branch below
    // moves the bytes away and returns without using it again.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A text, bytes or the source text of a kind stored as JSON (named already).
    if (made == TextAsset::kTypeName) return std::make_shared<TextAsset>(shortName, std::move(bytes));
    auto refused = [&](const std::string& why) -> std::shared_ptr<Object> {
        Debug::LogError("The asset bundle '" + bundleName_ + "' holds an unreadable " + info.type + " (" + why +
                        "): " + info.path);
        return nullptr;
    };
    std::shared_ptr<Object> asset;
    if (info.type == "manifest") {
        auto manifest = AssetBundleManifest::FromJson(text);
        if (!manifest) {
            Debug::LogError("The asset bundle '" + bundleName_ + "' holds an unreadable manifest: " + info.path);
            return nullptr;
        }
        asset = std::move(manifest);
    } else if (info.type == "texture") {
        std::string error;
        asset = Texture2D::FromPNG(bytes, error);
        if (!asset) return refused(error);
    } else if (info.type == "atlas") {
        // ReadAtlas reports through refused itself, so a null result returns here without a second
        // error line.
        asset = ReadAtlas(text, refused);
        if (!asset) return nullptr;
    } else if (info.type == "material") {
        std::string error;
        // Textures of a material are looked up in this bundle alone, while templates and scenes go
        // through AssetLookup and can also reach the built-in resources.
        asset = Material::FromJson(text, [this](const std::string& path) { return LoadAsset<Texture2D>(path); }, error);
        if (!asset) return refused(error);
    } else if (info.type == "prefab") {
        asset = ObjectTemplates::Read(text, AssetLookup(), bundleName_ + ":" + info.path);
        if (!asset) return nullptr;
        // A template without a name of its own takes its file's.
        if (asset->name() != GameObject::kDefaultName) return asset;
    } else if (info.type == "scene") {
        asset = ObjectTemplates::ReadScene(text, AssetLookup(), bundleName_ + ":" + info.path);
        if (!asset) return nullptr;
    } else if (info.type == "clip") {
        std::string error;
        asset = AudioClip::Decode(shortName, bytes, error);
        if (!asset) return refused(error);
    } else if (info.type == "mesh") {
        std::string error;
        asset = Mesh::FromJson(text, error);
        if (!asset) return refused(error);
    } else {
        // A kind with no branch ends here, with its entry already read but no error line.
        return nullptr;
    }
    // Overrides whatever name the decoder gave with the file name minus extension. A template with
    // a name of its own has returned before this.
    asset->setName(shortName);
    return asset;
}

// {"tag":T,"sprites":[{"name":N,"path":P}]}: each sprite over the texture P of this
// bundle, its rect, pivot and pixels per unit from that texture's metadata.
std::shared_ptr<Object> AssetBundle::ReadAtlas(std::string_view text,
                                               const std::function<std::shared_ptr<Object>(const std::string&)>& refused) {
    boost::system::error_code ec;
    auto doc = boost::json::parse(text, ec);
    // Null from here on means the text failed to parse or is no object; the chained tests below
    // carry it down to the one refusal.
    const auto* o = ec ? nullptr : doc.if_object();
    const auto* tag = o ? o->if_contains("tag") : nullptr;
    const auto* list = o ? o->if_contains("sprites") : nullptr;
    if (!tag || !tag->is_string() || !list || !list->is_array()) return refused("no tag and sprite list");
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const auto& item : list->as_array()) {
        const auto* e = item.if_object();
        const auto* name = e ? e->if_contains("name") : nullptr;
        const auto* path = e ? e->if_contains("path") : nullptr;
        // One bad sprite refuses the whole atlas; a partly filled one is never returned.
        if (!name || !name->is_string() || !path || !path->is_string()) return refused("a sprite without name and path");
        const std::string texturePath(path->as_string());
        auto texture = LoadAsset<Texture2D>(texturePath);
        // The texture object does not carry the metadata, so the index record is looked up as
        // well. Path and type name are the same as in the load, so both come from the same asset.
        const BundleAssetInfo* textureInfo = Find(texturePath, Texture2D::kTypeName);
        if (!texture || !textureInfo) return refused("no texture " + texturePath);
        auto sprite = SpriteOf(texture, textureInfo->meta);
        if (!sprite) return refused("no sprite of " + std::string(path->as_string()));
        sprite->setName(std::string(name->as_string()));
        sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SpriteAtlas>(std::string(tag->as_string()), std::move(sprites));
}

AssetBundle::AssetLookupFn AssetBundle::AssetLookup() {
    // The same bundle first, then the built-in resources.
    return [this](const std::string& path, const std::string& typeName) -> std::shared_ptr<Object> {
        // A null also covers a bundle asset that was found but could not be decoded, so a built-in
        // resource of that name can still stand in. Type names not tested below come from the
        // bundle only. The function captures this as a plain pointer and must not be called after
        // the bundle is gone.
        if (auto asset = LoadAsset(path, typeName)) return asset;
        if (typeName == TextAsset::kTypeName) return Resources::LoadText(path);
        if (typeName == AudioClip::kTypeName) return Resources::LoadAudioClip(path);
        if (typeName == Font::kTypeName) return Resources::LoadFont(path);
        if (typeName == "GameObject")
            if (GameObject* t = Resources::LoadTemplate(path)) return t->shared_from_this();
        return nullptr;
    };
}

std::shared_ptr<SceneAsset> AssetBundle::FindLoadedScene(const std::string& name) {
    for (auto& weak : HeldBundles()) {
        // The lock keeps the bundle alive during the load; an unloaded bundle may still be
        // referenced by others, hence the separate loaded_ test.
        auto bundle = weak.lock();
        if (!bundle || !bundle->loaded_) continue;
        // This really loads and caches the scene, not just looks it up. If a bundle's scene cannot
        // be read, the search goes on with the next bundle.
        if (auto scene = bundle->LoadAsset<SceneAsset>(name)) return scene;
    }
    return nullptr;
}

std::shared_ptr<TextAsset> AssetBundle::mainAsset() {
    if (assets_.empty()) return nullptr;
    // Null when the first asset gives no text, such as a texture; mainObject takes it as whatever
    // kind it is.
    return LoadTextAsset(assets_.front().path);
}

std::shared_ptr<Object> AssetBundle::mainObject() {
    if (assets_.empty()) return nullptr;
    return LoadAsset(assets_.front().path, "Object");
}

std::shared_ptr<AssetBundle::AssetRequest> AssetBundle::LoadAssetAsync(const std::string& name,
                                                                      const std::string& typeName) {
    auto req = std::make_shared<AssetRequest>();
    // Keeps the bundle alive until the message runs, which requires it to be owned by a
    // shared_ptr. If it is unloaded in the meantime, the request still completes, with a null
    // asset.
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    EngineLoop::Post([req, self, name, typeName] {
        req->asset = self->LoadAsset(name, typeName);
        req->Complete();
    });
    return req;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // A second call does nothing, so Unload(false) followed by Unload(true) does not destroy the
    // assets.
    if (!loaded_) return;
    // Cleared before anything is destroyed: a load attempted during the destruction below returns
    // null and cannot change loadedAssets_ while its keys are being viewed.
    loaded_ = false;
    LoadedNames().erase(bundleName_);
    if (unloadAllLoadedObjects) {
        std::vector<std::pair<std::string_view, Object*>> loaded;
        loaded.reserve(loadedAssets_.size());
        for (auto& [k, obj] : loadedAssets_) loaded.emplace_back(k, obj.get());
        // The flat map has no dependable order, so the objects are sorted by key to be destroyed
        // the same way each time: "p\nGameObject" before "p\nTextAsset".
        std::sort(loaded.begin(), loaded.end());
        for (auto& [k, obj] : loaded) Object::DestroyImmediate(obj);
    }
    // Gives up the bundle's own references. Without the destroy step, objects still held elsewhere
    // live on.
    loadedAssets_.clear();
    archive_.reset();
}

std::vector<std::string> AssetBundle::LoadedBundleNames() {
    // The table is a sorted set, so the names come out alphabetically, not in load order.
    return std::vector<std::string>(LoadedNames().begin(), LoadedNames().end());
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // The list is taken out first, so a bundle opened while the others unload goes into the
    // emptied table and does not disturb this loop.
    auto held = std::move(HeldBundles());
    // A moved-from vector has no guaranteed content; clearing makes it surely empty.
    HeldBundles().clear();
    for (auto& weak : held)
        if (auto bundle = weak.lock()) bundle->Unload(unloadAllObjects);
}

namespace {
bool ReadNameList(const boost::json::value* v, std::vector<std::string>& out) {
    // A missing list counts as empty. On false, out may hold the names read so far; FromJson then
    // drops the whole manifest.
    if (!v) return true;
    if (!v->is_array()) return false;
    for (const auto& item : v->as_array()) {
        if (!item.is_string()) return false;
        out.emplace_back(item.as_string());
    }
    return true;
}
}  // namespace

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

const AssetBundleManifest::Entry* AssetBundleManifest::FindEntry(const std::string& bundle) const {
    // Names are compared exactly, with no case folding, unlike asset names in a bundle.
    for (const auto& e : entries)
        if (e.name == bundle) return &e;
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    const Entry* e = FindEntry(bundle);
    // A listed bundle without dependencies and an unlisted one both give an empty list; callers
    // cannot tell them apart here.
    return e ? e->all : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& bundle) const {
    const Entry* e = FindEntry(bundle);
    return e ? e->direct : std::vector<std::string>{};
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(std::string_view text) {
    boost::system::error_code ec;
    auto doc = boost::json::parse(text, ec);
    if (ec || !doc.is_object()) return nullptr;
    auto manifest = std::make_shared<AssetBundleManifest>();
    const auto& root = doc.as_object();
    if (!ReadNameList(root.if_contains("variants"), manifest->variants)) return nullptr;
    std::set<std::string> seen;
    // Both top-level lists are optional, so "{}" reads as an empty manifest rather than a failure.
    if (const auto* list = root.if_contains("bundles")) {
        if (!list->is_array()) return nullptr;
        for (const auto& item : list->as_array()) {
            if (!item.is_object()) return nullptr;
            const auto& o = item.as_object();
            const auto* name = o.if_contains("name");
            if (!name || !name->is_string()) return nullptr;
            Entry e;
            e.name = std::string(name->as_string());
            // A repeated name is refused because FindEntry stops at the first match and the second
            // entry's dependencies would be hidden.
            if (!seen.insert(e.name).second) return nullptr;
            if (!ReadNameList(o.if_contains("direct"), e.direct) || !ReadNameList(o.if_contains("all"), e.all))
                return nullptr;
            manifest->entries.push_back(std::move(e));
        }
    }
    return manifest;
}

std::string AssetBundleManifest::ToJson() const {
    boost::json::object root;
    boost::json::array list;
    for (const auto& e : entries) {
        boost::json::object o;
        o["name"] = e.name;
        // Empty lists are written too. FromJson reads the output back to the same entries as long
        // as bundle names are unique.
        o["direct"] = boost::json::array(e.direct.begin(), e.direct.end());
        o["all"] = boost::json::array(e.all.begin(), e.all.end());
        list.push_back(std::move(o));
    }
    root["bundles"] = std::move(list);
    root["variants"] = boost::json::array(variants.begin(), variants.end());
    return boost::json::serialize(root);
}

BundleWriter::BundleWriter(std::string bundleName) : name_(Engine::AsciiLower(std::move(bundleName))) {}

void BundleWriter::Add(const std::string& path, const std::string& type, const std::vector<uint8_t>& bytes,
                       boost::json::object meta) {
    Item item;
    item.info.path = Engine::AsciiLower(path);
    item.info.type = type;
    // Numbered entry names, "a/0", "a/1" and so on, keep the archive free of clashes even when two
    // assets share a path. The order of Add calls becomes the index order, so the first one added
    // is the main asset.
    item.info.entry = "a/" + std::to_string(items_.size());
    item.info.meta = std::move(meta);
    item.bytes = bytes;
    items_.push_back(std::move(item));
}

void BundleWriter::AddText(const std::string& path, const std::string& text) {
    Add(path, "text", std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> BundleWriter::Build() const {
    boost::json::object index;
    index["name"] = name_;
    boost::json::array list;
    for (const auto& it : items_) {
        boost::json::object a;
        a["path"] = it.info.path;
        a["type"] = it.info.type;
        a["entry"] = it.info.entry;
        // Left out when empty; Open then gives the asset an empty object, which reads the same.
        if (!it.info.meta.empty()) a["meta"] = it.info.meta;
        list.push_back(std::move(a));
    }
    index["assets"] = std::move(list);
    // Has to live until zip_close, as libzip is handed a pointer to the text and not a copy.
    const std::string indexText = boost::json::serialize(index);

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!out) return {};
    // The archive takes over one reference and drops it on closing; this extra one keeps the
    // buffer readable afterwards.
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    if (!za) {
        zip_source_free(out);
        return {};
    }
    bool ok = true;
    // Entries are added with buffers that must live until the archive is closed.
    auto addEntry = [&](const std::string& name, const void* data, size_t size) {
        // The final 0 tells libzip not to free the data: it stays owned by indexText and items_.
        zip_source_t* s = zip_source_buffer(za, data, size, 0);
        // On success the archive owns the source; on failure it is still ours and has to be freed
        // here.
        if (!s || zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            ok = false;
        }
    };
    // Must be the first entry added, because the compression call below addresses it as number 0.
    addEntry(AssetBundle::kIndexEntry, indexText.data(), indexText.size());
    // The index is read at every open: stored, it needs no inflating.
    zip_set_file_compression(za, 0, ZIP_CM_STORE, 0);
    for (const auto& it : items_) addEntry(it.info.entry, it.bytes.data(), it.bytes.size());
    // Fixed entry times keep the archive bytes the same from build to build.
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) zip_file_set_mtime(za, static_cast<zip_uint64_t>(i), 315532800, 0);
    // Compressing and writing happen here, not when entries are added. A failed close leaves the
    // archive open, so it is discarded to release it.
    if (zip_close(za) != 0) {
        zip_discard(za);
        ok = false;
    }
    std::vector<uint8_t> bytes;
    if (ok && zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        if (size > 0) {
            bytes.resize(static_cast<size_t>(size));
            // A short read empties the result, which callers take as failure, rather than handing
            // on a truncated archive.
            if (zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size)) != size) bytes.clear();
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    zip_error_fini(&err);
    return bytes;
}

bool BundleWriter::WriteTo(const std::string& file) const {
    const auto bytes = Build();
    // Checked before the file is opened, so a failed build does not truncate an existing bundle.
    if (bytes.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

}  // namespace Engine
