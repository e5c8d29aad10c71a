/*
 * Loads the text table, copies one language's column into a lookup map and serves texts and a font
 * from it. Control runs from StartedDatabase through Instance and Startup to InitLanguage; after
 * that, lookups read the map and not the list. The process's database sits in one owning slot,
 * which Instance fills on demand and Install swaps. Labels go through TextOrKey, which turns a
 * missing key into a logged error and visible text, while GetText throws.
 */
#include "game/localisation/LocalizationDatabase.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/FontCatalog.h"
#include "engine/render/TextRenderer.h"
#include "engine/resources/AssetReader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiText.h"
#include "game/localisation/LocalizationKeys.h"
#include "game/localisation/UserLanguageService.h"

namespace Scripts::Localization {

namespace {

// The slot shared by Instance and Install. Null means that no database is held, which makes the
// next Instance() load one.
std::unique_ptr<LocalizationDatabase>& Current() {
    static std::unique_ptr<LocalizationDatabase> database;
    return database;
}

std::string TableFile() {
    return engine::Resources::SettingsFile(LocalizationDatabase::kAssetName).string();
}

}  // namespace

// The base class is initialised before key_, so the message is built from the key before it is
// moved away.
LocalizationKeyError::LocalizationKeyError(std::string key)
    : std::out_of_range("LocalizationDB has no text for the key \"" + key + "\" (" + TableFile() +
                        ")"),
      key_(std::move(key)) {}

// Scans left to right, copying plain text and replacing places. In "Level {0}" with {"12"}, open
// is 6, close is 8 and index is 0, so "12" is appended after "Level " and the scan goes on at 9.
// Inserted values are not scanned again, so braces inside a value stay literal.
std::string FillPlaceholders(std::string_view text,
                             std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        if (open == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        const std::size_t close = text.find('}', open);
        std::size_t index = 0;
        // At least one character must stand between the braces, so "{}" is kept as text.
        bool number = close != std::string_view::npos && close > open + 1;
        for (std::size_t k = open + 1; number && k < close; ++k) {
            if (text[k] < '0' || text[k] > '9')
                number = false;
            else
                index = index * 10 + static_cast<std::size_t>(text[k] - '0');
        }
        if (number && index < values.size()) {
            out.append(values.begin()[index]);
            i = close + 1;
        } else {
            // Only the brace is copied, and the scan resumes right after it, so a place further on
            // is still found: "{{0}" with {"12"} gives "{12".
            out.push_back('{');
            i = open + 1;
        }
    }
    return out;
}

void ReadFields(const engine::AssetReader& reader, LocalizationEntry& out) {
    // A misspelt column first: it would otherwise read as a missing one.
    for (const std::string& name : reader.MemberNames()) {
        if (name == "keyJa" || LanguageFromCode(name))
            continue;
        reader.Fail(name, std::string("not a column of the table; the columns are keyJa, ") +
                              std::string(LanguageCodeList()));
    }
    reader.Field("keyJa", out.keyJa);
    if (out.keyJa.empty())
        reader.Fail("keyJa", "the key (the Japanese source text) is empty");
    // Going through the language table pairs each code with its member by way of Text, instead of
    // repeating the columns here.
    for (const LanguageRow& row : Languages())
        reader.Field(row.code, out.loc.Text(row.column));
}

void ReadFields(const engine::AssetReader& reader, LocalizationDatabase& out) {
    reader.Field("ja", out.ja);
    reader.Field("en_es_de_fr_ptBR_ru_it_id", out.en_es_de_fr_ptBR_ru_it_id);
    reader.Field("zh_CN", out.zh_CN);
    reader.Field("zh_TW", out.zh_TW);
    reader.Field("ko", out.ko);
    reader.Field("ar", out.ar);
    reader.Field("hi", out.hi);
    reader.Field("tmp_ja", out.tmp_ja);
    reader.Field("tmp_en_es_de_fr_ptBR_ru_it_id", out.tmp_en_es_de_fr_ptBR_ru_it_id);
    reader.Field("tmp_zh_CN", out.tmp_zh_CN);
    reader.Field("tmp_zh_TW", out.tmp_zh_TW);
    reader.Field("tmp_ko", out.tmp_ko);
    reader.Field("tmp_ar", out.tmp_ar);
    reader.Field("tmp_hi", out.tmp_hi);
    reader.OptionalField("list", out.list);
}

// Fills the slot when it is empty. The slot owns an object constructed from the loaded one, and
// InitLanguage later changes that object.
LocalizationDatabase& LocalizationDatabase::Instance() {
    std::unique_ptr<LocalizationDatabase>& current = Current();
    if (!current) {
        try {
            current = std::make_unique<LocalizationDatabase>(
                engine::Resources::Load<LocalizationDatabase>(kAssetName));
        } catch (const std::exception& error) {
            engine::Log::Error(std::string("The text table could not be read, so no text can "
                                           "be looked up: ") +
                               error.what());
            // Storing an empty database keeps later calls from trying the load, and logging its
            // failure, again.
            current = std::make_unique<LocalizationDatabase>();
        }
    }
    return *current;
}

std::unique_ptr<LocalizationDatabase> LocalizationDatabase::Install(
    std::unique_ptr<LocalizationDatabase> database) {
    // The old database is moved out before the slot is assigned; otherwise the assignment would
    // destroy it. References obtained from Instance() earlier now live only as long as the
    // returned pointer.
    std::unique_ptr<LocalizationDatabase> previous = std::move(Current());
    Current() = std::move(database);
    return previous;
}

void LocalizationDatabase::Startup(std::optional<DeviceLanguage> forced) {
    LocalizationDatabase& database = Instance();
    // value_or evaluates its argument even when a language is forced, so the stored choice is read
    // either way; the forced one still wins.
    DeviceLanguage language = forced.value_or(UserLanguageService::LoadLanguageEnum());
    const std::string& font = database.FontOf(FontFieldFor(language));
    // Languages that use the English column skip the check, since falling back to English would
    // give them the same column and font.
    if (ColumnFor(language) != LanguageColumn::En && engine::LocateFont(font, false).file.empty()) {
        const engine::FontLocation location = engine::LocateFont(font, false);
        engine::Log::Warning("The font of " + std::string(engine::DeviceLanguageName(language)) +
                             ", \"" + font + "\", is not installed (" + location.fileName +
                             (location.package.empty()
                                  ? std::string()
                                  : ", Debian package " + std::string(location.package)) +
                             "): showing the English texts");
        // The switch has to come before InitLanguage, because texts already in the map are not
        // replaced by a later call.
        language = DeviceLanguage::English;
    }
    database.InitLanguage(language);
    // Checked after InitLanguage because HasText looks in the map filled there. A key whose
    // translation is empty counts as present.
    for (std::string_view key : Keys::kAll)
        if (!database.HasText(key))
            engine::Log::Error("The text table lacks the key \"" + std::string(key) +
                               "\" that the game shows (" + TableFile() + ")");
}

void LocalizationDatabase::InitLanguage(DeviceLanguage language) {
    const LanguageColumn column = ColumnFor(language);
    // An empty translation is stored as it is, so GetText returns an empty text for it and does
    // not throw.
    for (const LocalizationEntry& entry : list)
        currentLanguageTexts.try_emplace(entry.keyJa, entry.loc.Text(column));
    _currentFont = FontOf(FontFieldFor(language));
    _initialised = true;
}

// Hash and std::equal_to<> are transparent, so the map is searched with the view itself; a
// std::string is made only for the error.
const std::string& LocalizationDatabase::GetText(std::string_view jaKey) const {
    const auto found = currentLanguageTexts.find(jaKey);
    if (found == currentLanguageTexts.end())
        throw LocalizationKeyError(std::string(jaKey));
    return found->second;
}

bool LocalizationDatabase::HasText(std::string_view jaKey) const {
    return currentLanguageTexts.find(jaKey) != currentLanguageTexts.end();
}

const std::string& LocalizationDatabase::FontOf(FontField field) const {
    switch (field) {
        case FontField::tmp_ja:
            return tmp_ja;
        case FontField::tmp_zh_CN:
            return tmp_zh_CN;
        case FontField::tmp_zh_TW:
            return tmp_zh_TW;
        case FontField::tmp_ko:
            return tmp_ko;
        case FontField::tmp_ar:
            return tmp_ar;
        case FontField::tmp_hi:
            return tmp_hi;
        // Leaves the switch for the shared return below, which also serves a value that is no
        // named field.
        case FontField::tmp_en_es_de_fr_ptBR_ru_it_id:
            break;
    }
    return tmp_en_es_de_fr_ptBR_ru_it_id;
}

// Lets a label show something for a missing key: the exception from GetText ends here, and the key
// takes the text's place.
std::string LocalizationDatabase::TextOrKey(std::string_view jaKey,
                                            std::initializer_list<std::string_view> values) const {
    try {
        return FillPlaceholders(GetText(jaKey), values);
    } catch (const LocalizationKeyError& error) {
        // The set is static, so it is shared by all databases of the process: a key reported once
        // stays silent even after another database is installed.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(jaKey)).second)
            engine::Log::Error(std::string(error.what()) + "; showing the key");
        // Keys carry places too, so a missing "レベル {0}" with {"12"} still shows "レベル 12".
        return FillPlaceholders(jaKey, values);
    }
}

void LocalizationDatabase::SetLanguageText(std::string_view jaKey, engine::UiText& text,
                                           std::initializer_list<std::string_view> values) const {
    // The font name is empty before InitLanguage, or when the table failed to load; the element
    // then keeps the font it has.
    if (!_currentFont.empty())
        text.SetFont(_currentFont);
    text.SetText(TextOrKey(jaKey, values));
}

void LocalizationDatabase::SetLanguageText(std::string_view jaKey, engine::TextRenderer& text,
                                           std::initializer_list<std::string_view> values) const {
    if (!_currentFont.empty())
        text.SetFont(_currentFont);
    text.SetText(TextOrKey(jaKey, values));
}

// Tests the flag of the database now in the slot, so one put there by Install without a language
// is started on its next use. InitLanguage sets the flag even for an empty table, so a failed load
// does not repeat the start-up.
LocalizationDatabase& StartedDatabase() {
    LocalizationDatabase& database = LocalizationDatabase::Instance();
    if (!database.IsInitialised())
        LocalizationDatabase::Startup();
    return database;
}

void SetLanguageText(std::string_view jaKey, engine::UiText& text,
                     std::initializer_list<std::string_view> values) {
    StartedDatabase().SetLanguageText(jaKey, text, values);
}

void SetLanguageText(std::string_view jaKey, engine::TextRenderer& text,
                     std::initializer_list<std::string_view> values) {
    StartedDatabase().SetLanguageText(jaKey, text, values);
}

// previous_ may be null, when no database had been read before.
ScopedLocalizationDatabase::ScopedLocalizationDatabase(LocalizationDatabase database)
    : previous_(LocalizationDatabase::Install(
          std::make_unique<LocalizationDatabase>(std::move(database)))) {}

// The scoped database is destroyed here, as Install's result is dropped, so references to it end.
// Nested scopes must close in reverse order, or the wrong database is put back. A null previous_
// makes the next Instance() read the asset.
ScopedLocalizationDatabase::~ScopedLocalizationDatabase() {
    LocalizationDatabase::Install(std::move(previous_));
}

}  // namespace Scripts::Localization
