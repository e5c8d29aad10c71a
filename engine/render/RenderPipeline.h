#pragma once
// One frame of pictures: every enabled renderer the main camera sees, sorted (see
// Renderer.h), then the UI's draw items on top, then the overlay (the debug panel) when
// one is set, handed to a backend. The runner makes
// one, gives it a backend, and calls RenderFrame in the engine's render phase:
//
//     engine::RenderPipeline pipeline(*backend);
//     pipeline.SetUiSource([&](engine::UiDrawList& items) { canvas.CollectDrawItems(items); });
//     engine.AddPhaseHook(engine::FramePhase::Render, [&] { pipeline.RenderFrame(); });
//
// With no main camera only the UI is drawn (on black). An output of 0 x 0 skips the
// frame. Once the first frames have loaded their textures and set their texts, a frame
// allocates nothing: the draw list, the sort buffer and the UI list keep their memory.
//
// Main thread only. The pipeline must outlive the hook that calls it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/ViewProjection.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Renderer;

struct FrameStats {
    bool skipped = false;  // the output had no size
    int renderersDrawn = 0;
    int renderersCulled = 0;
    int uiItems = 0;
    int batches = 0;  // the game's: the world and the UI, not the overlay
    int overlayBatches = 0;
    int triangles = 0;
};

class RenderPipeline {
  public:
    // `text` sets the texts; none: SDL2_ttf (SdlTextRasterizer).
    explicit RenderPipeline(RenderBackend& backend, std::unique_ptr<TextRasterizer> text = nullptr,
                            RenderAssets& assets = RenderAssets::Shared());
    ~RenderPipeline();

    // Fills the frame's UI items (cleared before the call), back to front.
    void SetUiSource(std::function<void(UiDrawList&)> source) { uiSource_ = std::move(source); }
    // Adds geometry over everything else, in output pixels, after the UI (none: nothing).
    // It may only append to the list.
    using Overlay = std::function<void(DrawList&, OutputSize)>;
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // Draws a frame with the UI source's items.
    void RenderFrame();
    // Draws a frame with these UI items instead.
    void RenderFrame(const UiDrawList& ui);

    const FrameStats& LastFrame() const { return stats_; }
    const DrawList& LastDrawList() const { return list_; }
    TextCache& Texts() { return texts_; }
    RenderBackend& Backend() { return backend_; }

  private:
    struct Visible {
        Renderer* renderer;
        int layer;
        int order;
        float depth;
        std::uint64_t sequence;
    };
    void DrawWorld(OutputSize size);
    void DrawUi(const UiDrawList& ui, OutputSize size);
    void DrawUiImage(const UiDrawItem& item, OutputSize size, PixelRect clip);
    void DrawUiText(const UiDrawItem& item, OutputSize size, PixelRect clip);

    RenderBackend& backend_;
    std::unique_ptr<TextRasterizer> rasterizer_;
    RenderAssets& assets_;
    TextCache texts_;
    ViewProjection view_;
    DrawList list_;
    std::vector<Visible> visible_;
    UiDrawList ui_;
    std::function<void(UiDrawList&)> uiSource_;
    Overlay overlay_;
    FrameStats stats_;
    Color clear_;
};

}  // namespace engine
