#pragma once
// "StockTest": the stock stepper on its own (deepdrop --scene StockTest). Three stock
// slots, each with an animator that lights it on "Get" and dims it again on "Reset"; the
// "Stock" button steps the StockTest (one slot lights per press, the fourth press dims
// all three); a frame-rate readout at the top.

namespace Scenes {

inline constexpr const char* kStockTestScene = "StockTest";
inline constexpr int kStockSlots = 3;

void RegisterStockTestScene();

}  // namespace Scenes
