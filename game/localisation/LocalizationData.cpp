/*
 * Maps a table column to the string member that holds its text. GetAllValues walks the language
 * table and fetches each text through that mapping, so the pairing of column and member is written
 * once, for reading and writing alike.
 */
#include "game/localisation/LocalizationData.h"

namespace Scripts::Localization {

std::string& LocalizationData::Text(LanguageColumn column) {
    switch (column) {
        case LanguageColumn::Ja:
            return ja;
        case LanguageColumn::En:
            return en;
        case LanguageColumn::ZhCN:
            return zh_CN;
        case LanguageColumn::ZhTW:
            return zh_TW;
        case LanguageColumn::Es:
            return es;
        case LanguageColumn::De:
            return de;
        case LanguageColumn::Fr:
            return fr;
        case LanguageColumn::PtBR:
            return pt_BR;
        case LanguageColumn::Ru:
            return ru;
        case LanguageColumn::Ko:
            return ko;
        case LanguageColumn::It:
            return it;
        case LanguageColumn::Id:
            return id;
        case LanguageColumn::Ar:
            return ar;
        case LanguageColumn::Hi:
            return hi;
    }
    // Reached only for a value that is no named column. With no default label, a compiler can warn
    // when a new column lacks its case.
    return en;
}

const std::string& LocalizationData::Text(LanguageColumn column) const {
    // Casting const away relies on the other overload only picking a member; it must not start
    // modifying the object.
    return const_cast<LocalizationData&>(*this).Text(column);
}

std::vector<std::pair<std::string, std::string>> LocalizationData::GetAllValues() const {
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(kLanguageCount);
    for (const LanguageRow& row : Languages())
        values.emplace_back(std::string(row.code), Text(row.column));
    return values;
}

}  // namespace Scripts::Localization
