// Assembles a scene from its file and the area files it includes. Internal to the engine.
//
// A scene file may name area files, which may name more:
//   { "scene": "Main", "include": ["main/house.json", "main/booth.json"], "objects": [...] }
//   { "include": [...], "objects": [...], "templates": [...] }          (an area file)
// Include paths are relative to the scene folder. An area's root objects and templates join
// the scene exactly as if they were written inline, in include order after the including
// file's own, so object paths ("/DeskCamera") and template names are the same either way and
// references work across areas. What is refused, each naming the including and the included
// file: a file that cannot be read or parsed, a path that leaves the scene folder, a cycle of
// includes, a file included twice, and two files defining the same root object or template.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/type_registry.h"

namespace engine {

// Returns the scene with every include resolved: one document with the objects and templates
// of all its areas, and under "areas" the file each of them came from (for error messages).
// A scene without includes is returned as it is. On error returns null and sets `error`.
std::shared_ptr<const Json> assembleScene(std::shared_ptr<const Json> document,
                                          const std::string& fileName,
                                          const std::filesystem::path& sceneDir,
                                          std::string* error);

}  // namespace engine
