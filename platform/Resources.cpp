/*
 * Loads assets by path from the Resources folder of the app's data, which is either a directory or
 * a zip archive. A load from the data first checks the path with SafePath, then has ReadBuiltin
 * fetch the bytes under each extension it knows, and gives null when nothing usable is found.
 * Templates and fonts still in use are remembered in one shared state, while texts, materials and
 * audio clips are read anew at each call.
 */
#include "platform/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/Application.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Texture.h"
#include "platform/Template.h"
#include "platform/ZipArchive.h"

namespace Engine {
namespace {
struct ResourceState {
    // Templates set by PlaceTemplate, which LoadTemplate looks up before the app's data.
    std::map<std::string, Ref<GameObject>> templates;
    // Templates read from the app's data, by path (none when there is no such file).
    std::map<std::string, std::shared_ptr<GameObject>> dataTemplates;
    // Fonts read while something holds them, by data folder and path: a font file is
    // large and every text of a template names it.
    std::map<std::string, std::weak_ptr<Font>> fonts;
    int unloadUnused = 0;
    int collections = 0;
};
ResourceState& R() {
    static ResourceState s;
    return s;
}

bool ReadBuiltin(const std::string& relative, std::vector<uint8_t>& out) {
    const std::string& data = Application::dataPath();
    std::error_code ec;
    // The error_code overloads make a missing or unreadable path count as "not there" instead of
    // throwing.
    if (std::filesystem::is_directory(data, ec)) {
        const std::filesystem::path file = std::filesystem::path(data) / relative;
        if (!std::filesystem::is_regular_file(file, ec)) return false;
        std::ifstream in(file, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that does not open leaves the stream failed and not at its end, which gives
        // false; an empty file is read with success as no bytes.
        return static_cast<bool>(in) || in.eof();
    }
    if (std::filesystem::is_regular_file(data, ec)) return Zip::ReadEntry(data, relative, out);
    return false;
}

// A path that stays inside the resources folder.
bool SafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Refuses "a//b" and "a/" for their empty pieces and "a/../b" for the step up. A name that
        // merely starts with dots, such as "..a", passes.
        if (piece.empty() || piece == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}
}  // namespace

std::shared_ptr<TextAsset> Resources::LoadText(const std::string& path) {
    if (!SafePath(path)) return nullptr;
    // The bare path comes first, so "data/level.json" works as written, while "data/level" finds
    // level.txt before level.json.
    for (const char* ext : {"", ".txt", ".json", ".bytes"}) {
        std::vector<uint8_t> bytes;
        if (ReadBuiltin("Resources/" + path + ext, bytes)) {
            const size_t slash = path.rfind('/');
            return std::make_shared<TextAsset>(slash == std::string::npos ? path : path.substr(slash + 1),
                                               std::move(bytes));
        }
    }
    return nullptr;
}

std::shared_ptr<Material> Resources::LoadMaterial(const std::string& path) {
    if (!SafePath(path)) return nullptr;
    std::vector<uint8_t> bytes;
    const std::string file = "Resources/" + path + ".mat";
    if (!ReadBuiltin(file, bytes)) return nullptr;
    std::string error;
    // The callback answers every request with an empty texture pointer.
    auto m = Material::FromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                [](const std::string&) { return std::shared_ptr<Texture2D>(); }, error);
    if (!m) {
        Debug::LogError("Material '" + file + "' does not read: " + error);
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    m->setName(slash == std::string::npos ? path : path.substr(slash + 1));
    return m;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(const std::string& path) {
    if (!SafePath(path)) return nullptr;
    for (const char* ext : {".wav", ".ogg"}) {
        std::vector<uint8_t> bytes;
        const std::string file = "Resources/" + path + ext;
        if (!ReadBuiltin(file, bytes)) continue;
        const size_t slash = path.rfind('/');
        std::string error;
        auto clip = AudioClip::Decode(slash == std::string::npos ? path : path.substr(slash + 1), bytes, error);
        if (!clip) Debug::LogError("Audio clip '" + file + "' does not read: " + error);
        // The first file found decides: a .wav that does not decode gives null, and an .ogg beside
        // it is not tried.
        return clip;
    }
    return nullptr;
}

namespace {

// The font file itself, read anew.
std::shared_ptr<Font> ReadFont(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const char* ext : {".ttf", ".ttc", ".otf"}) {
        std::vector<uint8_t> bytes;
        if (ReadBuiltin("Resources/" + path + ext, bytes)) return std::make_shared<Font>(name, std::move(bytes));
    }
    // With no font file of its own, the path may have a small .fontref text that holds the full
    // path of an installed font.
    std::vector<uint8_t> ref;
    if (!ReadBuiltin("Resources/" + path + ".fontref", ref)) return nullptr;
    std::string target(ref.begin(), ref.end());
    while (!target.empty() && (target.back() == '\n' || target.back() == '\r' || target.back() == ' ')) target.pop_back();
    static const std::string kFontRoot = "/usr/share/fonts/";
    // The target must lie under the font root, and the rest must pass SafePath, so
    // "/usr/share/fonts/../x.ttf" gives null.
    if (target.compare(0, kFontRoot.size(), kFontRoot) != 0 || !SafePath(target.substr(kFontRoot.size()))) return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target, ec)) return nullptr;
    std::ifstream in(target, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return nullptr;
    return std::make_shared<Font>(name, std::move(bytes));
}

}  // namespace

std::shared_ptr<Font> Resources::LoadFont(const std::string& path) {
    if (!SafePath(path)) return nullptr;
    // The data folder is part of the key, so that after a change of folder the same path does not
    // return the former folder's font.
    std::weak_ptr<Font>& held = R().fonts[Application::dataPath() + "|" + path];
    if (auto font = held.lock()) return font;
    auto font = ReadFont(path);
    // Only a weak pointer is kept, so the font is freed with its last user. A failed read leaves
    // it empty, and the next call tries again.
    held = font;
    return font;
}

GameObject* Resources::LoadTemplate(const std::string& path) {
    // Looked up before SafePath, so a placed template may have a name that would not do as a file
    // path.
    auto it = R().templates.find(path);
    if (it != R().templates.end()) return it->second.get();
    if (!SafePath(path)) return nullptr;
    // The entry stays even when no file is found, so each path is read at most once and a miss is
    // remembered as null. The map keeps ownership; callers get a plain pointer.
    auto [data, fresh] = R().dataTemplates.try_emplace(path);
    if (fresh) {
        std::vector<uint8_t> bytes;
        const std::string file = "Resources/" + path + ".prefab";
        if (ReadBuiltin(file, bytes))
            data->second = ObjectTemplates::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                                 nullptr, file);
    }
    return data->second.get();
}

void Resources::PlaceTemplate(const std::string& path, GameObject* original) {
    // The original serves as a template, so it is made inactive and marked to outlast scene loads.
    // A null original still replaces the entry for the path.
    if (original) {
        original->SetActive(false);
        Object::DontDestroyOnLoad(original);
    }
    R().templates[path] = original;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    ++R().unloadUnused;
    auto op = std::make_shared<AsyncOperation>();
    // Completion is left to the engine loop. The lambda holds its own reference, so the operation
    // lives until then even if the caller drops it.
    EngineLoop::Post([op] { op->Complete(); });
    return op;
}

int Resources::unloadUnusedCount() { return R().unloadUnused; }

// Also drops the templates read from data, so pointers from LoadTemplate must not be used past
// this call.
void Resources::ResetForTests() { R() = ResourceState{}; }

// Only counts the call; no memory is freed here.
void GC::Collect() { ++R().collections; }

int GC::collectionCount() { return R().collections; }

}  // namespace Engine
