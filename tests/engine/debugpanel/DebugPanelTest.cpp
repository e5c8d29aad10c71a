// The debug panel in a headless engine, driven by a scripted finger through its pointer
// filter, the way the runners drive it: built in the input phase, drawn into a DrawList.

#include <gmock/gmock.h>

#include <imgui.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/debugpanel/DebugPanel.h"
#include "engine/input/Pointer.h"
#include "engine/input/ScriptedPointer.h"
#include "tests/support/SceneFixture.h"

namespace engine::testing {
namespace {

// At() subtracts from kHeight to turn the panel's top-left coordinates into screen points, so both
// must describe the same screen.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Wires a page of three options to plain members and the scripted finger to the panel's filter.
// Tests move the finger, step frames, then look at the option values, the write counts and the
// pointer phases that got past the panel.
class DebugPanelTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Screen::SetSize(kWidth, kHeight);
        OptionPage page;
        page.title = "Test";
        page.properties.push_back({"Speed", "",
                                   FloatOption{0, 10, [this] { return speed; },
                                               [this](float v) {
                                                   speed = v;
                                                   ++speedWrites;
                                               }}});
        // The leading 1 is the least value the field accepts; level starts at 5, so there is room
        // to step down.
        page.properties.push_back({"Level", "Level",
                                   IntOption{1, [this] { return level; },
                                             [this](int v) {
                                                 level = v;
                                                 ++levelWrites;
                                             }}});
        // The name "Flag" differs from the label "Block" on purpose: Control() looks controls up
        // by name.
        page.properties.push_back(
            {"Flag", "Block", BoolOption{[this] { return flag; }, [this](bool v) { flag = v; }}});
        registry.Register(std::move(page));
        panel = std::make_unique<DebugPanel>(registry);
        auto scripted = std::make_unique<ScriptedPointer>();
        // The filter takes ownership of the scripted pointer below, so this raw pointer is kept to
        // drive it. It is valid only as long as the filter holds it.
        finger = scripted.get();
        Pointer::SetSource(panel->FilterPointer(std::move(scripted)));
        // Runs in each Input phase. The panel is built with a fixed 1/60 s step, so its timing
        // does not depend on the speed of the machine.
        engine().AddPhaseHook(FramePhase::Input, [this] {
            panel->BuildFrame(1.0f / 60.0f, kWidth, kHeight);
            // What the game sees of the pointer this frame.
            for (const PointerEvent& event : Pointer::FrameEvents())
                gameEvents.push_back(event.phase);
        });
        panel->SetShown(true);
        // Control rectangles come from frames already built, so two frames run before a test asks
        // for them.
        Step(2);
    }
    // The input hook captured this and uses panel, so the panel is destroyed only after the base
    // teardown has finished with the engine.
    void TearDown() override {
        SceneFixture::TearDown();
        panel.reset();
        Screen::Reset();
    }

    // Returns the rectangle by value, from the latest built frame. An unknown name fails the test
    // but does not stop it, and the empty rectangle then sends clicks to the top-left corner.
    PixelRect Control(const std::string& name) const {
        for (const auto& control : panel->Controls())
            if (control.name == name)
                return control.rect;
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // A point of a top-left rectangle as a screen point (bottom-left origin).
    static Vec2 At(const PixelRect& r, float fx, float fy) {
        // fx and fy are shares of the size, with fy counted downwards. A rectangle with y 100 and
        // height 40 has its middle at 1280 - (100 + 20) = 1160.
        return {static_cast<float>(r.x) + fx * static_cast<float>(r.width),
                static_cast<float>(kHeight) -
                    (static_cast<float>(r.y) + fy * static_cast<float>(r.height))};
    }
    // Press and release fall in separate frames, then one more frame lets the panel act on the
    // release and lay itself out again.
    void Click(Vec2 at) {
        finger->Press(at);
        Step();
        finger->Release();
        Step(2);
    }
    // ImGui's style belongs to the current context, so the panel's own must be selected before
    // reading it.
    float InnerSpacing() const {
        ImGui::SetCurrentContext(panel->Context());
        return ImGui::GetStyle().ItemInnerSpacing.x;
    }

    // The panel reads this registry live: a page registered after the panel was built still
    // appears. Declared first, it is destroyed after the panel.
    OptionRegistry registry;
    std::unique_ptr<DebugPanel> panel;
    ScriptedPointer* finger = nullptr;
    // Gathers phases over the whole test and is not cleared, so an IsEmpty() check covers all the
    // frames so far.
    std::vector<PointerPhase> gameEvents;
    float speed = 1;
    int speedWrites = 0;
    int level = 5;
    int levelWrites = 0;
    bool flag = false;
};

TEST_F(DebugPanelTest, APressOnTheSliderWritesTheValueUnderItAndTheGameSeesNoTouch) {
    const PixelRect slider = Control("Speed");
    ASSERT_GT(slider.width, 0);
    // Three quarters along a range of 0 to 10 is 7.5. The tolerance of 0.5 leaves room for the
    // slider's own padding.
    Click(At(slider, 0.75f, 0.5f));
    EXPECT_NEAR(speed, 7.5f, 0.5f);
    EXPECT_GE(speedWrites, 1);
    EXPECT_THAT(gameEvents, ::testing::IsEmpty());
}

TEST_F(DebugPanelTest, EachTouchBelongsWhollyToWhereItBegan) {
    const PixelRect window = *panel->WindowRect();
    // Begins on the panel, ends off it: none of it reaches the game.
    finger->Press(At(window, 0.5f, 0.95f));
    Step();
    finger->Move(Vec2{360, 100});
    Step();
    finger->Release();
    Step();
    EXPECT_THAT(gameEvents, ::testing::IsEmpty());
    // Begins off the panel and drags across its slider: all of it is the game's, and
    // the slider does not move.
    finger->Press(Vec2{360, 60});
    // The touch now belongs to the game, so crossing the slider on the next move must not hand it
    // over to the panel.
    Step();
    finger->Move(At(Control("Speed"), 0.9f, 0.5f));
    Step();
    finger->Release();
    Step();
    // Exactly one touch is listed, which also proves that the first one left nothing behind.
    EXPECT_THAT(gameEvents,
                ::testing::ElementsAre(PointerPhase::Down, PointerPhase::Move, PointerPhase::Up));
    EXPECT_EQ(speedWrites, 0);
}

// A tap shorter than a frame comes to the panel as a press and a release in one poll.
TEST_F(DebugPanelTest, AClickShorterThanAFrameStillTogglesTheCheckbox) {
    // A tenth of the way across hits the box itself, at the left end of the control.
    const Vec2 box = At(Control("Flag"), 0.1f, 0.5f);
    finger->Press(box).Release();
    Step(3);
    EXPECT_TRUE(flag);
}

TEST_F(DebugPanelTest, IntFieldsStepAndWriteNothingBelowTheirLeast) {
    const PixelRect field = Control("Level");
    // The field ends in two square buttons, minus then plus, each as wide as the field is high.
    // For x 100, width 300 and height 40, plus is centred at 380 and minus at 340 less the inner
    // spacing.
    const float button = static_cast<float>(field.height);
    const Vec2 plus{static_cast<float>(field.x + field.width) - button / 2,
                    static_cast<float>(kHeight) - (static_cast<float>(field.y) + button / 2)};
    const Vec2 minus{plus.x - button - InnerSpacing(), plus.y};
    Click(minus);
    EXPECT_EQ(level, 4);
    level = 1;
    // Counts writes instead of checking level, since a setter called with a clamped 1 would leave
    // level looking right.
    const int writes = levelWrites;
    Click(minus);
    EXPECT_EQ(levelWrites, writes) << "0 is below the least, 1";
    Click(plus);
    EXPECT_EQ(level, 2);
}

TEST_F(DebugPanelTest, WhileHiddenNothingOfItRunsAndEveryTouchIsTheGames) {
    // Taken before hiding, because a hidden panel reports no controls.
    const PixelRect slider = Control("Speed");
    ImGui::SetCurrentContext(panel->Context());
    // ImGui counts a frame for each NewFrame, so an unchanged count proves that the panel did not
    // build at all during the click.
    const int frames = ImGui::GetFrameCount();
    panel->SetShown(false);
    Click(At(slider, 0.5f, 0.5f));
    ImGui::SetCurrentContext(panel->Context());
    EXPECT_EQ(ImGui::GetFrameCount(), frames);
    EXPECT_EQ(speedWrites, 0);
    EXPECT_THAT(gameEvents, ::testing::ElementsAre(PointerPhase::Down, PointerPhase::Up));
    DrawList list;
    panel->AppendTo(list, {kWidth, kHeight});
    EXPECT_TRUE(list.Batches().empty());
    EXPECT_FALSE(panel->WindowRect());
    EXPECT_TRUE(panel->Controls().empty());
}

TEST_F(DebugPanelTest, HidingItMidTouchKeepsTheRestOfThatTouchFromTheGame) {
    finger->Press(At(*panel->WindowRect(), 0.5f, 0.5f));
    Step();
    // The owner of a touch is settled at its press. Were it looked up again here, the game would
    // get a Move and an Up without a Down.
    panel->SetShown(false);
    finger->Move(Vec2{100, 100});
    Step();
    finger->Release();
    Step();
    EXPECT_THAT(gameEvents, ::testing::IsEmpty());
    // Once that touch has ended, the next one goes to the game as usual.
    finger->Press(Vec2{100, 100});
    Step();
    EXPECT_THAT(gameEvents, ::testing::ElementsAre(PointerPhase::Down));
}

TEST_F(DebugPanelTest, ItsTrianglesAreTexturedWithItsFontAndClippedToTheScreen) {
    DrawList list;
    panel->AppendTo(list, {kWidth, kHeight});
    ASSERT_FALSE(list.Batches().empty());
    // A low floor that only shows real content was drawn; the exact number shifts with the layout.
    EXPECT_GT(list.TriangleCount(), 50);
    for (const DrawBatch& batch : list.Batches()) {
        ASSERT_NE(batch.texture, nullptr);
        EXPECT_EQ(batch.texture->Name(), "debug-panel-font");
        // The clip rectangle must lie wholly on the screen, so it is checked at both corners:
        // origin at least 0, origin plus size at most the screen.
        EXPECT_TRUE(batch.clipped);
        EXPECT_GE(batch.clip.x, 0);
        EXPECT_GE(batch.clip.y, 0);
        EXPECT_LE(batch.clip.x + batch.clip.width, kWidth);
        EXPECT_LE(batch.clip.y + batch.clip.height, kHeight);
    }
    // Within the window, give or take its anti-aliased edge.
    const PixelRect window = *panel->WindowRect();
    for (const RenderVertex& v : list.Vertices()) {
        EXPECT_GE(v.x, static_cast<float>(window.x) - 2);
        EXPECT_LE(v.x, static_cast<float>(window.x + window.width) + 2);
    }
}

TEST_F(DebugPanelTest, ASetterThatThrowsIsLoggedOnceAndThePanelGoesOn) {
    OptionPage page;
    page.title = "Broken";
    // The getter stays false, so each click tries to write true and throws again; two clicks make
    // two failures but one log line.
    page.properties.push_back(
        {"Boom", "",
         BoolOption{[] { return false; },
                    [](bool) { throw std::runtime_error("no such thing"); }}});
    registry.Register(std::move(page));
    Step(3);  // a new tab takes a frame to find its place in the bar
    // Tabs are listed among the controls under their page title. The page's own controls can be
    // found only once its tab is open.
    Click(At(Control("Broken"), 0.5f, 0.5f));
    LogCapture log;
    Click(At(Control("Boom"), 0.1f, 0.5f));
    Click(At(Control("Boom"), 0.1f, 0.5f));
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken.Boom"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no such thing"));
    EXPECT_TRUE(panel->WindowRect());
}

// Found in the window: after a click on the checkbox, with the mouse still hovering
// there, a click on a tab did nothing (a tab takes a press only where the mouse hovered
// in the frame before).
TEST_F(DebugPanelTest, ATabTakesAPressRightAfterAClickElsewhere) {
    const Vec2 box = At(Control("Flag"), 0.1f, 0.5f);
    Click(box);
    // Leaves the mouse resting on the checkbox for several frames, so the press on the tab arrives
    // with no hover there first.
    panel->SetHover(box);
    Step(5);
    Click(At(Control(DebugPanel::kEnginePageTitle), 0.5f, 0.5f));
    // The screenshot button belongs to the engine page, so finding it among the controls shows
    // that the tab did open.
    bool engineShown = false;
    for (const auto& control : panel->Controls())
        engineShown |= control.name == "Write screenshot";
    EXPECT_TRUE(engineShown);
}

TEST_F(DebugPanelTest, TheEnginePageShowsItsReadingsAndItsButtonWritesAScreenshot) {
    int asked = 0;
    // Counts the calls to show that the page really asks for its figures through this callback.
    panel->SetEngineStats([&asked] {
        ++asked;
        EngineStats stats;
        stats.objects = 12;
        return stats;
    });
    int shots = 0;
    panel->SetScreenshotAction([&shots] {
        ++shots;
        return std::string("Writing shot.png");
    });
    Click(At(Control(DebugPanel::kEnginePageTitle), 0.5f, 0.5f));
    EXPECT_GT(asked, 0);
    Click(At(Control("Write screenshot"), 0.5f, 0.5f));
    EXPECT_EQ(shots, 1);
    // The text returned by the action is kept by the panel, for the user to read after the click.
    EXPECT_EQ(panel->ScreenshotMessage(), "Writing shot.png");
    EXPECT_EQ(speedWrites + levelWrites, 0) << "the engine page reads only";
}

}  // namespace
}  // namespace engine::testing
