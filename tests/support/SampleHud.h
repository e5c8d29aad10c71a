#pragma once
// The HUD the UI's per-frame costs are measured on, built the same for the allocation
// test (tests/engine/ui) and the benchmark (bench/UiBench.cpp): about thirty elements,
// counters along the top (images with long sprite names), labels (long text in a font
// with a long name, so no string fits a short-string buffer), a dimmed panel and a
// scrolling grid of sixteen buttons. Link SampleHud.cpp into the program.

namespace engine {
class RectTransform;
}

namespace engine::testing {

// Builds the HUD in the active scene; returns its canvas. Step a frame or two before
// measuring, so that the layout has run.
RectTransform& BuildSampleHud();

}  // namespace engine::testing
