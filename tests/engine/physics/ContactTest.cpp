/*
 * Checks which contact callbacks arrive, in what order and with what data, and how layers,
 * triggers, handlers and the time scale change them. ContactLog components write their callbacks
 * as lines into one journal shared by the fixture, so a single list shows the order across
 * objects. A typical test adds listeners to a block and a ball, lets the ball fall with StepFixed
 * and compares the whole journal. The journal outlives Restart, so tests that loop over cases
 * clear it themselves.
 */
#include <gmock/gmock.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ContactTest : public SceneFixture {
  protected:
    // Returns the new log so that a test can read its recorded collisions or set its onEnter
    // handler; tests that only need the journal ignore the result.
    ContactLog& Listen(Component& on) { return on.gameObject().AddComponent<ContactLog>(journal); }

    Journal journal;
};

// Both sides of one contact are read: the ball's report first, then the block's, which must be its
// mirror image with normal, velocity and impulse negated.
TEST_F(ContactTest, TheNormalPointsFromTheOtherColliderTowardTheReceiver) {
    BoxCollider& block = AddBlock("Block", {0, 0});
    ContactLog& blockLog = Listen(block);
    Rigidbody& ball = AddBall("Ball", {0, 2});
    ContactLog& ballLog = Listen(ball);
    StepFixed(60);

    // An assertion and not an expectation, because the next line indexes the list.
    ASSERT_EQ(ballLog.enters.size(), 1u);
    const Collision& hit = ballLog.enters[0];
    EXPECT_EQ(hit.gameObject.Get(), &block.gameObject());
    EXPECT_EQ(hit.collider.Get(), &block);
    ASSERT_EQ(hit.contacts.size(), 1u);
    ExpectNear(hit.contacts[0].normal, {0, 1, 0}, 1e-6f);
    EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.02f);
    // The block comes up at the falling ball, and it pushed the ball up.
    EXPECT_GT(hit.relativeVelocity.y, 3);
    EXPECT_GT(hit.impulse.y, 3);

    ASSERT_EQ(blockLog.enters.size(), 1u);
    const Collision& felt = blockLog.enters[0];
    EXPECT_EQ(felt.gameObject.Get(), &ball.gameObject());
    ExpectNear(felt.contacts[0].normal, {0, -1, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(felt.relativeVelocity.y, -hit.relativeVelocity.y);
    EXPECT_FLOAT_EQ(felt.impulse.y, -hit.impulse.y);
    EXPECT_NEAR(ball.transform().Position().y, 0.75f, 0.02f) << "resting on the block";
}

TEST_F(ContactTest, EnterAndExitComeOncePerPairInTheOrderTheCollidersWereMade) {
    Listen(AddBlock("Block", {0, 0}));
    Rigidbody& ball = AddBall("Ball", {0, 2});
    Listen(ball);
    StepFixed(60);
    EXPECT_THAT(journal, ElementsAre("Block enter Ball", "Ball enter Block"));

    journal.clear();
    // Moves the ball 5 units aside, clear of the block, so the pair ends in the very next step
    // without the ball having to bounce or roll off.
    ball.transform().SetPosition({5, 2, 0});
    StepFixed(1);
    EXPECT_THAT(journal, ElementsAre("Block exit Ball", "Ball exit Block"));
}

TEST_F(ContactTest, TriggersReportWithoutStoppingWhileSolidsStop) {
    Listen(AddBlock("Floor", {0, 0}));
    // The coin spans y 1.25 to 1.75. The ball's top leaves it when its centre is at 1.0, and the
    // ball lands at 0.75, so the trigger exits come before the floor's enters.
    BoxCollider& coin = AddBlock("Coin", {0, 1.5f}, {0.5f, 0.5f});
    coin.SetIsTrigger(true);
    Listen(coin);
    Rigidbody& ball = AddBall("Ball", {0, 3});
    Listen(ball);
    StepFixed(80);
    EXPECT_THAT(journal, ElementsAre("Coin trigger-enter Ball", "Ball trigger-enter Coin",
                                     "Coin trigger-exit Ball", "Ball trigger-exit Coin",
                                     "Floor enter Ball", "Ball enter Floor"));
    EXPECT_NEAR(ball.transform().Position().y, 0.75f, 0.02f);
}

struct LayerCase {
    const char* name;
    std::pair<int, int> ignored;  // {-1, -1}: none
    bool meets;
};

TEST_F(ContactTest, TheLayerMatrixDecidesWhatMeets) {
    const LayerCase cases[] = {
        {"every layer meets every layer at first", {-1, -1}, true},
        {"an ignored pair passes through", {8, 9}, false},
        {"the matrix is symmetric", {9, 8}, false},
        {"ignoring another pair changes nothing", {8, 8}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case expects layers 8 and 9 to meet after two cases have ignored them, so the
        // matrix must be back at its initial state each time.
        Restart();
        journal.clear();
        if (c.ignored.first >= 0)
            Physics::IgnoreLayerCollision(c.ignored.first, c.ignored.second);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), !c.meets);
        Listen(AddBlock("Block", {0, 0}, {1, 1}, 9));
        Rigidbody& ball = AddBall("Ball", {0, 2}, 0.25f, 8);
        StepFixed(60);
        EXPECT_EQ(!journal.empty(), c.meets);
        // A ball that passes through is near -5 after 60 steps, one that is held rests at 0.75, so
        // the sign of y tells them apart.
        EXPECT_EQ(ball.transform().Position().y > 0, c.meets);
    }
}

TEST_F(ContactTest, AnObjectsNewLayerDecidesFromTheNextStep) {
    Physics::IgnoreLayerCollision(8, 0);
    Listen(AddBlock("High", {0, 0}));
    Listen(AddBlock("Low", {0, -5}));
    Rigidbody& ball = AddBall("Ball", {0, 2}, 0.25f, 8);
    // 40 steps take the ball from 2 to about -1.2: wholly below the high block, whose underside is
    // at -0.5, and still above the low one. Changing the layer while it overlapped the high block
    // would start a contact there.
    StepFixed(40);  // through the high block
    EXPECT_LT(ball.transform().Position().y, -0.5f);
    ball.gameObject().SetLayer(0);
    StepFixed(60);
    EXPECT_THAT(journal, ElementsAre("Low enter Ball"));

    // Back on the ignored layer, the ball leaves the block it rests on and falls.
    ball.gameObject().SetLayer(8);
    StepFixed(30);
    // The journal was not cleared, so the exit follows the earlier enter. Only the blocks have
    // listeners, hence no lines from the ball.
    EXPECT_THAT(journal, ElementsAre("Low enter Ball", "Low exit Ball"));
    EXPECT_LT(ball.transform().Position().y, -5);
}

struct HandlerCase {
    const char* name;
    // Hung on the block's (first) or the ball's (second) enter handler.
    bool onBlock;
    // Here self is the log whose handler is running, and hit describes the other side.
    std::function<void(ContactLog& self, const Collision& hit)> action;
    // The complete list expected, including exits. Destroying either object leaves no exit lines,
    // and a receiver that has not yet heard of the contact gets no enter. Disabling, freezing or
    // moving keeps both alive, so both enters and both exits arrive.
    std::vector<std::string> journal;
    bool ballSurvives;
};

TEST_F(ContactTest, HandlersMayDestroyDisableOrFreezeWhatTheyTouch) {
    // The handlers that capture by reference use this local, so it has to live as long as they can
    // be called.
    auto other = [](const Collision& hit) { return hit.gameObject.Get(); };
    const HandlerCase cases[] = {
        {"the first receiver destroys the other at once",
         true,
         [&](ContactLog&, const Collision& hit) { World::DestroyImmediate(other(hit)); },
         {"Block enter Ball"},
         false},
        {"the first receiver destroys itself at once",
         true,
         [](ContactLog& self, const Collision&) { World::DestroyImmediate(&self.gameObject()); },
         {"Block enter Ball"},
         true},
        {"the second receiver destroys itself at once",
         false,
         [](ContactLog& self, const Collision&) { World::DestroyImmediate(&self.gameObject()); },
         {"Block enter Ball", "Ball enter Block"},
         false},
        {"the second receiver destroys itself at the frame's end",
         false,
         [](ContactLog& self, const Collision&) { Destroy(&self.gameObject()); },
         {"Block enter Ball", "Ball enter Block"},
         false},
        {"the first receiver disables the other's collider",
         true,
         [&](ContactLog&, const Collision& hit) {
             other(hit)->GetComponent<CircleCollider>()->SetEnabled(false);
         },
         {"Block enter Ball", "Ball enter Block", "Block exit Ball", "Ball exit Block"},
         true},
        {"the first receiver freezes the other's body",
         true,
         [&](ContactLog&, const Collision& hit) {
             // The ball stays where it touched, but Box2D makes no contact between a kinematic and
             // a static body, so the pair ends and both sides hear an exit.
             other(hit)->GetComponent<Rigidbody>()->SetIsKinematic(true);
         },
         {"Block enter Ball", "Ball enter Block", "Block exit Ball", "Ball exit Block"},
         true},
        {"the second receiver moves itself away",
         false,
         [](ContactLog& self, const Collision&) {
             self.transform().SetPosition({10, 10, 0});
             // Kinematic bodies are not pulled by gravity, so the ball stays at its new place and
             // cannot come back to the block.
             self.GetComponent<Rigidbody>()->SetIsKinematic(true);
         },
         {"Block enter Ball", "Ball enter Block", "Block exit Ball", "Ball exit Block"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        journal.clear();
        ContactLog& blockLog = Listen(AddBlock("Block", {0, 0}));
        Rigidbody& ball = AddBall("Ball", {0, 2});
        // A Ref turns false once its object is destroyed, so it can be tested after the steps,
        // when the plain reference to the ball may no longer be valid.
        Ref<GameObject> ballObject = &ball.gameObject();
        ContactLog& ballLog = Listen(ball);
        (c.onBlock ? blockLog : ballLog).onEnter = c.action;
        // The ball lands after about 25 steps; the rest leaves time for exits, for the delayed
        // Destroy and for any unwanted extra callback to show up.
        StepFixed(90);
        EXPECT_EQ(journal, c.journal);
        EXPECT_EQ(static_cast<bool>(ballObject), c.ballSurvives);
    }
}

TEST_F(ContactTest, ABodyDestroyedByAnotherPairsHandlerInTheSameStepGetsNothingMore) {
    // Two balls land in the same step; whoever hears first destroys the other ball.
    Listen(AddBlock("Floor", {0, 0}, {6, 1}));
    // Same height and same size, so both balls reach the floor in the same step and both pairs are
    // waiting for delivery when the first handler runs.
    Rigidbody& left = AddBall("Left", {-1, 2});
    Rigidbody& right = AddBall("Right", {1, 2});
    ContactLog& leftLog = Listen(left);
    ContactLog& rightLog = Listen(right);
    Ref<GameObject> leftObject = &left.gameObject();
    Ref<GameObject> rightObject = &right.gameObject();
    auto destroyTheOtherBall = [&](ContactLog& self, const Collision&) {
        GameObject* victim =
            &self.gameObject() == leftObject.Get() ? rightObject.Get() : leftObject.Get();
        World::DestroyImmediate(victim);
    };
    leftLog.onEnter = destroyTheOtherBall;
    rightLog.onEnter = destroyTheOtherBall;
    StepFixed(60);
    EXPECT_NE(static_cast<bool>(leftObject), static_cast<bool>(rightObject)) << "one is left";
    // Which ball hears first is left open, so the expected lines are built from the name of the
    // survivor.
    const std::string kept = leftObject ? "Left" : "Right";
    EXPECT_THAT(journal, ElementsAre("Floor enter " + kept, kept + " enter Floor"))
        << "the pair of the destroyed ball is not delivered, to either side";
}

TEST_F(ContactTest, AHitStopSlowsTheSimulationTenfoldAndAZeroScaleStopsIt) {
    // Restarts for each run, so that the runs begin alike and StepCount covers only the frames of
    // this one. The position is returned as a copy, as the next run starts the scene over.
    auto fallFor = [&](float timeScale, int frames) {
        Restart();
        Rigidbody& ball = AddBall("Ball", {0, 10});
        Time::SetTimeScale(timeScale);
        Step(frames);
        return std::pair{Physics::StepCount(), ball.transform().Position()};
    };
    auto [slowSteps, slow] = fallFor(0.1f, 60);  // a second in a hit stop
    auto [fastSteps, fast] = fallFor(1.0f, 6);   // a tenth of a second at full speed
    auto [normalSteps, normal] = fallFor(1.0f, 60);
    // 60 frames are one second; at a scale of 0.1 that is 0.1 s of game time, or 5 steps of 0.02
    // s. Six frames at full speed also give 0.1 s.
    EXPECT_EQ(slowSteps, 5);
    EXPECT_EQ(fastSteps, 5);
    EXPECT_EQ(normalSteps, 50);
    // Exact equality holds because the time scale changes how many steps are run, not how long a
    // step is.
    EXPECT_EQ(slow, fast) << "the same steps, bit for bit";
    // 50 steps drop the ball about 5 units, 5 steps only about 0.06.
    EXPECT_LT(normal.y, slow.y - 4);

    auto [frozenSteps, frozen] = fallFor(0.0f, 60);
    EXPECT_EQ(frozenSteps, 0);
    EXPECT_EQ(frozen, (Vec3{0, 10, 0}));
}

}  // namespace
}  // namespace engine::testing
