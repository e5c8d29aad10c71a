#pragma once
// One floating text: a world-space text or a sprite (or neither), and the body that
// carries its velocity and drag. The template sets the parts it has.

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Component.h"

namespace Scripts::Player {

class WorldText : public engine::Component {
  public:
    engine::Ref<engine::TextRenderer> message;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::Rigidbody> rb;

    engine::TextRenderer* Message() const { return message.Get(); }
    engine::SpriteRenderer* SpriteObject() const { return sprite.Get(); }
    engine::Rigidbody* Rb() const { return rb.Get(); }
    // Sets the message's text; without a message it does nothing.
    void SetText(std::string text);
};

}  // namespace Scripts::Player
