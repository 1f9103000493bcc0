// The stand-in's bookkeeping: call records, their comparison and printing, GLUT's memory.
#include "recorder.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string_view>
#include <vector>

namespace recorder {

// Two calls match only when name, argument count, arguments and text all agree.
bool operator==(const Call& a, const Call& b) {
  return a.name == b.name && a.argCount == b.argCount && a.args == b.args && a.text == b.text;
}

// GoogleTest prints a Call through this overload in failure messages; %.17g gives enough digits
// that two different doubles never print alike.
void PrintTo(const Call& c, std::ostream* out) {
  *out << c.name << '(';
  if (!c.text.empty()) *out << '"' << c.text << '"';
  for (int i = 0; i < c.argCount; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", c.args[i]);
    *out << (i ? ", " : "") << number;
  }
  *out << ')';
}

// The arguments fill args in order and argCount counts them, so call("glutGet", {GLUT_WINDOW_X})
// has argCount 1 and no text.
Call call(std::string_view name, std::initializer_list<double> args) {
  Call c;
  c.name = name;
  for (double a : args) c.args[c.argCount++] = a;
  return c;
}

Call vertex(float x, float y, float z) {
  return call("glVertex3f", {x, y, z});
}

Call colour(float r, float g, float b, float a) {
  return call("glColor4f", {r, g, b, a});
}

std::vector<Call>& calls() {
  static std::vector<Call> all;
  return all;
}

Glut& glut() {
  static Glut state;
  return state;
}

namespace {
// While true, vertices and colours are recorded as calls; while false they are only counted in
// tally() and never reach calls().
bool g_storeVertices = true;

bool finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
}  // namespace

void storeVertices(bool store) {
  g_storeVertices = store;
}

VertexTally& tally() {
  static VertexTally counts;
  return counts;
}

// With storing off the vertex is counted, and counted again as non-finite if any coordinate is NaN
// or infinite.
void vertexCall(float x, float y, float z) {
  if (g_storeVertices) {
    calls().push_back(vertex(x, y, z));
    return;
  }
  ++tally().vertices;
  if (!finite({x, y, z})) ++tally().nonFinite;
}

void colourCall(float r, float g, float b, float a) {
  if (g_storeVertices) {
    calls().push_back(colour(r, g, b, a));
    return;
  }
  ++tally().colours;
  if (!finite({r, g, b, a})) ++tally().nonFinite;
}

// Returns all shared state to its start, including storing mode, so one test's records and
// registrations do not reach the next.
void reset() {
  calls().clear();
  glut() = Glut{};
  tally() = VertexTally{};
  g_storeVertices = true;
}

// Does nothing unless a timer is both armed and registered; the count drops before the callback
// runs, so a callback that rearms through glutTimerFunc leaves it unchanged.
void fireTimer() {
  Glut& g = glut();
  if (g.pendingTimers == 0 || g.timer == nullptr) return;
  --g.pendingTimers;
  g.timer(g.timerValue);
}

}  // namespace recorder
