#pragma once
// The fourteen languages of the text table: for each, the device language it answers,
// the table's column, the language code (as in the table file, GetAllValues and
// --language), the database's font field for its script family, and its name in its own
// script (for a language picker).
//
// Every other device language (plain "Chinese", "Unknown", Thai ...) reads the English
// column with the Latin font.

#include <optional>
#include <span>
#include <string_view>

#include "engine/device/DeviceLanguage.h"

namespace Scripts::Localization {

using engine::DeviceLanguage;

// The table's columns, in the table's order.
enum class LanguageColumn { Ja, En, ZhCN, ZhTW, Es, De, Fr, PtBR, Ru, Ko, It, Id, Ar, Hi };
inline constexpr int kLanguageCount = 14;

// The database's text font fields, one per script family.
enum class FontField {
    tmp_ja,
    tmp_en_es_de_fr_ptBR_ru_it_id,
    tmp_zh_CN,
    tmp_zh_TW,
    tmp_ko,
    tmp_ar,
    tmp_hi,
};

struct LanguageRow {
    DeviceLanguage language;
    LanguageColumn column;
    std::string_view code;  // "ja", "zh-CN", "pt-BR" ...
    FontField font;
    std::string_view nativeName;  // "日本語", "Deutsch", "العربية" ...
};

// The fourteen, in column order.
std::span<const LanguageRow> Languages();
// The row of a language's column.
const LanguageRow& RowOf(LanguageColumn column);

// The column and the font field a device language uses; English's for one without.
LanguageColumn ColumnFor(DeviceLanguage language);
FontField FontFieldFor(DeviceLanguage language);

std::string_view CodeOf(LanguageColumn column);
// The language of a code, exactly as in the table ("zh-CN", not "zh_cn"); none for
// another text.
std::optional<DeviceLanguage> LanguageFromCode(std::string_view code);
// "ja, en, zh-CN, ..." for messages.
std::string_view LanguageCodeList();

}  // namespace Scripts::Localization
