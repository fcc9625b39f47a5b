#pragma once
// Packs a resource package from its description (a JSON file in content/) with one
// of the bundle encryption services into "<streaming>/<platform>/ResPackage":
//   <package>.version, <package>_<version>.json (the manifest, platform/AssetPackage.h),
//   <package>_<version>.hash (the manifest's MD5) and one stored file per bundle,
//   "<bundle name>.bundle". The same layout is what a content server serves for a
//   version (gf_pack --server FOLDER writes it there), so a newer version of a
//   package, with its tagged bundles, packs for the server the same way.
// The description:
//   {"package": NAME, "version": TEXT, "source": FOLDER (relative to the description),
//    "bundles": [{"name": N, "tags": [..], "dependencies": [..],
//                 "assets": [{"location": L, "type": KIND, "file": PATH below source}
//                            or {"location": L, "type": KIND, "text": TEXT}]}]}
// KIND is an engine bundle asset kind ("text", "bytes", "prefab", "scene", ...).
// Services: "zel" (ZelEncryption), "stream" (FileStreamEncryption), "memory"
// (MemoryEncryption), "none" (plain bundles). Keys come from the framework settings.
// The same input gives the same bytes.
#include <string>

namespace GameFramework::Packer {

// False and the reason when the description, a source or the service is refused or
// a file cannot be written.
bool PackPackage(const std::string& descriptionFile, const std::string& service, const std::string& outFolder,
                 std::string& error);

}  // namespace GameFramework::Packer
