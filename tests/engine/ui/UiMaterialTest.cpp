/*
 * Checks the colour a UI material gives a graphic, first with its properties set, with and without
 * the HSV shader, then with none set. The cases push one yellow through Shade and change one
 * setting at a time, so a failure points at a single step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/UiMaterial.h"

namespace engine::testing {
namespace {

TEST(UiMaterialTest, AGraphicIsShadedByItsMaterialAndTheHsvShaderTurnsItsColour) {
    struct Case {
        const char* name;
        const char* shader;
        float hue, sat, val;
        Color tint;
        Color expected;
    };
    // Yellow has hue 60, so +120 gives 180, cyan, and -120 gives -60, which wraps to 300, magenta.
    // Saturation is an offset where -100 removes all colour; at value 1 that leaves white.
    const Case cases[] = {
        {"no shader: times _Color", "", 0, 0, 1, {0.5f, 1, 1, 0.5f}, {0.5f, 1, 0, 0.5f}},
        {"hue +120: yellow to cyan", kHsvUiShader, 120, 0, 1, Color::White(), {0, 1, 1, 1}},
        {"hue -120 wraps round", kHsvUiShader, -120, 0, 1, Color::White(), {1, 0, 1, 1}},
        {"saturation -100: grey", kHsvUiShader, 0, -100, 1, Color::White(), {1, 1, 1, 1}},
        {"value 0.5: darker", kHsvUiShader, 0, 0, 0.5f, Color::White(), {0.5f, 0.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        // Names the failing row, since the rows share the same four checks.
        SCOPED_TRACE(c.name);
        auto material = std::make_shared<UiMaterial>(c.shader);
        material->SetFloat("_Hue", c.hue);
        material->SetFloat("_Sat", c.sat);
        material->SetFloat("_Val", c.val);
        material->SetColor("_Color", c.tint);
        const Color shaded = material->Shade({1, 1, 0, 1});  // yellow
        EXPECT_NEAR(shaded.r, c.expected.r, 1e-4f);
        EXPECT_NEAR(shaded.g, c.expected.g, 1e-4f);
        EXPECT_NEAR(shaded.b, c.expected.b, 1e-4f);
        EXPECT_NEAR(shaded.a, c.expected.a, 1e-4f);
    }
}

TEST(UiMaterialTest, AMaterialsMissingValuesReadAsNoneAndWhite) {
    UiMaterial material(kHsvUiShader);
    EXPECT_FALSE(material.HasProperty("_Hue"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Val"), 0);
    EXPECT_EQ(material.GetColor("_Color"), Color::White());
    // _Val missing reads 0: the graphic goes black rather than anything undefined.
    const Color shaded = material.Shade({0.2f, 0.4f, 0.6f, 1});
    EXPECT_FLOAT_EQ(shaded.r + shaded.g + shaded.b, 0);
}

}  // namespace
}  // namespace engine::testing
