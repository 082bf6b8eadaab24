// Builds objects from scene-file JSON. Internal to the engine.
//
// A scene file is a JSON object:
//   { "scene": "Main", "objects": [ <object>... ], "templates": [ <object with a name>... ] }
// and an object:
//   { "name": "Desk", "tag": "table", "layer": 3, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "components": [ { "type": "Stamp", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <object>... ] }
// Building happens in two passes: first every object and component is created, then every
// field is set, so a reference may name an object that comes later in the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/type_registry.h"

namespace engine {

class Engine;
class GameObject;

class SceneLoader {
public:
    // How deep a scene file's JSON may nest: about 60 levels of "children", far beyond any real
    // scene, and shallow enough that building and error messages never exhaust the call stack.
    static constexpr size_t kMaxDepth = 128;

    // Parses scene-file text; on a syntax error returns null with "file:line:column: ...".
    static std::shared_ptr<const Json> parse(std::string_view text, std::string_view fileName,
                                             std::string* error);

    // Builds the scene's objects as scene `sceneId`, without waking them. On error, nothing
    // remains and `error` names the file, the object path and the field.
    static bool buildScene(Engine& engine, const std::shared_ptr<const Json>& document,
                           const std::string& fileName, int sceneId,
                           std::vector<GameObject*>* created, std::string* error);

    // Builds one template under `parent` (or at the root), without waking it.
    static GameObject* buildTemplate(Engine& engine, const Template& templ, GameObject* parent,
                                     int sceneId, std::string* error);
};

}  // namespace engine
