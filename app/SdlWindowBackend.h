#pragma once
// Draws the game into a window's renderer, letterboxed: the picture keeps the game's
// aspect at the renderer's output size in pixels (not the window's points, so a HiDPI
// screen gets every pixel), centred, with black bars around it. The game sees only the
// picture: Size() is the picture's size, and a window too small to hold a pixel of it
// (1 x 1, minimised) has none, so the frame is not drawn at all.
//
// ReadPixels answers with the picture of the last frame drawn after CaptureNextFrame:
// a window's pixels are only readable before they are presented.

#include <SDL2/SDL_render.h>

#include "app/WindowGeometry.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderBackend.h"

namespace app {

class SdlWindowBackend final : public engine::RenderBackend {
  public:
    explicit SdlWindowBackend(SDL_Renderer* renderer);

    // The picture's place in the renderer's output, as of now.
    IntRect Picture() const;
    engine::OutputSize RendererOutput() const;

    void CaptureNextFrame() { captureNext_ = true; }

    engine::OutputSize Size() const override;
    void BeginFrame(engine::Color clear) override;
    void Draw(const engine::DrawList& list) override;
    void EndFrame() override;
    bool ReadPixels(engine::Image& out) override;

    std::size_t DeviceTextureCount() const { return inner_.DeviceTextureCount(); }

  private:
    void FillBars(const IntRect& picture, engine::OutputSize output);

    SDL_Renderer* renderer_;
    engine::SdlRenderBackend inner_;
    IntRect frame_;  // the picture of the frame being drawn
    bool captureNext_ = false;
    engine::Image captured_;
};

}  // namespace app
