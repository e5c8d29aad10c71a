#pragma once
// The ceiling's calls into the systems around it: the ball's height (read through the
// block field's ball), the field's row break and the level's game over. One place, so
// the ceiling's own file reads as rules.
//
// A handler set here takes the call instead (a test's fixture, a tool). Otherwise the
// game over goes to the scene's SceneProgressManager, and the row break to the field's
// row break once the field has one; without a receiver the call logs a warning once per
// run and does nothing else.

#include <functional>
#include <optional>

namespace Scripts::LevelSystem::CeilingNeighbours {

// The level ball's height, or none while there is no ball.
std::optional<float> BallHeight();

// Breaks every block of row y across the field: no spreading over links, no experience,
// no coins.
void LineBreak(int y);
// Ends the level as lost; repeated calls are the game flow's to ignore.
void GameOver();

using LineBreakHandler = std::function<void(int y)>;
using GameOverHandler = std::function<void()>;
// An empty handler clears it.
void SetLineBreakHandler(LineBreakHandler handler);
void SetGameOverHandler(GameOverHandler handler);

}  // namespace Scripts::LevelSystem::CeilingNeighbours
