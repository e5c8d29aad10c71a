#pragma once
// Every key the game looks up in the text table: the Japanese source texts, named once.
// Code passes these names, never a literal, so kAll is the whole set the table must
// hold; the tests check the shipped table against it (and that no call passes a
// literal). A text for a new screen: a row in assets/settings/LocalizationDB.json and
// its name here, in kAll too.
//
// "{0}" is a numbered place for a value (FillPlaceholders).

#include <array>
#include <string_view>

namespace Scripts::Localization::Keys {

// The ready screen.
inline constexpr std::string_view kTapToStart = "タップしてスタート";
// The result screens and their buttons.
inline constexpr std::string_view kLevelComplete = "レベルクリア！";
inline constexpr std::string_view kNext = "次へ";
inline constexpr std::string_view kGameOver = "ゲームオーバー";
inline constexpr std::string_view kRetry = "リトライ";
// The HUD: the level's number, the ball's power by the gem counter, the floating text
// of a power step.
inline constexpr std::string_view kLevelNumber = "レベル {0}";
inline constexpr std::string_view kPowerLevel = "パワー {0}";
inline constexpr std::string_view kPowerUp = "パワーアップ！";
// The splash: the boot's steps.
inline constexpr std::string_view kBootAnalytics = "アナリティクス";
inline constexpr std::string_view kBootScene = "シーン";

inline constexpr std::array kAll{
    kTapToStart,  kLevelComplete, kNext,    kGameOver,      kRetry,
    kLevelNumber, kPowerLevel,    kPowerUp, kBootAnalytics, kBootScene,
};

}  // namespace Scripts::Localization::Keys
