// The game's screens as the scene builders make them, in each of the fourteen languages:
// every text shows that language in its font, the font has a glyph for every character
// of every text of the table, and every text fits its box at 720 x 1280 and on the
// narrowest screen the game supports (a 1080 x 2340 phone: the same 720 units across,
// and the tallest), with the largest save there is. The screens are reached as a player
// reaches them: the finger on the settings button, the language and levels rows.
//
// The language row is played through the finger too: the arc turned by a drag stores the
// choice at once, the note says in the chosen language that it applies at the next start,
// and the next start shows that language.
//
// With DEEPDROP_SCREENS_DIR set, the ready screen, the options panel and the language
// screen of each language are written there as PNGs (<screen>_<code>_<w>x<h>.png).

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SdlTextRasterizer.h"
#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/ads/HouseAdScreen.h"
#include "game/game_flow/SceneProgressManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/localisation/UserLanguageService.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/LanguageScreen.h"
#include "game/ui/LevelSelectScreen.h"
#include "game/ui/OptionManager.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Localization::testing {
namespace {

using Main::Scripts::System::SceneProgressManager;
using Scripts::UI::LanguageScreen;
using Scripts::UI::OptionManager;

constexpr int kMax = std::numeric_limits<int>::max();
// The smallest share of its set size a text may shrink to and still read well.
constexpr float kReadable = 0.6f;

struct ScreenSize {
    int width, height;
};
const ScreenSize kSizes[] = {{720, 1280}, {1080, 2340}};

std::string Codes(const std::u32string& missing) {
    std::string out;
    for (char32_t c : missing) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
        out += code;
    }
    return out;
}

// Whether a text has more than digits and signs in it.
bool HasWords(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return !(c >= '0' && c <= '9') &&
               std::string_view(" +-:.,").find(c) == std::string_view::npos;
    });
}

std::string Describe(const engine::Rect& r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
           " " + std::to_string(static_cast<int>(r.width)) + "x" +
           std::to_string(static_cast<int>(r.height));
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

class LanguageScreensFixture : public engine::testing::SceneFixture {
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
        scoped_.reset();
        prefs_.reset();
        engine::Screen::Reset();
    }

    // A fresh engine at `size`, the table started in `language` (none: as a start-up
    // without --language), and a save: the largest there is, or an empty one.
    void Start(ScreenSize size, std::optional<DeviceLanguage> language, bool largestSave,
               bool keepPrefs = false) {
        pipeline_.reset();
        backend_.reset();
        Restart();
        scoped_.reset();
        if (!keepPrefs) {
            prefs_.reset();
            prefs_ = std::make_unique<engine::ScopedMemoryPlayerPrefs>();
        }
        if (largestSave)
            for (const char* key : {SceneProgressManager::kCurrentLevelKey, "Ball_CoinCount",
                                    "General_StarCount", "General_GemCount_Power"})
                engine::PlayerPrefs::SetInt(key, kMax);
        scoped_ = std::make_unique<ScopedLocalizationDatabase>(shipped_);
        LocalizationDatabase::Startup(language);
        engine::Screen::SetSize(size.width, size.height);
        size_ = size;
        Scenes::RegisterGameScenes();
        if (!shots_.empty()) {
            backend_ = engine::SdlRenderBackend::CreateSoftware(size.width, size.height);
            pipeline_ = std::make_unique<engine::RenderPipeline>(*backend_);
            pipeline_->SetUiSource(
                [](engine::UiDrawList& items) { engine::Canvas::CollectDrawItems(items); });
        }
    }

    // Presses the language row's button (found by its row, as a player finds it).
    void TapRow(const char* row) {
        OptionManager* options = OptionManager::Instance();
        ASSERT_NE(options, nullptr);
        engine::Transform* found = options->rows->transform().Find(row);
        ASSERT_NE(found, nullptr) << row;
        TapButton(found->Find("Button")->gameObject().GetComponent<engine::Button>(), row);
    }

    engine::TextLayoutResult Layout(const std::string& text, const engine::TextStyle& style,
                                    engine::Vec2 box, float scale = 1) {
        engine::TextLayoutResult layout;
        engine::LayoutText(fonts_,
                           {style.font, style.bold,
                            std::max(1, static_cast<int>(std::lround(style.size * scale)))},
                           text, {box.x, box.y}, style.overflow,
                           std::max(1, static_cast<int>(std::lround(style.minSize * scale))),
                           style.alignment, layout);
        return layout;
    }

    // Every text drawn now fits its box at its drawn size, lies on the screen, and has a
    // glyph for each of its characters in its own font.
    void ExpectDrawnTextsFit(const std::string& screen) {
        SCOPED_TRACE(screen + " at " + std::to_string(size_.width) + "x" +
                     std::to_string(size_.height));
        engine::UiDrawList items;
        engine::Canvas::CollectDrawItems(items);
        int texts = 0;
        for (const engine::UiDrawItem& item : items) {
            if (item.kind != engine::UiDrawItem::Kind::Text)
                continue;
            if (item.clipped && !Overlap(item.rect, item.clip))
                continue;
            ++texts;
            const std::string text(item.text);
            const engine::TextLayoutResult layout =
                Layout(text, item.style, {item.rect.width, item.rect.height});
            EXPECT_TRUE(layout.fits)
                << "\"" << text << "\" (" << layout.width << "x" << layout.height << " at "
                << layout.pixelSize << " px) does not fit its box " << Describe(item.rect);
            // Shrinking to fit is allowed, but not so far that words no longer read (the
            // int limit's numbers shrink as they must).
            if (HasWords(text)) {
                EXPECT_GE(layout.pixelSize, kReadable * item.style.size)
                    << "\"" << text << "\" fits its box " << Describe(item.rect) << " only at "
                    << layout.pixelSize << " px of " << item.style.size;
            }
            EXPECT_GE(item.rect.x, -0.5f) << "\"" << text << "\" leaves the screen";
            EXPECT_LE(item.rect.XMax(), size_.width + 0.5f) << "\"" << text << "\"";
            EXPECT_EQ(Codes(fonts_.MissingGlyphs({item.style.font, item.style.bold, 32}, text)), "")
                << "\"" << text << "\" in " << item.style.font;
        }
        EXPECT_GT(texts, 0) << "the screen shows no text";
    }

    // Every text of the scene, shown or waiting to be (the tutorial's banners, the ceiling
    // warning, the dialogs of the ads), fits its box in canvas units.
    void ExpectEveryTextFits(const std::string& scene) {
        SCOPED_TRACE(scene + " (every text) at " + std::to_string(size_.width) + "x" +
                     std::to_string(size_.height));
        engine::Canvas::ForceUpdateCanvases();
        for (engine::UiText* label : engine::World::FindObjectsOfType<engine::UiText>(true)) {
            if (label->Text().empty())
                continue;
            const auto* rect = label->GetComponent<engine::RectTransform>();
            ASSERT_NE(rect, nullptr);
            const engine::Vec2 box = rect->Size();
            if (box.x <= 0 || box.y <= 0)
                continue;  // laid out by a parent not yet shown
            const engine::TextLayoutResult layout = Layout(label->Text(), label->Style(), box);
            if (HasWords(label->Text())) {
                EXPECT_GE(layout.pixelSize, kReadable * label->Style().size)
                    << label->gameObject().Name() << ": \"" << label->Text() << "\" fits " << box.x
                    << "x" << box.y << " only at " << layout.pixelSize << " of "
                    << label->Style().size;
            }
            EXPECT_TRUE(layout.fits)
                << label->gameObject().Name() << ": \"" << label->Text() << "\" (" << layout.width
                << "x" << layout.height << " at " << layout.pixelSize << ") does not fit " << box.x
                << "x" << box.y;
        }
    }

    // The label showing `key`'s text in `row`'s language, in its font.
    void ExpectShown(std::string_view key, const LanguageRow& row,
                     std::initializer_list<std::string_view> values = {}) {
        const LocalizationEntry* entry = shipped_.EntryOf(key);
        ASSERT_NE(entry, nullptr) << key;
        const std::string shown = FillPlaceholders(entry->loc.Text(row.column), values);
        const auto labels = engine::World::FindObjectsOfType<engine::UiText>(true);
        const auto label =
            std::find_if(labels.begin(), labels.end(), [&](auto* l) { return l->Text() == shown; });
        ASSERT_NE(label, labels.end()) << "no label shows \"" << shown << "\"";
        EXPECT_EQ((*label)->Style().font, shipped_.FontOf(row.font)) << shown;
    }

    void Shoot(const std::string& screen, const LanguageRow& row) {
        if (shots_.empty() || !pipeline_)
            return;
        {
            engine::World::FrameScope frame;
            pipeline_->RenderFrame();
        }
        std::filesystem::create_directories(shots_);
        engine::SaveScreenshot(*backend_, shots_ / (screen + "_" + std::string(row.code) + "_" +
                                                    std::to_string(size_.width) + "x" +
                                                    std::to_string(size_.height) + ".png"));
    }

    const LocalizationDatabase& shipped_ =
        engine::Resources::Load<LocalizationDatabase>(LocalizationDatabase::kAssetName);
    ScreenSize size_{720, 1280};
    engine::SdlTextRasterizer fonts_;
    std::filesystem::path shots_;
    std::unique_ptr<engine::SdlRenderBackend> backend_;
    std::unique_ptr<engine::RenderPipeline> pipeline_;
    std::unique_ptr<engine::ScopedMemoryPlayerPrefs> prefs_;
    std::unique_ptr<ScopedLocalizationDatabase> scoped_;
};

class LanguageScreensTest : public LanguageScreensFixture,
                            public ::testing::WithParamInterface<std::size_t> {
  protected:
    const LanguageRow& Row() const { return Languages()[GetParam()]; }
};

TEST_P(LanguageScreensTest, EveryScreenShowsTheLanguageAndEveryTextFitsItsBox) {
    const LanguageRow& row = Row();
    for (const ScreenSize size : kSizes) {
        // The first level on a new save: the splash, then the ready screen with the
        // tutorial's words waiting.
        Start(size, row.language, false);
        engine().Boot(Scenes::kBootScene);
        Step(20);
        ExpectShown(Keys::kLoading, row);
        ExpectDrawnTextsFit("boot");
        ExpectEveryTextFits("boot");
        // The house network's screens, as its SDK shows them: the consent dialog, a
        // rewarded ad counting down and then paid, the banner.
        auto& house = engine::GameObject::Create("HouseAds").AddComponent<Ads::HouseAdScreen>();
        house.ShowConsent([](bool) {});
        Step(2);
        ExpectShown(Keys::kYourPrivacy, row);
        ExpectShown(Keys::kConsentBody, row);
        ExpectDrawnTextsFit("consent");
        TapButton(house.AcceptButton(), "the consent dialog's accept button");
        const std::vector<Ads::HouseAdScreen::Card> cards = Ads::HouseAdScreen::GameCards();
        ASSERT_FALSE(cards.empty());
        house.ShowAd(Ads::AdFormat::Rewarded, cards.front(), 3, {}, {}, {});
        Step(2);
        ExpectShown(Keys::kRewardIn, row, {"3"});
        ExpectDrawnTextsFit("rewarded ad");
        Step(200);
        ExpectShown(Keys::kRewardEarned, row);
        ExpectDrawnTextsFit("rewarded ad, paid");
        TapButton(house.CloseButton(), "the ad's close button");
        house.ShowBanner(cards.back(), engine::Color::White(), 112,
                         Ads::BannerPosition::BottomCenter, {});
        Step(2);
        ExpectDrawnTextsFit("banner");

        Start(size, row.language, false);
        engine().Boot(Scenes::kGameScene);
        Step(40);
        ExpectShown(Keys::kTapToStart, row);
        ExpectShown(Keys::kLevelNumber, row, {"1"});
        ExpectShown(Keys::kDragThisBlock, row);
        ExpectShown(Keys::kCeilingNote, row);
        ExpectDrawnTextsFit("ready");
        ExpectEveryTextFits("game");
        if (size.width == 720)
            Shoot("ready", row);

        // The largest save: the longest numbers every screen can show.
        Start(size, row.language, true);
        engine().Boot(Scenes::kGameScene);
        Step(40);
        ExpectDrawnTextsFit("ready");
        OptionManager* options = OptionManager::Instance();
        ASSERT_NE(options, nullptr);
        TapButton(options->btnOpen.Get(), "the settings button");
        Step(30);
        ASSERT_TRUE(options->IsOpen());
        ExpectShown(Keys::kOptions, row);
        ExpectShown(Keys::kLanguage, row);
        ExpectDrawnTextsFit("options");
        if (size.width == 720)
            Shoot("options", row);

        TapRow("Row_Language");
        Step(30);
        auto* language = engine::World::FindObjectOfType<LanguageScreen>(true);
        ASSERT_NE(language, nullptr);
        ASSERT_TRUE(language->IsOpen());
        ExpectDrawnTextsFit("language");
        if (size.width == 720)
            Shoot("language", row);
        language->Close();
        Step(20);

        TapRow("Row_Levels");
        Step(30);
        ExpectShown(Keys::kReplayHint, row);
        ExpectDrawnTextsFit("levels");
        options->CloseNow();
        Step(20);

        engine().SetApplicationPaused(true);
        ExpectShown(Keys::kPaused, row);
        ExpectDrawnTextsFit("paused");
        engine().SetApplicationPaused(false);
        Step(30);
        options->CloseNow();
        Step(20);

        Tap({size.width / 2.0f, size.height / 2.0f});
        Step(60);
        SceneProgressManager::Instance()->GameOver();
        Step(90);
        ExpectShown(Keys::kGameOver, row);
        ExpectDrawnTextsFit("gameover");

        engine().Boot(Scenes::kGameScene);
        Step(40);
        Tap({size.width / 2.0f, size.height / 2.0f});
        Step(30);
        SceneProgressManager::Instance()->GoalBreak();
        SceneProgressManager::Instance()->GetStar();
        Step(150);
        ExpectShown(Keys::kNext, row);
        ExpectDrawnTextsFit("complete");
    }
}

// The note under the picker is shown in the language chosen, whatever the language in
// use: each language's note fits the note's box in that language's font.
TEST_P(LanguageScreensTest, ThePickersNoteFitsInTheLanguageItNames) {
    const LanguageRow& row = Row();
    Start({720, 1280}, DeviceLanguage::English, true);
    engine().Boot(Scenes::kGameScene);
    Step(30);
    auto* language = engine::World::FindObjectOfType<LanguageScreen>(true);
    ASSERT_NE(language, nullptr);
    const LocalizationEntry* entry = shipped_.EntryOf(Keys::kAppliesAtNextStart);
    ASSERT_NE(entry, nullptr);
    engine::TextStyle style = language->note->Style();
    style.font = shipped_.FontOf(row.font);
    const engine::TextLayoutResult layout =
        Layout(entry->loc.Text(row.column), style,
               language->note->GetComponent<engine::RectTransform>()->Size());
    EXPECT_TRUE(layout.fits) << entry->loc.Text(row.column);
    EXPECT_EQ(Codes(fonts_.MissingGlyphs({style.font, false, 32}, std::string(row.nativeName))), "")
        << row.nativeName << " in " << style.font;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageScreensTest,
                         ::testing::Range<std::size_t>(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             std::string code(Languages()[param.param].code);
                             std::erase(code, '-');
                             return code;
                         });

// The language row through the finger: the settings button, the row, a drag of the arc.
TEST_F(LanguageScreensFixture, TheLanguageRowStoresTheChoiceAtOnceAndTheNextStartShowsIt) {
    Start({720, 1280}, std::nullopt, false);
    engine::PlayerPrefs::SetString(UserLanguageService::kLanguageKey, "English");
    engine().Boot(Scenes::kGameScene);
    Step(40);
    OptionManager* options = OptionManager::Instance();
    ASSERT_NE(options, nullptr);
    TapButton(options->btnOpen.Get(), "the settings button");
    Step(30);
    engine::Transform* row = options->rows->transform().Find("Row_Language");
    ASSERT_NE(row, nullptr);
    auto* value = row->Find("Button")->Find("Text")->gameObject().GetComponent<engine::UiText>();
    EXPECT_EQ(value->Text(), "English");
    TapRow("Row_Language");
    Step(30);
    auto* language = engine::World::FindObjectOfType<LanguageScreen>(true);
    ASSERT_NE(language, nullptr);
    ASSERT_TRUE(language->IsOpen());
    EXPECT_EQ(language->Choice().column, LanguageColumn::En) << "it opens on the stored choice";
    EXPECT_EQ(language->note->Text(), "")
        << "nothing to say while the choice is the language in use";
    EXPECT_EQ(engine::PlayerPrefs::GetString(UserLanguageService::kLanguageKey, ""), "English")
        << "opening stores nothing";

    // Drag the arc to the right by a little more than one name: the one before English
    // (Japanese) comes to the middle.
    const auto from = CentreOf(language->arc.Get());
    ASSERT_TRUE(from);
    engine::Vec2 at = *from;
    Finger().Press(at);
    Step(2);
    for (int i = 0; i < 10; ++i) {
        at.x += 26;
        Finger().Move(at);
        Step(1);
    }
    Finger().Release();
    Step(90);
    ASSERT_EQ(language->Choice().column, LanguageColumn::Ja);
    EXPECT_EQ(engine::PlayerPrefs::GetString(UserLanguageService::kLanguageKey, ""), "Japanese")
        << "stored the moment the arc settles";
    const LocalizationEntry* note = shipped_.EntryOf(Keys::kAppliesAtNextStart);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(language->note->Text(), note->loc.Text(LanguageColumn::Ja));
    EXPECT_EQ(language->note->Style().font, shipped_.tmp_ja);
    EXPECT_EQ(value->Text(), "日本語");
    EXPECT_EQ(value->Style().font, shipped_.tmp_ja);
    // This run's texts stay in the language it began with.
    const LocalizationEntry* title = shipped_.EntryOf(Keys::kOptions);
    ASSERT_NE(title, nullptr);
    ExpectShown(Keys::kOptions, RowOf(LanguageColumn::En));

    // The next start, without --language: the stored choice.
    Start({720, 1280}, std::nullopt, false, /*keepPrefs=*/true);
    engine().Boot(Scenes::kGameScene);
    Step(40);
    ExpectShown(Keys::kTapToStart, RowOf(LanguageColumn::Ja));
}

// Every text of the table, in every language, regular and bold: no character the
// language's own font lacks (so nothing is drawn in a fall-back, or as a box).
TEST_F(LanguageScreensFixture, EveryLanguagesFontHasAGlyphForEveryCharacterOfItsTexts) {
    for (const LanguageRow& row : Languages()) {
        SCOPED_TRACE(std::string(row.code));
        const std::string& font = shipped_.FontOf(row.font);
        ASSERT_TRUE(fonts_.HasOwnFont({font, false, 32})) << font << " is not installed";
        for (const LocalizationEntry& entry : shipped_.list) {
            const std::string shown =
                FillPlaceholders(entry.loc.Text(row.column), {"1234567890", "1234567890"});
            for (bool bold : {false, true})
                EXPECT_EQ(Codes(fonts_.MissingGlyphs({font, bold, 32}, shown)), "")
                    << shown << (bold ? " (bold)" : "");
        }
    }
}

}  // namespace
}  // namespace Scripts::Localization::testing
