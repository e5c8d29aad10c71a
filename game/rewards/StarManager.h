#pragma once
// The level's star: emitting it, touching it, and its particle that flies to the star
// counter. Stars are rented from the pool; the emitted ones are kept until GetStars
// hands them back at the result screen. A star that is collected (touched, or emitted,
// which collects it at once) is told through OnStarWon; the game flow listens. A
// per-scene manager; main thread only.

#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Template.h"
#include "game/kit/MonoSingleton.h"

namespace Scripts::Player {

class Star;

class StarManager : public VelmoraKit::Common::MonoSingleton<StarManager> {
  public:
    static constexpr float kTouchCameraDistance = 3;

    // --- scene settings ---
    engine::AudioClipPtr touchStarClip;
    float touchStarClipVolume = 1;
    engine::AudioClipPtr getStarClip;
    float getStarClipVolume = 1;
    std::optional<engine::ComponentTemplate<Star>> starTemplate;
    engine::Ref<engine::ParticleSystem> starEffect;
    engine::Ref<engine::GameObject> backdrop;  // the result screen's board; z 0 without one

    // Where stars are held: between the backdrop and the main camera.
    float WorldUIDepth() const;

    // Releases a star at pos and collects it at once; nullptr without a template.
    Star* EmitStar(engine::Vec3 pos);
    // The result screen: every emitted star goes back as a star particle.
    void GetStars();
    void PlayStarEffect(engine::Vec3 pos, int count);
    // A touch at the pointer: collects the star under it.
    void TouchAtPointer();

    engine::Observable<Star*> OnEmitStar() const { return _onEmitStar.AsObservable(); }
    engine::Observable<Star*> OnTouchStar() const { return _onTouchStar.AsObservable(); }
    engine::Observable<Star*> OnStarWon() const { return _onStarWon.AsObservable(); }
    std::size_t ActiveStarCount() const { return _activeStars.size(); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    int _starLayerMask = 0;
    std::vector<engine::Ref<Star>> _activeStars;
    engine::Subject<Star*> _onEmitStar;
    engine::Subject<Star*> _onTouchStar;
    engine::Subject<Star*> _onStarWon;
    engine::CompositeDisposable _subscriptions;
};

}  // namespace Scripts::Player
