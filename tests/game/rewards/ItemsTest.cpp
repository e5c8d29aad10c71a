/*
 * Tests the coins and stars a player collects, along with the depth gauge and the billboard.
 * Templates build each item, the managers emit it, and collecting it sends one particle to the
 * matching effect and switches the item off. The particle count therefore serves as the tally of
 * collected items. The depth gauge is a plain function and needs no scene.
 */
#include <gmock/gmock.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "game/ball/Billboard.h"
#include "game/ball/DepthInfoManager.h"
#include "game/block_field/InputManager.h"
#include "game/kit/PoolManager.h"
#include "game/kit/SceneDirectlyManager.h"
#include "game/rewards/Coin.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/Star.h"
#include "game/rewards/StarManager.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace Scripts::Player::Testing {
namespace {

using engine::Vec3;
using VelmoraKit::Common::PoolManager;

engine::ComponentTemplate<Coin> CoinTemplate() {
    return engine::ComponentTemplate<Coin>("Coin", [](engine::GameObject& root) {
        root.AddComponent<Coin>();
        root.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    });
}

// Gravity is off, so a star's speed comes only from what a test or the star itself sets. The idle
// and result objects are children, so they travel with the star, and being held swaps which one is
// active.
engine::ComponentTemplate<Star> StarTemplate() {
    return engine::ComponentTemplate<Star>("Star", [](engine::GameObject& root) {
        Star& star = root.AddComponent<Star>();
        root.AddComponent<engine::CircleCollider>().SetRadius(0.5f);
        engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
        body.SetUseGravity(false);
        star.rb = &body;
        star.idleParticle = &engine::GameObject::Create("Idle", &root.transform());
        star.resultParticle = &engine::GameObject::Create("Result", &root.transform());
    });
}

class ItemsTest : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // With no target the particles have no counter to fly to; they are only counted.
        coinParticles_ = &Attractor("CoinEffect", nullptr);
        starParticles_ = &Attractor("StarEffect", nullptr);
        using VelmoraKit::Common::AddManager;
        AddManager<InputManager>();
        CoinManager& coins = AddManager<CoinManager>();
        coins.coinTemplate = CoinTemplate();
        coins.coinEffect = coinParticles_->_ps;
        StarManager& stars = AddManager<StarManager>();
        stars.starTemplate = StarTemplate();
        stars.starEffect = starParticles_->_ps;
    }
    // Particles live for one second in the fixture's systems, so a count has to be read within 60
    // frames of the collection.
    int CoinParticles() { return coinParticles_->_ps->ParticleCount(); }
    int StarParticles() { return starParticles_->_ps->ParticleCount(); }

    UI::ParticleUIAttractor* coinParticles_ = nullptr;
    UI::ParticleUIAttractor* starParticles_ = nullptr;
};

TEST_F(ItemsTest, AHeldTouchCollectsTheCoinUnderTheFingerOnce) {
    Coin* coin = CoinManager::Instance()->EmitCoin({1, 2, 0});
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform().Parent(),
              &SceneDirectlyManager::Instance()->Holder("Coins")->transform());
    EXPECT_EQ(coin->transform().Position(), Vec3(1, 2, 0));

    Finger().Press(Vec3{-3, -3, 0});  // beside the coin: nothing
    // The touch begins beside the coin and slides onto it, which shows that a held finger collects
    // and not just the initial press.
    InputManager::Instance()->TouchEnter();
    Step(2);
    EXPECT_EQ(CoinParticles(), 0);
    Finger().Move(Vec3{1, 2, 0});
    Step(2);
    EXPECT_EQ(CoinParticles(), 1) << "one coin, one particle, however long the finger stays";
    EXPECT_FALSE(coin->gameObject().ActiveSelf());
    // One inactive instance means the coin went back to its pool rather than being destroyed.
    EXPECT_EQ(
        PoolManager::Instance()->GetStatus<Coin>(*CoinManager::Instance()->coinTemplate).inactive,
        1);
    coin->Get();
    EXPECT_EQ(CoinParticles(), 1) << "a pooled coin is not collected again";
}

TEST_F(ItemsTest, AnEmittedStarIsCollectedAtOnceAndHeldBeforeTheCamera) {
    StarManager& stars = *StarManager::Instance();
    stars.backdrop = &engine::GameObject::Create("BlackBoard");
    stars.backdrop->transform().SetPosition({0, 0, 10});
    EXPECT_FLOAT_EQ(stars.WorldUIDepth(), 2.0f) << "10 + (-10 - 10) x 0.4";

    int won = 0;
    stars.OnStarWon().Subscribe([&](Star*) { ++won; }).AddTo(*canvas_);
    int emitted = 0;
    StarManager::Instance()->OnEmitStar().Subscribe([&](Star*) { ++emitted; }).AddTo(*canvas_);
    // Holding the star and notifying both subscribers happen inside this call, so the checks below
    // need no step.
    Star* star = StarManager::Instance()->EmitStar({3, -20, 0});
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(star->IsHeld());
    EXPECT_FALSE(star->idleParticle->ActiveSelf());
    EXPECT_TRUE(star->resultParticle->ActiveSelf());
    EXPECT_EQ(star->transform().Parent(), &engine::Camera::main()->transform());
    // The star glides to its place in a third of a second. The position is local to the camera,
    // its new parent, so it ends 3 units straight ahead wherever the camera stands.
    Step(20);
    const Vec3 held = star->transform().LocalPosition();
    EXPECT_NEAR(held.x, 0, 1e-4);
    EXPECT_NEAR(held.y, 0, 1e-4);
    EXPECT_NEAR(held.z, 3, 1e-4);
    EXPECT_FALSE(star->Touch(3)) << "a held star is not touched again";
    EXPECT_EQ(won, 1) << "the level's star is won, once";

    // Collecting the held star empties the active list, switches the star off and emits its
    // particle.
    StarManager::Instance()->GetStars();
    EXPECT_EQ(StarManager::Instance()->ActiveStarCount(), 0u);
    EXPECT_FALSE(star->gameObject().ActiveSelf());
    EXPECT_EQ(StarParticles(), 1);
}

TEST_F(ItemsTest, AFreeStarKeepsItsMinimumSpeed) {
    // The star is made straight from the template, so no manager holds it and it moves freely.
    Star& star = StarTemplate().Instantiate();
    star.Init({0, 0, 0});
    // Each axis is raised to a magnitude of 3 with its sign kept: 0.5 becomes 3 and -0.1 becomes
    // -3.
    star.rb->SetVelocity({0.5f, -0.1f, 0});
    Step();
    EXPECT_EQ(star.rb->Velocity().x, 3.0f);
    EXPECT_EQ(star.rb->Velocity().y, -3.0f);
}

TEST(DepthGaugeTest, ReadsOneAtTheSurfaceAndZeroFromTheGoalDown) {
    // The value is 1 - y / bottom, limited to 0 through 1: -47.5 / -95 = 0.5 leaves 0.5. A bottom
    // of 0 would divide by zero, so it reads 0.
    const float bottom = -95;  // MaxDepth -100 plus the offset of 5
    EXPECT_FLOAT_EQ(DepthGaugeValue(0, bottom), 1.0f);
    EXPECT_FLOAT_EQ(DepthGaugeValue(-47.5f, bottom), 0.5f);
    EXPECT_FLOAT_EQ(DepthGaugeValue(-95, bottom), 0.0f);
    EXPECT_FLOAT_EQ(DepthGaugeValue(-300, bottom), 0.0f);
    EXPECT_FLOAT_EQ(DepthGaugeValue(4, bottom), 1.0f);
    EXPECT_FLOAT_EQ(DepthGaugeValue(-10, 0), 0.0f) << "no depth known";
}

TEST_F(ItemsTest, ABillboardFacesAwayFromTheCameraExceptAtItsPosition) {
    engine::GameObject& sign = engine::GameObject::Create("Sign");
    Billboard& billboard = sign.AddComponent<Billboard>();
    // The camera is at (0, 0, -10), so the offset from it is (0, 5, 0) and the sign's forward
    // points straight up.
    sign.transform().SetPosition({0, 5, -10});  // above the camera
    billboard.Face();
    Vec3 forward = sign.transform().TransformDirection({0, 0, 1});
    EXPECT_NEAR(forward.y, 1, 1e-5);

    // The lock drops the height from the offset: (4, 5, 0) becomes (4, 0, 0), so forward is purely
    // x.
    billboard.lockYAxis = true;
    sign.transform().SetPosition({4, 5, -10});
    billboard.Face();
    forward = sign.transform().TransformDirection({0, 0, 1});
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5);

    const engine::Quaternion before = sign.transform().Rotation();
    // A zero offset gives no direction to face, so the rotation must stay exactly as it was.
    sign.transform().SetPosition({0, 0, -10});  // on the camera
    billboard.Face();
    EXPECT_EQ(sign.transform().Rotation(), before);
}

}  // namespace
}  // namespace Scripts::Player::Testing
