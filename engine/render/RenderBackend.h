#pragma once
// Where a frame's pixels go. The pipeline builds a DrawList and hands it over; the
// backend turns it into pixels: SdlRenderBackend on an SDL_Renderer (a window's, or a
// software one on a surface for headless screenshots), NullRenderBackend nowhere (tests
// that only need the frame built).
//
// A frame is BeginFrame, Draw (any number of times), EndFrame. An output of 0 x 0 (a
// minimised window) is skipped by the pipeline before BeginFrame.

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace engine {

struct OutputSize {
    int width = 0;
    int height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual OutputSize Size() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    virtual void Draw(const DrawList& list) = 0;
    virtual void EndFrame() = 0;
    // The last finished frame's pixels; false when the backend keeps none.
    virtual bool ReadPixels(Image& out) = 0;
};

// Draws nothing; remembers how much it was given, for tests.
class NullRenderBackend final : public RenderBackend {
  public:
    explicit NullRenderBackend(OutputSize size = {720, 1280}) : size_(size) {}

    OutputSize Size() const override { return size_; }
    void SetSize(OutputSize size) { size_ = size; }
    void BeginFrame(Color clear) override;
    void Draw(const DrawList& list) override;
    void EndFrame() override {}
    bool ReadPixels(Image&) override { return false; }

    int FramesBegun() const { return frames_; }
    // Of the last frame.
    const DrawList* LastList() const { return last_; }
    int LastBatchCount() const { return batches_; }
    int LastTriangleCount() const { return triangles_; }
    Color LastClearColor() const { return clear_; }

  private:
    OutputSize size_;
    int frames_ = 0;
    const DrawList* last_ = nullptr;
    int batches_ = 0;
    int triangles_ = 0;
    Color clear_;
};

}  // namespace engine
