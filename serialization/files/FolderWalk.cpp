#include "serialization/files/FolderWalk.h"

#include <filesystem>
#include <system_error>

#include "core/log/CLog.h"
#include "serialization/files/FileErrors.h"

namespace fs = std::filesystem;

namespace GameFramework::Tools::FolderWalk {
namespace {
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void Collect(const std::string& folder, bool recursive, const std::function<bool(const std::string&)>& select,
             std::vector<std::string>& out) {
    std::vector<std::string> files, folders;
    List(folder, &files, recursive ? &folders : nullptr);
    for (std::string& f : files)
        if (select(f)) out.push_back(std::move(f));
    for (const std::string& sub : folders) Collect(sub, recursive, select, out);
}
}  // namespace

bool IsRealDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

void List(const std::string& folder, std::vector<std::string>* files, std::vector<std::string>* folders) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::string full = JoinPath(folder, e.path().filename().string());
        if (IsRealDirectory(full)) {
            if (folders) folders->push_back(std::move(full));
        } else if (files) {
            files->push_back(std::move(full));
        }
    }
}

std::vector<std::string> Files(const std::string& folder, bool recursive,
                               const std::function<bool(const std::string&)>& select) {
    std::vector<std::string> out;
    Collect(folder, recursive, select, out);
    return out;
}

bool EmptyFolderLogged(const std::string& folder) {
    std::vector<fs::path> entries;
    try {
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) entries.push_back(e.path());
    } catch (const std::exception& e) {
        CLog::Log("删除文件夹发生异常=" + FileErrors::FullText(e));
        return false;
    }
    bool ok = true;
    for (const fs::path& e : entries) ok = RemoveTreeLogged(e.string()) && ok;
    return ok;
}

bool RemoveTreeLogged(const std::string& path) {
    if (IsRealDirectory(path) && !EmptyFolderLogged(path)) return false;
    std::error_code ec;
    if (!fs::remove(path, ec) && ec) {
        CLog::Log("删除文件夹发生异常=" + FileErrors::FullText(fs::filesystem_error("remove", path, ec)));
        return false;
    }
    return true;
}

}  // namespace GameFramework::Tools::FolderWalk
