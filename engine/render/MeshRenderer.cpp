/*
 * Projects a mesh's vertices to pixels and passes them on with its triangle list. Culling and
 * drawing each look the mesh up anew through the MeshFilter, so a swapped mesh needs no notice to
 * the renderer.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The pointer is borrowed; the filter's shared pointer keeps the mesh alive.
const Mesh* MeshRenderer::FindMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->SharedMesh().get() : nullptr;
}

std::optional<Renderer::Sphere> MeshRenderer::CullingSphere() const {
    const Mesh* mesh = FindMesh();
    if (!mesh)
        return std::nullopt;
    const Bounds& b = mesh->GetBounds();
    const Transform& t = transform();
    const Vec3 scale = t.LossyScale();
    // The radius reaches the corner of the scaled box, so it holds for any rotation: extents (0.5,
    // 0.5, 0) at scale 2 give (1, 1, 0) and about 1.41.
    const Vec3 extents =
        Vec3::Scale(b.extents, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return Sphere{t.TransformPoint(b.center), extents.Magnitude()};
}

void MeshRenderer::Draw(DrawContext& context) {
    const Mesh* mesh = FindMesh();
    if (!mesh || mesh->Triangles().empty())
        return;
    const Surface surface = ResolveSurface();
    const auto map = context.view.ForObject(transform());
    const auto& vertices = mesh->Vertices();
    const auto& uv = mesh->Uv();
    const auto& colors = mesh->Colors();

    // A perspective camera cannot show a mesh reaching behind it; skip it whole.
    if (!context.view.Orthographic())
        for (const Vec3& v : vertices) {
            Vec2 pixel;
            // Tested before anything is added, so giving up leaves no stray vertices in the list.
            if (!context.view.ToPixel(map.ToCamera(v), pixel))
                return;
        }

    context.list.SetState(surface.texture, EffectiveBlend(surface.blend, surface.tint.a));
    const Rgba8 plain = ToRgba8(surface.tint);
    int base = -1;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vec2 p;
        context.view.ToPixel(map.ToCamera(vertices[i]), p);
        const Rgba8 color = colors.empty() ? plain : ToRgba8(Multiply(colors[i], surface.tint));
        const Vec2 t = uv.empty() ? Vec2{} : uv[i];
        // Mesh v runs upwards and the draw list's downwards: 0.25 becomes 0.75.
        const int index =
            context.list.AddVertex(SnapToPixel(p.x), SnapToPixel(p.y), color, t.x, 1.0f - t.y);
        // Mesh indices count from 0, so they are shifted by the first vertex's place in the list:
        // with base 40, index 2 means 42.
        if (base < 0)
            base = index;
    }
    const auto& triangles = mesh->Triangles();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
        context.list.AddTriangle(base + triangles[i], base + triangles[i + 1],
                                 base + triangles[i + 2]);
}

}  // namespace engine
