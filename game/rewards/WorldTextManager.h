#pragma once
// Floating texts: damage numbers, collected amounts, "POWER UP!". Each is rented from
// the pool, flies off on its body's velocity and drag, fades, and goes back to the
// pool. A per-scene manager; main thread only.
//
// A text goes back to the pool when its fade ends, and at once when this manager's
// object (or the text's own object) is destroyed mid-fade.

#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "game/kit/MonoSingleton.h"
#include "game/rewards/WorldText.h"
#include "game/rewards/WorldTextType.h"

namespace Scripts::Player {

class WorldTextManager : public VelmoraKit::Common::MonoSingleton<WorldTextManager> {
  public:
    using TextTemplate = engine::ComponentTemplate<WorldText>;

    // Indexed by WorldTextType.
    std::vector<TextTemplate> textTemplates;

    // Starts one floating text. `parent` none: the text belongs to this manager's
    // object and does not follow the camera. An index outside the template list is a
    // caller's mistake: it is logged and shows nothing.
    void ShowMessage(int templateIndex, std::string text, float size, engine::Vec3 emitPos,
                     engine::Vec3 vel, float drag, float fadeDelay, float fadeDuration,
                     engine::Ease fadeEase, engine::Transform* parent = nullptr);
    void ShowMessage(WorldTextType type, std::string text, float size, engine::Vec3 emitPos,
                     WorldTextMotion motion, WorldTextFade fade,
                     engine::Transform* parent = nullptr) {
        ShowMessage(static_cast<int>(type), std::move(text), size, emitPos, motion.velocity,
                    motion.drag, fade.delay, fade.duration, fade.ease, parent);
    }

    // Makes `count` texts of each template now and puts them back idle, each shown once
    // under this manager as ShowMessage does (and, at Start, makes room for them all
    // under the main camera): a level's texts then come from the pools, and the lists
    // that hold them have their room.
    void Preload(int count);

    // Floating texts out of the pool right now.
    int ShownCount() const { return _shown; }

  protected:
    void Start() override;

  private:
    void StartFade(WorldText& text, const WorldTextFade& fade);

    int _shown = 0;
    std::size_t _preloaded = 0;
};

}  // namespace Scripts::Player
