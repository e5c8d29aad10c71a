#pragma once
// The interface's texts in fourteen languages and a font per script family: the
// settings asset "LocalizationDB" (assets/settings/LocalizationDB.json, one row per
// text, keyed by the Japanese source text).
//
// At start-up (Startup, called by the runner once per process before the first scene
// is built, since the scenes set their texts as they are built) the player's language
// is chosen: the --language of the run, else the stored choice, else the device's
// (UserLanguageService). InitLanguage then copies that language's column into the
// lookup map and picks its font. The map is not rebuilt afterwards: a new choice takes
// effect at the next start.
//
// A screen sets a label with one call:
//
//     Scripts::Localization::SetLanguageText(Keys::kRetry, label);
//     Scripts::Localization::SetLanguageText(Keys::kLevelNumber, label, {"12"});
//
// which gives the label the language's font and text (a UiText, or a world text's
// TextRenderer). Keys are named once, in LocalizationKeys.h; the tests fail on a key the
// table lacks. Should a scene be built before the runner's start-up (tests build scenes
// on their own), that call starts the database first, with the stored or the device's
// language.
//
// Errors: a key missing from the table is a LocalizationKeyError from GetText. A
// missing or unreadable table is logged once and leaves the database empty, so every
// GetText fails. Main thread only.

#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/device/DeviceLanguage.h"
#include "game/localisation/LanguageTable.h"
#include "game/localisation/LocalizationData.h"

namespace engine {
class AssetReader;
class TextRenderer;
class UiText;
}  // namespace engine

namespace Scripts::Localization {

// GetText's error: the table has no row for the key.
class LocalizationKeyError : public std::out_of_range {
  public:
    explicit LocalizationKeyError(std::string key);
    const std::string& Key() const { return key_; }

  private:
    std::string key_;
};

// Puts values into a text's numbered places: "Level {0}" with {"12"} is "Level 12". A
// place without a value stays as it is.
std::string FillPlaceholders(std::string_view text, std::initializer_list<std::string_view> values);

class LocalizationDatabase {
  public:
    static constexpr const char* kAssetName = "LocalizationDB";

    // Plain fonts, one per script family: kept in the asset, not read by code.
    std::string ja;
    std::string en_es_de_fr_ptBR_ru_it_id;
    std::string zh_CN;
    std::string zh_TW;
    std::string ko;
    std::string ar;
    std::string hi;
    // The text fonts applied to the interface's texts, one per script family: font asset
    // names (engine/render/FontCatalog.h).
    std::string tmp_ja;
    std::string tmp_en_es_de_fr_ptBR_ru_it_id;
    std::string tmp_zh_CN;
    std::string tmp_zh_TW;
    std::string tmp_ko;
    std::string tmp_ar;
    std::string tmp_hi;
    // The table, in authored order.
    std::vector<LocalizationEntry> list;

    // The process's database, read from its asset on first use.
    static LocalizationDatabase& Instance();
    // Puts `database` in the place of the process's and returns the previous one (null
    // when none was read yet), for tests and tools; after null, the next Instance()
    // reads the asset again. Set-up only.
    static std::unique_ptr<LocalizationDatabase> Install(
        std::unique_ptr<LocalizationDatabase> database);

    // The start-up call: InitLanguage on the process's database with `forced` (a run's
    // --language, not stored), else UserLanguageService::LoadLanguageEnum(). When the
    // language's font is not installed, warns once and takes English instead, so that
    // no text is drawn without glyphs. Logs an error for every key the game uses that
    // the table lacks.
    static void Startup(std::optional<DeviceLanguage> forced = std::nullopt);

    const std::vector<LocalizationEntry>& Localizations() const { return list; }
    // Whether InitLanguage ran.
    bool IsInitialised() const { return _initialised; }

    // Adds each entry's text in `language`'s column to the lookup map, keeping a key
    // that is there already (the first entry of a key wins; a second call leaves every
    // earlier key in its earlier language), and selects the language's font.
    void InitLanguage(DeviceLanguage language);

    // The current language's text for the key. Throws LocalizationKeyError when the
    // map lacks the key. The reference stays valid until the next InitLanguage.
    const std::string& GetText(std::string_view jaKey) const;
    bool HasText(std::string_view jaKey) const;
    // The current language's font asset name; empty before InitLanguage.
    const std::string& GetCurrentFont() const { return _currentFont; }
    // The text font field's value for a script family.
    const std::string& FontOf(FontField field) const;

    // Sets the element's font to the current font, then its text to GetText(jaKey) with
    // `values` in its places. A key the table lacks logs an error (once per key) and
    // shows the key itself, rather than ending the screen that asked.
    void SetLanguageText(std::string_view jaKey, engine::UiText& text,
                         std::initializer_list<std::string_view> values = {}) const;
    void SetLanguageText(std::string_view jaKey, engine::TextRenderer& text,
                         std::initializer_list<std::string_view> values = {}) const;

  private:
    std::string TextOrKey(std::string_view jaKey,
                          std::initializer_list<std::string_view> values) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> currentLanguageTexts;
    std::string _currentFont;
    bool _initialised = false;
};

// The process's database, started (Startup) if nobody did yet.
LocalizationDatabase& StartedDatabase();
// The one call a screen uses to set a text from its key: StartedDatabase().SetLanguageText.
void SetLanguageText(std::string_view jaKey, engine::UiText& text,
                     std::initializer_list<std::string_view> values = {});
void SetLanguageText(std::string_view jaKey, engine::TextRenderer& text,
                     std::initializer_list<std::string_view> values = {});

void ReadFields(const engine::AssetReader& reader, LocalizationEntry& out);
void ReadFields(const engine::AssetReader& reader, LocalizationDatabase& out);

// Installs a database for its lifetime, then puts the previous one back (tests).
class ScopedLocalizationDatabase {
  public:
    explicit ScopedLocalizationDatabase(LocalizationDatabase database);
    ~ScopedLocalizationDatabase();
    ScopedLocalizationDatabase(const ScopedLocalizationDatabase&) = delete;
    ScopedLocalizationDatabase& operator=(const ScopedLocalizationDatabase&) = delete;

    LocalizationDatabase& Database() const { return LocalizationDatabase::Instance(); }

  private:
    std::unique_ptr<LocalizationDatabase> previous_;
};

}  // namespace Scripts::Localization
