#pragma once
// A headless engine with a small picture to draw into: a camera looking at the origin
// (one world unit is `kPixelsPerUnit` pixels), the software backend on a surface of the
// screen's size, and helpers to make textures and renderers and read pixels back.

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {

class RenderFixture : public SceneFixture {
  protected:
    static constexpr int kSize = 64;
    static constexpr float kPixelsPerUnit = 16;  // an orthographic size of 2 over 64 pixels

    void SetUp() override {
        SceneFixture::SetUp();
        Screen::SetSize(kSize, kSize);
        backend_ = SdlRenderBackend::CreateSoftware(kSize, kSize);
        pipeline_ = std::make_unique<RenderPipeline>(*backend_);
        auto& go = GameObject::Create("Main Camera");
        go.transform().SetPosition({0, 0, -10});
        camera_ = &go.AddComponent<Camera>();
        camera_->SetOrthographicSize(2);
        camera_->SetBackgroundColor({0, 0, 0, 1});
    }
    void TearDown() override {
        pipeline_.reset();
        backend_.reset();
        RenderAssets::Shared().Clear();
        SceneFixture::TearDown();
    }

    // Draws a frame and reads it back.
    const Image& Draw(const UiDrawList& ui = {}) {
        pipeline_->RenderFrame(ui);
        EXPECT_TRUE(backend_->ReadPixels(frame_));
        return frame_;
    }
    // The pixel at a world point (z ignored).
    Rgba8 PixelAtWorld(Vec2 world) const {
        const int x = static_cast<int>(kSize / 2 + world.x * kPixelsPerUnit);
        const int y = static_cast<int>(kSize / 2 - world.y * kPixelsPerUnit);
        return frame_.At(x, y);
    }

    static TexturePtr Solid(const std::string& name, Rgba8 color, int size = 8) {
        auto texture = std::make_shared<Texture>(name, Image(size, size, color));
        texture->SetFilter(FilterMode::Point);
        RenderAssets::Shared().Provide(texture);
        return texture;
    }
    static MaterialPtr Opaque(const std::string& name, TexturePtr texture) {
        auto material = std::make_shared<Material>(name);
        material->SetMainTexture(std::move(texture));
        material->SetBlend(BlendMode::Opaque);
        return material;
    }
    // A unit quad (corners at +-0.5) with texture coordinates over the whole texture.
    static MeshPtr Quad() {
        auto mesh = std::make_shared<Mesh>("quad");
        const Vec3 v[] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
        const Vec2 uv[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        const int tris[] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(v);
        mesh->SetUv(uv);
        mesh->SetTriangles(tris);
        return mesh;
    }
    static MeshRenderer& MakeQuad(const char* name, Vec3 at, MaterialPtr material,
                                  MeshPtr mesh = Quad()) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
        auto& renderer = go.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    std::unique_ptr<SdlRenderBackend> backend_;
    std::unique_ptr<RenderPipeline> pipeline_;
    Camera* camera_ = nullptr;
    Image frame_;
};

inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, Rgba8 p) {
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a)
               << ")";
}

}  // namespace engine::testing
