#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/input/EventPointer.h"
#include "engine/input/Pointer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventReceiver.h"
#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for a world picker (a block under the finger): it sees the touches that
// began this frame and that the UI did not claim.
struct WorldPicker : Component {
    int touches = 0;
    void Update() override {
        if (Pointer::Began() && !Pointer::TouchClaimedByUi())
            ++touches;
    }
};

// Writes down what a receiver hears: "down@x,y", "drag", ...
struct Journal {
    std::vector<std::string> lines;
    std::vector<Disposable> subscriptions;

    void Listen(PointerEventReceiver& receiver) {
        auto note = [this](std::string what) {
            return [this, what](const PointerEventData& e) {
                lines.push_back(what + "@" + std::to_string(static_cast<int>(e.position.x)) +
                                (e.dragging ? " dragging" : ""));
            };
        };
        subscriptions.push_back(receiver.OnPointerDownAsObservable().Subscribe(note("down")));
        subscriptions.push_back(receiver.OnPointerUpAsObservable().Subscribe(note("up")));
        subscriptions.push_back(receiver.OnPointerClickAsObservable().Subscribe(note("click")));
        subscriptions.push_back(receiver.OnBeginDragAsObservable().Subscribe(note("begin")));
        subscriptions.push_back(receiver.OnDragAsObservable().Subscribe(note("drag")));
        subscriptions.push_back(receiver.OnEndDragAsObservable().Subscribe(note("end")));
    }
};

class EventSystemTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &CreateCanvas("Canvas");
        // A full-screen touch surface behind everything, as the game's input has.
        UiImage& surface = ImageBox(*canvas, "Surface", {0, 0}, {720, 1280});
        surface.SetColor(Color::Clear());
        receiver = &surface.gameObject().AddComponent<PointerEventReceiver>();
        journal.Listen(*receiver);
        picker = &GameObject::Create("Picker").AddComponent<WorldPicker>();
    }

    RectTransform* canvas = nullptr;
    PointerEventReceiver* receiver = nullptr;
    WorldPicker* picker = nullptr;
    Journal journal;
};

TEST_F(EventSystemTest, AClickIsADownAndAnUpOverTheSameButton) {
    int clicks = 0;
    Button& button = ButtonBox(*canvas, "Ok", {0, 0}, {200, 100}, clicks);
    Finger().Press(Vec2{360, 640});
    Step();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.TargetGraphic()->Tint(), button.Colors().pressed);
    EXPECT_EQ(clicks, 0) << "a click needs the finger to come up";
    Finger().Release();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.TargetGraphic()->Tint(), button.Colors().normal);

    // A touch that slides off the button before coming up is no click.
    Finger().Press(Vec2{360, 640});
    Step();
    Finger().Move(Vec2{360, 900}).Release();
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(journal.lines, IsEmpty()) << "the surface behind the button heard nothing";
}

// A control under a group that is not interactable is still hit (the touch stops there)
// but does nothing; a group that does not block raycasts lets the touch through.
TEST_F(EventSystemTest, AButtonUnderANonInteractableGroupReceivesNoClick) {
    struct Case {
        const char* name;
        bool interactable;
        bool blocksRaycasts;
        int clicks;
        bool surfaceHears;
    };
    const Case cases[] = {
        {"open group", true, true, 1, false},
        {"not interactable", false, true, 0, false},
        {"not blocking", true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.lines.clear();
        int clicks = 0;
        RectTransform& panel = Box(*canvas, "Panel", {0, 0}, {400, 400});
        CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
        group.SetInteractable(c.interactable);
        group.SetBlocksRaycasts(c.blocksRaycasts);
        Button& button = ButtonBox(panel, "Ok", {0, 0}, {200, 100}, clicks);
        Step();  // tints follow the groups once a frame
        if (!c.interactable) {
            EXPECT_EQ(button.TargetGraphic()->Tint(), button.Colors().disabled);
        }

        Tap({360, 640});
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(!journal.lines.empty(), c.surfaceHears);
        World::DestroyImmediate(&panel.gameObject());
    }
}

TEST_F(EventSystemTest, ATouchThatBeginsOnTheUiDoesNotReachTheWorld) {
    // The surface itself counts as UI: take it away to let touches reach the world.
    receiver->gameObject().SetActive(false);
    int clicks = 0;
    ButtonBox(*canvas, "Options", {300, 580}, {100, 100}, clicks);

    Finger().Press(Vec2{660, 1220});  // on the button
    Step();
    EXPECT_TRUE(Pointer::TouchClaimedByUi());
    Finger().Move(Vec2{360, 640});  // dragged out over the world: still the UI's touch
    Step();
    EXPECT_TRUE(Pointer::TouchClaimedByUi());
    Finger().Release();
    Step();
    EXPECT_EQ(picker->touches, 0);

    Tap({100, 100});  // on nothing of the UI
    EXPECT_EQ(picker->touches, 1);
    EXPECT_FALSE(Pointer::TouchClaimedByUi());
}

TEST_F(EventSystemTest, TheTopmostElementTakesTheTouch) {
    int lower = 0, upper = 0, popup = 0;
    ButtonBox(*canvas, "Lower", {0, 0}, {200, 200}, lower);
    ButtonBox(*canvas, "Upper", {50, 0}, {200, 200}, upper);  // a later sibling: drawn on top
    Tap({300, 640});
    Tap({440, 640});
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);

    // A canvas of a higher sorting order is above all of it, whatever was made first.
    RectTransform& top = CreateCanvas("Popups");
    top.GetComponent<Canvas>()->SetSortingOrder(10);
    canvas->GetComponent<Canvas>()->SetSortingOrder(0);
    ButtonBox(top, "Popup", {0, 0}, {720, 200}, popup);
    Tap({440, 640});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(RaycastUi({440, 640}).object->Name(), "Popup");
    EXPECT_EQ(RaycastUi({10, 10}).object->Name(), "Surface");
}

TEST_F(EventSystemTest, AReceiverHearsDownUpClickAndDrag) {
    Tap({100, 200});
    EXPECT_THAT(journal.lines, ElementsAre("down@100", "up@100", "click@100"));

    journal.lines.clear();
    Finger().Press(Vec2{100, 200});
    Step();
    Finger().Move(Vec2{105, 200});  // under the drag threshold
    Step();
    Finger().Move(Vec2{160, 200});
    Step();
    Finger().Move(Vec2{200, 200}).Release();
    Step();
    // The drag is the pressed object's own, so ending over it is still a click.
    EXPECT_THAT(journal.lines, ElementsAre("down@100", "begin@160 dragging", "drag@160 dragging",
                                           "drag@200 dragging", "up@200 dragging",
                                           "click@200 dragging", "end@200 dragging"));

    // Switched off, the surface hears nothing (and still keeps the touch from the world).
    journal.lines.clear();
    receiver->SetEnabled(false);
    Tap({100, 200});
    EXPECT_THAT(journal.lines, IsEmpty());
    EXPECT_EQ(picker->touches, 0);
}

TEST_F(EventSystemTest, SwitchedOffTheUiRoutesNothingAndReleasesTheHeldTouch) {
    int clicks = 0;
    Button& button = ButtonBox(*canvas, "Ok", {0, 0}, {200, 100}, clicks);
    Finger().Press(Vec2{360, 640});
    Step();
    ASSERT_TRUE(button.IsPressed());

    EventSystem* system = EventSystem::Current();
    system->SetEnabled(false);
    EXPECT_FALSE(button.IsPressed()) << "no control may stay pressed";
    Finger().Release();
    Step();
    EXPECT_EQ(clicks, 0);

    Finger().Press(Vec2{360, 640});
    Step();
    EXPECT_FALSE(Pointer::TouchClaimedByUi());
    EXPECT_EQ(picker->touches, 1) << "with the UI off, the world gets the touch";
    Finger().Release();
    Step();

    system->SetEnabled(true);
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

// Handlers may tear the UI down while the event system is still routing their touch.
TEST_F(EventSystemTest, AHandlerMayDestroyWhatItWasTouching) {
    int clicks = 0;
    Button& button = ButtonBox(*canvas, "Ok", {0, 0}, {200, 100}, clicks);
    auto gone = receiver->OnPointerDownAsObservable().Subscribe(
        [](const PointerEventData& e) { World::DestroyImmediate(e.pointerPress.Get()); });
    Finger().Press(Vec2{10, 10});  // on the surface, which destroys itself
    Step();
    Finger().Move(Vec2{100, 10}).Release();
    Step();

    auto hide = button.OnClickAsObservable().Subscribe(
        [&button](const Unit&) { button.gameObject().SetActive(false); });
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(RaycastUi({360, 640}).object, nullptr);
}

// A touch that ended without the finger lifting (input switched off, the window losing
// the pointer) clicked the button it held.
TEST_F(EventSystemTest, ATouchEndedWithoutALiftReleasesTheButtonWithoutAClick) {
    int clicks = 0;
    Button& button = ButtonBox(*canvas, "Ok", {0, 0}, {200, 100}, clicks);
    Finger().Press(Vec2{360, 640});
    Step();
    ASSERT_TRUE(button.IsPressed());
    InputSystem::SetEnabled(false);
    Step();
    EXPECT_TRUE(Pointer::Ended());
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 0) << "input switched off";
    InputSystem::SetEnabled(true);
    Finger().Release();
    Step();

    EventPointer& window = EventPointer::Install();
    window.Push(PointerPhase::Down, {360, 640});
    Step();
    ASSERT_TRUE(button.IsPressed());
    window.Cancel();
    Step();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 0) << "the window lost the pointer";
    window.Push(PointerPhase::Down, {360, 640});
    window.Push(PointerPhase::Up, {360, 640});
    Step();
    EXPECT_EQ(clicks, 1) << "a lifted finger still clicks";
}

// A handler that switched the event system off during an up (the scene changer does, at
// the start of a change) heard a second up and a second end of drag.
TEST_F(EventSystemTest, AHandlerThatSwitchesTheUiOffDuringAnUpHearsOneUpAndOneEnd) {
    auto off = receiver->OnPointerUpAsObservable().Subscribe(
        [](const PointerEventData&) { EventSystem::Current()->SetEnabled(false); });
    EventSystem* system = EventSystem::Current();
    Finger().Press(Vec2{100, 200});
    Step();
    Finger().Move(Vec2{160, 200});
    Step();
    Finger().Release();
    Step();
    EXPECT_THAT(journal.lines, ElementsAre("down@100", "begin@160 dragging", "drag@160 dragging",
                                           "up@160 dragging", "end@160 dragging"))
        << "switched off by the up: one up, one end, and no click";
    off.Dispose();
    system->SetEnabled(true);
}

// A touch that ended and a new one that began in the same frame: the new touch lost its
// claim a frame later, and pickers in the world took it.
TEST_F(EventSystemTest, ATouchThatBeginsAsAnotherEndsKeepsItsOwnClaim) {
    receiver->gameObject().SetActive(false);
    int clicks = 0;
    ButtonBox(*canvas, "Ok", {0, 0}, {200, 100}, clicks);
    Finger().Press(Vec2{360, 640});
    Step();
    ASSERT_TRUE(Pointer::TouchClaimedByUi());
    Finger().Release().Press(Vec2{360, 640});
    Step();
    EXPECT_TRUE(Pointer::Began());
    EXPECT_TRUE(Pointer::TouchClaimedByUi());
    Step();
    EXPECT_TRUE(Pointer::IsDown());
    EXPECT_TRUE(Pointer::TouchClaimedByUi()) << "still the UI's, a frame later";
    Finger().Release();
    Step();
    EXPECT_TRUE(Pointer::TouchClaimedByUi()) << "until the frame after it ended";
    Step();
    EXPECT_FALSE(Pointer::TouchClaimedByUi());
    EXPECT_EQ(picker->touches, 0);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace engine::testing
