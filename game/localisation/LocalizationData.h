#pragma once
// One text of the interface in the fourteen languages, and a row of the text table: the
// Japanese source text (the key the game asks for) with its translations. Any
// translation may be empty.

#include <string>
#include <utility>
#include <vector>

#include "game/localisation/LanguageTable.h"

namespace Scripts::Localization {

struct LocalizationData {
    std::string ja;
    std::string en;
    std::string zh_CN;
    std::string zh_TW;
    std::string es;
    std::string de;
    std::string fr;
    std::string pt_BR;
    std::string ru;
    std::string ko;
    std::string it;
    std::string id;
    std::string ar;
    std::string hi;

    const std::string& Text(LanguageColumn column) const;
    std::string& Text(LanguageColumn column);

    // The fourteen (code, text) pairs, "ja" to "hi" in column order, empty texts included.
    std::vector<std::pair<std::string, std::string>> GetAllValues() const;
};

struct LocalizationEntry {
    std::string keyJa;
    LocalizationData loc;
};

}  // namespace Scripts::Localization
