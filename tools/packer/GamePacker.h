#pragma once
// Packs a whole game from its build description (a JSON file in content/) into the
// packaged app data:
//   <app>/assets/<platform>/<game folder>/<stored name>   every bundle and the
//                                                         game's manifest bundle
//   <app>/assets/<platform>/<game folder>/ABFiles.txt     the bundle list
//   <app>/assets/<platform>/buildpackege                  the keyword map (game "|"
//                                                         folder lines, enciphered under
//                                                         the file key; other games'
//                                                         lines kept)
//   <app>/Resources/firstpack.json                        the first pack's bundle names
//
// The description:
//   {"game": NAME, "folder": FOLDER (default NAME), "platform": "Android",
//    "version": 1, "versionData": "1.0.0", "encrypted": bool, "seed": TEXT,
//    "cipherList": bool, "source": FOLDER (relative to the description),
//    "bundles": [{"path": "UI/UIRoot.prefab", "dependencies": ["UIAtlas/Common.spriteatlas"]}, ...],
//    "firstpack": [PATH, ...]}
// A bundle is named after its asset path: lower-cased, with ".vantor3d" added. Its
// source is the file or the folder at that path below the source folder; every
// file becomes one asset "assets/" + the lower-cased path, its kind from the
// extension: ".bytes" bytes, ".png" texture, ".prefab" object template, ".scene"
// scene, ".mat" material, ".wav" and ".ogg" audio clip (its length in seconds in the
// index's metadata, "length"; a file that does not decode is refused), ".mesh" mesh
// (JSON, platform/Mesh.h; one that does not read is refused), all others text. A folder "<Tag>.spriteatlas"
// also gives a sprite atlas asset at its own path (listed before its images): the
// tag, and one sprite per PNG right in the folder, named after the file. A PNG there
// may have a sidecar "<name>.png.meta" beside it: a JSON object with optional "rect"
// [x, y, w, h] (pixels, inside the image, w and h above 0), "pivot" [x, y] and
// "pixelsPerUnit" (above 0), copied into the image's asset metadata (the sprite's
// rect, pivot and pixels per unit; without them the whole image, its centre and
// 100). A sidecar is not packed itself; one that is no such object, or has no image,
// is refused. Each bundle is stored under the hex MD5 of its
// name. The manifest bundle, named after the game, holds the asset
// "AssetBundleManifest": every bundle with its direct dependencies and all of its
// dependencies, depth first in the listed order. An encrypted build puts the
// 512-byte header in front of every bundle outside "data/" and enciphers the
// "data/" bundles whole under the seed (the default config key when it is empty);
// the list then has four header fields, the seed being the fourth. The list is
// enciphered whole under the file key when cipherList is set. The first pack
// "firstpack.vantor3d" holds the assets of every bundle it names; an asset path met
// twice is refused. Keys come from the framework settings file. The same input
// gives the same bytes.
#include <string>

namespace GameFramework::Packer {

// False and the reason when the description or a source is refused or a file
// cannot be written; the settings file gives the keys.
bool PackGame(const std::string& descriptionFile, const std::string& settingsFile, const std::string& appDataDir,
              std::string& error);

// The stored name of a bundle.
std::string StoredName(const std::string& bundleName);

}  // namespace GameFramework::Packer
