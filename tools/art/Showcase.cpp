/*
 * Fills the active scene with a fixed, repeatable picture of the game and describes a HUD to lay
 * over it. Build() starts with the camera, since the backdrop takes its place and size from it,
 * then adds the blocks, particle bursts and number labels. Block colours are computed from the
 * cell position, not stored, so a cell can ask for its neighbour's colour before that block
 * exists. The particle systems are remembered so that Refill() can top them up and Counts() can
 * add up what is alive. CollectUi() touches no scene objects and works from the Screen size alone.
 */
#include "tools/art/Showcase.h"

#include <array>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/blocks/BlockKind.h"

namespace art {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Tiles along one side of the block atlas. A biome number is row * 8 + column, which BiomeAt()
// composes and ShiftedCopy() takes apart again.
constexpr int kAtlas = 8;
// Sorting layers from back to front; the gaps leave room for more layers between them.
constexpr int kLayerBackdrop = -10;
constexpr int kLayerField = 0;
constexpr int kLayerEffects = 10;

// The field a designer might make: runs of one colour so that links show.
int BiomeAt(int x, int y) {
    // With the default 22 rows the depth runs from 2 to 23.
    const int depth = -y;  // the field lies below the surface
    const unsigned h =
        static_cast<unsigned>(x * 73856093) ^ static_cast<unsigned>(depth * 19349663);
    // Gold is tested before the row rule, so it would win if both matched. Adding 9 keeps the left
    // operand of % from going negative for x down to -9; with 7 columns gold lands at x = -3, 0
    // and 3, at depths 4, 13 and 22.
    if (depth % 9 == 4 && (x + 9) % 3 == 0)
        return 7;  // gold
    if (depth % 11 == 7)
        return x == 0 ? 3 : 2;  // a solid and plain row
    // A hash instead of a random generator: BuildField() asks for the same cell several times,
    // once for the block and again from its neighbours, and must get the same answer.
    const int column = static_cast<int>((h >> 3) % 4);
    static const std::array<int, 4> colours{0, 1, 4, 6};
    // The level goes up every 6 rows and wraps after three: depths 2 to 5 give 1, 6 to 11 give 2,
    // 12 to 17 give 3, and 18 starts at 1 again. For x = 0 at depth 2 the hash picks colour 6, so
    // the result is 8 + 6 = 14.
    const int level = 1 + (depth / 6) % 3;
    return level * kAtlas + colours[static_cast<std::size_t>(column)];
}

// Moves a mesh's texture coordinates to the biome's atlas tile. It works on a clone because the
// mesh passed in is shared, and shifting that one would recolour its other users. Biome 14 is
// column 6, row 1, so u grows by 0.75 and v drops by 0.125; rows are counted downwards, hence the
// minus.
engine::MeshPtr ShiftedCopy(const engine::MeshPtr& mesh, int biome) {
    auto copy = mesh->Clone();
    std::vector<Vec2> uv = mesh->Uv();
    const float du = static_cast<float>(biome % kAtlas) / kAtlas;
    const float dv = static_cast<float>(biome / kAtlas) / kAtlas;
    for (Vec2& t : uv)
        t = {t.x + du, t.y - dv};
    copy->SetUv(uv);
    return copy;
}

// Makes a sprite object in the active scene. The reference is returned so that callers can replace
// the material, as the background and walls do.
GameObject& Sprite(const char* name, std::string_view sprite, Vec3 at, Vec2 size, int layer,
                   int order = 0) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(sprite);
    r.SetSize(size);
    r.SetSortingLayer(layer);
    r.SetSortingOrder(order);
    return go;
}

}  // namespace

void Showcase::Build() {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0, -9, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // The distance from the centre to the middle of a wall: 4 for 7 columns, the same value
    // BuildBackdrop() places the walls at.
    const float half = (static_cast<float>(options_.columns) + 1) * 0.5f;
    // The orthographic size is half the view's height, so dividing by the aspect fits the width.
    // At 720 by 1280 the size is 1 + 4 / 0.5625, about 8.11, and the view reaches 4.56 to each
    // side, just past the wall's outer edge at 4.5.
    camera.SetOrthographicSize(1 + half / camera.Aspect());
    camera.SetBackgroundColor({0.05f, 0.05f, 0.07f, 1});
    BuildBackdrop();
    BuildField();
    BuildEffects();
    BuildTexts();
}

// Needs the main camera placed and sized already: the background is centred on it and stretched to
// exactly the view.
void Showcase::BuildBackdrop() {
    engine::Camera* camera = engine::Camera::main();
    const Vec3 eye = camera->transform().Position();
    const float height = camera->OrthographicSize() * 2;
    const float width = height * camera->Aspect();
    auto& assets = engine::RenderAssets::Shared();
    GameObject& bg = Sprite("Background", "underground_" + options_.map, {eye.x, eye.y, 10},
                            {width, height}, kLayerBackdrop);
    bg.GetComponent<engine::SpriteRenderer>()->SetSharedMaterial(
        assets.GetMaterial("mat_underground_" + options_.map));
    const float h = (static_cast<float>(options_.columns) + 1) * 0.5f;
    for (int side : {-1, 1})
        for (int segment = 0; segment < 6; ++segment) {
            // Six segments of height 4 with centres from y = 2 down to -18 cover y = 4 to -20
            // without gaps. Order 1 puts them over the background, which shares their layer.
            GameObject& wall = Sprite("Wall", "wall_" + options_.map,
                                      {side * h, 2.0f - 4.0f * static_cast<float>(segment), 0.5f},
                                      {1, 4}, kLayerBackdrop, 1);
            wall.GetComponent<engine::SpriteRenderer>()->SetSharedMaterial(
                assets.GetMaterial("mat_wall_" + options_.map));
        }
    // The ceiling: its slab and the spikes under it, as wide as the field.
    const float width01 = static_cast<float>(options_.columns);
    // Both heights follow from the width, so a wider field scales them in proportion. Order 5
    // keeps the slab over the spikes, which have 4.
    Sprite("Ceiling", "ceiling_" + options_.map, {0, 1.9f, 0}, {width01, width01 * 0.5f},
           kLayerField, 5);
    Sprite("Spikes", "ceiling_spikes", {0, -0.55f, 0}, {width01, width01 * 0.25f * 0.45f},
           kLayerField, 4);
}

void Showcase::BuildField() {
    auto& assets = engine::RenderAssets::Shared();
    static const std::array<const char*, 4> quarters{"lu", "ru", "ld", "rd"};
    const engine::MaterialPtr material = assets.GetMaterial("mat_block_" + options_.map);
    // Centres the field on x = 0: 7 columns run from -3 to 3. Rows count downwards from y = -2, so
    // row 6 is at y = -8.
    const int left = -(options_.columns / 2);
    const int top = -2;
    for (int row = 0; row < options_.rows; ++row)
        for (int col = 0; col < options_.columns; ++col) {
            const int x = left + col;
            const int y = top - row;
            // Cells are skipped by row and column number. The same test is repeated in the lambda
            // below and must stay equal to this one, or blocks beside the hole would be drawn as
            // joined to nothing.
            if ((row == 6 && col >= 2 && col <= 4) || (row == 7 && col == 3))
                continue;  // a hole where the ball fell through
            const int biome = BiomeAt(x, y);
            auto same = [&](int dx, int dy) {
                // dy points up in the world while rows count down, hence the minus. A neighbour
                // outside the field never links, which gives the border blocks their edges.
                const int nc = col + dx, nr = row - dy;
                if (nc < 0 || nc >= options_.columns || nr < 0 || nr >= options_.rows)
                    return false;
                if ((nr == 6 && nc >= 2 && nc <= 4) || (nr == 7 && nc == 3))
                    return false;
                const int other = BiomeAt(x + dx, y + dy);
                return Scripts::BlockSystem::Links(other, biome);
            };
            const bool l = same(-1, 0), r = same(1, 0), u = same(0, 1), d = same(0, -1);
            // In the order of quarters: left up, right up, left down, right down. A quarter counts
            // as joined when either of the two sides it touches links, so a link to the left alone
            // joins lu and ld and leaves ru and rd edged.
            const std::array<bool, 4> joined{u || l, u || r, d || l, d || r};
            GameObject& block = GameObject::Create("Block");
            block.transform().SetPosition({static_cast<float>(x), static_cast<float>(y), 0});
            for (std::size_t q = 0; q < 4; ++q) {
                const std::string name =
                    std::string("block_") + quarters[q] + (joined[q] ? "_joined" : "_edged");
                // The name is also the key of the mesh, such as "block_lu_joined".
                GameObject& piece = GameObject::Create(name, &block.transform());
                piece.AddComponent<engine::MeshFilter>().SetSharedMesh(
                    ShiftedCopy(assets.GetMesh(name), biome));
                auto& renderer = piece.AddComponent<engine::MeshRenderer>();
                renderer.SetSharedMaterial(material);
                renderer.SetSortingLayer(kLayerField);
            }
            // Counts whole blocks, not quarters: 7 * 22 cells less the 4 of the hole make 150.
            ++blocks_;
        }
    // The ball in the hole, and the goal far below would be out of view.
    Sprite("Ball", "ball", {0.1f, -8.3f, -0.2f}, {0.9f, 0.9f}, kLayerField, 10);
}

void Showcase::BuildEffects() {
    auto& assets = engine::RenderAssets::Shared();
    // Integer division drops the remainder: 100 particles give 33 per system, 99 in total. The
    // minimum of 1 means that even a request for 0 shows three.
    const int perSystem = std::max(1, options_.particles / 3);
    struct Effect {
        Vec3 at;
        const char* material;
        Color from, to;
        float size;
    };
    const std::array<Effect, 3> effects{
        Effect{{-2, -7.5f, -0.5f},
               "mat_particle_square",
               {0.84f, 0.37f, 0, 1},
               {1, 0.7f, 0.3f, 1},
               0.22f},
        Effect{{2, -12.5f, -0.5f},
               "mat_particle_soft",
               {0.34f, 0.7f, 0.91f, 1},
               {0.8f, 0.95f, 1, 1},
               0.35f},
        Effect{{0.1f, -8.3f, -0.5f}, "mat_particle_spark", {1, 0.9f, 0.5f, 1}, {1, 1, 1, 1}, 0.3f},
    };
    for (const Effect& e : effects) {
        GameObject& go = GameObject::Create("Effect");
        go.transform().SetPosition(e.at);
        auto& system = go.AddComponent<engine::ParticleSystem>();
        auto& s = system.Settings();
        // No emission over time and no start on awake, so particles come only from Emit(), here
        // and in Refill(), and their number stays under control.
        s.rateOverTime = 0;
        s.playOnAwake = false;
        s.shape = engine::ParticleShape::Circle;
        s.shapeRadius = 0.3f;
        s.startSpeed = {0.5f, 3.5f};
        s.startLifetime = {0.8f, 1.6f};
        s.startSize = {e.size * 0.6f, e.size};
        s.startColor = e.from;
        s.startColorMax = e.to;
        s.gravityModifier = 0.15f;
        s.drag = 0.8f;
        s.colorOverLifetime.keys = {
            {0, Color::White()}, {0.7f, Color::White()}, {1, Color::Clear()}};
        s.sizeOverLifetime.keys = {{0, 1}, {1, 0.4f}};
        // The capacity doubles as the target that Refill() fills up to, so it has to match the
        // amount emitted below.
        system.SetCapacity(perSystem);
        auto& renderer = go.AddComponent<engine::ParticleSystemRenderer>();
        renderer.SetSharedMaterial(assets.GetMaterial(e.material));
        renderer.SetSortingLayer(kLayerEffects);
        system.Emit(perSystem);
        // Lets the burst spread before the first frame. The shortest lifetime is 0.8 seconds, so
        // none has died after 0.3.
        system.Simulate(0.3f);
        // Plain pointers without ownership: the components belong to their game objects, which
        // must outlive the calls to Refill() and Counts().
        systems_.push_back(&system);
    }
}

void Showcase::BuildTexts() {
    engine::TextStyle style;
    style.size = 0.42f;
    style.bold = true;
    for (int i = 0; i < options_.texts; ++i) {
        GameObject& go = GameObject::Create("Text");
        const int col = i % options_.columns - options_.columns / 2;
        const int row = i / options_.columns;
        go.transform().SetPosition(
            {static_cast<float>(col), -3.0f - 4.0f * static_cast<float>(row) - (i % 2), -0.3f});
        auto& text = go.AddComponent<engine::TextRenderer>();
        // Gives numbers from 3 to 19 in a scattered order; label 3 shows 3 + 21 % 17 = 7. They
        // repeat after 17 labels.
        text.SetText(std::to_string(3 + (i * 7) % 17));
        text.SetStyle(style);
        text.SetOutline(0.12f);
        text.SetSortingLayer(kLayerEffects);
        ++texts_;
    }
}

void Showcase::Refill() {
    for (engine::ParticleSystem* system : systems_) {
        // Asks for just the shortfall, so a system that is still full is left alone.
        const int missing = system->Capacity() - system->ParticleCount();
        if (missing > 0)
            system->Emit(missing);
    }
}

// Rectangles are x, y, width, height with y counted up from the bottom, so items at the top are
// placed from h downwards. Panels are appended before the icons and labels that lie on them; keep
// that order when adding items.
void Showcase::CollectUi(engine::UiDrawList& items) const {
    using Kind = engine::UiDrawItem::Kind;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float s = w / 720.0f;  // the HUD is laid out for 720 pixels across
    auto image = [&](std::string_view sprite, engine::Rect r, Color c = Color::White()) {
        engine::UiDrawItem item;
        item.kind = Kind::Image;
        item.rect = r;
        item.sprite = sprite;
        item.color = c;
        items.push_back(item);
    };
    // The size is given unscaled and multiplied by s here, unlike the rectangle, which arrives
    // scaled. Text that doesn't fit may shrink to 60 percent: size 30 goes down to 18 on a 720
    // pixel wide screen.
    auto text = [&](std::string_view str, engine::Rect r, float size, engine::TextAlignment a,
                    Color c = Color::White()) {
        engine::UiDrawItem item;
        item.kind = Kind::Text;
        item.rect = r;
        item.text = str;
        item.style.size = size * s;
        item.style.bold = true;
        item.style.alignment = a;
        item.style.overflow = engine::TextOverflow::Shrink;
        item.style.minSize = size * s * 0.6f;
        item.color = c;
        items.push_back(item);
    };
    const Color ink{0.16f, 0.18f, 0.26f, 1};
    const Color panel{0.12f, 0.13f, 0.2f, 0.78f};
    // Top bar: level, coins, stars.
    image("ui_panel", {12 * s, h - 100 * s, w - 24 * s, 88 * s}, panel);
    text("LEVEL 4", {30 * s, h - 92 * s, 220 * s, 72 * s}, 34, engine::TextAlignment::Left);
    image("ui_panel", {300 * s, h - 86 * s, 190 * s, 60 * s}, {1, 1, 1, 0.16f});
    image("coin", {306 * s, h - 82 * s, 52 * s, 52 * s});
    text("1,284", {362 * s, h - 86 * s, 120 * s, 60 * s}, 30, engine::TextAlignment::Left);
    image("ui_panel", {506 * s, h - 86 * s, 190 * s, 60 * s}, {1, 1, 1, 0.16f});
    image("star", {510 * s, h - 84 * s, 56 * s, 56 * s});
    text("37", {570 * s, h - 86 * s, 110 * s, 60 * s}, 30, engine::TextAlignment::Left);
    // The gem gauge under it.
    image("gem", {16 * s, h - 168 * s, 56 * s, 56 * s});
    image("ui_button", {76 * s, h - 158 * s, 420 * s, 36 * s}, {0.1f, 0.1f, 0.15f, 0.8f});
    // The fill sits 4 units inside its trough on the left, top and bottom. The trough's inner
    // width is 412, so 270 shows it about two thirds full.
    image("ui_button", {80 * s, h - 154 * s, 270 * s, 28 * s}, {0.24f, 0.86f, 0.66f, 1});
    text("POWER 3", {506 * s, h - 168 * s, 190 * s, 56 * s}, 26, engine::TextAlignment::Left,
         {0.7f, 1, 0.85f, 1});
    // Hearts.
    for (int i = 0; i < 3; ++i)
        image(i < 2 ? "heart" : "heart_empty", {(24 + 60 * i) * s, h - 236 * s, 56 * s, 56 * s});
    // The depth gauge on the right.
    image("ui_button", {w - 40 * s, 300 * s, 22 * s, h - 600 * s}, {0.1f, 0.1f, 0.15f, 0.7f});
    // Different sizes, same axis: both markers and the bar are centred 29 units from the right
    // edge.
    image("ui_circle", {w - 47 * s, 700 * s, 36 * s, 36 * s}, {1, 1, 1, 1});
    image("ui_circle", {w - 43 * s, 900 * s, 28 * s, 28 * s}, {0.95f, 0.3f, 0.3f, 1});
    // A hint panel at the bottom with a button.
    image("ui_panel", {40 * s, 40 * s, w - 80 * s, 150 * s}, {1, 1, 1, 0.94f});
    text("Drag blocks of one colour together to link them!", {70 * s, 100 * s, w - 140 * s, 80 * s},
         30, engine::TextAlignment::Center, ink);
    image("ui_button", {w * 0.5f - 110 * s, 52 * s, 220 * s, 56 * s}, {0.3f, 0.62f, 0.98f, 1});
    text("OK", {w * 0.5f - 110 * s, 52 * s, 220 * s, 56 * s}, 30, engine::TextAlignment::Center);
    // The pause button and a row of pips make thirty.
    image("ui_circle", {w - 92 * s, h - 236 * s, 64 * s, 64 * s}, {0.12f, 0.13f, 0.2f, 0.78f});
    // The two bars stand 4 units either side of the circle's centre, which is 60 units from the
    // right edge.
    image("", {w - 72 * s, h - 220 * s, 8 * s, 32 * s});
    image("", {w - 56 * s, h - 220 * s, 8 * s, 32 * s});
    for (int i = 0; i < 5; ++i)
        image("ui_circle", {(250 + 28 * i) * s, h - 230 * s, 18 * s, 18 * s},
              i < 3 ? Color{1, 0.85f, 0.3f, 1} : Color{1, 1, 1, 0.25f});
}

// Particles are counted live, so the figure falls between refills as they die. The HUD is laid out
// anew just to be counted, which keeps the number right when CollectUi() changes.
ShowcaseCounts Showcase::Counts() const {
    ShowcaseCounts c;
    c.blocks = blocks_;
    for (const engine::ParticleSystem* s : systems_)
        c.particles += s->ParticleCount();
    c.texts = texts_;
    engine::UiDrawList items;
    CollectUi(items);
    c.uiItems = static_cast<int>(items.size());
    return c;
}

}  // namespace art
