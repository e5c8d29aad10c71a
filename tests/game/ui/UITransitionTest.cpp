/*
 * Checks UITransition components in a small scene: which state they are in, where their element
 * stands and how a parent drives its children. Here the scene's Step advances the transitions, and
 * touches reach them through an event system. Every element gets the tweens of Moves(), each 0.1 s
 * or six frames long, so the frame counts in the tests are chosen around six. Rest is the position
 * given to Element, and hidden poses are offsets from it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "game/ui/UITransition.h"
#include "tests/support/SceneFixture.h"

namespace Scripts::UI::testing {
namespace {

using engine::Vec2;

// Show: authored as a hide (rest to +100 in x over 0.1 s), played backwards. Hide: down
// by 100. Press: scale down a little. Click: up by 10 and back.
std::shared_ptr<const UITransitionPreset> Moves() {
    auto tween = [](engine::Vec3 movement, PropertyType type = PropertyType::Position) {
        UITweenData t;
        t.propertyType = type;
        t.movement = movement;
        t.duration = 0.1f;
        return t;
    };
    auto preset = std::make_shared<UITransitionPreset>();
    UITweenData click = tween({0, 10, 0});
    // The curve rises to 1 at half time and returns to 0, so y goes 0, 10, 0 and a click ends at
    // rest without a second tween.
    click.curve.keys = {{0, 0}, {0.5f, 1}, {1, 0}};
    // The order matters: a later test takes the hide by its index, 1.
    preset->data.m_AnimationDatas = {
        {State::Show, nullptr, {tween({100, 0, 0})}},
        {State::Hide, nullptr, {tween({0, -100, 0})}},
        {State::Press, nullptr, {tween({-0.2f, -0.2f, 0}, PropertyType::Scale)}},
        {State::Click, nullptr, {click}},
    };
    return preset;
}

class UITransitionTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        canvas = &engine::CreateCanvas("Canvas");
    }
    // An element at `x` under `parent` with a transition of Moves().
    UITransition& Element(const std::string& name, engine::RectTransform& parent, float x = 0,
                          float width = 100) {
        engine::RectTransform& rect = engine::CreateUiElement(name, parent);
        rect.SetSizeDelta({width, 100});
        rect.SetAnchoredPosition({x, 0});
        rect.gameObject().AddComponent<engine::CanvasGroup>();
        auto& t = rect.gameObject().AddComponent<UITransition>();
        t.m_TransitionData.m_Preset = Moves();
        return t;
    }
    static float X(const UITransition& t) {
        return t.gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    }
    static float Y(const UITransition& t) {
        return t.gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().y;
    }
    void Tap(Vec2 at) {
        // Press and release each get a frame of their own, so the press has been handled before
        // the finger lifts.
        Finger().Press(at);
        Step();
        Finger().Release();
        Step();
    }

    engine::RectTransform* canvas = nullptr;
};

TEST_F(UITransitionTest, ShowingAShownElementDoesNothingAndReplayShowsItAgain) {
    UITransition& t = Element("Panel", *canvas);
    Step();
    t.Show();
    Step();
    EXPECT_EQ(t.state(), State::Idle) << "not hidden: nothing to show";
    EXPECT_FLOAT_EQ(X(t), 0);

    t.Show(PlayMode::Replay, 0, {});
    Step();
    EXPECT_EQ(t.state(), State::Show);
    // One frame is a sixth of the tween, played backwards from +100, so x is about 83.
    EXPECT_GT(X(t), 50) << "it comes in from the hidden side";
    Step(10);
    EXPECT_EQ(t.state(), State::Idle);
    EXPECT_FLOAT_EQ(X(t), 0) << "and arrives at rest";
}

TEST_F(UITransitionTest, ShowSkipJumpsTheWholeTreeToRestAndIdles) {
    UITransition& panel = Element("Panel", *canvas);
    UITransition& child =
        Element("Child", *panel.gameObject().GetComponent<engine::RectTransform>());
    Step();
    // Only the panel is told to hide; the child's state and position below show that the call
    // reaches it too. Ten frames outlast the tween, yet the state remains Hide, whereas a finished
    // show goes back to Idle.
    panel.Hide(PlayMode::Replay, 0, {});
    Step(10);
    ASSERT_EQ(child.state(), State::Hide);
    ASSERT_FLOAT_EQ(Y(child), -100);
    panel.Show(PlayMode::Skip, 0, {});
    Step(2);
    for (UITransition* t : {&panel, &child}) {
        EXPECT_EQ(t->state(), State::Idle) << t->Name();
        EXPECT_FLOAT_EQ(X(*t), 0) << t->Name();
        EXPECT_FLOAT_EQ(Y(*t), 0) << t->Name();
    }
}

TEST_F(UITransitionTest, SortedChildrenStartOneStepApartWhateverThePanelsOwnDelay) {
    UITransition& panel = Element("Panel", *canvas, 0, 600);
    panel.m_ShowStateOption.m_SortChildrenBy = SortChildrenBy::PositionX;
    panel.m_ShowStateOption.m_ChildDelaySequencial = 0.1f;
    auto& parent = *panel.gameObject().GetComponent<engine::RectTransform>();
    // Made right to left: the order of the list is not the order on screen.
    UITransition& right = Element("Right", parent, 200);
    UITransition& middle = Element("Middle", parent, 0);
    UITransition& left = Element("Left", parent, -200);
    UITransition& eager = Element("Eager", parent, -250);
    // Only the show option is set, and the element is still counted among the panel's children
    // below.
    eager.m_ShowStateOption.m_IgnoreParent = true;
    Step();
    ASSERT_EQ(panel.children().size(), 4u);

    // Puts the elements at their hidden pose, from which the show that follows starts.
    panel.Hide(PlayMode::Skip, 0, {});
    Step(2);
    // The panel's own delay of 1 s is 60 frames and the loop below runs 40, so the panel must not
    // have moved by the end. The children must not inherit that delay: their first moves are
    // expected near frames 6, 12 and 18.
    panel.Show(PlayMode::Replay, 1.0f, {});
    // Each child waits its turn at its hidden pose (+100), then moves: note the frame.
    struct Watch {
        UITransition* t;
        float home;
        int firstMove = -1;
    };
    std::vector<Watch> watches{{&eager, -250}, {&left, -200}, {&middle, 0}, {&right, 200}};
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        for (Watch& w : watches)
            if (w.firstMove < 0 && X(*w.t) < w.home + 99)
                w.firstMove = frame;
    }
    // Frames are 1/60 s: 0.1 s is six of them.
    EXPECT_EQ(watches[0].firstMove, 0) << "ignoring its parent, it starts at once";
    for (std::size_t k = 1; k < watches.size(); ++k) {
        SCOPED_TRACE(watches[k].t->Name());
        // One frame of tolerance allows for rounding when 1/60 s steps are added up to 0.1 s.
        EXPECT_NEAR(watches[k].firstMove, 6 * static_cast<int>(k), 1);
    }
    EXPECT_GT(X(panel), 99) << "the panel itself still waits out its own delay";
}

TEST_F(UITransitionTest, AStateWithoutAnAnimationStopsAndLeavesTheElementAtItsBackup) {
    UITransition& t = Element("Panel", *canvas);
    // With the preset gone, the component's own list counts, and that holds a hide but no show.
    t.m_TransitionData.m_Preset = nullptr;
    t.m_TransitionData.m_AnimationDatas = {Moves()->data.m_AnimationDatas[1]};  // hide only
    Step();
    t.Hide(PlayMode::Replay, 0, {});
    Step(3);
    ASSERT_LT(Y(t), 0);
    t.Show(PlayMode::Replay, 0, {});
    // A single frame is enough: y goes from about -50 straight to 0, with no tween back.
    Step();
    EXPECT_FALSE(t.isPlaying());
    EXPECT_FLOAT_EQ(Y(t), 0);
}

TEST_F(UITransitionTest, ParentsFollowTheHierarchyWhateverOrderTheyAreMadeIn) {
    engine::RectTransform& a = engine::CreateUiElement("A", *canvas);
    engine::RectTransform& b = engine::CreateUiElement("B", *canvas);
    // Holder has no transition of its own, so the child has to search further up than its direct
    // parent.
    engine::RectTransform& holder = engine::CreateUiElement("Holder", a);
    UITransition& child = Element("Child", holder);
    Step();
    EXPECT_EQ(child.parent(), nullptr);
    // A transition added above afterwards adopts it.
    auto& first = a.gameObject().AddComponent<UITransition>();
    auto& second = b.gameObject().AddComponent<UITransition>();
    // No Step comes before this check: adding the component adopts the child at once, while the
    // move to another parent below is noticed only in a LateUpdate.
    EXPECT_EQ(child.parent(), &first);
    ASSERT_EQ(first.children().size(), 1u);

    holder.transform().SetParent(&b.transform(), false);
    Step();  // noticed in the next LateUpdate
    EXPECT_EQ(child.parent(), &second);
    EXPECT_TRUE(first.children().empty());
    ASSERT_EQ(second.children().size(), 1u);

    // The parent's list must drop a destroyed child at once, again without a Step.
    engine::World::DestroyImmediate(&child.gameObject());
    EXPECT_TRUE(second.children().empty());
}

TEST_F(UITransitionTest, ARootAppliesItsEnableStateInTheNextLateUpdateAndAChildWaitsForIt) {
    UITransition& panel = Element("Panel", *canvas);
    panel.m_StateOnEnable = StateOnEnable::ShowAlways;
    UITransition& child =
        Element("Child", *panel.gameObject().GetComponent<engine::RectTransform>());
    // This is the opposite of the panel's setting, so a child in state Show at the end can only
    // have got it from its parent.
    child.m_StateOnEnable = StateOnEnable::HideSkipped;
    // Lets the first enable play out, so that the counts below belong to the second one alone.
    Step(20);
    panel.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(UITransition::PendingEnableCount(), 0u) << "disabling leaves the list";
    panel.gameObject().SetActive(true);
    EXPECT_EQ(UITransition::PendingEnableCount(), 1u) << "only the root";
    Step();
    EXPECT_EQ(UITransition::PendingEnableCount(), 0u);
    EXPECT_EQ(panel.state(), State::Show);
    EXPECT_EQ(child.state(), State::Show) << "driven by its parent, not its own setting";
}

TEST_F(UITransitionTest, AButtonPressesReleasesAndClicksThroughItsTransition) {
    UITransition& t = Element("Button", *canvas, 0, 200);
    t.gameObject().AddComponent<engine::UiImage>();
    t.m_Selectable = &t.gameObject().AddComponent<engine::Button>();
    Step();
    const Vec2 centre{360, 640};
    const float rest = t.transform().LocalScale().x;

    Finger().Press(centre);
    // Four of the six frames of the press tween: the scale is still on its way down.
    Step(4);
    EXPECT_EQ(t.state(), State::Press);
    EXPECT_LT(t.transform().LocalScale().x, rest);
    // Off the button: the release is no click, and it springs back.
    Finger().Move(Vec2{360, 100});
    // The move gets its own frame, so the finger is known to be off the button before it lifts.
    Step();
    Finger().Release();
    Step(12);
    EXPECT_EQ(t.state(), State::Idle);
    EXPECT_FLOAT_EQ(t.transform().LocalScale().x, rest);

    Tap(centre);
    EXPECT_EQ(t.state(), State::Click);
    Step(12);
    EXPECT_EQ(t.state(), State::Idle);
    EXPECT_FLOAT_EQ(Y(t), 0);

    // Without a control it takes no pointer input.
    UITransition& plain = Element("Plain", *canvas, 0, 200);
    // It has an image just as the button had; what it lacks is m_Selectable.
    plain.gameObject().AddComponent<engine::UiImage>();
    Step();
    Tap({360, 640});
    EXPECT_EQ(plain.state(), State::Idle);
}

}  // namespace
}  // namespace Scripts::UI::testing
