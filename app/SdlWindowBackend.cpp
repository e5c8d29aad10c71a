/*
 * Wraps the plain SDL backend so that it draws only inside the letterboxed picture. BeginFrame
 * fixes the picture's place in frame_, paints the bars and sets the viewport; Draw then passes
 * lists straight through, and EndFrame copies the pixels if asked before the inner backend ends
 * the frame. The calls must come in that order, as capture uses the frame_ that BeginFrame stored.
 */
#include "app/SdlWindowBackend.h"

#include "engine/core/Log.h"

namespace app {

SdlWindowBackend::SdlWindowBackend(SDL_Renderer* renderer)
    : renderer_(renderer), inner_(renderer) {}

engine::OutputSize SdlWindowBackend::RendererOutput() const {
    int w = 0;
    int h = 0;
    // A failed query counts as an output of no size.
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0)
        return {};
    return {w, h};
}

IntRect SdlWindowBackend::Picture() const {
    const engine::OutputSize output = RendererOutput();
    return Letterbox(output.width, output.height);
}

engine::OutputSize SdlWindowBackend::Size() const {
    const IntRect picture = Picture();
    return {picture.width, picture.height};
}

void SdlWindowBackend::FillBars(const IntRect& picture, engine::OutputSize output) {
    // The bars are given in whole-output coordinates, so a viewport or clip left from earlier
    // drawing would shift or cut them.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Left and right, or top and bottom: whichever the aspect leaves.
    const SDL_Rect bars[4] = {
        {0, 0, picture.x, output.height},
        {picture.x + picture.width, 0, output.width - picture.x - picture.width, output.height},
        {0, 0, output.width, picture.y},
        {0, picture.y + picture.height, output.width, output.height - picture.y - picture.height},
    };
    // With an output of 1000 x 600 and a picture 400 wide at x = 300, the side bars are 300 wide
    // each, and the top and bottom ones have no height and are skipped.
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_RenderFillRect(renderer_, &bar);
}

void SdlWindowBackend::BeginFrame(engine::Color clear) {
    frame_ = Picture();
    // Clears the whole output in the game's colour; the bars go black over it.
    inner_.BeginFrame(clear);
    FillBars(frame_, RendererOutput());
    const SDL_Rect viewport{frame_.x, frame_.y, frame_.width, frame_.height};
    // Has to follow FillBars, which resets the viewport.
    SDL_RenderSetViewport(renderer_, &viewport);
}

void SdlWindowBackend::Draw(const engine::DrawList& list) {
    inner_.Draw(list);
}

void SdlWindowBackend::EndFrame() {
    if (captureNext_) {
        // Cleared before the read, so a failed capture is not tried again on the next frame.
        captureNext_ = false;
        captured_.Resize(frame_.width, frame_.height);
        // Relative to the viewport: the picture alone.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                 captured_.Pixels().data(), frame_.width * 4) != 0) {
            engine::Log::Error(std::string("Cannot read the window's pixels: ") + SDL_GetError());
            captured_ = engine::Image();
        }
    }
    inner_.EndFrame();
}

bool SdlWindowBackend::ReadPixels(engine::Image& out) {
    // The capture is kept after reading, so repeated calls give the same picture; when there is
    // none, `out` is left untouched.
    if (captured_.Empty())
        return false;
    out = captured_;
    return true;
}

}  // namespace app
