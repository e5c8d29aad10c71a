#pragma once
// The backend on SDL2's SDL_Renderer: textured triangles through SDL_RenderGeometryRaw,
// one call per batch, with the batch's blend mode and clip. The same code draws into a
// window's renderer or, headless, into a software renderer on a surface in memory
// (CreateSoftware), which needs no display and no GPU.
//
// Textures go to the device the first time a frame uses them and again when their
// version changes; device copies of textures no frame has used for a while are freed.
// A warm frame creates nothing.
//
// Main thread only. The backend must be destroyed before SDL is shut down.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlRenderBackend final : public RenderBackend {
  public:
    // Draws with a renderer someone else owns (a window's).
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    // A software renderer on a width x height surface of its own. Throws
    // std::runtime_error with SDL's reason when SDL cannot make one.
    static std::unique_ptr<SdlRenderBackend> CreateSoftware(int width, int height);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    OutputSize Size() const override;
    void BeginFrame(Color clear) override;
    void Draw(const DrawList& list) override;
    void EndFrame() override;
    bool ReadPixels(Image& out) override;

    // Headless only: a new surface of that size (0 x 0 allowed: frames are skipped).
    void ResizeSurface(int width, int height);

    std::size_t DeviceTextureCount() const { return textures_.size(); }

  private:
    SdlRenderBackend() = default;
    SDL_Texture* DeviceTexture(const Texture& texture);
    void ReleaseUnused();
    void DestroySoftware();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // ours, headless only
    bool ownsRenderer_ = false;
    struct Device {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, Device> textures_;
    std::int64_t frame_ = 0;
};

}  // namespace engine
