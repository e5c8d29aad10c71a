#pragma once
// The level's star. Released when the goal breaks, it is collected at once: it stops
// flying, moves in front of the camera and is held there until the result screen,
// where it goes back to the pool as one star particle that flies to the star counter.
// While it flies free it keeps a minimum speed on both axes.

#include "engine/audio/AudioClip.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Scripts::Player {

class Star : public engine::Component {
  public:
    static constexpr float kHoldSeconds = 0.3f;

    // --- template settings ---
    engine::AudioClipPtr collisionClip;
    float collisionClipVolume = 1;
    engine::Ref<engine::Rigidbody> rb;  // its own body when not set
    float startSpeed = 6;
    float minSpeed = 3;
    engine::Ref<engine::GameObject> idleParticle;
    engine::Ref<engine::GameObject> resultParticle;

    // Places it and sends it flying up, straight or to one side.
    void Init(engine::Vec3 pos);
    // Collects it: held `cameraDistance` in front of the main camera. False when it is
    // already held.
    bool Touch(float cameraDistance);
    // Back to the pool, as one star particle where it was.
    void GetStar();
    bool IsHeld() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Rigidbody* Body() const { return rb.Get(); }
    engine::Tween _doMove;
    engine::Tween _doRotate;
};

}  // namespace Scripts::Player
