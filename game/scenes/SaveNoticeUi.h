#pragma once
// The banner that says progress cannot be saved (VelmoraKit::Common::SaveNotice): a
// canvas of its own at the bottom of the screen, above the game's panels and below the
// scene changer's cover, hidden while saving works. Every scene builder of the game
// adds one.

namespace Scenes {

void BuildSaveNotice();

}  // namespace Scenes
