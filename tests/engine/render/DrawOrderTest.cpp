// Which renderer ends up on top, and which are not drawn at all.

#include <gmock/gmock.h>

#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

class DrawOrderTest : public RenderFixture {};

// The three sort keys in the order they are compared. A smaller z is nearer to the camera.
struct Placement {
    int layer = 0;
    int order = 0;
    float z = 0;
};

struct OrderCase {
    const char* name;
    Placement first;   // red, enabled first
    Placement second;  // blue, enabled second
    Rgba8 onTop;
};

TEST_F(DrawOrderTest, LayerThenOrderThenDepthThenEnablingDecideWhatIsOnTop) {
    // Rows set weaker keys against the expected winner, so a wrong precedence shows. In the first,
    // red has layer 1 but loses on order (-5 against 9) and on depth (5 against -5), and must
    // still be on top. In the third, red wins by depth although blue was enabled later.
    const OrderCase cases[] = {
        {"a higher layer wins over order and depth", {1, -5, 5}, {0, 9, -5}, kRed},
        {"a higher order wins within a layer", {0, 2, 5}, {0, 1, -5}, kRed},
        {"the nearer wins at equal order", {0, 0, -1}, {0, 0, 1}, kRed},
        {"the one enabled later wins when all else is equal", {0, 0, 0}, {0, 0, 0}, kBlue},
        {"negative layers go below", {-1, 0, -3}, {0, 0, 3}, kBlue},
    };
    auto red = Opaque("red", Solid("red", kRed));
    auto blue = Opaque("blue", Solid("blue", kBlue));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Red must be made before blue, since the row with equal keys is decided by which was
        // enabled last.
        MeshRenderer& a = MakeQuad("Red", {0, 0, c.first.z}, red);
        a.SetSortingLayer(c.first.layer);
        a.SetSortingOrder(c.first.order);
        MeshRenderer& b = MakeQuad("Blue", {0, 0, c.second.z}, blue);
        b.SetSortingLayer(c.second.layer);
        b.SetSortingOrder(c.second.order);
        Draw();
        EXPECT_EQ(PixelAtWorld({0, 0}), c.onTop);
        // Both quads sit at the origin, so any left over would cover, or be covered by, those of
        // the next row. Destroying them at once takes them out before the next Draw.
        World::DestroyImmediate(&a.gameObject());
        World::DestroyImmediate(&b.gameObject());
    }
}

TEST_F(DrawOrderTest, HiddenDisabledMaskedAndOffScreenRenderersAreNotDrawn) {
    auto red = Opaque("red", Solid("red", kRed));
    MeshRenderer& inactive = MakeQuad("Inactive", {-1, 1, 0}, red);
    MeshRenderer& disabled = MakeQuad("Disabled", {1, 1, 0}, red);
    MeshRenderer& masked = MakeQuad("Masked", {-1, -1, 0}, red);
    MeshRenderer& offScreen = MakeQuad("Off screen", {40, 0, 0}, red);
    MakeQuad("Shown", {1, -1, 0}, red);
    inactive.gameObject().SetActive(false);
    disabled.SetEnabled(false);
    masked.gameObject().SetLayer(5);
    // The mask has every bit set except bit 5, so only the quad moved to layer 5 is hidden from
    // this camera.
    camera_->SetCullingMask(~(1u << 5));

    Draw();
    EXPECT_EQ(PixelAtWorld({-1, 1}), kBlack);
    EXPECT_EQ(PixelAtWorld({1, 1}), kBlack);
    EXPECT_EQ(PixelAtWorld({-1, -1}), kBlack);
    EXPECT_EQ(PixelAtWorld({1, -1}), kRed);
    // Of the five quads one is drawn and one, the quad at x = 40, counts as culled. The inactive,
    // disabled and masked ones appear in neither number.
    EXPECT_EQ(pipeline_->LastFrame().renderersDrawn, 1);
    EXPECT_EQ(pipeline_->LastFrame().renderersCulled, 1);

    // Turned back on, they draw again; a destroyed renderer leaves the list for good.
    inactive.gameObject().SetActive(true);
    disabled.SetEnabled(true);
    World::DestroyImmediate(&offScreen.gameObject());
    Draw();
    EXPECT_EQ(PixelAtWorld({-1, 1}), kRed);
    EXPECT_EQ(PixelAtWorld({1, 1}), kRed);
    // The two restored quads join the one shown before. The masked quad is still hidden, and with
    // the off-screen quad destroyed nothing is left to cull.
    EXPECT_EQ(pipeline_->LastFrame().renderersDrawn, 3);
    EXPECT_EQ(pipeline_->LastFrame().renderersCulled, 0);
}

TEST_F(DrawOrderTest, APropertyBlockChangesOneRendererAndLeavesTheSharedMaterialAlone) {
    auto white = Solid("white", {255, 255, 255, 255});
    auto shared = Opaque("shared", white);
    MeshRenderer& left = MakeQuad("Left", {-1, 0, 0}, shared);
    MeshRenderer& right = MakeQuad("Right", {1, 0, 0}, shared);

    MaterialPropertyBlock block;
    // The texture is white, so the tint reaches the screen unchanged and the pixel can be compared
    // with pure red.
    block.SetColor("_Color", {1, 0, 0, 1});
    block.SetFloat("_Flash", 0.5f);
    right.SetPropertyBlock(block);
    Draw();
    EXPECT_EQ(PixelAtWorld({-1, 0}), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(PixelAtWorld({1, 0}), kRed);
    EXPECT_EQ(shared->MainColor(), Color::White());

    // The block is a copy: changing ours afterwards changes nothing drawn.
    block.SetColor("_Color", {0, 0, 1, 1});
    Draw();
    EXPECT_EQ(PixelAtWorld({1, 0}), kRed);
    // Reading into a fresh block shows what the renderer itself holds: the red set before the
    // call, not the blue written to our block later.
    MaterialPropertyBlock readBack;
    right.GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(readBack.GetFloat("_Flash"), 0.5f);

    // A texture in the block replaces the material's for that renderer only.
    block.Clear();
    block.SetTexture("_MainTex", Solid("blue", kBlue));
    left.SetPropertyBlock(block);
    right.SetPropertyBlock(MaterialPropertyBlock{});  // empty: back to the material
    Draw();
    EXPECT_EQ(PixelAtWorld({-1, 0}), kBlue);
    EXPECT_EQ(PixelAtWorld({1, 0}), (Rgba8{255, 255, 255, 255}));
    // Setting an empty block counts as having none, so no separate call is needed to remove one.
    EXPECT_FALSE(right.HasPropertyBlock());
}

TEST_F(DrawOrderTest, AnInstanceMaterialChangesOnlyItsOwnRenderer) {
    auto shared = Opaque("shared", Solid("white", {255, 255, 255, 255}));
    MeshRenderer& left = MakeQuad("Left", {-1, 0, 0}, shared);
    MeshRenderer& right = MakeQuad("Right", {1, 0, 0}, shared);
    // Asking for the instance material gives this renderer a material of its own, so the colour
    // change cannot reach the left quad, which still uses the common one.
    right.InstanceMaterial()->SetMainColor({0, 0, 1, 1});
    Draw();
    EXPECT_EQ(PixelAtWorld({-1, 0}), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(PixelAtWorld({1, 0}), kBlue);
    // From then on SharedMaterial returns the renderer's own material, so it no longer equals the
    // one passed in at creation.
    EXPECT_NE(right.SharedMaterial(), shared);
    EXPECT_EQ(left.SharedMaterial(), shared);
}

}  // namespace
}  // namespace engine::testing
