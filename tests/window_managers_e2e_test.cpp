// Every program under the window managers people use, GNOME's, KDE's and XFCE's among them, and
// on a bare X server as a kiosk runs it: named by its class, full screen at start, F11 round trips
// that put the window back at the same place and size each time, and Esc. Under weston, a Wayland
// compositor, the size holds but the place is the compositor's. And on a server whose window
// manager has ended, as one that crashed leaves it.
// clang-format off
// Before Xlib, whose None and Bool macros would rename GoogleTest's own.
#include <gtest/gtest.h>
// clang-format on

#include <X11/X.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <tuple>

#include "desktop.h"
#include "program_on_desktop.h"

namespace {

using namespace desktop;

constexpr int kRoundTrips = 5;

class UnderWindowManager : public ProgramOnDesktop,
                           public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
 protected:
  void SetUp() override {
    windowManager = std::get<0>(GetParam());
    start(std::get<1>(GetParam()));
  }
};

TEST_P(UnderWindowManager, F11RoundTripsRestoreTheSameWindowEveryTime) {
  const std::string name = std::get<1>(GetParam());
  EXPECT_EQ(desk().windowClass(window), name + "/" + name);
  const Rect fullScreen = {0, 0, kScreenWidth, kScreenHeight};
  if (windowManager == "none") {
    // A kiosk has no mouse to move the keyboard's focus: the keys must reach the window wherever
    // the pointer is, here off the window once it leaves full screen.
    EXPECT_TRUE(desk().pointerHiddenAt(kScreenWidth - 1, kScreenHeight - 1));
  }
  desk().press(XK_F11);
  ASSERT_TRUE(waitUntil([&] { return desk().geometry(window) != fullScreen; }, Seconds(10)))
      << "F11 did not leave full screen";
  const Rect windowed = settledGeometry();
  if (windowManager == "none") {
    EXPECT_EQ(windowed, (Rect{100, 100, 640, 480}));  // exactly as created: nothing frames it
  } else if (windowManager == "i3") {
    // A tiling manager gives the window its tile, whatever size and place it asks for.
    EXPECT_GT(windowed.width, kScreenWidth / 2);
  } else {
    // The drawing area as created: 640 × 480, at (100, 100) give or take the frame, whose title
    // bar is up to 41 pixels high (kwin's).
    EXPECT_EQ(windowed.width, 640);
    EXPECT_EQ(windowed.height, 480);
    EXPECT_NEAR(windowed.x, 100, 50);
    EXPECT_NEAR(windowed.y, 100, 50);
  }
  for (int trip = 1; trip <= kRoundTrips; ++trip) {
    desk().press(XK_F11);
    ASSERT_TRUE(waitForGeometry(fullScreen)) << "round trip " << trip << ": not full screen";
    desk().press(XK_F11);
    ASSERT_TRUE(waitUntil([&] { return desk().geometry(window) != fullScreen; }, Seconds(10)));
    const Rect restored = settledGeometry();
    if (windowManager == "weston") {
      // Weston's X window manager moves a restored window 32 pixels up and left of where it is
      // asked to go, whatever its gravity; only the size is the program's to keep.
      EXPECT_EQ(restored.width, windowed.width) << "round trip " << trip;
      EXPECT_EQ(restored.height, windowed.height) << "round trip " << trip;
    } else {
      EXPECT_EQ(restored, windowed) << "round trip " << trip;
    }
  }
  expectEscapeEndsWithStatusZero();
}

// A window manager that crashes leaves the root naming its check window, which is gone with it.
// The program must take that for no window manager rather than ask the dead one for full screen.
class AfterWindowManagerEnded : public ProgramOnDesktop, public ::testing::Test {
 protected:
  void SetUp() override {
    windowManager = "none";
    Display* display = desk().display();
    const Window root = DefaultRootWindow(display);
    Window gone = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    for (Window named : {gone, root})
      XChangeProperty(display, named, check(), XA_WINDOW, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&gone), 1);
    XDestroyWindow(display, gone);
    XSync(display, False);
    start("sculpt_bands");
  }
  // The desktop is the bare one the other tests share.
  void TearDown() override {
    XDeleteProperty(desk().display(), DefaultRootWindow(desk().display()), check());
    XSync(desk().display(), False);
  }
  Atom check() const { return XInternAtom(desk().display(), "_NET_SUPPORTING_WM_CHECK", False); }
};

// Full screen at start (checked as it starts), then F11 pressed again as soon as the window has
// left full screen, as a key held down repeats it.
TEST_F(AfterWindowManagerEnded, FullScreenCoversTheScreenAtStartAndAfterQuickF11s) {
  const Rect fullScreen = {0, 0, kScreenWidth, kScreenHeight};
  for (int trip = 1; trip <= 3; ++trip) {
    desk().press(XK_F11);
    ASSERT_TRUE(waitForGeometry({100, 100, 640, 480}))
        << "round trip " << trip << ": F11 did not leave full screen";
    desk().press(XK_F11);
    ASSERT_TRUE(waitForGeometry(fullScreen))
        << "round trip " << trip
        << ": F11 did not come back to full screen: " << desk().geometry(window);
  }
  expectEscapeEndsWithStatusZero();
}

INSTANTIATE_TEST_SUITE_P(Desktops, UnderWindowManager,
                         ::testing::Combine(::testing::Values("openbox", "fluxbox", "icewm", "i3",
                                                              "mutter", "kwin", "xfwm4", "weston",
                                                              "none"),
                                            ::testing::Values("sculpt_lines", "sculpt_grey",
                                                              "sculpt_glow", "sculpt_bands")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param);
                         });

}  // namespace
