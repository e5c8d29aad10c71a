#pragma once
// The pieces every screen of the game is made of, so that they look and behave alike:
// labels that shrink to fit their box, dims, panel windows and buttons drawn from the
// sliced "ui_panel" and "ui_button" sprites, and the transitions (UITransition) that
// show, hide, press and click them. Scene builders and the screens' own code build with
// these.
//
//   engine::RectTransform& window = CreatePanel(canvas, "OptionsWindow", {560, 600});
//   engine::Button& close = CreateButton(window, "Resume", "Resume", {0, -240}, {300, 96});
//
// Every button carries a tint for its pressed state (Selectable), a UIHSV for its colour,
// a press and click transition, and plays the click sound (ClickSound). Every panel
// window pops in when it is enabled and can be hidden with a fade (HideScreen). UI
// transitions run on real time: panels are shown over a paused game.
//
// Sizes are canvas units of the 720 x 1280 layout. Texts are plain strings for now.
// Main thread only; call while building a scene, or inside a BuildScope at run time so
// that the new components wake once they are complete.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/TextStyle.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/CircularScrollView.h"
#include "game/ui/UITransition.h"

namespace Scripts::UI {

// The game's interface colours.
namespace Palette {
inline constexpr engine::Color kPanel{0.12f, 0.13f, 0.21f, 0.97f};
inline constexpr engine::Color kPanelEdge{0.32f, 0.36f, 0.52f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kSoftText{0.78f, 0.82f, 0.92f, 1};
inline constexpr engine::Color kAccent{0.99f, 0.76f, 0.22f, 1};     // the main button
inline constexpr engine::Color kAccentText{0.2f, 0.12f, 0.03f, 1};  // text on it
inline constexpr engine::Color kSecondary{0.3f, 0.56f, 0.96f, 1};   // other buttons
inline constexpr engine::Color kGood{0.32f, 0.85f, 0.55f, 1};
inline constexpr engine::Color kDanger{0.95f, 0.38f, 0.35f, 1};
inline constexpr engine::Color kDim{0.02f, 0.03f, 0.07f, 0.62f};
inline constexpr engine::Color kBacking{0.04f, 0.05f, 0.1f, 0.72f};
}  // namespace Palette

enum class ButtonStyle { Accent, Secondary, Plain };

// Stops new components waking until the scope ends, then wakes them all: code that builds
// UI while the game runs makes it inside one, so that fields set after AddComponent are
// in place when Awake runs.
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// A root screen canvas drawn at `sortingOrder` that keeps the whole 720 x 1280 layout in
// view on any screen (wider screens get room at the sides, taller ones above and below).
engine::RectTransform& CreateScreenCanvas(const std::string& name, int sortingOrder);
// An element covering the screen's safe area, kept there by a SafeAreaFitter on it.
engine::RectTransform& CreateSafeArea(engine::RectTransform& canvas);

// An element of `size` at `at`, both anchors at `anchor` and the pivot there too.
engine::RectTransform& CreateBox(engine::RectTransform& parent, const std::string& name,
                                 engine::Vec2 at, engine::Vec2 size,
                                 engine::Vec2 anchor = {0.5f, 0.5f});
// An element stretched over its parent (inset by the margins).
engine::RectTransform& CreateFill(engine::RectTransform& parent, const std::string& name,
                                  engine::Vec2 marginMin = {}, engine::Vec2 marginMax = {});

// A text on `rect` that shrinks (down to a quarter of its size) until it fits the box;
// it wraps at spaces first unless `overflow` is ShrinkLine (numbers, names, one-word
// buttons).
engine::UiText& AddText(engine::RectTransform& rect, const std::string& text, float size,
                        engine::Color color = Palette::kText,
                        engine::TextAlignment alignment = engine::TextAlignment::Center,
                        engine::TextOverflow overflow = engine::TextOverflow::Shrink);
engine::UiText& CreateLabel(engine::RectTransform& parent, const std::string& name,
                            const std::string& text, engine::Vec2 at, engine::Vec2 size,
                            float fontSize, engine::Color color = Palette::kText,
                            engine::TextAlignment alignment = engine::TextAlignment::Center,
                            engine::TextOverflow overflow = engine::TextOverflow::Shrink);
engine::UiImage& CreateIcon(engine::RectTransform& parent, const std::string& name,
                            const std::string& sprite, engine::Vec2 at, engine::Vec2 size,
                            engine::Color color = Palette::kText);

// A full-screen dim that takes every touch (nothing behind it can be pressed); it fades in.
engine::RectTransform& CreateDim(engine::RectTransform& parent, const std::string& name,
                                 engine::Color color = Palette::kDim);
// A window: the sliced panel sprite in the panel colour with an edge; it pops in when
// enabled, its children (the transitions below it) one after another from the top.
engine::RectTransform& CreatePanel(engine::RectTransform& parent, const std::string& name,
                                   engine::Vec2 size, engine::Vec2 at = {});
// A rounded backing behind a text that must read over anything (the ready screen's).
engine::RectTransform& CreateBacking(engine::RectTransform& parent, const std::string& name,
                                     engine::Vec2 at, engine::Vec2 size,
                                     engine::Color color = Palette::kBacking);

// A button with a text. The label is the button's child "Text".
engine::Button& CreateButton(engine::RectTransform& parent, const std::string& name,
                             const std::string& text, engine::Vec2 at, engine::Vec2 size,
                             ButtonStyle style = ButtonStyle::Accent);
// A round button showing an icon sprite (the settings gear, a close cross).
engine::Button& CreateIconButton(engine::RectTransform& parent, const std::string& name,
                                 const std::string& icon, engine::Vec2 at, engine::Vec2 size,
                                 engine::Vec2 anchor = {0.5f, 0.5f});
// The label of a button made by CreateButton.
engine::UiText* ButtonLabel(const engine::Button& button);

// A menu of choices on an arc (a language picker): a panel of `size` whose items are
// labelled pills, spun by a horizontal drag and snapping the nearest to the middle of
// the arc (CircularScrollView, on real time so that it turns over a paused game).
// Subscribe to its OnSelectionChanged; each item's name is "Item_<its label>".
CircularScrollView& CreateArcPicker(engine::RectTransform& parent, const std::string& name,
                                    engine::Vec2 size, const std::vector<std::string>& labels);

// --- transitions ---
std::shared_ptr<const UITransitionPreset> PanelTransition();
std::shared_ptr<const UITransitionPreset> DimTransition();
std::shared_ptr<const UITransitionPreset> ButtonTransition();
std::shared_ptr<const UITransitionPreset> ItemTransition();  // rows, texts inside a panel
// A transition on the object (a CanvasGroup is added for fades); root transitions show
// (replayed) every time they are enabled.
UITransition& AddTransition(engine::GameObject& object,
                            std::shared_ptr<const UITransitionPreset> preset);

// Shows a screen: activates it (its transitions then play in). Hides one: its root
// transition plays out, then it is deactivated; without a transition at once.
void ShowScreen(engine::GameObject& screen);
void HideScreen(engine::GameObject& screen);

// Plays the button-click sound on every click of the button on its object.
class ClickSound : public engine::Component {
  public:
    engine::AudioClipPtr clip;  // the game's click when not set
    float volume = 0.8f;

  protected:
    void Start() override;

  private:
    engine::CompositeDisposable _subscription;
};

}  // namespace Scripts::UI
