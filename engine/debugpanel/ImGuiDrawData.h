#pragma once
// Dear ImGui's triangles as one of our frame's DrawLists: the debug panel's renderer.
// The backend then draws them like everything else, with SDL_RenderGeometry on the
// window's renderer or on the headless software one, so the panel shows in the window
// and in headless screenshots alike.
//
// Every ImGui command becomes triangles in a batch of its texture (an ImTextureID is a
// `const engine::Texture*`), blended with straight alpha and clipped to the command's
// rectangle within the output; commands whose rectangle lies outside it are left out,
// and so are callbacks (the panel sets none).

#include <imgui.h>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

void AppendImGuiDrawData(const ImDrawData& data, OutputSize size, DrawList& list);

}  // namespace engine
