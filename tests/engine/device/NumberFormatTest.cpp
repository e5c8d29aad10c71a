/*
 * Checks which decimal separator belongs to a locale name, which environment variable supplies
 * that name, and how a number is written with a given separator. The three steps are tested apart,
 * and FormatDecimal is handed its separator, so its results do not depend on the environment of
 * the machine.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/device/NumberFormat.h"

namespace engine::testing {
namespace {

TEST(NumberFormatTest, ALocaleGivesTheSeparatorOfItsLanguage) {
    struct Case {
        const char* locale;
        char separator;
    };
    // Whether or not the locale is installed here, the answer is its language's.
    const Case cases[] = {
        {"de_DE.UTF-8", ','},
        {"fr_CA", ','},
        {"pt_BR.utf8", ','},
        {"ru_RU", ','},
        {"nb_NO@euro", ','},
        {"en_US.UTF-8", '.'},
        {"en_GB", '.'},
        {"ja_JP.UTF-8", '.'},
        {"zh_CN", '.'},
        {"C", '.'},
        {"C.UTF-8", '.'},
        {"POSIX", '.'},
        {"", '.'},
        {"xx_YY", '.'},
    };
    // The encoding after the dot and the modifier after the @ do not affect the answer, and an
    // unknown language such as xx falls back to the point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DecimalSeparatorOfLocale(c.locale), c.separator);
    }
}

// Restores an environment variable as it was.
class ScopedVariable {
  public:
    // A null value unsets the variable for the scope. The name is kept as a pointer, so it must
    // outlive the object, as a literal does.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NumberFormatTest, TheEnvironmentIsReadInTheCLibrarysOrder) {
    ScopedVariable all("LC_ALL", nullptr);
    ScopedVariable numeric("LC_NUMERIC", "de_DE.UTF-8");
    ScopedVariable lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(DecimalSeparatorFromEnvironment(), ',') << "LC_NUMERIC before LANG";
    // Nests inside the first LC_ALL guard. Destruction runs in reverse, so this one unsets the
    // variable again and the first then restores the value from before the test.
    ScopedVariable all2("LC_ALL", "C");
    EXPECT_EQ(DecimalSeparatorFromEnvironment(), '.') << "LC_ALL before both";
}

TEST(NumberFormatTest, FormatsWithTheDecimalsAndTheSeparatorAsked) {
    EXPECT_EQ(FormatDecimal(59.944, 2, ','), "59,94");
    EXPECT_EQ(FormatDecimal(59.946, 2, '.'), "59.95");
    EXPECT_EQ(FormatDecimal(60, 2, '.'), "60.00");
    // Rounds instead of cutting off, which would give -1, and with no decimals the separator is
    // left out too.
    EXPECT_EQ(FormatDecimal(-1.5, 0, ','), "-2");
    EXPECT_EQ(FormatDecimal(std::numeric_limits<double>::infinity(), 2, '.'), "inf");
    EXPECT_EQ(FormatDecimal(std::nan(""), 2, '.'), "nan");
}

}  // namespace
}  // namespace engine::testing
