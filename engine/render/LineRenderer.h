#pragma once
// A polyline with a width: a strip of quads through its points, facing the camera,
// with bevelled joins. Width and colour run from their start to their end values
// along the line's length. Points are world positions, or local ones of the object
// when SetUseWorldSpace(false). The material's texture, if any, runs along the line.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
  public:
    const std::vector<Vec3>& Positions() const { return points_; }
    void SetPositions(std::span<const Vec3> points) {
        points_.assign(points.begin(), points.end());
    }
    void SetPosition(std::size_t index, Vec3 point);
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Room for `count` points: a line redrawn with paths of a few lengths then keeps its
    // list whatever the length.
    void ReservePositions(std::size_t count) { points_.reserve(count); }
    // Grows with copies of the last point, or drops points from the end.
    void SetPositionCount(int count);

    bool UseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool world) { worldSpace_ = world; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidth(float start, float end) { startWidth_ = start, endWidth_ = end; }
    void SetWidth(float width) { SetWidth(width, width); }
    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetColors(Color start, Color end) { startColor_ = start, endColor_ = end; }

    void Draw(DrawContext& context) override;

  private:
    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    // Per point, reused from frame to frame.
    struct Projected {
        Vec2 pixel;
        float halfWidth;
        float along;  // 0..1
        Rgba8 color;
    };
    std::vector<Projected> projected_;
};

}  // namespace engine
