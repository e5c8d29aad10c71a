// Cost of the UI's per-frame work: collecting the draw list of a HUD of thirty elements,
// hit-testing a touch over it, and advancing animators.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiText.h"

namespace {

using namespace engine;

RectTransform& Box(RectTransform& parent, const std::string& name, Vec2 at, Vec2 size) {
    RectTransform& rect = CreateUiElement(name, parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// Counters along the top, labels, a dimmed panel with a scrolling grid of 16 buttons.
void BuildHud() {
    RectTransform& canvas = CreateCanvas("Hud");
    for (int i = 0; i < 6; ++i)
        Box(canvas, "Icon", {-300.0f + 100 * i, 560}, {80, 80})
            .gameObject()
            .AddComponent<UiImage>();
    for (int i = 0; i < 5; ++i) {
        auto& text = Box(canvas, "Label", {-300.0f + 100 * i, 480}, {90, 40})
                         .gameObject()
                         .AddComponent<UiText>();
        text.SetText("12345");
    }
    RectTransform& panel = Box(canvas, "Panel", {0, 0}, {600, 600});
    panel.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.8f);
    panel.gameObject().AddComponent<UiImage>();
    RectTransform& view = Box(panel, "Scroll", {0, 0}, {500, 500});
    view.gameObject().AddComponent<RectMask>();
    RectTransform& content = CreateUiElement("Content", view);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.gameObject().AddComponent<GridLayoutGroup>().SetFitContentSize(false, true);
    view.gameObject().AddComponent<ScrollRect>().SetContent(&content);
    for (int i = 0; i < 16; ++i) {
        auto& cell = Box(content, "Cell", {}, {1, 1}).gameObject();
        cell.AddComponent<UiImage>();
        cell.AddComponent<Button>();
    }
}

void BM_CollectHudDrawItems(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    BuildHud();
    engine.RunFrames(1, 1.0 / 60.0);
    UiDrawList items;
    for (auto _ : state) {
        Canvas::CollectDrawItems(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CollectHudDrawItems);

void BM_RaycastOverTheHud(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    BuildHud();
    engine.RunFrames(1, 1.0 / 60.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(RaycastUi({360, 640}));
}
BENCHMARK(BM_RaycastOverTheHud);

void BM_AdvanceAnimators(benchmark::State& state) {
    Engine engine(std::make_unique<ManualClock>());
    AnimatorController controller;
    controller.name = "Pulse";
    controller.parameters = {{"Break", AnimatorParameterType::Trigger, 0}};
    controller.states = {{"Idle", "Pulse", 1}};
    AnimationClip pulse{"Pulse", 1, true, {}};
    for (auto property : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY})
        pulse.curves.push_back(
            {"Image", property, CurveInterpolation::Smooth, {{0, 1}, {0.5f, 1.2f}, {1, 1}}});
    controller.clips = {pulse};
    auto graph = AnimatorGraph::Build(controller);
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& heart = GameObject::Create("Heart");
        GameObject::Create("Image", &heart.transform());
        animators.push_back(&heart.AddComponent<Animator>());
        animators.back()->SetController(graph);
    }
    for (auto _ : state)
        for (Animator* animator : animators)
            animator->Advance(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceAnimators)->Arg(100);

}  // namespace
