/*
 * Builds the reward objects of the game world in code: templates for floating texts, coins and
 * stars, and the particle systems that go with them. A template holds a function that fills in an
 * empty root object, so its components are described here and made when the template is used.
 * Particle systems are created at once from a shared quiet setup that each user then adjusts.
 * BuildRewardWorld ties it together, adding the managers, giving them their templates, effects and
 * sounds, and returning the three item systems for the counters.
 */
#include "game/scenes/RewardTemplates.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/audio/GameClips.h"
#include "game/ball/BallEffectsManager.h"
#include "game/localisation/LocalizationDatabase.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/GemManager.h"
#include "game/rewards/StarManager.h"
#include "game/rewards/WorldTextManager.h"
#include "game/ui/ParticleRotationSync.h"
#include "game/ui/Rotate.h"

namespace Scenes {

namespace {

using engine::Color;
using engine::GameObject;
using Scripts::Player::WorldText;

// Draw order of the world: effects and texts above the field.
constexpr int kLayerEffects = 3;

// What differs between the floating texts; the rest of their setup is shared in TextTemplate.
struct TextLook {
    const char* name;
    Color color;
    bool bold;
    // Shows words (not only numbers): drawn in the player's language's font.
    bool words = false;
};

// The function copies `look` because it can run long after the caller's temporary is gone. The
// name inside is still a bare pointer, which holds as long as the callers pass string literals.
engine::ComponentTemplate<WorldText> TextTemplate(const TextLook& look) {
    return engine::ComponentTemplate<WorldText>(look.name, [look](GameObject& root) {
        WorldText& text = root.AddComponent<WorldText>();
        auto& message = root.AddComponent<engine::TextRenderer>();
        engine::TextStyle style;
        style.size = 0.16f;  // times the local scale the manager gives
        style.bold = look.bold;
        style.color = look.color;
        // The font is looked up when a text object is built, not when the template is made, so an
        // object keeps the font of the language in use at that moment.
        if (look.words)
            style.font = Scripts::Localization::LanguageFont();
        message.SetStyle(style);
        message.SetOutline(0.12f);
        message.SetSortingLayer(kLayerEffects);
        text.message = &message;
        // The body lets a text be moved by velocity; with gravity off it does not fall while it
        // floats.
        auto& body = root.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        text.rb = &body;
    });
}

// Makes a new material on each call, so setting the blend here does not affect other users of the
// shared texture.
engine::MaterialPtr SpriteMaterial(const std::string& name, const std::string& texture,
                                   engine::BlendMode blend) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetMainTexture(engine::RenderAssets::Shared().GetTexture(texture));
    material->SetBlend(blend);
    return material;
}

// `speed` and `lifetime` are upper ends: Effect derives the lower ones from them.
struct EffectLook {
    const char* name;
    engine::MaterialPtr material;
    float size;
    float speed;
    float lifetime;
    int capacity;
};

engine::ParticleSystem& Effect(const EffectLook& look) {
    GameObject& object = GameObject::Create(look.name);
    auto& system = object.AddComponent<engine::ParticleSystem>();
    engine::ParticleSettings& s = system.Settings();
    s.playOnAwake = false;
    s.looping = false;
    s.rateOverTime = 0;
    s.shape = engine::ParticleShape::Point;
    s.startSpeed = {look.speed * 0.5f, look.speed};
    s.startLifetime = {look.lifetime * 0.8f, look.lifetime};
    s.startSize = look.size;
    s.drag = 1.5f;
    system.SetCapacity(look.capacity);
    auto& renderer = object.AddComponent<engine::ParticleSystemRenderer>();
    renderer.SetSharedMaterial(look.material);
    renderer.SetSortingLayer(kLayerEffects);
    return system;
}

// Turns Effect's silent setup into a steady glitter that starts by itself and loops. `star` is
// simply the parent, either the star's root or its turning body. With lifetimes up to 0.6, a rate
// of 20 keeps about 12 particles alive, well under the capacity of 64.
GameObject& StarSparkle(GameObject& star, const char* name, float rate) {
    auto& system = Effect({name, engine::RenderAssets::Shared().GetMaterial("mat_particle_spark"),
                           0.25f, 1.5f, 0.6f, 64});
    // Passing false keeps the local placement, so the sparkle sits at its parent's origin.
    system.gameObject().transform().SetParent(&star.transform(), false);
    system.Settings().rateOverTime = rate;
    system.Settings().looping = true;
    system.Settings().playOnAwake = true;
    system.Settings().shape = engine::ParticleShape::Circle;
    system.Settings().shapeRadius = 0.4f;
    return system.gameObject();
}

}  // namespace

// Inserting or reordering entries changes which look a WorldTextType gets. The power-up text alone
// sets `words`; the others leave it false and keep the default font.
std::vector<engine::ComponentTemplate<WorldText>> MakeWorldTextTemplates() {
    return {
        TextTemplate({"DefaultText", Color::White(), false}),
        TextTemplate({"GemText", {0.55f, 1, 0.85f, 1}, true}),
        TextTemplate({"DamageText", Color::White(), true}),
        TextTemplate({"PowerUpText", {1, 0.85f, 0.2f, 1}, true, true}),
    };
}

// The collider matches the 0.6 picture and is a trigger, so a coin reports being touched without
// pushing anything away.
engine::ComponentTemplate<Scripts::Player::Coin> MakeCoinTemplate() {
    return engine::ComponentTemplate<Scripts::Player::Coin>(
        kCoinTemplateName, [](GameObject& root) {
            root.AddComponent<Scripts::Player::Coin>();
            root.AddComponent<engine::SpriteRenderer>().SetSprite("coin");
            root.GetComponent<engine::SpriteRenderer>()->SetSize(engine::Vec2{0.6f, 0.6f});
            root.AddComponent<engine::BoxCollider>().SetSize({0.6f, 0.6f, 1});
            root.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
        });
}

engine::ComponentTemplate<Scripts::Player::Star> MakeStarTemplate() {
    return engine::ComponentTemplate<Scripts::Player::Star>(
        kStarTemplateName, [](GameObject& root) {
            auto& star = root.AddComponent<Scripts::Player::Star>();
            // The star's picture turns on a child (the body does not), its sparkles with it,
            // each sparkle kept upright.
            GameObject& turning = GameObject::Create("Body", &root.transform());
            auto& sprite = turning.AddComponent<engine::SpriteRenderer>();
            sprite.SetSprite("star");
            sprite.SetSize(engine::Vec2{0.9f, 0.9f});
            sprite.SetSortingLayer(kLayerEffects);
            auto& turn = turning.AddComponent<Scripts::UI::Rotate>();
            turn.axis = {0, 0, 1};
            turn.speed = 70;
            turn.sinWave = 50;
            // A solid collider, unlike the coin's trigger, so the star can bounce. Its radius of
            // 0.4 lies just inside the picture's half-width of 0.45.
            root.AddComponent<engine::CircleCollider>().SetRadius(0.4f);
            auto& body = root.AddComponent<engine::Rigidbody>();
            body.SetUseGravity(false);
            // Hits must not spin the root, or the picture's own turning and the idle sparkles
            // would turn with it.
            body.SetFreezeRotation(true);
            star.rb = &body;
            star.collisionClip = engine::AudioClips::Load(Scripts::Services::GameClips::StarBounce);
            // The idle sparkles hang on the root, which does not rotate, and need no correction.
            // The result sparkles hang on the turning body, so they get a ParticleRotationSync
            // aimed at it.
            star.idleParticle = &StarSparkle(root, "IdleParticle", 6);
            star.resultParticle = &StarSparkle(turning, "ResultParticle", 20);
            star.resultParticle->AddComponent<Scripts::UI::ParticleRotationSync>().target =
                &turning;
        });
}

// Adds the managers and wires them in one go. The item systems are shared: the same pointers go to
// the managers and, through the result, to whoever builds the counters.
RewardEffects BuildRewardWorld() {
    using namespace Scripts::Player;
    auto& assets = engine::RenderAssets::Shared();
    using VelmoraKit::Common::AddManager;
    WorldTextManager& texts = AddManager<WorldTextManager>();
    texts.textTemplates = MakeWorldTextTemplates();
    // As many of each as a busy stretch of play shows at once.
    constexpr int kPreloadedTexts = 16;
    // Has to follow the assignment of the templates, since they are what gets preloaded: 16 of
    // each of the four looks makes 64 texts.
    texts.Preload(kPreloadedTexts);

    RewardEffects effects;
    // The last number is the capacity, the most particles alive at once: 512 gems, 256 coins, 16
    // stars.
    effects.gems =
        &Effect({"GemEffects", SpriteMaterial("mat_gem", "gem", engine::BlendMode::Transparent),
                 0.35f, 4, 1.2f, 512});
    effects.coins =
        &Effect({"CoinEffects", SpriteMaterial("mat_coin", "coin", engine::BlendMode::Transparent),
                 0.4f, 4, 1.2f, 256});
    effects.stars =
        &Effect({"StarEffects", SpriteMaterial("mat_star", "star", engine::BlendMode::Transparent),
                 0.6f, 2, 1.0f, 16});
    AddManager<GemManager>().gemEffects = effects.gems;
    CoinManager& coins = AddManager<CoinManager>();
    coins.coinEffect = effects.coins;
    // The coin manager gets two separate things: the particle system for the flying coins and the
    // template for coins that can be touched in the field. The star manager below is set up the
    // same way.
    coins.coinTemplate = MakeCoinTemplate();
    coins.coinEffectEmitClip = engine::AudioClips::Load(Scripts::Services::GameClips::CoinBurst);
    StarManager& stars = AddManager<StarManager>();
    stars.starEffect = effects.stars;
    stars.starTemplate = MakeStarTemplate();
    stars.touchStarClip = engine::AudioClips::Load(Scripts::Services::GameClips::StarTouch);
    stars.getStarClip = engine::AudioClips::Load(Scripts::Services::GameClips::StarGet);

    // The hit effects have no counter to fly to, so they go to their manager and are left out of
    // the returned struct.
    BallEffectsManager& hits = AddManager<BallEffectsManager>();
    hits.attackEffect =
        &Effect({"AttackEffect", assets.GetMaterial("mat_particle_spark"), 0.2f, 5, 0.25f, 64});
    // Replaces Effect's point shape, so the sparks spray out in a cone instead of in all
    // directions.
    hits.attackEffect->Settings().shape = engine::ParticleShape::Cone;
    hits.attackEffect->Settings().shapeAngle = 35;
    engine::ParticleSystem& burst =
        Effect({"BreakEffect", assets.GetMaterial("mat_particle_soft"), 0.5f, 6, 0.6f, 128});
    // Playing the system releases 24 particles at time 0, as the rate over time stays 0. The
    // capacity of 128 holds five such bursts at once (120), and the gravity makes the pieces drop
    // as they fade out.
    burst.Settings().bursts = {{0, 24}};
    burst.Settings().duration = 0.6f;
    burst.Settings().gravityModifier = 0.4f;
    hits.breakEffect = &burst;
    return effects;
}

}  // namespace Scenes
