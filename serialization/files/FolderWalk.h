#pragma once
// Folder walks of the file store. Entries come in the order the file system lists
// them, as full paths (folder + "/" + name). A symbolic link is never walked into:
// it counts as a file, whatever it points to.
#include <functional>
#include <string>
#include <vector>

namespace GameFramework::Tools::FolderWalk {

// Whether the path is a folder itself (not a link to one).
bool IsRealDirectory(const std::string& path);

// The entries of one folder split into files and real subfolders (either list may
// be null). Errors of the file system reach the caller.
void List(const std::string& folder, std::vector<std::string>* files, std::vector<std::string>* folders);

// The files the predicate selects: with `recursive`, the folder's own files first,
// then those of each subfolder in turn.
std::vector<std::string> Files(const std::string& folder, bool recursive,
                               const std::function<bool(const std::string&)>& select);

// Deletes the path and everything below it without following links, going on past
// failures; each failure is logged ("删除文件夹发生异常=..."). True when everything went.
bool RemoveTreeLogged(const std::string& path);
// Deletes everything in the folder (a real folder) the same way and keeps it.
bool EmptyFolderLogged(const std::string& folder);

}  // namespace GameFramework::Tools::FolderWalk
