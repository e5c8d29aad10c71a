/*
 * Forwards a message to its text renderer; a sprite-only text ignores it.
 */
#include "game/rewards/WorldText.h"

namespace Scripts::Player {

void WorldText::SetText(std::string text) {
    if (engine::TextRenderer* text_renderer = message.Get())
        text_renderer->SetText(std::move(text));
}

}  // namespace Scripts::Player
