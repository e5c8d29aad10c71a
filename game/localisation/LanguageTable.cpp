/*
 * Answers questions about the game's languages from one constant table. A device language or a
 * code is found by searching the rows, while a column serves directly as the row's index. Lookups
 * from a device language fall back to the English row; the lookup from a code reports a miss
 * instead.
 */
#include "game/localisation/LanguageTable.h"

#include <array>

namespace Scripts::Localization {

namespace {

using L = DeviceLanguage;
using C = LanguageColumn;
using F = FontField;

// Rows must stand in the order of LanguageColumn, because RowOf and kEnglish index by the column's
// numeric value: Ko is 9, and index 9 must be the Korean row.
constexpr std::array<LanguageRow, kLanguageCount> kRows{{
    {L::Japanese, C::Ja, "ja", F::tmp_ja, "日本語"},
    {L::English, C::En, "en", F::tmp_en_es_de_fr_ptBR_ru_it_id, "English"},
    {L::ChineseSimplified, C::ZhCN, "zh-CN", F::tmp_zh_CN, "简体中文"},
    {L::ChineseTraditional, C::ZhTW, "zh-TW", F::tmp_zh_TW, "繁體中文"},
    {L::Spanish, C::Es, "es", F::tmp_en_es_de_fr_ptBR_ru_it_id, "Español"},
    {L::German, C::De, "de", F::tmp_en_es_de_fr_ptBR_ru_it_id, "Deutsch"},
    {L::French, C::Fr, "fr", F::tmp_en_es_de_fr_ptBR_ru_it_id, "Français"},
    {L::Portuguese, C::PtBR, "pt-BR", F::tmp_en_es_de_fr_ptBR_ru_it_id, "Português (Brasil)"},
    {L::Russian, C::Ru, "ru", F::tmp_en_es_de_fr_ptBR_ru_it_id, "Русский"},
    {L::Korean, C::Ko, "ko", F::tmp_ko, "한국어"},
    {L::Italian, C::It, "it", F::tmp_en_es_de_fr_ptBR_ru_it_id, "Italiano"},
    {L::Indonesian, C::Id, "id", F::tmp_en_es_de_fr_ptBR_ru_it_id, "Bahasa Indonesia"},
    {L::Arabic, C::Ar, "ar", F::tmp_ar, "العربية"},
    {L::Hindi, C::Hi, "hi", F::tmp_hi, "हिन्दी"},
}};

constexpr const LanguageRow& kEnglish = kRows[static_cast<std::size_t>(C::En)];

const LanguageRow& RowFor(DeviceLanguage language) {
    for (const LanguageRow& row : kRows)
        if (row.language == language)
            return row;
    return kEnglish;
}

}  // namespace

std::span<const LanguageRow> Languages() {
    return kRows;
}

// The index is not range-checked, so the column must be a named enumerator.
const LanguageRow& RowOf(LanguageColumn column) {
    return kRows[static_cast<std::size_t>(column)];
}

LanguageColumn ColumnFor(DeviceLanguage language) {
    return RowFor(language).column;
}

FontField FontFieldFor(DeviceLanguage language) {
    return RowFor(language).font;
}

std::string_view CodeOf(LanguageColumn column) {
    return RowOf(column).code;
}

std::optional<DeviceLanguage> LanguageFromCode(std::string_view code) {
    for (const LanguageRow& row : kRows)
        if (row.code == code)
            return row.language;
    return std::nullopt;
}

std::string_view LanguageCodeList() {
    // Written out by hand, so a change of codes or order in kRows has to be repeated here.
    return "ja, en, zh-CN, zh-TW, es, de, fr, pt-BR, ru, ko, it, id, ar, hi";
}

}  // namespace Scripts::Localization
