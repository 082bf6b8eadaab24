// From the scene to the front end's draw list.
#pragma once

#include "engine/render_list.h"

namespace engine {

class Engine;

// Empties `list` and fills it with this frame's picture of the scene: the active camera (none:
// `list.camera.active` is false), the first light, every enabled MeshRenderer on an active
// object with its world matrix, then the canvases: world canvases with their items, and the
// screen canvases from the lowest sort order to the highest. Within a canvas, items follow the
// hierarchy, parents first; on each object its Image, then its control, then its Text. An open
// drop-down comes last on its canvas, so that its list covers the rest. Image asset names are
// turned into file paths under the asset folder.
void buildRenderList(Engine& engine, RenderList& list);

}  // namespace engine
