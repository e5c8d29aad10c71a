#include "app/SdlWindow.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

namespace {

// The X11 side of an SDL window, when SDL runs on X11.
struct X11Window {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<X11Window> X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

// Whether a window manager looks after the screen: one that follows the desktop
// conventions (EWMH) names its check window on the root window.
bool WindowManagerRuns(const X11Window& x) {
    const Atom check = XInternAtom(x.display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(x.display, DefaultRootWindow(x.display), check, 0, 1, False,
                                      XA_WINDOW, &type, &format, &count, &after, &data);
    const bool found = rc == Success && data && count == 1;
    if (data)
        XFree(data);
    return found;
}

// Asked for by index, so that a render driver named in SDL_RENDER_DRIVER (the one that
// just failed) is not tried again.
int SoftwareDriverIndex() {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software")
            return i;
    }
    return -1;
}

}  // namespace

SdlWindow::SdlWindow(const std::string& title, const WindowPlacement& placement) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const IntRect& b = placement.bounds;
    const int x = placement.centered ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : b.x;
    const int y = placement.centered ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : b.y;
    window_ = SDL_CreateWindow(title.c_str(), x, y, b.width, b.height, flags);
    if (!window_)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 1, 1);
    windowed_ = b;
    if (!placement.fullscreen)
        windowed_ = Bounds();
    try {
        CreateRenderer();
    } catch (...) {
        SDL_DestroyWindow(window_);
        throw;
    }
}

SdlWindow::~SdlWindow() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlWindow::CreateRenderer() {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        engine::Log::Message(std::string("No accelerated renderer (") + SDL_GetError() +
                             "); drawing with SDL's software renderer");
        renderer_ = SDL_CreateRenderer(window_, SoftwareDriverIndex(), SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_)
        throw std::runtime_error(std::string("cannot make a renderer for the window: ") +
                                 SDL_GetError());
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

std::vector<IntRect> SdlWindow::UsableDisplayBounds() {
    std::vector<IntRect> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 || SDL_GetDisplayBounds(i, &r) == 0)
            displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return 60;
    return mode.refresh_rate;
}

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::IsMinimised() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen())
        return;
    if (fullscreen)
        windowed_ = Bounds();
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // SDL asks the window manager for full screen and takes its size at once; with no
    // window manager to do it the window kept its size and the picture, laid out for the
    // screen, was cropped. Then the window is given the screen's size here, so that what
    // the game lays out for is the size the window really has.
    if (fullscreen)
        if (const auto x = X11Of(window_); x && !WindowManagerRuns(*x)) {
            SDL_Rect screen{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) ==
                0) {
                XMoveResizeWindow(x->display, x->window, screen.x, screen.y,
                                  static_cast<unsigned>(screen.w), static_cast<unsigned>(screen.h));
                XRaiseWindow(x->display, x->window);
                XSync(x->display, False);
            }
        }
    if (!fullscreen) {
        // Not every window manager (nor the lack of one) gives the old bounds back.
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

IntRect SdlWindow::Bounds() const {
    IntRect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.width, &r.height);
    return r;
}

IntRect SdlWindow::WindowedBounds() const {
    if (IsFullscreen() ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
        return windowed_;
    return Bounds();
}

void SdlWindow::Track(const SDL_WindowEvent& event) {
    if (event.event != SDL_WINDOWEVENT_MOVED && event.event != SDL_WINDOWEVENT_SIZE_CHANGED)
        return;
    if (IsFullscreen() ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
        return;
    windowed_ = Bounds();
}

}  // namespace app
