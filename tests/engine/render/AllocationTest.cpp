// Once its textures are on the device and its texts are set, a frame allocates nothing:
// not the sort, not the draw list, not the UI, not SDL's software drawing behind it.

#include <gmock/gmock.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/CountingAllocator.h"

namespace engine::testing {
namespace {

class AllocationTest : public RenderFixture {};

TEST_F(AllocationTest, AWarmFrameOfEveryKindOfRendererAllocatesNothing) {
    auto red = Opaque("red", Solid("red", {255, 0, 0, 255}));
    // Twenty quads sharing one material fill a grid of 5 columns and 4 rows: i = 7 lands at x = 2
    // - 2 = 0, y = 1 - 2 = -1.
    for (int i = 0; i < 20; ++i)
        MakeQuad("Block", {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 0}, red);

    auto& sprite = GameObject::Create("Sprite").AddComponent<SpriteRenderer>();
    auto shape = std::make_shared<Sprite>();
    shape->texture = Solid("white", {255, 255, 255, 255});
    shape->rect = {0, 0, 8, 8};
    sprite.SetSprite(shape);

    auto& text = GameObject::Create("Text").AddComponent<TextRenderer>();
    text.SetText("123");
    text.SetOutline(0.1f);

    auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    const Vec3 points[] = {{-1, -1}, {0, 1}, {1, -1}};
    line.SetPositions(points);

    auto& effect = GameObject::Create("Effect");
    auto& particles = effect.AddComponent<ParticleSystem>();
    particles.Settings().playOnAwake = false;
    particles.Settings().startLifetime = {100};
    particles.SetCapacity(50);
    effect.AddComponent<ParticleSystemRenderer>();
    particles.Emit(50);

    // The returned texture is not kept, because the UI item below refers to it by name.
    Solid("panel", {255, 255, 255, 255}, 16);
    UiDrawList ui(2);
    ui[0].sprite = "panel";
    ui[0].rect = {4, 4, 30, 20};
    ui[1].kind = UiDrawItem::Kind::Text;
    ui[1].text = "Score";
    ui[1].rect = {0, 40, 64, 20};
    ui[1].style.size = 14;

    // These frames stay outside the count so that first-use work, such as uploads and growing
    // buffers, is done before measuring.
    for (int i = 0; i < 3; ++i)
        pipeline_->RenderFrame(ui);
    // Ten frames are counted together, so an allocation in a single one of them is enough to fail.
    EXPECT_EQ(AllocationsDuring([&] {
                  for (int i = 0; i < 10; ++i)
                      pipeline_->RenderFrame(ui);
              }),
              0);
    // Zero allocations would prove little if nothing were drawn. The blocks account for 20
    // renderers at most, so more than 20 means that others drew too.
    EXPECT_GT(pipeline_->LastFrame().renderersDrawn, 20);
}

}  // namespace
}  // namespace engine::testing
