#include "platform/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/AsciiText.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"

namespace Engine {
namespace {
std::set<std::string>& LoadedNames() {
    static std::set<std::string> names;
    return names;
}

// Every bundle opened and not yet unloaded or released.
std::vector<std::weak_ptr<AssetBundle>>& HeldBundles() {
    static std::vector<std::weak_ptr<AssetBundle>> held;
    return held;
}

// Whether a load asking for the type name may give an asset of this kind.
bool KindFits(const std::string& kind, const std::string& typeName) {
    if (typeName == "Object") return true;
    if (typeName == TextAsset::kTypeName) return kind == "text" || kind == "bytes";
    if (typeName == AssetBundleManifest::kTypeName) return kind == "manifest";
    return false;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool ReadFileFrom(const std::string& path, uint64_t offset, std::vector<uint8_t>& out) {
    // The Android streaming-assets form "jar:file://<app>!/assets/...", whose app is
    // a ZIP file or a folder.
    if (path.starts_with("jar:file://")) {
        const std::string rest = path.substr(11);
        const size_t bang = rest.find("!/");
        std::error_code ec;
        if (bang != std::string::npos && std::filesystem::is_regular_file(rest.substr(0, bang), ec)) {
            if (!Zip::ReadEntry(rest.substr(0, bang), rest.substr(bang + 2), out) || offset > out.size()) return false;
            out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(offset));
            return true;
        }
        const auto local = WebRequest::ResolveLocal(path);
        return local && ReadFileFrom(*local, offset, out);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<uint64_t>(in.tellg());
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
    std::string error = openError;
    bundle->archive_ = std::move(archive);
    if (!bundle->archive_) {
        Debug::LogError("Unable to read header from archive file: " + origin + " (" + error + ")");
        return nullptr;
    }
    const uint64_t recorded = bundle->archive_->RecordedBytes();
    const uint64_t limit = Zip::GetLimits().maxBundleBytes;
    if (recorded > limit) {
        Debug::LogError("The asset bundle records " + std::to_string(recorded) + " bytes, beyond the limit of " +
                        std::to_string(limit) + ": " + origin);
        return nullptr;
    }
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
    auto doc = boost::json::parse(
        std::string_view(reinterpret_cast<const char*>(indexBytes.data()), indexBytes.size()), ec);
    if (ec || !doc.is_object() || !doc.as_object().if_contains("name") || !doc.at("name").is_string()) {
        Debug::LogError("The asset bundle index is unreadable: " + origin);
        return nullptr;
    }
    bundle->bundleName_ = std::string(doc.at("name").as_string());
    if (const auto* list = doc.as_object().if_contains("assets"); list && list->is_array()) {
        for (const auto& a : list->as_array()) {
            if (!a.is_object()) continue;
            const auto& o = a.as_object();
            BundleAssetInfo info;
            if (auto* p = o.if_contains("path"); p && p->is_string()) info.path = std::string(p->as_string());
            if (auto* t = o.if_contains("type"); t && t->is_string()) info.type = std::string(t->as_string());
            if (auto* e = o.if_contains("entry"); e && e->is_string()) info.entry = std::string(e->as_string());
            if (auto* m = o.if_contains("meta"); m && m->is_object()) info.meta = m->as_object();
            if (info.path.empty() || info.entry.empty()) continue;
            bundle->assets_.push_back(std::move(info));
        }
    }
    if (LoadedNames().count(bundle->bundleName_)) {
        Debug::LogError("The AssetBundle '" + origin + "' can't be loaded because another AssetBundle with the same files is already loaded.");
        return nullptr;
    }
    LoadedNames().insert(bundle->bundleName_);
    auto& held = HeldBundles();
    held.erase(std::remove_if(held.begin(), held.end(), [](const auto& w) { return w.expired(); }), held.end());
    held.push_back(bundle);
    bundle->loaded_ = true;
    bundle->setName(bundle->bundleName_);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, uint64_t offset) {
    // A plain file is read where it lies: its directory at open, an entry when its
    // asset loads.
    std::error_code ec;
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

const BundleAssetInfo* AssetBundle::Find(const std::string& name) const { return Find(name, "Object"); }

const BundleAssetInfo* AssetBundle::Find(const std::string& name, const std::string& typeName) const {
    const std::string key = Engine::AsciiLower(name);
    for (const auto& a : assets_)
        if (a.path == key && KindFits(a.type, typeName)) return &a;
    for (const auto& a : assets_) {
        const std::string file = FileName(a.path);
        if ((file == key || WithoutExtension(file) == key) && KindFits(a.type, typeName)) return &a;
    }
    return nullptr;
}

bool AssetBundle::Contains(const std::string& name) const { return Find(name) != nullptr; }

bool AssetBundle::ReadEntry(const std::string& entry, std::vector<uint8_t>& out) const {
    std::string error = "the asset bundle is unloaded";
    if (archive_ && archive_->Read(entry, out, error)) return true;
    Debug::LogError("The asset bundle '" + bundleName_ + "' cannot read entry '" + entry + "': " + error);
    return false;
}

std::shared_ptr<TextAsset> AssetBundle::LoadTextAsset(const std::string& name) { return LoadAsset<TextAsset>(name); }

std::shared_ptr<Object> AssetBundle::LoadAsset(const std::string& name, const std::string& typeName) {
    if (!loaded_) return nullptr;
    const BundleAssetInfo* info = Find(name, typeName);
    if (!info) return nullptr;
    auto cached = loadedAssets_.find(info->path);
    if (cached != loadedAssets_.end() && !cached->second->destroyed()) return cached->second;
    std::vector<uint8_t> bytes;
    if (!ReadEntry(info->entry, bytes)) return nullptr;
    std::shared_ptr<Object> asset;
    if (info->type == "manifest") {
        auto manifest = AssetBundleManifest::FromJson(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!manifest) {
            Debug::LogError("The asset bundle '" + bundleName_ + "' holds an unreadable manifest: " + info->path);
            return nullptr;
        }
        manifest->setName(WithoutExtension(FileName(info->path)));
        asset = std::move(manifest);
    } else if (info->type == "text" || info->type == "bytes") {
        asset = std::make_shared<TextAsset>(WithoutExtension(FileName(info->path)), std::move(bytes));
    } else {
        return nullptr;
    }
    loadedAssets_[info->path] = asset;
    return asset;
}

std::shared_ptr<TextAsset> AssetBundle::mainAsset() {
    if (assets_.empty()) return nullptr;
    return LoadTextAsset(assets_.front().path);
}

std::shared_ptr<AssetBundle::AssetRequest> AssetBundle::LoadAssetAsync(const std::string& name,
                                                                      const std::string& typeName) {
    auto req = std::make_shared<AssetRequest>();
    auto self = std::static_pointer_cast<AssetBundle>(shared_from_this());
    EngineLoop::Post([req, self, name, typeName] {
        req->asset = self->LoadAsset(name, typeName);
        req->Complete();
    });
    return req;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_) return;
    loaded_ = false;
    LoadedNames().erase(bundleName_);
    if (unloadAllLoadedObjects) {
        for (auto& [k, obj] : loadedAssets_) Object::DestroyImmediate(obj.get());
    }
    loadedAssets_.clear();
    archive_.reset();
}

std::vector<std::string> AssetBundle::LoadedBundleNames() {
    return std::vector<std::string>(LoadedNames().begin(), LoadedNames().end());
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    auto held = std::move(HeldBundles());
    HeldBundles().clear();
    for (auto& weak : held)
        if (auto bundle = weak.lock()) bundle->Unload(unloadAllObjects);
}

namespace {
bool ReadNameList(const boost::json::value* v, std::vector<std::string>& out) {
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
    for (const auto& e : entries)
        if (e.name == bundle) return &e;
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
    const Entry* e = FindEntry(bundle);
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
    if (const auto* list = root.if_contains("bundles")) {
        if (!list->is_array()) return nullptr;
        for (const auto& item : list->as_array()) {
            if (!item.is_object()) return nullptr;
            const auto& o = item.as_object();
            const auto* name = o.if_contains("name");
            if (!name || !name->is_string()) return nullptr;
            Entry e;
            e.name = std::string(name->as_string());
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
        if (!it.info.meta.empty()) a["meta"] = it.info.meta;
        list.push_back(std::move(a));
    }
    index["assets"] = std::move(list);
    const std::string indexText = boost::json::serialize(index);

    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!out) return {};
    zip_source_keep(out);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    if (!za) {
        zip_source_free(out);
        return {};
    }
    bool ok = true;
    // Entries are added with buffers that must live until the archive is closed.
    auto addEntry = [&](const std::string& name, const void* data, size_t size) {
        zip_source_t* s = zip_source_buffer(za, data, size, 0);
        if (!s || zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zip_source_free(s);
            ok = false;
        }
    };
    addEntry(AssetBundle::kIndexEntry, indexText.data(), indexText.size());
    // The index is read at every open: stored, it needs no inflating.
    zip_set_file_compression(za, 0, ZIP_CM_STORE, 0);
    for (const auto& it : items_) addEntry(it.info.entry, it.bytes.data(), it.bytes.size());
    // Fixed entry times keep the archive bytes the same from build to build.
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) zip_file_set_mtime(za, static_cast<zip_uint64_t>(i), 315532800, 0);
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
    if (bytes.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

}  // namespace Engine
