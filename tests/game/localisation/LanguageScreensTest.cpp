// The game scene as its builder makes it, in each of the fourteen languages: the ready
// and result screens show that language's texts in that language's font, and the font
// has a glyph for every character of every text the game shows.

#include <gmock/gmock.h>

#include "engine/camera/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SdlTextRasterizer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::Localization::testing {
namespace {

std::string Codes(const std::u32string& missing) {
    std::string out;
    for (char32_t c : missing) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c));
        out += code;
    }
    return out;
}

class LanguageScreensTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::SetSize(720, 1280);
        Scenes::RegisterGameScenes();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::Screen::Reset();
    }

    const LocalizationDatabase& shipped_ =
        engine::Resources::Load<LocalizationDatabase>(LocalizationDatabase::kAssetName);
    engine::SdlTextRasterizer fonts_;
    engine::ScopedMemoryPlayerPrefs prefs_;
};

TEST_F(LanguageScreensTest, TheReadyAndResultScreensShowEachLanguagesTextsInItsFont) {
    const std::string_view screenKeys[] = {Keys::kTapToStart,    Keys::kLevelNumber,
                                           Keys::kLevelComplete, Keys::kNext,
                                           Keys::kGameOver,      Keys::kRetry};
    for (const LanguageRow& row : Languages()) {
        SCOPED_TRACE(std::string(row.code));
        Restart();
        engine::Screen::SetSize(720, 1280);
        ScopedLocalizationDatabase scoped(shipped_);
        LocalizationDatabase::Startup(row.language);
        const std::string& font = shipped_.FontOf(row.font);
        engine().Boot(Scenes::kGameScene);
        Step(2);
        const auto labels = engine::World::FindObjectsOfType<engine::UiText>(true);
        for (std::string_view key : screenKeys) {
            SCOPED_TRACE(std::string(key));
            const auto entry = std::find_if(shipped_.list.begin(), shipped_.list.end(),
                                            [&](const auto& e) { return e.keyJa == key; });
            ASSERT_NE(entry, shipped_.list.end());
            const std::string shown = FillPlaceholders(entry->loc.Text(row.column), {"1"});
            const auto label = std::find_if(labels.begin(), labels.end(),
                                            [&](auto* l) { return l->Text() == shown; });
            ASSERT_NE(label, labels.end()) << "no label shows \"" << shown << "\"";
            EXPECT_EQ((*label)->Style().font, font);
            const engine::FontFace face{font, (*label)->Style().bold, 48};
            EXPECT_EQ(Codes(fonts_.MissingGlyphs(face, shown)), "") << shown;
        }
    }
}

// Every text of the table, in every language, regular and bold: no character the
// language's own font lacks (so nothing is drawn in a fall-back, or as a box).
TEST_F(LanguageScreensTest, EveryLanguagesFontHasAGlyphForEveryCharacterOfItsTexts) {
    for (const LanguageRow& row : Languages()) {
        SCOPED_TRACE(std::string(row.code));
        const std::string& font = shipped_.FontOf(row.font);
        ASSERT_TRUE(fonts_.HasOwnFont({font, false, 32})) << font << " is not installed";
        for (const LocalizationEntry& entry : shipped_.list) {
            const std::string shown = FillPlaceholders(entry.loc.Text(row.column), {"1234567890"});
            for (bool bold : {false, true})
                EXPECT_EQ(Codes(fonts_.MissingGlyphs({font, bold, 32}, shown)), "")
                    << shown << (bold ? " (bold)" : "");
        }
    }
}

}  // namespace
}  // namespace Scripts::Localization::testing
