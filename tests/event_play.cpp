// Decoding events from bytes, playing them through the callbacks, and checking the scene and the
// recorded calls after each one against the model.
#include "event_play.h"

#include <GL/freeglut_std.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "callbacks.h"
#include "random.h"
#include "recorder.h"
#include "scene.h"

namespace events {
namespace {

// The ASCII code of Esc; next() turns it into 0, so a random run never ends the process.
constexpr int kEscape = 27;
// The four arrows appear twice, so a pick below 200 lands on an arrow 8 times in 25, and on F11
// once in 25.
constexpr int kKnownSpecial[] = {
    GLUT_KEY_F1,     GLUT_KEY_F2,      GLUT_KEY_F3,        GLUT_KEY_F4,    GLUT_KEY_F5,
    GLUT_KEY_F6,     GLUT_KEY_F7,      GLUT_KEY_F8,        GLUT_KEY_F9,    GLUT_KEY_F10,
    GLUT_KEY_F11,    GLUT_KEY_F12,     GLUT_KEY_LEFT,      GLUT_KEY_UP,    GLUT_KEY_RIGHT,
    GLUT_KEY_DOWN,   GLUT_KEY_PAGE_UP, GLUT_KEY_PAGE_DOWN, GLUT_KEY_HOME,  GLUT_KEY_END,
    GLUT_KEY_INSERT, GLUT_KEY_LEFT,    GLUT_KEY_UP,        GLUT_KEY_RIGHT, GLUT_KEY_DOWN};
// 25 entries; next() takes pick modulo this count.
constexpr int kKnownSpecialCount = sizeof kKnownSpecial / sizeof kKnownSpecial[0];
// Beyond this height a float's spacing reaches 0.125, and a gap of one cell may stop closing.
constexpr float kExactCameraLimit = 1048576.0f;

// Growth the brush gives the cell (dx, dy) away from the cursor in one frame, in grid units.
float brushAmount(int dx, int dy) {
  // In a centre-only program, only the cursor cell grows, whatever its neighbours.
  if (kProgram.brush == Brush::centreOnly) return dx == 0 && dy == 0 ? 0.1f : 0.0f;
  // Outside the 3 × 3 block around the cursor, nothing grows.
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0.0f;
  if (dx == 0 && dy == 0) return 0.1f;
  // Edge neighbours get 0.06 and corners 0.03: (1, 0) gives 0.06, (1, 1) gives 0.03.
  return dx == 0 || dy == 0 ? 0.06f : 0.03f;
}

// The camera may close on its target or stay; it may never pass it or move away.
std::string checkFollow(const char* name, float before, float after, float target) {
  // Gaps are taken in double. A sign change means the camera passed the target, and a larger
  // magnitude means it moved away. With before 3, after 6 and target 5, the gap goes from 2 to -1:
  // passed. With after 2 instead, the gap goes from 2 to 3: moved away.
  const double gapBefore = double(target) - double(before);
  const double gapAfter = double(target) - double(after);
  std::ostringstream out;
  // Tested first, because a NaN makes every comparison below false and would pass unreported.
  if (!std::isfinite(after)) {
    out << name << " is not finite";
  } else if ((gapBefore >= 0 && (gapAfter < 0 || gapAfter > gapBefore)) ||
             (gapBefore < 0 && (gapAfter > 0 || gapAfter < gapBefore))) {
    out << name << " went from " << before << " to " << after << " toward " << target;
  } else if (std::fabs(gapBefore) >= 1.0 && std::fabs(before) < kExactCameraLimit &&
             gapAfter == gapBefore) {
    // A gap of a whole cell or more that did not shrink at all is a stall. With before 10, after
    // 10 and target 12, the gap stays at 2. This is only checked below kExactCameraLimit, where
    // the float spacing still lets a move show.
    out << name << " stopped at " << before << ", a whole cell from " << target;
  }
  return out.str();
}

// Bit for bit, so that a NaN or a zero changing sign counts as a change.
std::uint32_t bits(float value) {
  std::uint32_t b;
  // memcpy, not a pointer cast, reads a float's bits as an integer with defined behaviour.
  std::memcpy(&b, &value, sizeof b);
  return b;
}

// Compares every cell bit for bit and stops at the first difference.
bool sameField(const Scene& a, const Scene& b) {
  for (int x = 0; x < kGridSize; ++x)
    for (int y = 0; y < kGridSize; ++y)
      if (bits(a.heights[x][y]) != bits(b.heights[x][y])) return false;
  return true;
}

// Only the first argCount arguments are looked at.
bool allFinite(const recorder::Call& call) {
  for (int n = 0; n < call.argCount; ++n)
    if (!std::isfinite(call.args[n])) return false;
  return true;
}

}  // namespace

// Reads one, two or three bytes, as many as the range needs, then keeps the value between 0 and
// most. For upTo(3), byte 10 gives 10 % 4 = 2. For upTo(8191), bytes 0x12 0x34 give 4660.
int ByteReader::upTo(int most) {
  unsigned value = byte();
  if (most > 255) value = value << 8 | byte();
  if (most > 65535) value = value << 8 | byte();
  return static_cast<int>(value % (static_cast<unsigned>(most) + 1));
}

Event ByteReader::next() {
  Event e;
  // The first byte picks the kind. Of the 16 values, 3 give key, 3 give special and 3 give timer
  // (11 to 13); every other kind gets 1.
  const int choice = byte() % 16;
  // Any int may arrive as a position: pointers outside the window, grabs, odd window systems.
  auto position = [this] {
    // A first byte below 200 gives -4096 to 4095 from two more bytes. Any other first byte gives
    // any 32-bit int from four more.
    const std::uint8_t width = byte();
    if (width < 200) return upTo(8191) - 4096;
    std::uint32_t v = 0;
    for (int n = 0; n < 4; ++n) v = v << 8 | byte();
    int signedValue;
    // Reinterprets the unsigned bits as int, so FF FF FF FF gives -1.
    std::memcpy(&signedValue, &v, sizeof v);
    return signedValue;
  };
  if (choice < 3) {
    e.kind = Kind::key;
    e.a = byte();
    if (e.a == kEscape) e.a = 0;  // Esc ends the process; the exit tests press it
  } else if (choice < 6) {
    e.kind = Kind::special;
    const int pick = byte();
    // A pick of 200 or more sends any int as a key code, read through position().
    e.a = pick < 200 ? kKnownSpecial[pick % kKnownSpecialCount] : position();
  } else if (choice == 6) {
    e.kind = Kind::arrowRun;
    // One of the four arrows, which GLUT numbers in a row starting at GLUT_KEY_LEFT.
    e.a = GLUT_KEY_LEFT + upTo(3);
    // Runs of 1 to 300 presses.
    e.b = 1 + upTo(299);
  } else if (choice == 7) {
    e.kind = Kind::mouse;
    e.a = upTo(7) - 1;  // -1 to 6: the three buttons, the wheel's 3 and 4, and more
    e.b = upTo(3) - 1;  // GLUT_DOWN, GLUT_UP and values GLUT never sends
  } else if (choice == 8) {
    e.kind = Kind::motion;
  } else if (choice == 9) {
    e.kind = Kind::reshape;
    // Picks 0 to 4 take these zero or extreme sizes; picks 5 to 9 take each side from 0 to 4096.
    static const int kSizes[][2] = {{0, 0}, {1, 100000}, {100000, 1}, {0, 480}, {640, 0}};
    const int pick = upTo(9);
    e.a = pick < 5 ? kSizes[pick][0] : upTo(4096);
    e.b = pick < 5 ? kSizes[pick][1] : upTo(4096);
  } else if (choice == 10) {
    e.kind = Kind::display;
  } else if (choice < 14) {
    e.kind = Kind::timer;
  } else if (choice == 14) {
    e.kind = Kind::f11Flood;
    // 1 to 256 presses of F11 in one event.
    e.a = 1 + upTo(255);
  } else {
    e.kind = Kind::windowMoved;
    // Position from -1000 to 3000, size from 0 to 4000.
    e.a = upTo(4000) - 1000;
    e.b = upTo(4000) - 1000;
    e.c = upTo(4000);
    e.d = upTo(4000);
  }
  // Reshape and windowMoved keep c and d for themselves; every other kind takes a pointer position
  // there.
  if (e.kind != Kind::reshape && e.kind != Kind::windowMoved) {
    e.c = position();
    e.d = position();
  }
  return e;
}

// The model starts from the scene's own cursor, mode and saved geometry. before_ holds a copy that
// play refreshes before each event.
Player::Player(Scene& scene)
    : scene_(scene),
      before_(std::make_unique<Scene>(scene)),
      cursorX_(scene.cursorX),
      cursorY_(scene.cursorY),
      fullScreen_(scene.fullScreen),
      savedX_(scene.savedX),
      savedY_(scene.savedY),
      savedWidth_(scene.savedWidth),
      savedHeight_(scene.savedHeight) {}

std::string Player::play(const Event& e) {
  *before_ = scene_;
  // Cleared so that checkCalls counts only this event's calls.
  recorder::calls().clear();
  // Set to 1 by the events that run a frame. checkCalls expects that many buffer swaps.
  int framesNow = 0;
  bool left = false;  // this event left full screen at least once
  // The model is updated before the callback runs. On entering full screen, it saves the recorded
  // window, as the scene should. On leaving, it marks left so that the restore is checked.
  auto pressF11 = [&] {
    fullScreen_ = !fullScreen_;
    if (fullScreen_) {
      const recorder::Window& w = recorder::glut().window;
      savedX_ = w.x;
      savedY_ = w.y;
      savedWidth_ = w.width;
      savedHeight_ = w.height;
    } else {
      left = true;
    }
    specialCallback(GLUT_KEY_F11, e.c, e.d);
  };

  // Clamped to 0 to kGridLast. Any non-arrow key leaves the model as it is.
  auto pressArrow = [&](int key) {
    if (key == GLUT_KEY_LEFT && cursorX_ > 0) --cursorX_;
    if (key == GLUT_KEY_RIGHT && cursorX_ < kGridLast) ++cursorX_;
    if (key == GLUT_KEY_DOWN && cursorY_ > 0) --cursorY_;
    if (key == GLUT_KEY_UP && cursorY_ < kGridLast) ++cursorY_;
    specialCallback(key, e.c, e.d);
  };

  switch (e.kind) {
    case Kind::key:
      keyboardCallback(static_cast<unsigned char>(e.a), e.c, e.d);
      break;
    case Kind::special:
      if (e.a == GLUT_KEY_F11) {
        pressF11();
        break;
      }
      pressArrow(e.a);  // the model moves the cursor for arrows; other keys must change nothing
      break;
    case Kind::arrowRun:
      for (int n = 0; n < e.b; ++n) pressArrow(e.a);
      break;
    case Kind::mouse:
      mouseCallback(e.a, e.b, e.c, e.d);
      break;
    case Kind::motion:
      motionCallback(e.c, e.d);
      break;
    case Kind::reshape:
      reshapeCallback(e.a, e.b);
      framesNow = 1;
      break;
    case Kind::display:
      displayCallback();
      framesNow = 1;
      break;
    case Kind::timer:
      recorder::fireTimer();
      framesNow = 1;
      break;
    case Kind::f11Flood:
      for (int n = 0; n < e.a; ++n) pressF11();
      break;
    case Kind::windowMoved:
      // Skipped in full screen, so the window geometry seen after leaving is whatever the program
      // restored.
      if (!fullScreen_) recorder::glut().window = {e.a, e.b, e.c, e.d};
      break;
  }
  frames_ += framesNow;

  std::ostringstream out;
  const Scene& s = scene_;
  if (s.cursorX < 0 || s.cursorX > kGridLast || s.cursorY < 0 || s.cursorY > kGridLast)
    out << "cursor off the grid at " << s.cursorX << ", " << s.cursorY << "; ";
  if (s.cursorX != cursorX_ || s.cursorY != cursorY_)
    out << "cursor at " << s.cursorX << ", " << s.cursorY << " instead of " << cursorX_ << ", "
        << cursorY_ << "; ";
  if (s.fullScreen != fullScreen_) out << "full-screen flag is " << s.fullScreen << "; ";
  if (s.savedX != savedX_ || s.savedY != savedY_ || s.savedWidth != savedWidth_ ||
      s.savedHeight != savedHeight_)
    out << "saved geometry " << s.savedX << ", " << s.savedY << ", " << s.savedWidth << " x "
        << s.savedHeight << " instead of " << savedX_ << ", " << savedY_ << ", " << savedWidth_
        << " x " << savedHeight_ << "; ";
  const recorder::Window& w = recorder::glut().window;
  // Checked only if the event left full screen and ends windowed. A flood of 3 presses from
  // windowed ends in full screen, so it is not checked although left is true.
  if (left && !fullScreen_ &&
      (w.x != savedX_ || w.y != savedY_ || w.width != savedWidth_ || w.height != savedHeight_))
    out << "window not restored to the saved geometry; ";
  // The view must take the reshape's size as given, even 0 × 0 or 1 × 100000.
  if (e.kind == Kind::reshape && (s.viewWidth != e.a || s.viewHeight != e.b))
    out << "view size not recorded; ";
  if (framesNow == 0) {
    // An event without a frame must leave every height and the camera unchanged, bit for bit.
    if (!sameField(s, *before_) || bits(s.camX) != bits(before_->camX) ||
        bits(s.camY) != bits(before_->camY) || bits(s.camZ) != bits(before_->camZ))
      out << "the field or camera changed without a frame; ";
  } else {
    out << checkFrame(*before_);
  }
  out << checkCalls(framesNow);
  return out.str();
}

// Checks one frame against the model's cursor. The next scene's heights and camera are expected
// from before and the brush.
std::string Player::checkFrame(const Scene& before) const {
  const Scene& s = scene_;
  std::ostringstream out;
  for (int x = 0; x < kGridSize; ++x)
    for (int y = 0; y < kGridSize; ++y) {
      const float was = before.heights[x][y];
      const float now = s.heights[x][y];
      const float amount = brushAmount(x - cursorX_, y - cursorY_);
      // Float addition as the frame does it: a cursor cell at 0.5 must become exactly 0.5f + 0.1f.
      const float expected = amount > 0.0f ? was + amount : was;
      // The negated comparisons also fail on NaN. The report stops at the first bad cell.
      if (!(now >= was) || !(now >= 0.0f) || !std::isfinite(now) || now != expected) {
        out << "cell " << x << ", " << y << " went from " << was << " to " << now << " instead of "
            << expected << "; ";
        return out.str();
      }
    }
  out << checkFollow("camX", before.camX, s.camX, static_cast<float>(cursorX_));
  out << checkFollow("camY", before.camY, s.camY, static_cast<float>(cursorY_));
  // Only nine-cell programs follow the cursor cell's new height. The others must leave camZ's bits
  // as they were.
  if (kProgram.brush == Brush::nineCell) {
    out << checkFollow("camZ", before.camZ, s.camZ, s.heights[cursorX_][cursorY_]);
  } else if (bits(s.camZ) != bits(before.camZ)) {
    out << "camZ moved in a program without camera height; ";
  }
  return out.str();
}

std::string Player::checkCalls(int expectedFrames) const {
  std::ostringstream out;
  int swaps = 0, pushes = 0, pops = 0, begins = 0, ends = 0;
  for (const recorder::Call& c : recorder::calls()) {
    // Each comparison adds 1 when true and 0 otherwise.
    swaps += c.name == "glutSwapBuffers";
    pushes += c.name == "glPushMatrix";
    pops += c.name == "glPopMatrix";
    begins += c.name == "glBegin";
    ends += c.name == "glEnd";
    if (!allFinite(c)) out << c.name << " got a value that is not finite; ";
  }
  if (swaps != expectedFrames)
    out << swaps << " buffer swaps for " << expectedFrames << " frames; ";
  if (pushes != pops) out << pushes << " pushes against " << pops << " pops; ";
  if (begins != ends) out << begins << " glBegin against " << ends << " glEnd; ";
  if (recorder::tally().nonFinite != 0) out << "a vertex or colour that is not finite; ";
  // After every event, as after startedScene, exactly one timer must be pending.
  if (recorder::glut().pendingTimers != 1) {
    out << recorder::glut().pendingTimers << " timers pending; ";
  }
  return out.str();
}

std::unique_ptr<Scene> startedScene() {
  recorder::reset();
  // Fixes the scene's random numbers, so one byte sequence always replays the same run.
  seedRandom(20261207);  // any fixed seed: the same bytes then give the same run
  auto scene = std::make_unique<Scene>();
  g_scene = scene.get();
  scene->init();
  // Arms the single timer that checkCalls expects to find pending.
  glutTimerFunc(framePeriod(), timerCallback, 0);
  recorder::storeVertices(false);
  recorder::calls().clear();
  return scene;
}

}  // namespace events
