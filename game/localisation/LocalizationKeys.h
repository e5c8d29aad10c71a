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
// The result screens and their buttons: the title, the time, why a level was lost and
// what the player keeps.
inline constexpr std::string_view kLevelNumberComplete = "レベル {0} クリア！";
inline constexpr std::string_view kTime = "タイム {0}";
inline constexpr std::string_view kNext = "次へ";
inline constexpr std::string_view kGameOver = "ゲームオーバー";
inline constexpr std::string_view kCeilingCaughtYou = "天井に追いつかれた";
inline constexpr std::string_view kLastHeartLost = "トゲで最後のハートを失った";
inline constexpr std::string_view kLevelLost = "レベル失敗";
inline constexpr std::string_view kYouKeepCoinsAndPower = "コイン {0} 枚とパワー {1} はそのまま";
inline constexpr std::string_view kYouKeepCoins = "コイン {0} 枚はそのまま";
inline constexpr std::string_view kYouKeepPower = "パワー {0} はそのまま";
inline constexpr std::string_view kTryLevelAgain = "レベル {0} にもう一度挑戦";
inline constexpr std::string_view kRetry = "リトライ";
// The options panel, its rows, the levels and language screens, the "Paused" overlay.
inline constexpr std::string_view kOptions = "オプション";
inline constexpr std::string_view kSound = "サウンド";
inline constexpr std::string_view kHaptics = "振動";
inline constexpr std::string_view kLevels = "レベル";
inline constexpr std::string_view kOpen = "開く";
inline constexpr std::string_view kResume = "再開";
inline constexpr std::string_view kReplayHint = "クリアしたレベルをタップしてもう一度遊ぼう";
inline constexpr std::string_view kNowPlaying = "プレイ中";
inline constexpr std::string_view kLanguage = "言語";
// The row that asks the ads' consent question again.
inline constexpr std::string_view kAdConsent = "広告の同意";
inline constexpr std::string_view kChange = "変更";
// Under the language picker, shown in the language chosen (not the one in use).
inline constexpr std::string_view kAppliesAtNextStart = "次回の起動から反映されます";
inline constexpr std::string_view kPaused = "一時停止中";
inline constexpr std::string_view kComeBackToGoOn = "ゲームのウィンドウに戻ると続きます";
// The HUD: the level's number, the ball's power by the gem counter, the floating text
// of a power step.
inline constexpr std::string_view kLevelNumber = "レベル {0}";
inline constexpr std::string_view kPowerLevel = "パワー {0}";
inline constexpr std::string_view kPowerUp = "パワーアップ！";
// The splash: the boot's steps.
inline constexpr std::string_view kBootConsent = "同意";
inline constexpr std::string_view kBootAnalytics = "アナリティクス";
inline constexpr std::string_view kBootScene = "シーン";
// The tutorial: the swipe lesson's banner and praise, the ceiling warning, the message
// panel's button.
inline constexpr std::string_view kDragThisBlock = "このブロックをここへドラッグ";
inline constexpr std::string_view kSameColourBreaks = "同じ色でくっついたブロックは一緒に壊れる";
inline constexpr std::string_view kWellDone = "よくできました！";
inline constexpr std::string_view kCeilingWarning = "天井に注意！";
inline constexpr std::string_view kCeilingNote =
    "ここから天井のトゲが下りてくる。触れるとハートが減り、ボールに届くと失敗。掘り進もう！";
inline constexpr std::string_view kOk = "OK";
// The reward button and the offline pause on the result screen, the interstitial's
// countdown badge.
inline constexpr std::string_view kWatchAdForCoins = "広告を見て +{0}";
inline constexpr std::string_view kLoading = "読み込み中…";
inline constexpr std::string_view kNoAdNow = "今は広告がありません";
inline constexpr std::string_view kNoConnection = "接続がありません";
inline constexpr std::string_view kNeedsNetwork =
    "ネットワーク接続が必要です。確認してから閉じてください。";
inline constexpr std::string_view kClose = "閉じる";
inline constexpr std::string_view kAdIn = "広告まで";
// The house network's screens: the consent dialog, the full-screen ad, the banner.
inline constexpr std::string_view kYourPrivacy = "プライバシー";
inline constexpr std::string_view kConsentBody =
    "Deepdropの広告はゲーム自身が作ったものです。同意すると、遊び方を知るためにいくつかの"
    "出来事（レベルの開始とクリア、見た広告）をデータフォルダのevents.jsonlに記録します。"
    "どこにも送信しません。";
inline constexpr std::string_view kConsentChange = "この答えは後からオプションで変えられます。";
inline constexpr std::string_view kAccept = "同意する";
inline constexpr std::string_view kDecline = "同意しない";
inline constexpr std::string_view kAdTag = "広告";
inline constexpr std::string_view kPlayInDeepdrop = "Deepdropで遊ぼう";
inline constexpr std::string_view kTip = "ヒント：{0}";
inline constexpr std::string_view kTipDrag =
    "ブロックをドラッグして、ボールの下で同じ色のブロックとつなげよう。";
inline constexpr std::string_view kTipBody =
    "かたまりの1つを打つと、かたまり全体に当たる。大きなかたまりを作ろう。";
inline constexpr std::string_view kTipGems =
    "色ブロックはジェムを落とし、ジェムでボールが強くなる。";
inline constexpr std::string_view kTipCeiling = "天井に注意：トゲに触れるたびにハートが1つ減る。";
inline constexpr std::string_view kThanksForWatching = "ご視聴ありがとうございました";
inline constexpr std::string_view kRewardEarned = "報酬ゲット！";
inline constexpr std::string_view kRewardIn = "報酬まであと {0}";
inline constexpr std::string_view kBannerLine = "{0}：Deepdropでもっと深く";
// The maps' names, as the house network's cards show them (the level table's mapName is
// the English one).
inline constexpr std::string_view kMapMeadowCaves = "草原の洞窟";
inline constexpr std::string_view kMapFungalDepths = "キノコの深淵";
inline constexpr std::string_view kMapCrystalGrotto = "水晶の洞穴";
inline constexpr std::string_view kMapMagmaCore = "マグマの核";

inline constexpr std::array kAll{
    kTapToStart,
    kLevelNumberComplete,
    kTime,
    kNext,
    kGameOver,
    kCeilingCaughtYou,
    kLastHeartLost,
    kLevelLost,
    kYouKeepCoinsAndPower,
    kYouKeepCoins,
    kYouKeepPower,
    kTryLevelAgain,
    kRetry,
    kOptions,
    kSound,
    kHaptics,
    kLevels,
    kOpen,
    kResume,
    kReplayHint,
    kNowPlaying,
    kLanguage,
    kAdConsent,
    kChange,
    kAppliesAtNextStart,
    kPaused,
    kComeBackToGoOn,
    kLevelNumber,
    kPowerLevel,
    kPowerUp,
    kBootConsent,
    kBootAnalytics,
    kBootScene,
    kDragThisBlock,
    kSameColourBreaks,
    kWellDone,
    kCeilingWarning,
    kCeilingNote,
    kOk,
    kWatchAdForCoins,
    kLoading,
    kNoAdNow,
    kNoConnection,
    kNeedsNetwork,
    kClose,
    kAdIn,
    kYourPrivacy,
    kConsentBody,
    kConsentChange,
    kAccept,
    kDecline,
    kAdTag,
    kPlayInDeepdrop,
    kTip,
    kTipDrag,
    kTipBody,
    kTipGems,
    kTipCeiling,
    kThanksForWatching,
    kRewardEarned,
    kRewardIn,
    kBannerLine,
    kMapMeadowCaves,
    kMapFungalDepths,
    kMapCrystalGrotto,
    kMapMagmaCore,
};

}  // namespace Scripts::Localization::Keys
