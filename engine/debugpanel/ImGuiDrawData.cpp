/*
 * Walks ImGui's command lists in their order and copies each visible command into the DrawList as
 * a state, then vertices, then triangles. Positions and clip rectangles both have DisplayPos taken
 * off, so they share the output's top-left origin. Nothing is kept between calls.
 */
#include "engine/debugpanel/ImGuiDrawData.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {

Rgba8 ToRgba8(ImU32 packed) {
    return {static_cast<std::uint8_t>((packed >> IM_COL32_R_SHIFT) & 0xFF),
            static_cast<std::uint8_t>((packed >> IM_COL32_G_SHIFT) & 0xFF),
            static_cast<std::uint8_t>((packed >> IM_COL32_B_SHIFT) & 0xFF),
            static_cast<std::uint8_t>((packed >> IM_COL32_A_SHIFT) & 0xFF)};
}

// The command's clip rectangle in whole output pixels, cut to the output.
PixelRect ClipOf(const ImDrawCmd& cmd, const ImDrawData& data, OutputSize size) {
    // Low edges round down and high edges round up, so a partly covered pixel stays inside: x from
    // 10.4 to 20.2 becomes 10 to 21, a width of 11.
    const float x0 = std::max(0.0f, std::floor(cmd.ClipRect.x - data.DisplayPos.x));
    const float y0 = std::max(0.0f, std::floor(cmd.ClipRect.y - data.DisplayPos.y));
    const float x1 =
        std::min(static_cast<float>(size.width), std::ceil(cmd.ClipRect.z - data.DisplayPos.x));
    const float y1 =
        std::min(static_cast<float>(size.height), std::ceil(cmd.ClipRect.w - data.DisplayPos.y));
    // An empty rectangle, or one wholly off the output, yields zero sizes, which the caller tests
    // to skip the command.
    if (!(x1 > x0 && y1 > y0))
        return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
            static_cast<int>(y1 - y0)};
}

}  // namespace

void AppendImGuiDrawData(const ImDrawData& data, OutputSize size, DrawList& list) {
    if (!data.Valid || size.IsEmpty())
        return;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& commands = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : commands.CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0)
                continue;
            const PixelRect clip = ClipOf(cmd, data, size);
            if (clip.width == 0 || clip.height == 0)
                continue;
            const auto* texture = static_cast<const Texture*>(cmd.GetTexID());
            list.SetState(texture, BlendMode::Transparent, true, clip);
            // The command's vertices once each, then its triangles on them.
            const ImDrawIdx* indices = commands.IdxBuffer.Data + cmd.IdxOffset;
            // Finds the span of vertices the command uses, since its list's vertex buffer may also
            // serve other commands.
            unsigned lowest = UINT_MAX;
            unsigned highest = 0;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                lowest = std::min<unsigned>(lowest, indices[i]);
                highest = std::max<unsigned>(highest, indices[i]);
            }
            // Rebasing relies on AddVertex giving consecutive indices, so only the first is kept.
            // With indices 4, 5, 6, 4, 6, 7 the span is 4 to 7; if first is 20, index 6 becomes
            // 22.
            int first = -1;
            for (unsigned v = lowest; v <= highest; ++v) {
                // Indices count from the command's VtxOffset, so it must be added to reach the
                // right vertex.
                const ImDrawVert& vertex = commands.VtxBuffer[static_cast<int>(cmd.VtxOffset + v)];
                const int index = list.AddVertex(vertex.pos.x - data.DisplayPos.x,
                                                 vertex.pos.y - data.DisplayPos.y,
                                                 ToRgba8(vertex.col), vertex.uv.x, vertex.uv.y);
                if (first < 0)
                    first = index;
            }
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3)
                list.AddTriangle(first + static_cast<int>(indices[i] - lowest),
                                 first + static_cast<int>(indices[i + 1] - lowest),
                                 first + static_cast<int>(indices[i + 2] - lowest));
        }
    }
}

}  // namespace engine
