// OpenGL 1.1's immediate mode and GLU's two view functions, as the programs use them, over WebGL:
// vertices are transformed here and a whole frame goes to the browser in one upload.
#include <GL/gl.h>
#include <GL/glu.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "frame_array.h"
#include "smooth_lines.h"
#include "webgl.h"

namespace {
constexpr int kModelViewDepth = 32;  // matrices; the least GL 1.1 allows for each stack
constexpr int kProjectionDepth = 2;
constexpr double kPi = 3.14159265358979323846;

// Column-major 4 × 4, as GL keeps it: element (row r, column c) at [c * 4 + r].
struct Matrix {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

Matrix product(const Matrix& a, const Matrix& b) {
  Matrix p;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + r] * b.m[c * 4 + k];
      p.m[c * 4 + r] = sum;
    }
  return p;
}

struct Stack {
  Matrix matrices[kModelViewDepth];
  int top = 0;
  int depth = 0;  // matrices the stack can hold
};

// A vertex as the program gives it: the primitive's vertices are transformed together at glEnd,
// in one loop that keeps the matrix at hand.
struct GivenVertex {
  float x, y, z;
  std::uint8_t colour[4];
};

// A vertex of the open primitive: as WebGL draws it, and the sides of the clip volume it lies
// beyond, a bit each (outsideBits), so that a triangle is culled with one AND of three.
struct OpenVertex {
  SculptVertex vertex;
  std::uint32_t outside;
};

// Everything GL would remember between calls, the open primitive, and the frame's batch not yet
// sent.
struct State {
  Stack modelView{{}, 0, kModelViewDepth};
  Stack projection{{}, 0, kProjectionDepth};
  Stack* current = &modelView;
  std::uint8_t colour[4] = {255, 255, 255, 255};  // clamped to [0, 1] and scaled, as GL draws it
  GLenum primitive = 0;                           // 0 outside glBegin and glEnd
  Matrix transform;  // projection times model-view, fixed for one glBegin
  bool smoothLines = false;
  float lineWidth = 1.0f;  // pixels
  SculptViewport viewport;
  FrameArray<GivenVertex> given;     // the open primitive's vertices, as given
  FrameArray<OpenVertex> open;       // and transformed
  FrameArray<std::uint32_t> local;   // the open primitive's kept indices, into its own vertices
  FrameArray<std::uint32_t> number;  // each of its vertices' number in the batch, if kept
  FrameArray<SculptVertex> vertices;
  std::vector<SculptLineVertex> lineVertices;  // smoothed segments' quads
  FrameArray<std::uint32_t> indices;
  FrameArray<std::uint32_t> sentIndices;  // the last frame's, as webgl.js keeps them
  std::vector<SculptRange> ranges;
  // Smoothed segments that the context widens itself, by their ends' vertex numbers.
  std::uint32_t endsCapacity = 0;  // vertices; 0 where the context cannot
  FrameArray<std::uint32_t> pairs;
  FrameArray<std::uint32_t> sentPairs;  // the last frame's, as webgl.js keeps them
  std::size_t lastLines = 0;            // the last GL_LINES primitive's first pair, and its pairs
  std::uint32_t lastLinesCount = 0;
  FrameArray<float> positions;  // the ends, apart from the plain vertices, as the textures take
  FrameArray<std::uint8_t> colours;  // them: 4 floats and 4 bytes a vertex
};

// One record rather than a function's static: every vertex would test whether it was made yet.
State g_state;

Matrix& top() {
  Stack& s = *g_state.current;
  return s.matrices[s.top];
}

void multiply(const Matrix& by) {
  top() = product(top(), by);
}

// A NaN is 0, as the rasteriser clamps it; rounded half away from zero, as std::lround would,
// with neither a branch nor a conversion to an integer, each of which WebAssembly guards: the
// integer part of a float below 256 and what is left are exact, and 2^23 added to a whole float
// below 256 leaves it in the low bits.
std::uint8_t channel(float value) {
  const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
  const float scaled = clamped * 255.0f;
  const float whole = std::trunc(scaled);
  const float rounded = whole + (scaled - whole >= 0.5f ? 1.0f : 0.0f) + 8388608.0f;
  std::uint32_t bits;
  std::memcpy(&bits, &rounded, sizeof bits);
  return static_cast<std::uint8_t>(bits);
}

// Four floats, or four integers, as one value: WebAssembly's SIMD where the target has it, four
// lanes otherwise. GCC and Clang both take this form, so the native tests build the same code.
using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::int32_t __attribute__((vector_size(16)));

// The sides of the clip volume that a vertex, in clip coordinates, lies beyond, a bit each: -x
// and +x as 1 and 2, -y and +y as 4 and 8, -z and +z as 16 and 32. A NaN is beyond none, so a
// triangle with one goes to the GPU as it always did.
std::uint32_t outsideBits(Lanes p) {
  const Lanes w = __builtin_shufflevector(p, p, 3, 3, 3, 3);
  const LaneBits below = {1, 4, 16, 0}, above = {2, 8, 32, 0};
  LaneBits bits = ((p < -w) & below) | ((p > w) & above);
  bits |= __builtin_shufflevector(bits, bits, 2, 3, 0, 1);
  bits |= __builtin_shufflevector(bits, bits, 1, 0, 3, 2);
  return static_cast<std::uint32_t>(bits[0]);
}

std::uint32_t endCount() {
  return static_cast<std::uint32_t>(g_state.positions.size() / 4);
}

bool sameEnd(const SculptVertex& v, std::uint32_t end) {
  const State& s = g_state;
  return std::memcmp(v.position, &s.positions[std::size_t{end} * 4], sizeof v.position) == 0 &&
         std::memcmp(v.colour, &s.colours[std::size_t{end} * 4], sizeof v.colour) == 0;
}

// Where the context widens smoothed segments itself, a line primitive's vertices go to the ends
// and it becomes pairs of their numbers; tells how many. A GL_LINES primitive whose segments begin
// at the last one's second ends, vertex for vertex, as a grid's neighbouring lines do, takes those
// and keeps only its own second ends, so that a shared vertex goes to the GPU once.
std::uint32_t segmentEnds() {
  State& s = g_state;
  const auto count = static_cast<std::uint32_t>(s.open.size());
  const bool strip = s.primitive == GL_LINE_STRIP;
  const std::uint32_t segments = strip ? (count > 0 ? count - 1 : 0) : count / 2;
  const OpenVertex* v = s.open.data();
  const std::size_t before = s.pairs.size() / 2;
  bool shared = !strip && segments > 0 && s.lastLinesCount == segments;
  for (std::uint32_t n = 0; n < segments && shared; ++n)
    shared = sameEnd(v[2 * n].vertex, s.pairs[(s.lastLines + n) * 2 + 1]);
  // Each vertex that is kept goes to the next end, in the order drawn.
  std::uint32_t end = endCount();
  const std::uint32_t kept = segments == 0 ? 0 : strip ? count : shared ? segments : 2 * segments;
  float* position = s.positions.add(std::size_t{kept} * 4);
  std::uint8_t* colour = s.colours.add(std::size_t{kept} * 4);
  std::uint32_t* pair = s.pairs.add(std::size_t{segments} * 2);
  auto keep = [&](const OpenVertex& open) {
    std::memcpy(position, open.vertex.position, sizeof open.vertex.position);
    std::memcpy(colour, open.vertex.colour, sizeof open.vertex.colour);
    position += 4;
    colour += 4;
    return end++;
  };
  if (strip) {
    if (segments > 0) keep(v[0]);
    for (std::uint32_t i = 1; i <= segments; ++i, pair += 2) {
      pair[0] = end - 1;
      pair[1] = keep(v[i]);
    }
  } else {
    for (std::uint32_t n = 0; n < segments; ++n, pair += 2) {
      pair[0] = shared ? s.pairs[(s.lastLines + n) * 2 + 1] : keep(v[2 * n]);
      pair[1] = keep(v[2 * n + 1]);
    }
    s.lastLines = before;
    s.lastLinesCount = segments;
  }
  return segments;
}

// Writes a triangle of the open primitive at `at`; tells how many indices to keep of it: none where
// it lies wholly beyond one plane of the clip volume, where GL draws none of it. Most of a field
// lies outside the view, and the browser's GPU process would transform and clip every vertex of it
// each frame. Without a branch, which the edge of the view would mispredict.
std::uint32_t triangle(const OpenVertex* v, std::uint32_t* at, std::uint32_t a, std::uint32_t b,
                       std::uint32_t c) {
  at[0] = a;
  at[1] = b;
  at[2] = c;
  return (v[a].outside & v[b].outside & v[c].outside) == 0 ? 3 : 0;
}

void addSegment(std::uint32_t a, std::uint32_t b) {
  std::uint32_t* at = g_state.local.add(2);
  at[0] = a;
  at[1] = b;
}

// Appends the open primitive's vertices that its kept indices name to the batch, in the order
// drawn, and the indices numbered as the batch's: a frame of the same triangles on the screen
// gives the same indices.
void keepNamedVertices() {
  State& s = g_state;
  constexpr std::uint32_t kUnnamed = 0xffffffff;
  const std::size_t count = s.open.size();
  s.number.clear();
  std::uint32_t* number = s.number.add(count);
  std::fill(number, number + count, kUnnamed);
  for (std::size_t k = 0; k < s.local.size(); ++k) number[s.local[k]] = 0;
  // Without a branch, which a strip's kept and culled stretches would mispredict: each vertex is
  // written at the batch's next place, which moves on only past a named one.
  const auto first = static_cast<std::uint32_t>(s.vertices.size());
  SculptVertex* out = s.vertices.add(count);
  std::uint32_t next = 0;
  for (std::size_t v = 0; v < count; ++v) {
    out[next] = s.open[v].vertex;
    const std::uint32_t named = number[v] != kUnnamed;
    number[v] = first + next;
    next += named;
  }
  s.vertices.truncate(first + next);
  std::uint32_t* index = s.indices.add(s.local.size());
  for (std::size_t k = 0; k < s.local.size(); ++k) index[k] = number[s.local[k]];
}

// Adds `added` indices from `start` as a run, or to the last run where it is of the same kind.
void addRun(std::uint32_t mode, std::uint32_t kind, std::uint32_t start, std::uint32_t added) {
  State& s = g_state;
  if (added == 0) return;
  if (!s.ranges.empty() && s.ranges.back().mode == mode && s.ranges.back().kind == kind) {
    s.ranges.back().count += added;
  } else {
    s.ranges.push_back({mode, start, added, kind});
  }
}

// Transforms the open primitive's vertices to clip coordinates; tells the sides of the clip volume
// that all of them lie beyond.
std::uint32_t transformGiven() {
  State& s = g_state;
  Lanes column[4];
  std::memcpy(column, s.transform.m, sizeof column);
  const std::size_t count = s.given.size();
  const GivenVertex* in = s.given.data();
  s.open.clear();
  OpenVertex* out = s.open.add(count);
  std::uint32_t allOutside = 0x3f;
  for (std::size_t i = 0; i < count; ++i) {
    const Lanes p = column[0] * in[i].x + column[1] * in[i].y + column[2] * in[i].z + column[3];
    std::memcpy(out[i].vertex.position, &p, sizeof p);
    std::memcpy(out[i].vertex.colour, in[i].colour, sizeof in[i].colour);
    out[i].outside = outsideBits(p);
    allOutside &= out[i].outside;
  }
  return allOutside;
}

// Adds the open primitive's triangles or segments to the batch; a primitive too short to draw
// anything adds nothing, as in GL.
void closePrimitive() {
  State& s = g_state;
  const std::uint32_t allOutside = transformGiven();
  const auto count = static_cast<std::uint32_t>(s.open.size());
  const bool lines = s.primitive == GL_LINES || s.primitive == GL_LINE_STRIP;
  // Every triangle of a surface wholly beyond one side would be culled, one by one: a third of a
  // field's rows are.
  if (allOutside != 0 && !lines) return;
  if (s.smoothLines && lines && endCount() + count <= s.endsCapacity) {
    const auto start = static_cast<std::uint32_t>(s.pairs.size() / 2 * 6);
    addRun(GL_TRIANGLES, kSculptSegments, start, segmentEnds() * 6);
    return;
  }
  const OpenVertex* v = s.open.data();
  s.local.clear();
  // Room for every triangle of a surface primitive, at most count - 2; each is written at the next
  // place, which moves on past a kept one.
  std::uint32_t* at = lines ? nullptr : s.local.add(count > 2 ? (count - 2) * 3 : 0);
  std::size_t kept = 0;
  switch (s.primitive) {
    case GL_LINES:
      for (std::uint32_t i = 0; i + 1 < count; i += 2) addSegment(i, i + 1);
      break;
    case GL_LINE_STRIP:
      for (std::uint32_t i = 0; i + 1 < count; ++i) addSegment(i, i + 1);
      break;
    case GL_QUAD_STRIP:
      // Each quad is cut along the diagonal from its first vertex to its last, as Mesa cuts it, so
      // that the shading matches the desktop's.
      for (std::uint32_t a = 0; a + 3 < count; a += 2) {
        kept += triangle(v, at + kept, a + 2, a, a + 3);
        kept += triangle(v, at + kept, a, a + 1, a + 3);
      }
      break;
    case GL_POLYGON:
      for (std::uint32_t i = 1; i + 1 < count; ++i) kept += triangle(v, at + kept, 0, i, i + 1);
      break;
    default:  // no program draws another kind
      break;
  }
  if (!lines) s.local.truncate(kept);
  if (lines && s.smoothLines) {  // a smoothed run counts in the quads' own indices, six a quad
    const std::size_t corners = s.lineVertices.size();
    for (std::size_t k = 0; k + 1 < s.local.size(); k += 2)
      sculptSmoothSegment(v[s.local[k]].vertex, v[s.local[k + 1]].vertex, s.viewport, s.lineWidth,
                          s.lineVertices);
    addRun(GL_TRIANGLES, kSculptQuads, static_cast<std::uint32_t>(corners / 4 * 6),
           static_cast<std::uint32_t>((s.lineVertices.size() - corners) / 4 * 6));
    return;
  }
  const std::size_t before = s.indices.size();
  keepNamedVertices();
  addRun(lines ? GL_LINES : GL_TRIANGLES, kSculptPlain, static_cast<std::uint32_t>(before),
         static_cast<std::uint32_t>(s.indices.size() - before));
}

// The frame's segment ends as webgl.js takes them, in whole rows, the last row's room past them
// zeroed; their pairs sent again only when they change.
SculptEnds ends() {
  State& s = g_state;
  const std::uint32_t rows = (endCount() + kSculptRowVertices - 1) / kSculptRowVertices;
  const std::size_t room = std::size_t{rows} * kSculptRowVertices * 4 - s.positions.size();
  std::fill_n(s.positions.add(room), room, 0.0f);
  std::fill_n(s.colours.add(room), room, std::uint8_t{0});
  const bool changed = !(s.pairs == s.sentPairs);
  if (changed) std::swap(s.sentPairs, s.pairs);
  return {s.positions.data(),
          s.colours.data(),
          rows,
          s.sentPairs.data(),
          static_cast<std::uint32_t>(s.sentPairs.size() / 2),
          changed};
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void sculptFlush() {
  State& s = g_state;
  if (!s.ranges.empty()) {
    // While the same triangles reach the screen a frame's indices are the last frame's, and every
    // program draws the same primitives every frame; comparing them costs far less than sending
    // them again.
    const bool changed = !(s.indices == s.sentIndices);
    if (changed) std::swap(s.sentIndices, s.indices);
    const bool widened = !s.pairs.empty();
    const SculptEnds segmentEnds = widened ? ends() : SculptEnds{};
    sculptWebGlDraw(s.vertices.data(), s.vertices.size(), s.lineVertices.data(),
                    s.lineVertices.size(), s.sentIndices.data(), s.sentIndices.size(), changed,
                    widened ? &segmentEnds : nullptr, s.ranges.data(), s.ranges.size());
  }
  // The open primitive, if a flush comes inside glBegin and glEnd, stays for the next batch.
  s.vertices.clear();
  s.lineVertices.clear();
  s.indices.clear();
  s.ranges.clear();
  s.pairs.clear();
  s.positions.clear();
  s.colours.clear();
  s.lastLinesCount = 0;
  // Asked after each batch, so that the next takes the context's way.
  s.endsCapacity = sculptWebGlEndsCapacity();
}

// State that WebGL keeps too: the batch drawn so far goes first, so the order of a frame holds.
// Line smoothing is ours, taken at each glEnd; texturing with no texture bound changes nothing.
void glEnable(GLenum capability) {
  if (capability == GL_LINE_SMOOTH) g_state.smoothLines = true;
  if (capability != GL_BLEND && capability != GL_DEPTH_TEST) return;
  sculptFlush();
  sculptWebGlEnable(capability);
}
void glDisable(GLenum capability) {
  if (capability == GL_LINE_SMOOTH) g_state.smoothLines = false;
  if (capability != GL_BLEND && capability != GL_DEPTH_TEST) return;
  sculptFlush();
  sculptWebGlDisable(capability);
}
void glBlendFunc(GLenum source, GLenum destination) {
  sculptFlush();
  sculptWebGlBlendFunc(source, destination);
}
void glDepthFunc(GLenum function) {
  sculptFlush();
  sculptWebGlDepthFunc(function);
}
void glLineWidth(GLfloat width) {
  if (!(width > 0.0f)) return;  // GL_INVALID_VALUE, and the width stays
  sculptFlush();
  g_state.lineWidth = width;
  sculptWebGlLineWidth(width);
}
void glClearDepth(GLclampd depth) {
  sculptFlush();
  sculptWebGlClearDepth(static_cast<float>(depth));
}
void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
  sculptFlush();
  sculptWebGlClearColor(red, green, blue, alpha);
}
void glClear(GLbitfield mask) {
  sculptFlush();
  sculptWebGlClear(mask);
}
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (width < 0 || height < 0) return;  // GL_INVALID_VALUE, and the viewport stays
  sculptFlush();
  g_state.viewport = {x, y, width, height};
  sculptWebGlViewport(x, y, width, height);
}

// Smooth shading is all WebGL does; the hint asks for what it does anyway; the render mode is
// only ever GL_RENDER.
void glShadeModel(GLenum /*mode*/) {}
void glHint(GLenum /*target*/, GLenum /*mode*/) {}
GLint glRenderMode(GLenum /*mode*/) {
  return 0;
}

void glMatrixMode(GLenum mode) {
  g_state.current = mode == GL_PROJECTION ? &g_state.projection : &g_state.modelView;
}
void glLoadIdentity() {
  top() = Matrix();
}
void glPushMatrix() {
  Stack& s = *g_state.current;
  if (s.top + 1 >= s.depth) return;  // GL's stack overflow: an error, and nothing changes
  s.matrices[s.top + 1] = s.matrices[s.top];
  ++s.top;
}
void glPopMatrix() {
  Stack& s = *g_state.current;
  if (s.top > 0) --s.top;
}
void glMultMatrixf(const GLfloat* m) {
  Matrix by;
  for (int i = 0; i < 16; ++i) by.m[i] = m[i];
  multiply(by);
}
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  Matrix t;
  t.m[12] = x;
  t.m[13] = y;
  t.m[14] = z;
  multiply(t);
}
void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  Matrix s;
  s.m[0] = x;
  s.m[5] = y;
  s.m[10] = z;
  multiply(s);
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (!(length > 0.0f)) return;  // no axis: GL leaves the matrix as it is
  x /= length;
  y /= length;
  z /= length;
  const float radians = static_cast<float>(angle * kPi / 180.0);
  const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
  Matrix r;
  r.m[0] = x * x * t + c;
  r.m[1] = y * x * t + z * s;
  r.m[2] = x * z * t - y * s;
  r.m[4] = x * y * t - z * s;
  r.m[5] = y * y * t + c;
  r.m[6] = y * z * t + x * s;
  r.m[8] = x * z * t + y * s;
  r.m[9] = y * z * t - x * s;
  r.m[10] = z * z * t + c;
  multiply(r);
}

void glBegin(GLenum mode) {
  State& s = g_state;
  s.primitive = mode;
  s.transform =
      product(s.projection.matrices[s.projection.top], s.modelView.matrices[s.modelView.top]);
  s.given.clear();
}
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  std::uint8_t* c = g_state.colour;
  c[0] = channel(red);
  c[1] = channel(green);
  c[2] = channel(blue);
  c[3] = channel(alpha);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  State& s = g_state;
  if (s.primitive == 0) return;  // outside glBegin and glEnd a vertex draws nothing
  GivenVertex& v = *s.given.add(1);
  v.x = x;
  v.y = y;
  v.z = z;
  std::memcpy(v.colour, s.colour, sizeof s.colour);
}
void glEnd() {
  closePrimitive();
  g_state.primitive = 0;
  g_state.given.clear();
}

// GLU's own arithmetic, in double precision, then multiplied in as GL's single precision.
void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
  const double radians = fovy / 2.0 * kPi / 180.0;
  const double depth = zFar - zNear;
  const double sine = std::sin(radians);
  if (depth == 0.0 || sine == 0.0 || aspect == 0.0) return;  // GLU leaves the matrix too
  const double cotangent = std::cos(radians) / sine;
  Matrix p;
  p.m[0] = static_cast<float>(cotangent / aspect);
  p.m[5] = static_cast<float>(cotangent);
  p.m[10] = static_cast<float>(-(zFar + zNear) / depth);
  p.m[11] = -1.0f;
  p.m[14] = static_cast<float>(-2.0 * zNear * zFar / depth);
  p.m[15] = 0.0f;
  multiply(p);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
  auto normalise = [](double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
  };
  auto cross = [](const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  double forward[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
  const double up[3] = {upX, upY, upZ};
  normalise(forward);
  double side[3];
  cross(forward, up, side);
  normalise(side);
  double trueUp[3];
  cross(side, forward, trueUp);
  Matrix m;
  for (int i = 0; i < 3; ++i) {
    m.m[i * 4 + 0] = static_cast<float>(side[i]);
    m.m[i * 4 + 1] = static_cast<float>(trueUp[i]);
    m.m[i * 4 + 2] = static_cast<float>(-forward[i]);
  }
  multiply(m);
  glTranslatef(static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

}  // extern "C"
