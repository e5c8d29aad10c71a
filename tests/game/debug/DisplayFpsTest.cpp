/*
 * Steps frames of a chosen length and reads the text that DisplayFPS writes, checking when it
 * writes, which clock it counts and how it formats the number.
 */
#include <gmock/gmock.h>

#include <memory>

#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiText.h"
#include "game/debug/DisplayFPS.h"
#include "tests/support/SceneFixture.h"

namespace Main::Scripts::Debug {
namespace {

class DisplayFpsTest : public engine::testing::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::RectTransform& canvas = engine::CreateCanvas("Canvas");
        engine::RectTransform& rect = engine::CreateUiElement("FPS", canvas);
        text = &rect.gameObject().AddComponent<engine::UiText>();
        readout = &rect.gameObject().AddComponent<DisplayFPS>();
        readout->text = text;
    }
    // Removes the device queries a test may have installed, so the separator does not carry over
    // to the next test.
    void TearDown() override {
        SceneFixture::TearDown();
        engine::Device::Install(nullptr);
    }
    void UseSeparator(char separator) {
        auto queries = std::make_unique<engine::HeadlessDeviceQueries>();
        queries->decimalSeparator = separator;
        engine::Device::Install(std::move(queries));
    }

    engine::UiText* text = nullptr;
    DisplayFPS* readout = nullptr;
};

TEST_F(DisplayFpsTest, WritesTheLastFramesRateEverySpanTheFirstAfterOneSpan) {
    // 29 frames of 1/60 s are about 0.483 s, just short of the half-second span; the 30th
    // completes it.
    Step(29, 1.0 / 60.0);
    EXPECT_EQ(text->Text(), "") << "nothing before the first half second";
    Step(1, 1.0 / 60.0);
    EXPECT_EQ(text->Text(), "fps:60.00");
    // Ten frames of 1/30 s make 0.333 s of the new span, and five more complete it.
    Step(10, 1.0 / 30.0);
    EXPECT_EQ(text->Text(), "fps:60.00") << "the next write waits for the next span";
    Step(5, 1.0 / 30.0);
    EXPECT_EQ(text->Text(), "fps:30.00");
}

TEST_F(DisplayFpsTest, CountsRealTimeSoItGoesOnWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    // With the scale at 0 game time stands still, while 0.75 s of real time passes, enough for one
    // write.
    Step(30, 1.0 / 40.0);
    EXPECT_EQ(text->Text(), "fps:40.00");
}

TEST_F(DisplayFpsTest, UsesTheDevicesDecimalSeparator) {
    UseSeparator(',');
    readout->span = 0;  // every frame
    Step(1, 1.0 / 48.0);
    EXPECT_EQ(text->Text(), "fps:48,00");
    EXPECT_EQ(DisplayFPS::Format(59.944, '.'), "fps:59.94");
    // Two decimals are always written, and thousands are not grouped.
    EXPECT_EQ(DisplayFPS::Format(1234.5, ','), "fps:1234,50");
}

}  // namespace
}  // namespace Main::Scripts::Debug
