/*
 * Builds UI elements from code and gives them a common look and motion. CreateBox and CreateFill
 * place bare elements; the larger builders add images, text, buttons and, through AddTransition, a
 * UITransition that uses one of the shared animation presets. ShowScreen and HideScreen tie a
 * screen's active flag to its transition: activating a root screen queues its show animation, and
 * hiding switches the object off when the hide animation ends.
 */
#include "game/ui/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiImage.h"
#include "game/audio/AudioManager.h"
#include "game/audio/GameClips.h"
#include "game/kit/SafeAreaFitter.h"
#include "game/ui/UIHSV.h"

namespace Scripts::UI {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kClickLimit = 0.05f;
constexpr float kTextMinShare = 0.25f;  // the smallest a fitted text goes, of its size

// movement is the change from rest, not a target: a scale of -0.12 goes from 1 to 0.88. Alpha uses
// x alone, so -1 there fades from opaque to clear.
UITweenData Tween(PropertyType type, Vec3 movement, float duration, engine::Ease ease,
                  float delay = 0) {
    UITweenData t;
    t.propertyType = type;
    t.movement = movement;
    t.duration = duration;
    t.curve.ease = ease;
    t.delay = delay;
    return t;
}

UIAnimationData Animation(State state, std::vector<UITweenData> tweens) {
    UIAnimationData data;
    data.m_State = state;
    data.m_TweenDatas = std::move(tweens);
    return data;
}

// Returned as a pointer to const, since many elements share one preset and a change through one
// would reach them all.
std::shared_ptr<const UITransitionPreset> Preset(std::vector<UIAnimationData> animations) {
    auto preset = std::make_shared<UITransitionPreset>();
    preset->data.m_AnimationDatas = std::move(animations);
    return preset;
}

engine::Color ButtonColor(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Accent:
            return Palette::kAccent;
        case ButtonStyle::Secondary:
            return Palette::kSecondary;
        case ButtonStyle::Plain:
            // Plain falls out of the switch to the colour below, as would a value outside the
            // enum.
            break;
    }
    return {0.24f, 0.27f, 0.4f, 1};
}

engine::Color ButtonTextColor(ButtonStyle style) {
    return style == ButtonStyle::Accent ? Palette::kAccentText : Palette::kText;
}

// Pressed buttons darken through their tint; a disabled one greys out.
engine::SelectableColors PressColors() {
    engine::SelectableColors colors;
    colors.pressed = {0.72f, 0.72f, 0.76f, 1};
    colors.disabled = {0.6f, 0.6f, 0.62f, 0.6f};
    return colors;
}

}  // namespace

// Builders here set fields after AddComponent, and UITransition::OnEnable reads one of them,
// m_StateOnEnable. If it ran inside AddComponent it would see None and queue no show, so a
// hierarchy should be built and configured while a scope is alive.
BuildScope::BuildScope() {
    engine::World::SuspendAwakening();
}
// Being in the destructor, the resume also happens on an early return or an exception, which keeps
// the calls paired.
BuildScope::~BuildScope() {
    engine::World::ResumeAwakening();
}

// Relies on CreateCanvas attaching both a Canvas and a CanvasScaler; neither pointer is checked.
engine::RectTransform& CreateScreenCanvas(const std::string& name, int sortingOrder) {
    engine::RectTransform& canvas = engine::CreateCanvas(name);
    canvas.gameObject().GetComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    canvas.gameObject().GetComponent<engine::CanvasScaler>()->SetMatchMode(
        engine::ScreenMatchMode::Expand);
    return canvas;
}

// The fitter gets its own element as content, so whatever should follow the safe area must be
// parented to the returned rect, not to the canvas.
engine::RectTransform& CreateSafeArea(engine::RectTransform& canvas) {
    engine::RectTransform& safe = CreateFill(canvas, "SafeArea");
    safe.gameObject().AddComponent<VelmoraKit::Common::SafeAreaFitter>().safeAreaContent = &safe;
    return safe;
}

// Both anchors sit on one point, so the size delta is the box's actual size and does not follow
// the parent's. The pivot equals the anchor, so at runs from that point of the parent to the same
// point of the box: with anchor {1, 1}, at {-20, -20} puts the top right corner 20 units in from
// the parent's.
engine::RectTransform& CreateBox(engine::RectTransform& parent, const std::string& name, Vec2 at,
                                 Vec2 size, Vec2 anchor) {
    engine::RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return rect;
}

// Stretches with the parent, unlike CreateBox; the margins are kept free at the lower left and
// upper right.
engine::RectTransform& CreateFill(engine::RectTransform& parent, const std::string& name,
                                  Vec2 marginMin, Vec2 marginMax) {
    engine::RectTransform& rect = engine::CreateUiElement(name, parent);
    rect.FillParent(marginMin, marginMax);
    return rect;
}

engine::UiText& AddText(engine::RectTransform& rect, const std::string& text, float size,
                        engine::Color color, engine::TextAlignment alignment,
                        engine::TextOverflow overflow) {
    auto& label = rect.gameObject().AddComponent<engine::UiText>();
    engine::TextStyle style;
    style.size = size;
    // Scales with the requested size: text of 32 may shrink to 8 when the overflow mode fits it.
    style.minSize = size * kTextMinShare;
    style.bold = true;
    style.alignment = alignment;
    style.overflow = overflow;
    style.color = color;
    label.SetStyle(style);
    label.SetText(text);
    // Text must not catch pointer input, or it would get in the way of the button or panel it lies
    // on.
    label.SetRaycastTarget(false);
    return label;
}

engine::UiText& CreateLabel(engine::RectTransform& parent, const std::string& name,
                            const std::string& text, Vec2 at, Vec2 size, float fontSize,
                            engine::Color color, engine::TextAlignment alignment,
                            engine::TextOverflow overflow) {
    return AddText(CreateBox(parent, name, at, size), text, fontSize, color, alignment, overflow);
}

engine::UiImage& CreateIcon(engine::RectTransform& parent, const std::string& name,
                            const std::string& sprite, Vec2 at, Vec2 size, engine::Color color) {
    auto& image = CreateBox(parent, name, at, size).gameObject().AddComponent<engine::UiImage>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Unlike labels and icons, the image is left able to take pointer input, so taps on the dim need
// not reach what lies behind it.
engine::RectTransform& CreateDim(engine::RectTransform& parent, const std::string& name,
                                 engine::Color color) {
    engine::RectTransform& dim = CreateFill(parent, name);
    dim.gameObject().AddComponent<engine::UiImage>().SetColor(color);
    AddTransition(dim.gameObject(), DimTransition());
    return dim;
}

// The border comes from two nested images: the face is inset by 4 on each side, so a 600 by 400
// window has a 592 by 392 face inside a rim of the edge colour. Face is created first, so content
// parented to the window later comes after it among the siblings.
engine::RectTransform& CreatePanel(engine::RectTransform& parent, const std::string& name,
                                   Vec2 size, Vec2 at) {
    engine::RectTransform& window = CreateBox(parent, name, at, size);
    auto& edge = window.gameObject().AddComponent<engine::UiImage>();
    edge.SetSprite("ui_panel");
    edge.SetColor(Palette::kPanelEdge);
    engine::RectTransform& face = CreateFill(window, "Face", {4, 4}, {4, 4});
    auto& image = face.gameObject().AddComponent<engine::UiImage>();
    image.SetSprite("ui_panel");
    image.SetColor(Palette::kPanel);
    image.SetRaycastTarget(false);
    UITransition& transition = AddTransition(window.gameObject(), PanelTransition());
    // Children with transitions appear from top to bottom, at 0.035, 0.07, 0.105 seconds and so
    // on. The hide option keeps its defaults, so on hiding they all start together with no added
    // step.
    transition.m_ShowStateOption.m_SortChildrenBy = SortChildrenBy::PositionYDesc;
    transition.m_ShowStateOption.m_ChildDelaySequencial = 0.035f;
    return window;
}

// Has no transition of its own, so it takes no step in a panel's sequence of children.
engine::RectTransform& CreateBacking(engine::RectTransform& parent, const std::string& name,
                                     Vec2 at, Vec2 size, engine::Color color) {
    engine::RectTransform& backing = CreateBox(parent, name, at, size);
    auto& image = backing.gameObject().AddComponent<engine::UiImage>();
    image.SetSprite("ui_button");
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return backing;
}

namespace {

// The order matters for lookups on the same object: UIHSV finds its Graphic in Awake and
// ClickSound its Button in Start, so the image and button are added before them.
engine::Button& MakeButton(engine::RectTransform& rect, ButtonStyle style) {
    engine::GameObject& object = rect.gameObject();
    auto& image = object.AddComponent<engine::UiImage>();
    image.SetSprite("ui_button");
    image.SetColor(ButtonColor(style));
    auto& button = object.AddComponent<engine::Button>();
    button.SetColors(PressColors());
    object.AddComponent<UIHSV>();
    object.AddComponent<ClickSound>();
    UITransition& transition = AddTransition(object, ButtonTransition());
    // Without a control the transition ignores pointer input, and the press and click animations
    // would not play.
    transition.m_Selectable = &button;
    return button;
}

}  // namespace

// Margins and font follow the height: at 80 the side margins are 20 and the text 35.2, while at
// 120 the text would be 52.8 and is capped at 44.
engine::Button& CreateButton(engine::RectTransform& parent, const std::string& name,
                             const std::string& text, Vec2 at, Vec2 size, ButtonStyle style) {
    engine::RectTransform& rect = CreateBox(parent, name, at, size);
    engine::Button& button = MakeButton(rect, style);
    // ButtonLabel finds the label by this name, so the two must change together.
    engine::RectTransform& label =
        CreateFill(rect, "Text", {size.y * 0.25f, 8}, {size.y * 0.25f, 8});
    AddText(label, text, std::min(44.0f, size.y * 0.44f), ButtonTextColor(style),
            engine::TextAlignment::Center, engine::TextOverflow::ShrinkLine);
    return button;
}

engine::Button& CreateIconButton(engine::RectTransform& parent, const std::string& name,
                                 const std::string& icon, Vec2 at, Vec2 size, Vec2 anchor) {
    engine::RectTransform& rect = CreateBox(parent, name, at, size, anchor);
    engine::Button& button = MakeButton(rect, ButtonStyle::Plain);
    // Replaces the plain colour MakeButton has just set, so it has to come after that call.
    rect.gameObject().GetComponent<engine::UiImage>()->SetColor({0.1f, 0.11f, 0.18f, 0.82f});
    CreateIcon(rect, "Icon", icon, {}, size * 0.62f);
    return button;
}

// Items are named after their labels, so equal labels give items with equal names. Their width
// follows the panel's: 500 wide gives pills of 210. The items are already in place when the view
// is added.
CircularScrollView& CreateArcPicker(engine::RectTransform& parent, const std::string& name,
                                    Vec2 size, const std::vector<std::string>& labels) {
    engine::RectTransform& panel = CreateBox(parent, name, {}, size);
    // Takes the drags anywhere on the panel.
    panel.gameObject().AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    for (const std::string& label : labels) {
        engine::RectTransform& item = CreateBox(panel, "Item_" + label, {}, {size.x * 0.42f, 64});
        auto& pill = item.gameObject().AddComponent<engine::UiImage>();
        pill.SetSprite("ui_button");
        pill.SetColor(Palette::kSecondary);
        pill.SetRaycastTarget(false);
        engine::RectTransform& text = CreateFill(item, "Text", {14, 6}, {14, 6});
        AddText(text, label, 32, Palette::kText, engine::TextAlignment::Center,
                engine::TextOverflow::ShrinkLine);
    }
    auto& view = panel.gameObject().AddComponent<CircularScrollView>();
    // For a panel 400 high the radius is 180, within the 200 between its middle and its lower
    // edge.
    view.radius = size.y * 0.45f;  // the arc below the middle stays on the panel
    // Lets the picker move while the game's time scale is 0, as AddTransition does for
    // transitions.
    view.ignoreTimeScale = true;
    return view;
}

// Returns null for a button without a "Text" child, such as one from CreateIconButton, so callers
// must check.
engine::UiText* ButtonLabel(const engine::Button& button) {
    engine::Transform* text = button.transform().Find("Text");
    return text ? text->gameObject().GetComponent<engine::UiText>() : nullptr;
}

// Show animations are authored as hides (rest to moved) and played backwards, mirrored.
std::shared_ptr<const UITransitionPreset> PanelTransition() {
    // Built on the first call and shared by every panel after that. A shown window grows from 0.88
    // of its size while it fades in; hiding shrinks it only to 0.92 and is quicker, 0.14 seconds
    // against 0.22.
    static const auto preset = Preset({
        Animation(State::Show,
                  {Tween(PropertyType::Scale, {-0.12f, -0.12f, 0}, 0.22f, engine::Ease::InBack),
                   Tween(PropertyType::Alpha, {-1, 0, 0}, 0.16f, engine::Ease::InQuad)}),
        Animation(State::Hide,
                  {Tween(PropertyType::Scale, {-0.08f, -0.08f, 0}, 0.14f, engine::Ease::InQuad),
                   Tween(PropertyType::Alpha, {-1, 0, 0}, 0.14f, engine::Ease::InQuad)}),
    });
    return preset;
}

// Alpha only, since scaling a full-size dim below 1 would uncover the edges of its parent. The
// hide lasts 0.14 seconds like the panel's, so the two fade out together when started together.
std::shared_ptr<const UITransitionPreset> DimTransition() {
    static const auto preset = Preset({
        Animation(State::Show,
                  {Tween(PropertyType::Alpha, {-1, 0, 0}, 0.2f, engine::Ease::Linear)}),
        Animation(State::Hide,
                  {Tween(PropertyType::Alpha, {-1, 0, 0}, 0.14f, engine::Ease::Linear)}),
    });
    return preset;
}

std::shared_ptr<const UITransitionPreset> ButtonTransition() {
    UITweenData punch = Tween(PropertyType::Scale, {0.08f, 0.08f, 0}, 0.16f, engine::Ease::Linear);
    // Rises and returns within one forward run: the scale peaks at 1.08 after 0.4 of the 0.16
    // seconds, about 0.064, and is back at 1 at the end. Click therefore needs no reverse before
    // Idle.
    punch.curve.keys = {{0, 0}, {0.4f, 1}, {1, 0}};
    // Holds no Idle animation, so after a show, a click or a release the button simply rests.
    // Press shrinks it to 0.93 in 0.08 seconds and stays there until released.
    static const auto preset = Preset({
        Animation(State::Show,
                  {Tween(PropertyType::Scale, {-0.3f, -0.3f, 0}, 0.2f, engine::Ease::InBack),
                   Tween(PropertyType::Alpha, {-1, 0, 0}, 0.15f, engine::Ease::InQuad)}),
        Animation(State::Hide,
                  {Tween(PropertyType::Alpha, {-1, 0, 0}, 0.12f, engine::Ease::Linear)}),
        Animation(State::Press,
                  {Tween(PropertyType::Scale, {-0.07f, -0.07f, 0}, 0.08f, engine::Ease::OutQuad)}),
        Animation(State::Click, {punch}),
    });
    return preset;
}

// Has no Press or Click animation, so when a parent passes those states down the item's player
// just stops.
std::shared_ptr<const UITransitionPreset> ItemTransition() {
    static const auto preset = Preset({
        Animation(State::Show,
                  {Tween(PropertyType::Scale, {-0.15f, -0.15f, 0}, 0.18f, engine::Ease::InQuad),
                   Tween(PropertyType::Alpha, {-1, 0, 0}, 0.15f, engine::Ease::InQuad)}),
        Animation(State::Hide,
                  {Tween(PropertyType::Alpha, {-1, 0, 0}, 0.12f, engine::Ease::Linear)}),
    });
    return preset;
}

UITransition& AddTransition(engine::GameObject& object,
                            std::shared_ptr<const UITransitionPreset> preset) {
    // A group already on the object is reused, so the object does not end up with two.
    if (!object.GetComponent<engine::CanvasGroup>())
        object.AddComponent<engine::CanvasGroup>();
    auto& transition = object.AddComponent<UITransition>();
    transition.m_TransitionData.m_Preset = std::move(preset);
    // ShowAlways and not Show, because a new transition starts in Idle and Show acts only on a
    // hidden one. It takes effect on roots; a transition with a parent waits for the parent's
    // call.
    transition.m_StateOnEnable = StateOnEnable::ShowAlways;
    transition.m_IgnoreTimeScale = true;
    return transition;
}

// A screen that is off is activated, and its transition, if a root, then shows itself in the next
// LateUpdate. A finished hide leaves the state at Hide too, so ActiveSelf is what tells a running
// fade from a screen already switched off.
void ShowScreen(engine::GameObject& screen) {
    UITransition* transition = screen.GetComponent<UITransition>();
    if (screen.ActiveSelf() && transition && transition->state() == State::Hide) {
        // Still fading out: show it again instead (its hide's end would switch it off).
        transition->Show(PlayMode::Replay, 0, {});
        return;
    }
    screen.SetActive(true);
}

void HideScreen(engine::GameObject& screen) {
    UITransition* transition = screen.GetComponent<UITransition>();
    // With no transition, or under an inactive parent, no LateUpdate would play the hide and its
    // callback would not come, so the object is switched off directly.
    if (!transition || !screen.ActiveInHierarchy()) {
        screen.SetActive(false);
        return;
    }
    engine::Ref<engine::GameObject> handle = &screen;
    // Replay and not Play: on a transition already in Hide, Play would return early and drop the
    // callback, leaving the screen active. The handle covers a screen destroyed during its fade.
    transition->Hide(PlayMode::Replay, 0, [handle] {
        if (engine::GameObject* s = handle.Get())
            s->SetActive(false);
    });
}

// A clip set beforehand is kept; otherwise the default click is loaded. An object without a Button
// subscribes to nothing and stays silent.
void ClickSound::Start() {
    if (!clip)
        clip = engine::AudioClips::Load(Services::GameClips::ButtonClick);
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    engine::Ref<ClickSound> self = this;
    _subscription.Add(button->OnClickAsObservable().Subscribe([self](const engine::Unit&) {
        ClickSound* sound = self.Get();
        if (!sound)
            return;
        // The manager is looked up at each click, so one created after Start is still found, and a
        // click without one makes no sound.
        if (auto* audio = Services::AudioManager::Instance())
            audio->Play(sound->clip, kClickLimit, sound->volume, 1,
                        Services::HapticType::Selection);
    }));
}

}  // namespace Scripts::UI
