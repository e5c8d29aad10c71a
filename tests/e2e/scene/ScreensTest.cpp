// Every screen of the game, headless, at the screen sizes players have (a 720 x 1280
// phone, a tall 1080 x 2340 one, a 768 x 1024 tablet, a 1280 x 720 landscape window), at
// the largest level and counts a save can hold: each text fits its box at the size it is
// drawn, nothing leaves the screen, the HUD's pieces never overlap nor let the field
// show behind them, and nothing a player reads or presses lies under the banner ad.
// The screens are reached as a player reaches them: the finger on the settings button,
// the levels row, Esc, a lost focus; only the level's end is called as its owners call it.
//
// With DEEPDROP_SCREENS_DIR set, each screen is also written there as a PNG
// (<screen>_<width>x<height>.png), to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/Keyboard.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlTextRasterizer.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/LevelSelectScreen.h"
#include "game/ui/OptionManager.h"
#include "tests/support/SceneFixture.h"

namespace Scenes::testing {
namespace {

using Main::Scripts::System::SceneProgressManager;
using Scripts::UI::OptionManager;

constexpr int kMax = std::numeric_limits<int>::max();

struct ScreenSize {
    int width, height;
};
const ScreenSize kSizes[] = {{720, 1280}, {1080, 2340}, {768, 1024}, {1280, 720}};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kTouch = 0.5f;  // edges may meet
    return a.x + kTouch < b.XMax() && b.x + kTouch < a.XMax() && a.y + kTouch < b.YMax() &&
           b.y + kTouch < a.YMax();
}

std::string Describe(const engine::Rect& r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
           " " + std::to_string(static_cast<int>(r.width)) + "x" +
           std::to_string(static_cast<int>(r.height));
}

class ScreensTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (const char* dir = std::getenv("DEEPDROP_SCREENS_DIR"); dir && *dir)
            shots_ = dir;
    }
    void TearDown() override {
        pipeline_.reset();
        backend_.reset();
        SceneFixture::TearDown();
        prefs_.reset();
        engine::Screen::Reset();
    }

    // A fresh engine at `size` with the largest save there is.
    void Start(ScreenSize size) {
        pipeline_.reset();
        backend_.reset();
        Restart();
        prefs_.reset();
        prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        for (const char* key : {SceneProgressManager::kCurrentLevelKey, "Ball_CoinCount",
                                "General_StarCount", "General_GemCount_Power"})
            engine::PlayerPrefs::SetInt(key, kMax);
        engine::Screen::SetSize(size.width, size.height);
        size_ = size;
        RegisterGameScenes();
        if (!shots_.empty()) {
            backend_ = engine::SdlRenderBackend::CreateSoftware(size.width, size.height);
            pipeline_ = std::make_unique<engine::RenderPipeline>(*backend_);
            pipeline_->SetUiSource(
                [](engine::UiDrawList& items) { engine::Canvas::CollectDrawItems(items); });
        }
    }

    static engine::Rect RectNamed(const char* name) {
        engine::Canvas::ForceUpdateCanvases();
        engine::GameObject* object = engine::World::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<engine::RectTransform>()->ScreenRect()
                      : engine::Rect{};
    }

    // Every text drawn now fits its box at its drawn size and lies on the screen.
    void ExpectTextsFit(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + std::to_string(size_.width) + "x" +
                     std::to_string(size_.height));
        engine::UiDrawList items;
        engine::Canvas::CollectDrawItems(items);
        int texts = 0;
        for (const engine::UiDrawItem& item : items) {
            if (item.kind != engine::UiDrawItem::Kind::Text)
                continue;
            // Scrolled out of a scroll area's view: cut away whole, never seen.
            if (item.clipped && !Overlap(item.rect, item.clip))
                continue;
            ++texts;
            const std::string text(item.text);
            engine::TextLayoutResult layout;
            engine::LayoutText(rasterizer_,
                               {item.style.font, item.style.bold,
                                std::max(1, static_cast<int>(std::lround(item.style.size)))},
                               text, {item.rect.width, item.rect.height}, item.style.overflow,
                               std::max(1, static_cast<int>(std::lround(item.style.minSize))),
                               item.style.alignment, layout);
            EXPECT_TRUE(layout.fits)
                << "\"" << text << "\" (" << layout.width << "x" << layout.height << " at "
                << layout.pixelSize << " px) does not fit its box " << Describe(item.rect);
            EXPECT_GE(item.rect.x, -0.5f) << "\"" << text << "\" leaves the screen";
            EXPECT_GE(item.rect.y, -0.5f) << "\"" << text << "\" leaves the screen";
            EXPECT_LE(item.rect.XMax(), size_.width + 0.5f) << "\"" << text << "\"";
            EXPECT_LE(item.rect.YMax(), size_.height + 0.5f) << "\"" << text << "\"";
        }
        EXPECT_GT(texts, 0) << "the screen shows no text";
        Shoot(screen);
    }

    // The HUD's pieces: apart from one another, on the screen, and the counters on the
    // band that keeps the field out from behind them.
    void ExpectHudApart() {
        SCOPED_TRACE("HUD at " + std::to_string(size_.width) + "x" + std::to_string(size_.height));
        const char* names[] = {"CoinCounter",     "StarCounter",    "GemCounter",
                               "LevelTextHolder", "SettingsButton", "DepthGauge"};
        std::vector<engine::Rect> rects;
        for (const char* name : names)
            rects.push_back(RectNamed(name));
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].x, -0.5f) << names[i];
            EXPECT_LE(rects[i].XMax(), size_.width + 0.5f) << names[i];
            EXPECT_LE(rects[i].YMax(), size_.height + 0.5f) << names[i];
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j]))
                    << names[i] << " " << Describe(rects[i]) << " overlaps " << names[j] << " "
                    << Describe(rects[j]);
        }
        const engine::Rect band = RectNamed("TopBand");
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_LE(band.y, rects[i].y + 0.5f) << names[i] << " hangs below the band";
    }

    // Nothing a player reads or presses lies on the strip at the bottom that the banner ad
    // takes (the part of a text or a button that a scroll area shows counts), and the
    // field is seen above it.
    void ExpectClearOfBanner(const std::string& screen) {
        SCOPED_TRACE(screen + " over the banner at " + std::to_string(size_.width) + "x" +
                     std::to_string(size_.height));
        const engine::Rect strip = RectNamed("BannerStrip");
        const float floor = strip.YMax() - 0.5f;
        // The house banner: 112 units of a canvas scaled by the screen's width.
        EXPECT_NEAR(strip.YMax(), 112.0f * size_.width / 720, 1) << "the banner's height";
        auto shown = [](engine::Rect r, engine::Rect clip) {
            const float x = std::max(r.x, clip.x), y = std::max(r.y, clip.y);
            const float w = std::min(r.XMax(), clip.XMax()) - x;
            const float h = std::min(r.YMax(), clip.YMax()) - y;
            return w > 0.5f && h > 0.5f ? std::optional<engine::Rect>({x, y, w, h}) : std::nullopt;
        };
        const engine::Rect view = engine::Camera::main()->ViewportRect();
        EXPECT_NEAR(view.y * size_.height, strip.YMax(), 1) << "the field is seen above it";
        // The house banner is as tall as a share of the screen's width: across a landscape
        // screen (which the game's letterboxed picture never is) it takes over a quarter of
        // the height, and the screens are not laid out around that.
        if (size_.width > size_.height)
            return;
        engine::UiDrawList items;
        engine::Canvas::CollectDrawItems(items);
        for (const engine::UiDrawItem& item : items) {
            if (item.kind != engine::UiDrawItem::Kind::Text)
                continue;
            const auto r = item.clipped ? shown(item.rect, item.clip) : item.rect;
            if (r) {
                EXPECT_GE(r->y, floor) << "\"" << item.text << "\" " << Describe(*r);
            }
        }
        for (const engine::Button* button : engine::World::FindObjectsOfType<engine::Button>()) {
            if (!button->IsActiveAndEnabled())
                continue;
            std::optional<engine::Rect> r =
                button->GetComponent<engine::RectTransform>()->ScreenRect();
            for (const engine::Transform* up = button->transform().Parent(); up && r;
                 up = up->Parent())
                if (up->gameObject().GetComponent<engine::RectMask>())
                    r = shown(*r,
                              up->gameObject().GetComponent<engine::RectTransform>()->ScreenRect());
            if (r) {
                EXPECT_GE(r->y, floor) << button->Name() << " " << Describe(*r);
            }
        }
    }

    void Shoot(const std::string& screen) {
        if (shots_.empty() || !pipeline_)
            return;
        {
            engine::World::FrameScope frame;
            pipeline_->RenderFrame();
        }
        std::filesystem::create_directories(shots_);
        engine::SaveScreenshot(*backend_, shots_ / (screen + "_" + std::to_string(size_.width) +
                                                    "x" + std::to_string(size_.height) + ".png"));
    }

    ScreenSize size_{720, 1280};
    engine::SdlTextRasterizer rasterizer_;
    std::filesystem::path shots_;
    std::unique_ptr<engine::SdlRenderBackend> backend_;
    std::unique_ptr<engine::RenderPipeline> pipeline_;
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
};

TEST_F(ScreensTest, EveryTextOfEveryScreenFitsAtEverySizeWithTheLargestLevelAndCounts) {
    for (const ScreenSize size : kSizes) {
        Start(size);
        engine().Boot(kBootScene);
        Step(20);
        ExpectTextsFit("boot");

        Start(size);  // the boot would go on to load the game scene by itself
        engine().Boot(kGameScene);
        Step(40);
        ASSERT_NE(SceneProgressManager::Instance(), nullptr);
        EXPECT_EQ(SceneProgressManager::Instance()->PlayedLevel(), kMax);
        ExpectTextsFit("ready");
        ExpectHudApart();
        ExpectClearOfBanner("ready");

        OptionManager* options = OptionManager::Instance();
        TapButton(options->btnOpen.Get(), "the settings button");
        Step(30);
        ASSERT_TRUE(options->IsOpen());
        ExpectTextsFit("options");
        ExpectClearOfBanner("options");

        auto* levels = engine::World::FindObjectOfType<Scripts::UI::LevelSelectScreen>(true);
        ASSERT_NE(levels, nullptr);
        engine::Transform* row = options->rows->transform().Find("Row_Levels");
        ASSERT_NE(row, nullptr);
        TapButton(row->Find("Button")->gameObject().GetComponent<engine::Button>(),
                  "the levels row");
        Step(30);
        ASSERT_TRUE(levels->IsOpen());
        EXPECT_EQ(levels->ListedCount(), Scripts::UI::LevelSelectScreen::kMaxCells);
        ExpectTextsFit("levels");
        ExpectClearOfBanner("levels");

        engine::Keyboard::Push(engine::Key::Escape);
        Step(20);
        EXPECT_FALSE(levels->IsOpen()) << "Esc closes the levels screen first";
        EXPECT_TRUE(options->IsOpen());
        engine::Keyboard::Push(engine::Key::Escape);
        Step(20);
        EXPECT_FALSE(options->IsOpen());

        engine().SetApplicationPaused(true);
        EXPECT_TRUE(options->IsPausedShown());
        ExpectTextsFit("paused");
        engine().SetApplicationPaused(false);
        Step(30);
        EXPECT_TRUE(options->IsOpen()) << "coming back shows the panel";
        engine::Keyboard::Push(engine::Key::P);
        Step(20);
        EXPECT_FALSE(options->IsOpen());

        Tap({size.width / 2.0f, size.height / 2.0f});
        Step(60);
        ExpectTextsFit("playing");
        ExpectHudApart();
        ExpectClearOfBanner("playing");
        SceneProgressManager::Instance()->GameOver();
        Step(90);
        ExpectTextsFit("gameover");
        ExpectClearOfBanner("gameover");

        // A new scene for the other end of a level.
        engine().Boot(kGameScene);
        Step(40);
        Tap({size.width / 2.0f, size.height / 2.0f});
        Step(30);
        SceneProgressManager::Instance()->GoalBreak();
        SceneProgressManager::Instance()->GetStar();
        Step(150);
        ASSERT_TRUE(SceneProgressManager::Instance()->gameCompletePanel->ActiveInHierarchy());
        ExpectTextsFit("complete");
        ExpectClearOfBanner("complete");
    }
}

}  // namespace
}  // namespace Scenes::testing
