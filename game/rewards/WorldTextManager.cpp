/*
 * Rents a floating text, launches it and lets its fade tween bring it back to the pool.
 * ShowMessage sets parent, scale, text and position, activates the object, gives its body
 * velocity, then calls StartFade. The tween's kill callback is the one place where a shown text is
 * returned and the shown count lowered. Preload fills the pools beforehand and leaves a total that
 * Start uses to reserve room under the camera.
 */
#include "game/rewards/WorldTextManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenFactory.h"
#include "game/kit/PoolManager.h"

namespace Scripts::Player {

using VelmoraKit::Common::PoolManager;

void WorldTextManager::ShowMessage(int templateIndex, std::string text, float size,
                                   engine::Vec3 emitPos, engine::Vec3 vel, float drag,
                                   float fadeDelay, float fadeDuration, engine::Ease fadeEase,
                                   engine::Transform* parent) {
    // Tested as an int before the cast to size_t, where -1 would become a huge index. With four
    // templates, both -1 and 4 are refused.
    if (templateIndex < 0 || templateIndex >= static_cast<int>(textTemplates.size())) {
        engine::Log::Error("WorldTextManager: no text template " + std::to_string(templateIndex) +
                           " (" + std::to_string(textTemplates.size()) + " set)");
        return;
    }
    WorldText* worldText =
        PoolManager::Rent<WorldText>(textTemplates[static_cast<std::size_t>(templateIndex)]);
    if (!worldText)
        return;
    engine::Transform& body = worldText->transform();
    // The parent comes first: the scale is local to it, and the world position set afterwards
    // holds whatever the parent's own place is.
    body.SetParent(parent ? parent : &transform());
    body.SetLocalScale({size, size, size});
    worldText->SetText(std::move(text));
    body.SetPosition(emitPos);
    worldText->gameObject().SetActive(true);
    if (engine::Rigidbody* rb = worldText->Rb()) {
        rb->SetVelocity(vel);
        rb->SetDrag(drag);
    }
    // Raised before the fade starts, because the tween's kill callback lowers it again.
    ++_shown;
    StartFade(*worldText, {fadeDelay, fadeDuration, fadeEase});
}

void WorldTextManager::Preload(int count) {
    std::vector<WorldText*> made;
    made.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (const TextTemplate& templ : textTemplates) {
        // All texts of a template are rented before the first goes back; returning them one by one
        // could let the pool hand out the same text each time.
        made.clear();
        for (int i = 0; i < count; ++i)
            if (WorldText* text = PoolManager::Rent<WorldText>(templ)) {
                // Shown once, as ShowMessage does, so that its parts (its body among them)
                // have been enabled before play needs them.
                text->transform().SetParent(&transform());
                text->gameObject().SetActive(true);
                made.push_back(text);
            }
        for (WorldText* text : made)
            PoolManager::RePool(text);
    }
    // Five texts for four templates give 20; a negative count gives 0. Start reads this, so
    // Preload has to run before it to have an effect there.
    _preloaded = static_cast<std::size_t>(std::max(count, 0)) * textTemplates.size();
}

void WorldTextManager::Start() {
    // The counters show theirs under the camera, so that they follow it: room for them
    // there too, now that the scene's camera is enabled.
    if (engine::Camera* camera = engine::Camera::main())
        camera->transform().ReserveChildren(camera->transform().Children().size() + _preloaded);
}

void WorldTextManager::StartFade(WorldText& text, const WorldTextFade& fade) {
    engine::Tween tween;
    if (engine::TextRenderer* message = text.Message()) {
        // A reused text may still be transparent from its last fade.
        message->SetAlpha(1);
        tween = engine::DoFade(
            text, [message] { return message->GetColor(); },
            [message](engine::Color c) { message->SetColor(c); }, 0.0f, fade.duration);
    } else if (engine::SpriteRenderer* sprite = text.SpriteObject()) {
        sprite->SetColor(sprite->GetColor().WithAlpha(1));
        tween = engine::DoFade(
            text, [sprite] { return sprite->GetColor(); },
            [sprite](engine::Color c) { sprite->SetColor(c); }, 0.0f, fade.duration);
    } else {
        // With nothing to fade, an empty timer keeps the text out for the same total time: delay
        // 0.5 and duration 0.3 give 0.8 s. The delay is already included, so the step below skips
        // this case.
        tween = engine::DelayedCall(text, fade.delay + fade.duration, [] {}).SetUpdate(true);
    }
    if (text.Message() || text.SpriteObject())
        tween.SetDelay(fade.delay).SetEase(fade.ease);
    // Whether the fade ends or is cut short by either object's end, the text goes home.
    engine::Ref<WorldText> handle = &text;
    // The handle is resolved when the tween ends, so the callback holds no raw pointer to a text
    // that may be gone by then.
    tween.SetLink(*this).OnKill([this, handle] {
        --_shown;
        PoolManager::RePool(handle.Get());
    });
}

}  // namespace Scripts::Player
