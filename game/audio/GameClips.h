#pragma once
// The names of the sound clips the game's scenes give their components, besides those
// the settings tables name (the block settings' break clips and the map rows' music).
// Each is "audio/<name>.wav" under the asset roots; our sound tool makes them all.

#include <array>
#include <string_view>

namespace Scripts::Services::GameClips {

// Effects.
inline constexpr std::string_view BlockHit = "se_block_hit";
inline constexpr std::string_view BlockLink = "se_block_link";
inline constexpr std::string_view BlockMove = "se_block_move";
inline constexpr std::string_view BallStrike = "se_ball_strike";
inline constexpr std::string_view CeilingDamage = "se_ceiling_damage";
inline constexpr std::string_view BallBreak = "se_ball_break";
inline constexpr std::string_view CoinBurst = "se_coin";
inline constexpr std::string_view CoinCount = "se_coin_count";
inline constexpr std::string_view GemCount = "se_gem";
inline constexpr std::string_view StarTouch = "se_star_touch";
inline constexpr std::string_view StarGet = "se_star_get";
inline constexpr std::string_view StarBounce = "se_star_bounce";
inline constexpr std::string_view StarCount = "se_star_count";
inline constexpr std::string_view PowerUp = "se_power_up";
inline constexpr std::string_view PowerCount = "se_power_count";
inline constexpr std::string_view HeartBreak = "se_heart_break";
inline constexpr std::string_view ButtonClick = "se_button_click";
inline constexpr std::string_view ScrollTick = "se_scroll_tick";
inline constexpr std::string_view SoundOnSample = "se_sound_on";
// Jingles: the ready screen's (played as looping music), the start of play, and the two
// result screens'.
inline constexpr std::string_view ReadyJingle = "jingle_ready";
inline constexpr std::string_view GameStartJingle = "jingle_game_start";
inline constexpr std::string_view LevelCompleteJingle = "jingle_level_complete";
inline constexpr std::string_view GameOverJingle = "jingle_game_over";

inline constexpr std::array kEffects = {
    BlockHit,   BlockLink,  BlockMove,   BallStrike, CeilingDamage, BallBreak, CoinBurst,
    CoinCount,  GemCount,   StarTouch,   StarGet,    StarBounce,    StarCount, PowerUp,
    PowerCount, HeartBreak, ButtonClick, ScrollTick, SoundOnSample};
inline constexpr std::array kJingles = {ReadyJingle, GameStartJingle, LevelCompleteJingle,
                                        GameOverJingle};

}  // namespace Scripts::Services::GameClips
