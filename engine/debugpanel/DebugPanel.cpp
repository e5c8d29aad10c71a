/*
 * Shows registered options and engine readings in an ImGui window that has a context of its own.
 * Touches come in through Filter, which hands those that begin on the window to Take; they wait in
 * pending_ until BuildFrame replays them to ImGui as a mouse. BuildFrame then lays out the window
 * and records where it and its controls ended up, and AppendTo turns the result into draw
 * commands, so it has to follow BuildFrame. Contains answers from the window rectangle of the last
 * built frame. Callbacks that read or change values run under Guarded, so that an exception
 * doesn't cut a frame short.
 */
#include "engine/debugpanel/DebugPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/debugpanel/ImGuiDrawData.h"
#include "engine/render/SdlTextRasterizer.h"

namespace engine {

namespace {

constexpr float kFontPixels = 24;    // at the layout height
constexpr float kStyleScale = 1.7f;  // ImGui's own sizes are made for a 13-pixel font
// Position and size are for the layout height; DrawWindow multiplies them by scale_.
constexpr float kWindowX = 16;
constexpr float kWindowY = 180;
constexpr float kWindowWidth = 470;
constexpr float kWindowHeight = 620;
constexpr const char* kFontName = "DejaVuSans";
constexpr const char* kScreenshotButton = "Write screenshot";

// The engine's screen y grows upward and ImGui's downward: on a screen 1080 high, y = 1000 becomes
// 80.
ImVec2 ToImGui(Vec2 screen, int screenHeight) {
    return {screen.x, static_cast<float>(screenHeight) - screen.y};
}

PixelRect ToPixelRect(ImVec2 min, ImVec2 max) {
    return {static_cast<int>(std::floor(min.x)), static_cast<int>(std::floor(min.y)),
            static_cast<int>(std::ceil(max.x - min.x)), static_cast<int>(std::ceil(max.y - min.y))};
}

void MakeStyle(ImGuiStyle& style) {
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 6;
    style.FrameRounding = 4;
    style.GrabRounding = 4;
    style.GrabMinSize = 14;
    style.Colors[ImGuiCol_WindowBg].w = 0.92f;
    style.ScaleAllSizes(kStyleScale);
}

}  // namespace

// The pointer's source behind the panel: each touch goes wholly to the panel or wholly
// to the game, decided where it begins.
class DebugPanel::Filter final : public PointerSource {
  public:
    Filter(std::shared_ptr<Link> link, std::unique_ptr<PointerSource> inner)
        : link_(std::move(link)), inner_(std::move(inner)) {}

    void Poll(std::int64_t frame, double unscaledTime, std::vector<PointerEvent>& out) override {
        // A member rather than a local, so its storage is reused from poll to poll.
        polled_.clear();
        if (inner_)
            inner_->Poll(frame, unscaledTime, polled_);
        for (const PointerEvent& event : polled_)
            Route(event, out);
    }

  private:
    enum class Owner { None, Game, Panel };

    void Route(const PointerEvent& event, std::vector<PointerEvent>& out) {
        // Read afresh for each event, since it turns null once the panel is destroyed.
        DebugPanel* panel = link_->panel;
        if (owner_ == Owner::None) {
            if (event.phase != PointerPhase::Down) {
                out.push_back(event);  // between touches: the Pointer sorts these out
                return;
            }
            // Decided on the press and kept until the release, so a drag that starts in the game
            // and slides over the window stays with the game.
            owner_ = panel && panel->Shown() && panel->Contains(event.position) ? Owner::Panel
                                                                                : Owner::Game;
        }
        // If the panel is hidden or destroyed during its touch, the rest of that touch is dropped;
        // the game never saw the press and should not get a lone release.
        if (owner_ == Owner::Panel) {
            if (panel && panel->Shown())
                panel->Take(event);
        } else {
            out.push_back(event);
        }
        // Cleared only after the release has gone to its owner.
        if (event.phase == PointerPhase::Up)
            owner_ = Owner::None;
    }

    // Shared with the panel instead of pointing at it directly, so the filter may outlive the
    // panel.
    std::shared_ptr<Link> link_;
    std::unique_ptr<PointerSource> inner_;
    std::vector<PointerEvent> polled_;
    Owner owner_ = Owner::None;
};

DebugPanel::DebugPanel(OptionRegistry& registry)
    : registry_(registry), link_(std::make_shared<Link>()) {
    link_->panel = this;
    // Whatever context was current is put back at the end, so creating a panel does not disturb
    // another user of ImGui.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel places itself; nothing is written beside the game
    io.LogFilename = nullptr;
    io.BackendRendererName = "deepdrop-drawlist";
    // Tells ImGui that vertex offsets are honoured, so it may split large meshes; the conversion
    // to draw commands has to add each command's offset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // A drag inside the panel works its controls; only the title bar moves it.
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // Kept at scale 1 because ScaleAllSizes multiplies in place: scaling an already scaled style
    // would compound with each resize.
    baseStyle_ = std::make_unique<ImGuiStyle>();
    MakeStyle(*baseStyle_);
    ImGui::GetStyle() = *baseStyle_;
    if (previous)
        ImGui::SetCurrentContext(previous);
}

DebugPanel::~DebugPanel() {
    // Filters that still hold the link see null from here on and pass new touches to the game.
    link_->panel = nullptr;
    ImGui::DestroyContext(context_);
}

void DebugPanel::SetShown(bool shown) {
    // A repeated call must not throw away queued input or the window's rectangle.
    if (shown == shown_)
        return;
    shown_ = shown;
    // Everything tied to the previous showing goes: AppendTo has no stale frame to draw, old
    // touches are not replayed, and Contains is false until a new frame has placed the window.
    built_ = false;
    pending_.clear();
    buttonDown_ = false;
    mouse_.reset();
    controls_.clear();
    window_.reset();
}

std::unique_ptr<PointerSource> DebugPanel::FilterPointer(std::unique_ptr<PointerSource> inner) {
    return std::make_unique<Filter>(link_, std::move(inner));
}

// Only queues the event; ApplyPointer may spread a queue over several frames.
void DebugPanel::Take(const PointerEvent& event) {
    pending_.push_back(event);
}

bool DebugPanel::Contains(Vec2 screenPoint) const {
    if (!shown_ || !window_)
        return false;
    const float x = screenPoint.x;
    // The same flip as in ToImGui, with the height of the last frame built. The right and bottom
    // edges below are exclusive.
    const float y = static_cast<float>(screenHeight_) - screenPoint.y;
    return x >= static_cast<float>(window_->x) &&
           x < static_cast<float>(window_->x + window_->width) &&
           y >= static_cast<float>(window_->y) &&
           y < static_cast<float>(window_->y + window_->height);
}

bool DebugPanel::WantsTextInput() const {
    if (!shown_ || !built_)
        return false;
    // ImGui's functions work on the current context, so each entry point selects the panel's own
    // first. It stays selected afterwards.
    ImGui::SetCurrentContext(context_);
    return ImGui::GetIO().WantTextInput;
}

std::optional<PixelRect> DebugPanel::WindowRect() const {
    return shown_ ? window_ : std::nullopt;
}

// Runs a callback and returns whether it finished. Exceptions stop here because one that escaped
// mid-frame would skip the End and PopID calls ImGui needs. A given what is logged only on its
// first failure, since a broken getter would otherwise log every frame.
template <class F>
bool DebugPanel::Guarded(const std::string& what, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        if (failed_.insert(what).second)
            Log::Error("The debug panel's " + what + " failed: " + e.what());
    } catch (...) {
        if (failed_.insert(what).second)
            Log::Error("The debug panel's " + what + " failed");
    }
    return false;
}

void DebugPanel::Rescale(int screenHeight) {
    const float scale = std::clamp(static_cast<float>(screenHeight) / kLayoutHeight, 0.25f, 4.0f);
    // Small changes in height don't justify rebuilding the font atlas. The comparison is with the
    // scale last applied, so slow drift still adds up to a rebuild; the missing texture forces the
    // first one.
    if (std::abs(scale - scale_) < 0.01f && fontTexture_)
        return;
    scale_ = scale;
    ImGuiStyle& style = ImGui::GetStyle();
    // Starts again from the unscaled base, which drops the previous scale.
    style = *baseStyle_;
    style.ScaleAllSizes(scale);

    // A font drawn at its size reads better than one stretched to it.
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    // Never below 8 pixels: at scale 0.25 the font would be 6 and becomes 8, at scale 0.5 it is
    // 12.
    config.SizePixels = std::max(8.0f, std::round(kFontPixels * scale));
    config.OversampleH = 2;
    const std::filesystem::path file = SdlTextRasterizer::FontFile(kFontName, false);
    ImFont* font = nullptr;
    if (!file.empty())
        font = io.Fonts->AddFontFromFileTTF(file.c_str(), config.SizePixels, &config);
    // With no font file, or one that fails to load, ImGui's built-in font keeps the panel usable.
    if (!font)
        io.Fonts->AddFontDefault(&config);
    io.Fonts->Build();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    Image image(width, height);
    // Relies on Image storing four bytes a pixel, as the atlas data does. The source belongs to
    // the atlas, so the copy has to come before ClearTexData.
    std::memcpy(image.Pixels().data(), pixels, image.Pixels().size_bytes());
    if (fontTexture_)
        fontTexture_->SetPixels(std::move(image));
    else
        fontTexture_ = std::make_shared<Texture>("debug-panel-font", std::move(image));
    // The texture id is the raw pointer, so fontTexture_ must stay alive for as long as draw data
    // refers to it.
    io.Fonts->SetTexID(static_cast<ImTextureID>(fontTexture_.get()));
    io.Fonts->ClearTexData();
    // The window's position and size depend on the scale, so DrawWindow has to set them anew.
    placeWindow_ = true;
}

// Feeds queued touches to ImGui with at most one button change a frame, as a press and release
// within one frame would go unseen. A quick tap at a new place takes three frames: the first moves
// the mouse there, the second presses, the third releases.
void DebugPanel::ApplyPointer(int screenHeight) {
    ImGuiIO& io = ImGui::GetIO();
    bool changed = false;  // the button, this frame
    bool moved = false;
    // Counts the events consumed; a break leaves the current one in the queue for the next frame.
    std::size_t used = 0;
    for (; used < pending_.size(); ++used) {
        const PointerEvent& event = pending_[used];
        const ImVec2 at = ToImGui(event.position, screenHeight);
        const Vec2 point{at.x, at.y};
        if (event.phase == PointerPhase::Down && !buttonDown_) {
            if (changed)
                break;
            // A press lands where the mouse already is: ImGui decides what is under it
            // from the frame before (a tab, say, takes a press only where the mouse
            // hovered), as a real mouse gets there before it presses.
            if (mouse_ != point) {
                mouse_ = point;
                moved = true;
                break;
            }
            buttonDown_ = changed = true;
        } else if (event.phase == PointerPhase::Up) {
            // A release without a press is ignored, as when the panel was hidden and shown again
            // during a touch.
            if (!buttonDown_)
                continue;
            if (changed)
                break;
            buttonDown_ = false;
            changed = true;
        }
        mouse_ = point;
        moved = true;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    // Between the panel's touches the mouse is where it hovers, or nowhere.
    if (!moved && !buttonDown_ && pending_.empty()) {
        mouse_.reset();
        if (hover_) {
            const ImVec2 at = ToImGui(*hover_, screenHeight);
            mouse_ = Vec2{at.x, at.y};
        }
    }
    // -FLT_MAX is ImGui's way of saying there is no mouse.
    io.MousePos = mouse_ ? ImVec2(mouse_->x, mouse_->y) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int button = 0; button < IM_ARRAYSIZE(io.MouseDown); ++button)
        io.MouseDown[button] = button == 0 && buttonDown_;
}

void DebugPanel::BuildFrame(float deltaSeconds, int screenWidth, int screenHeight) {
    if (!shown_)
        return;
    // Cleared before the size check, so a screen without area leaves nothing for AppendTo to draw.
    built_ = false;
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    ImGui::SetCurrentContext(context_);
    // Has to precede NewFrame, because the font atlas must not change while a frame is being
    // built.
    Rescale(screenHeight);
    if (platformFrame_)
        platformFrame_();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    io.DisplayFramebufferScale = {1, 1};
    // ImGui needs a positive time step: zero, negative and non-finite values become a sixtieth of
    // a second, and a long pause counts as one second at most.
    io.DeltaTime = std::isfinite(deltaSeconds) && deltaSeconds > 0 ? std::min(deltaSeconds, 1.0f)
                                                                   : 1.0f / 60.0f;
    screenHeight_ = screenHeight;
    ApplyPointer(screenHeight);
    ImGui::NewFrame();
    DrawWindow(screenWidth, screenHeight);
    ImGui::Render();
    // Not simply true: the close button may have hidden the panel during DrawWindow.
    built_ = shown_;
}

void DebugPanel::AppendTo(DrawList& list, OutputSize size) {
    if (!shown_ || !built_)
        return;
    ImGui::SetCurrentContext(context_);
    if (const ImDrawData* data = ImGui::GetDrawData())
        AppendImGuiDrawData(*data, size, list);
}

// Call it right after the control, since ImGui reports the rectangle of the last item submitted.
void DebugPanel::Record(const std::string& page, const std::string& name) {
    controls_.push_back(
        {page, name, ToPixelRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax())});
}

void DebugPanel::DrawWindow(int screenWidth, int screenHeight) {
    const float s = scale_;
    // Set only after a rescale; in other frames the window stays where the user dragged it.
    if (placeWindow_) {
        // Leaves a margin on both sides: at scale 1 a screen 400 wide gives min(470, 400 - 32) =
        // 368.
        const float width =
            std::min(kWindowWidth * s, static_cast<float>(screenWidth) - 2 * kWindowX * s);
        const float height =
            std::min(kWindowHeight * s, static_cast<float>(screenHeight) - kWindowY * s);
        ImGui::SetNextWindowPos({kWindowX * s, kWindowY * s}, ImGuiCond_Always);
        // The lower bound keeps the size positive on screens smaller than the margins.
        ImGui::SetNextWindowSize({std::max(width, 1.0f), std::max(height, 1.0f)}, ImGuiCond_Always);
        placeWindow_ = false;
    }
    controls_.clear();
    bool open = true;
    if (ImGui::Begin(kTitle, &open, ImGuiWindowFlags_NoSavedSettings)) {
        if (ImGui::BeginTabBar("pages")) {
            for (const OptionRegistry::PagePtr& page : registry_.Pages()) {
                // The page's address serves as the id, so two pages with the same title remain
                // separate tabs.
                ImGui::PushID(page.get());
                const bool selected = ImGui::BeginTabItem(page->title.c_str());
                // Before DrawPage, whose controls would replace the tab as the last item.
                Record(kTabsPage, page->title);
                if (selected) {
                    DrawPage(*page);
                    ImGui::EndTabItem();
                }
                ImGui::PopID();
            }
            const bool selected = ImGui::BeginTabItem(kEnginePageTitle);
            Record(kTabsPage, kEnginePageTitle);
            if (selected) {
                DrawEnginePage();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    window_ =
        ToPixelRect(ImGui::GetWindowPos(), {ImGui::GetWindowPos().x + ImGui::GetWindowSize().x,
                                            ImGui::GetWindowPos().y + ImGui::GetWindowSize().y});
    // Begin needs its End even when it returns false, unlike the tab bar and tab items, which are
    // ended only when they were opened.
    ImGui::End();
    // After window_ is stored, because SetShown clears it; the other way round a closed panel
    // would keep its rectangle.
    if (!open)
        SetShown(false);
}

void DebugPanel::DrawPage(const OptionPage& page) {
    // Uncategorised first, then each category where it first appears.
    std::vector<std::string> categories{""};
    // Properties in categories B, none, A, B give the order none, B, A.
    for (const OptionProperty& property : page.properties)
        if (std::find(categories.begin(), categories.end(), property.category) == categories.end())
            categories.push_back(property.category);
    // Measured over the whole page, so controls line up across categories.
    float labelWidth = 0;
    for (const OptionProperty& property : page.properties)
        labelWidth = std::max(labelWidth, ImGui::CalcTextSize(property.name.c_str()).x);
    labelWidth += ImGui::GetStyle().ItemSpacing.x * 2;
    for (const std::string& category : categories) {
        bool heading = false;
        for (const OptionProperty& property : page.properties) {
            if (property.category != category)
                continue;
            if (!category.empty() && !heading) {
                ImGui::Spacing();
                ImGui::TextDisabled("%s", category.c_str());
                ImGui::Separator();
                heading = true;
            }
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(property.name.c_str());
            ImGui::SameLine(labelWidth);
            // A tiny negative width makes the control reach the right edge of the window.
            ImGui::SetNextItemWidth(-FLT_MIN);
            DrawProperty(page, property);
        }
    }
}

void DebugPanel::DrawProperty(const OptionPage& page, const OptionProperty& property) {
    // Every control is labelled "##value", so the property's name tells them apart; names should
    // be unique within a page.
    ImGui::PushID(property.name.c_str());
    const std::string what = "property " + page.title + "." + property.name;
    std::visit(
        [&](const auto& option) {
            using Option = std::decay_t<decltype(option)>;
            if constexpr (std::is_same_v<Option, FloatOption>) {
                // Stands in when there is no getter or the getter throws. Values are read again
                // each frame, so changes made by the game show up here.
                float value = option.min;
                if (option.get)
                    Guarded(what, [&] { value = option.get(); });
                if (ImGui::SliderFloat("##value", &value, option.min, option.max, "%.2f",
                                       ImGuiSliderFlags_AlwaysClamp) &&
                    option.set)
                    Guarded(what, [&] { option.set(std::clamp(value, option.min, option.max)); });
            } else if constexpr (std::is_same_v<Option, IntOption>) {
                // An entry below option.least is dropped without calling set.
                int value = 0;
                if (option.get)
                    Guarded(what, [&] { value = option.get(); });
                // Committed with Enter or a step button, not at every key.
                if (ImGui::InputInt("##value", &value, 1, 10,
                                    ImGuiInputTextFlags_EnterReturnsTrue) &&
                    option.set && (!option.least || value >= *option.least))
                    Guarded(what, [&] { option.set(value); });
            } else {
                // Takes whatever is neither a float nor an int option, so a new option type needs
                // its own branch above.
                bool value = false;
                if (option.get)
                    Guarded(what, [&] { value = option.get(); });
                if (ImGui::Checkbox("##value", &value) && option.set)
                    Guarded(what, [&] { option.set(value); });
            }
        },
        property.value);
    Record(page.title, property.name);
    ImGui::PopID();
}

void DebugPanel::DrawEnginePage() {
    EngineStats stats;
    // Both a missing source and one that throws end in "No readings".
    const bool known = stats_ && Guarded("engine readings", [&] { stats = stats_(); });
    if (!known) {
        ImGui::TextDisabled("No readings");
    } else if (ImGui::BeginTable("engine", 2, ImGuiTableFlags_SizingFixedFit)) {
        auto row = [](const char* label, const char* value) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextDisabled("%s", label);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(value);
        };
        // One buffer for all rows: each call of number overwrites it, so row has to draw the text
        // before the next call.
        char text[64];
        auto number = [&text](const char* format, auto value) -> const char* {
            // The format must match the type passed in: %zu for the size_t counts, %d for the int
            // ones.
            std::snprintf(text, sizeof text, format, value);
            return text;
        };
        row("Frame time",
            stats.frameMeanMs ? number("%.2f ms mean", *stats.frameMeanMs) : "not measured yet");
        row("", stats.frameP99Ms ? number("%.2f ms p99", *stats.frameP99Ms) : "");
        row("Allocations", stats.allocationsPerFrame
                               ? number("%.1f a frame", *stats.allocationsPerFrame)
                               : "not counted in this build");
        row("Objects", number("%zu live", stats.objects));
        row("Components", number("%zu", stats.components));
        row("Physics bodies", number("%d", stats.bodies));
        row("Contacts", number("%d touching", stats.contacts));
        row("Draw batches", number("%d", stats.drawBatches));
        // Kilobytes to MiB: 204800 becomes 200.0.
        row("Memory", stats.residentKb ? number("%.1f MiB resident",
                                                static_cast<double>(*stats.residentKb) / 1024.0)
                                       : "not known");
        ImGui::EndTable();
    }
    ImGui::Spacing();
    ImGui::BeginDisabled(!screenshot_);
    const bool clicked = ImGui::Button(kScreenshotButton);
    ImGui::EndDisabled();
    // EndDisabled submits no item, so the last one is still the button.
    Record(kEnginePageTitle, kScreenshotButton);
    // The message is kept and drawn in later frames too; if the callback throws, the previous one
    // stays.
    if (clicked && screenshot_)
        Guarded("screenshot", [&] { screenshotMessage_ = screenshot_(); });
    if (!screenshotMessage_.empty())
        ImGui::TextWrapped("%s", screenshotMessage_.c_str());
}

}  // namespace engine
