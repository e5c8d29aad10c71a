// Frames drawn into a small picture, checked at chosen pixels: what each renderer puts
// where, texture coordinates rewritten between frames, the UI on top, stand-ins for
// missing art, and outputs with no size.

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::testing {
namespace {

constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

class PixelTest : public RenderFixture {
  protected:
    // A texture whose left half is red and right half blue.
    static TexturePtr Halves() {
        Image image(8, 8, kRed);
        for (int y = 0; y < 8; ++y)
            for (int x = 4; x < 8; ++x)
                image.At(x, y) = kBlue;
        auto texture = std::make_shared<Texture>("halves", std::move(image));
        texture->SetFilter(FilterMode::Point);
        return texture;
    }
};

TEST_F(PixelTest, AFixtureSceneLandsWhereTheCameraLooks) {
    camera_->SetBackgroundColor({0, 0.5f, 0, 1});
    MakeQuad("Mesh", {-1, 1, 0}, Opaque("red", Solid("red", kRed)));

    auto& spriteObject = GameObject::Create("Sprite");
    spriteObject.transform().SetPosition({1, 1, 0});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Solid("blue", kBlue);
    sprite->rect = {0, 0, 8, 8};
    sprite->pixelsPerUnit = 8;  // one unit across
    auto& spriteRenderer = spriteObject.AddComponent<SpriteRenderer>();
    spriteRenderer.SetSprite(sprite);

    auto& lineObject = GameObject::Create("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    const Vec3 points[] = {{-1.8f, -1}, {1.8f, -1}};
    line.SetPositions(points);
    line.SetWidth(0.25f);
    line.SetColors(Color::White(), Color::White());

    // Turned and scaled objects: a quad half the size, turned by 45 degrees.
    MeshRenderer& turned = MakeQuad("Turned", {0, 0, 0}, Opaque("white", Solid("white", kWhite)));
    turned.transform().SetLocalScale({0.5f, 0.5f, 1});
    turned.transform().SetLocalEulerAngles({0, 0, 45});

    Draw();
    EXPECT_EQ(PixelAtWorld({-1, 1}), kRed);
    EXPECT_EQ(PixelAtWorld({1, 1}), kBlue);
    EXPECT_EQ(PixelAtWorld({0, -1}), kWhite);
    EXPECT_EQ(PixelAtWorld({0, 0}), kWhite);
    EXPECT_EQ(PixelAtWorld({0, 0.3f}), kWhite);  // a corner of the turned quad reaches here
    EXPECT_TRUE(Near(PixelAtWorld({0.3f, 0.3f}), {0, 128, 0, 255}));  // ... but not here
    EXPECT_TRUE(Near(PixelAtWorld({-1.8f, 1.8f}), {0, 128, 0, 255}));
    EXPECT_TRUE(Near(PixelAtWorld({0, -1.4f}), {0, 128, 0, 255}));
}

TEST_F(PixelTest, RewrittenTextureCoordinatesShowOnTheNextFrame) {
    MeshRenderer& quad = MakeQuad("Quad", {0, 0, 0}, Opaque("halves", Halves()));
    MeshPtr mesh = quad.GetComponent<MeshFilter>()->SharedMesh();
    // Only the left half of the texture: red all over.
    const Vec2 left[] = {{0, 1}, {0.5f, 1}, {0.5f, 0}, {0, 0}};
    mesh->SetUv(left);
    Draw();
    EXPECT_EQ(PixelAtWorld({-0.3f, 0}), kRed);
    EXPECT_EQ(PixelAtWorld({0.3f, 0}), kRed);

    // Shifted onto the right half, as block meshes move across the atlas.
    std::vector<Vec2> shifted = mesh->Uv();
    for (Vec2& uv : shifted)
        uv.x += 0.5f;
    mesh->SetUv(shifted);
    Draw();
    EXPECT_EQ(PixelAtWorld({-0.3f, 0}), kBlue);
    EXPECT_EQ(PixelAtWorld({0.3f, 0}), kBlue);

    // Coordinates outside the texture are held at its edge instead of losing the frame.
    const Vec2 wild[] = {{-0.5f, 1.5f}, {0.4f, 1.5f}, {0.4f, -1}, {-0.5f, -1}};
    mesh->SetUv(wild);
    MakeQuad("Other", {1.5f, 1.5f, 0}, Opaque("halves2", Halves()));
    Draw();
    EXPECT_EQ(PixelAtWorld({0, 0}), kRed);
    EXPECT_EQ(PixelAtWorld({1.3f, 1.5f}), kRed);
}

TEST_F(PixelTest, TheUiIsDrawnOverTheWorldWithItsClipAndTint) {
    MakeQuad("World", {0, 0, 0}, Opaque("red", Solid("red", kRed)));
    UiDrawList ui(3);
    ui[0].rect = {0, 0, 32, 32};  // bottom-left quarter of the screen
    ui[0].color = {0, 1, 0, 1};
    ui[1].rect = {32, 32, 32, 32};  // top-right quarter, but clipped to its left half
    ui[1].color = {0, 0, 1, 1};
    ui[1].clipped = true;
    ui[1].clip = {32, 32, 16, 32};
    ui[2].rect = {24, 24, 16, 16};  // in the middle, half transparent white
    ui[2].color = {1, 1, 1, 0.5f};
    Draw(ui);
    EXPECT_EQ(frame_.At(8, 56), kGreen);                            // screen (8, 8) from the bottom
    EXPECT_EQ(frame_.At(40, 8), kBlue);                             // inside the clip
    EXPECT_EQ(frame_.At(56, 8), kBlack);                            // clipped away
    EXPECT_TRUE(Near(frame_.At(32, 32), {255, 128, 128, 255}, 4));  // white over red, half
    EXPECT_EQ(pipeline_->LastFrame().uiItems, 3);
}

TEST_F(PixelTest, UiSpritesAndTextsTakeTheirRectangles) {
    Solid("panel", kWhite, 16);
    UiDrawList ui(2);
    ui[0].rect = {8, 8, 48, 16};
    ui[0].sprite = "panel";
    ui[0].color = {0, 0, 1, 1};
    ui[1].kind = UiDrawItem::Kind::Text;
    ui[1].rect = {0, 40, 64, 24};  // the top band
    ui[1].text = "HI";
    ui[1].style.size = 20;
    ui[1].style.bold = true;
    ui[1].color = {1, 1, 0, 1};
    Draw(ui);
    EXPECT_EQ(frame_.At(32, 48), kBlue);
    EXPECT_EQ(frame_.At(4, 48), kBlack);
    int yellow = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            if (Near(frame_.At(x, y), {255, 255, 0, 255}, 40))
                ++yellow;
    EXPECT_GT(yellow, 20) << "the text's glyphs are drawn in its band";
    for (int y = 24; y < 64; ++y)
        EXPECT_FALSE(Near(frame_.At(32, y), {255, 255, 0, 255}, 40)) << y;
}

TEST_F(PixelTest, AUiImageShowsOnlyThePartOfItsSpriteItsUvNames) {
    RenderAssets::Shared().Provide(Halves());
    UiDrawList ui(2);
    ui[0].rect = {0, 0, 32, 64};  // the left half of the screen shows the texture's right half
    ui[0].sprite = "halves";
    ui[0].uv = {0.5f, 0, 0.5f, 1};
    ui[1].rect = {32, 0, 32, 64};  // the right half shows its left half
    ui[1].sprite = "halves";
    ui[1].uv = {0, 0, 0.5f, 1};
    Draw(ui);
    for (int x : {1, 16, 30})
        EXPECT_EQ(frame_.At(x, 32), kBlue) << x;
    for (int x : {33, 48, 62})
        EXPECT_EQ(frame_.At(x, 32), kRed) << x;
}

TEST_F(PixelTest, MissingArtWarnsOnceByNameAndShowsTheMagentaCheckerAndAMissingFontFallsBack) {
    LogCapture log;
    auto material = RenderAssets::Shared().GetMaterial("mat_nowhere");
    MakeQuad("Missing", {0, 0, 0}, material);
    auto& textObject = GameObject::Create("Text");
    textObject.transform().SetPosition({0, 1.5f, 0});
    auto& text = textObject.AddComponent<TextRenderer>();
    TextStyle style;
    style.font = "NoSuchFont";
    style.size = 0.5f;
    text.SetStyle(style);
    text.SetText("hello");
    Draw();
    Draw();
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "mat_nowhere"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "NoSuchFont"));
    // The checker's squares: magenta and black near the quad's middle.
    bool magenta = false, black = false;
    for (float x = -0.45f; x < 0.45f; x += 0.05f) {
        const Rgba8 p = PixelAtWorld({x, 0});
        magenta = magenta || p == kPlaceholderMagenta;
        black = black || p == kBlack;
    }
    EXPECT_TRUE(magenta && black);
    // A missing font is not art: its text is set in the fall-back font, in white.
    bool textInk = false;
    for (float x = -0.5f; x < 0.5f; x += 0.02f)
        for (float y = 1.35f; y < 1.65f; y += 0.02f)
            textInk = textInk || PixelAtWorld({x, y}).g > 128;
    EXPECT_TRUE(textInk) << "the text is drawn in the fall-back font";
    EXPECT_EQ(RenderAssets::Shared().GetMaterial("mat_nowhere"), material);
    EXPECT_EQ(log.Count(LogType::Warning), 2u);
}

TEST_F(PixelTest, AnOutputWithoutSizeSkipsTheFrame) {
    MakeQuad("Quad", {0, 0, 0}, Opaque("red", Solid("red", kRed)));
    NullRenderBackend minimised({0, 0});
    RenderPipeline pipeline(minimised);
    pipeline.RenderFrame();
    EXPECT_TRUE(pipeline.LastFrame().skipped);
    EXPECT_EQ(minimised.FramesBegun(), 0);

    backend_->ResizeSurface(0, 0);
    pipeline_->RenderFrame();
    EXPECT_TRUE(pipeline_->LastFrame().skipped);
    Image out;
    EXPECT_FALSE(backend_->ReadPixels(out));

    backend_->ResizeSurface(kSize, kSize);
    Draw();
    EXPECT_FALSE(pipeline_->LastFrame().skipped);
    EXPECT_EQ(PixelAtWorld({0, 0}), kRed);
}

TEST_F(PixelTest, WithoutAMainCameraOnlyTheUiIsDrawn) {
    MakeQuad("Quad", {0, 0, 0}, Opaque("red", Solid("red", kRed)));
    camera_->SetEnabled(false);
    UiDrawList ui(1);
    ui[0].rect = {0, 0, 8, 8};
    Draw(ui);
    EXPECT_EQ(frame_.At(32, 32), kBlack);
    EXPECT_EQ(frame_.At(4, 60), kWhite);
}

}  // namespace
}  // namespace engine::testing
