// Choosing between X and Wayland, once, at start: the compositor is asked, within a bound, for
// what SDL needs before SDL is started on it, since SDL 2.26 crashes on a compositor without a
// seat and waits without end on one that never answers.
#include <SDL.h>
#include <SDL_error.h>
#include <SDL_hints.h>
#include <SDL_video.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/poll.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "scene.h"
#include "toolkit.h"

namespace {
constexpr auto kAnswerBound = std::chrono::seconds(5);  // for the compositor's first answer

struct Globals {
  bool compositor = false;
  bool shell = false;  // xdg_wm_base, the desktop's windows
  bool seat = false;
  bool decorations = false;  // zxdg_decoration_manager_v1: it can be asked to frame windows
};

void globalCallback(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/,
                    const char* interface, std::uint32_t /*version*/) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, "wl_compositor") == 0) globals->compositor = true;
  if (std::strcmp(interface, "xdg_wm_base") == 0) globals->shell = true;
  if (std::strcmp(interface, "wl_seat") == 0) globals->seat = true;
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) globals->decorations = true;
}

void globalRemoveCallback(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

void doneCallback(void* data, wl_callback* /*callback*/, std::uint32_t /*serial*/) {
  *static_cast<bool*>(data) = true;
}

const wl_registry_listener kRegistryListener = {globalCallback, globalRemoveCallback};
const wl_callback_listener kDoneListener = {doneCallback};

// Reads the compositor's answers until `done`, or until the bound; false on an error or no answer.
bool awaitAnswer(wl_display* display, const bool& done) {
  const auto deadline = std::chrono::steady_clock::now() + kAnswerBound;
  while (!done) {
    if (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) return false;
      continue;
    }
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd socket = {wl_display_get_fd(display), POLLIN, 0};
    if (left.count() <= 0 || poll(&socket, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(display);
      return false;
    }
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
      return false;
  }
  return true;
}

// Whether the compositor named by WAYLAND_DISPLAY has what the programs need; `why` says what it
// lacks. `globals` says what it offers.
bool compositorUsable(std::string& why, Globals& globals) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    why = "cannot be reached";
    return false;
  }
  bool done = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_callback* sync = wl_display_sync(display);
  wl_callback_add_listener(sync, &kDoneListener, &done);
  const bool answered = awaitAnswer(display, done);
  wl_callback_destroy(sync);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered)
    why = "did not answer";
  else if (!globals.compositor || !globals.shell)
    why = "offers no desktop windows (xdg-shell)";
  else if (!globals.seat)
    why = "has no seat, so no keyboard";
  return answered && globals.compositor && globals.shell && globals.seat;
}

// Whether a GPU can be drawn with: one of DRM's render nodes opens.
bool renderNodeOpens() {
  for (int minor = 128; minor < 192; ++minor) {
    const std::string node = "/dev/dri/renderD" + std::to_string(minor);
    const int fd = open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      return true;
    }
  }
  return false;
}

// SDL on Wayland, with desktop OpenGL through EGL; `why` says what failed.
bool sdlStarted(const Globals& globals, std::string& why) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // TERM and INT end the program, as on X
  // SDL2's interface over SDL3 (sdl2-compat) takes window sizes as the output's pixels, so that
  // F11's window would be half its size at scale 2. Sizes in the desktop's logical pixels, over
  // the buffers' own, are what SDL2 gives and the shell expects; SDL2 itself knows no such hint.
  SDL_SetHintWithPriority("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY", "0", SDL_HINT_OVERRIDE);
  // Where the compositor can be asked to frame the window, SDL asks; if it answers that the
  // window should frame itself (cage does), SDL 2.26 destroys the window to remake it through
  // libdecor, and in cage none comes back: the screen stays black. Such a window goes unframed.
  // A compositor that cannot be asked (GNOME's, weston) gets libdecor's frame from the start.
  if (globals.decorations) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
  // The compositor matches the window to its menu entry by this name.
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kProgram.name, 0);
  // Without a GPU, Mesa 26's EGL looks for one through the compositor, then through Vulkan, and
  // prints each failure before it settles on its software renderer; asked for that renderer at
  // once, it prints nothing. A user's own setting stands.
  if (!renderNodeOpens()) setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0) return true;
  why = std::string("cannot be drawn on: ") + SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

bool choose() {
  // A copy: setenv, below, may move the environment and leave getenv's pointer dangling.
  const char* named = std::getenv("WAYLAND_DISPLAY");
  if (named == nullptr || *named == '\0') return false;
  const std::string wayland = named;
  std::string why;
  Globals globals;
  if (compositorUsable(why, globals) && sdlStarted(globals, why)) return true;
  const char* x = std::getenv("DISPLAY");
  if (x != nullptr && *x != '\0') return false;
  std::fprintf(stderr, "%s: the Wayland display '%s' %s, and no X display is set\n", kProgram.name,
               wayland.c_str(), why.c_str());
  std::exit(1);
}
}  // namespace

bool onWayland() {
  static const bool chosen = choose();
  return chosen;
}
