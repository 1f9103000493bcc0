// Empty definitions of every GL, GLU and GLUT entry point the shell and the draw steps use, with
// the real headers' signatures. Built without link-time optimisation, so each stays a real call.
#include "null_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdarg>

namespace {
// Number of glVertex3f calls since the last reset, summed over every draw.
long long g_vertices = 0;
}

namespace nullgl {
long long vertices() {
  return g_vertices;
}
// Call before drawing to count one frame's vertices alone.
void resetVertices() {
  g_vertices = 0;
}
}  // namespace nullgl

extern "C" {

// Always 0, whatever mode is asked for.
GLint glRenderMode(GLenum) {
  return 0;
}
void glClear(GLbitfield) {}
void glLoadIdentity() {}
void glPushMatrix() {}
void glPopMatrix() {}
void glMatrixMode(GLenum) {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glScalef(GLfloat, GLfloat, GLfloat) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glBegin(GLenum) {}
void glEnd() {}
// The only entry point here with an effect; every call adds one to the count.
void glVertex3f(GLfloat, GLfloat, GLfloat) {
  ++g_vertices;
}
void glColor4f(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glEnable(GLenum) {}
void glLineWidth(GLfloat) {}
void glDepthFunc(GLenum) {}
void glClearDepth(GLclampd) {}
void glShadeModel(GLenum) {}
void glBlendFunc(GLenum, GLenum) {}
void glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void glHint(GLenum, GLenum) {}
void glViewport(GLint, GLint, GLsizei, GLsizei) {}

void gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}
void gluLookAt(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble,
               GLdouble) {}

void glutInit(int*, char**) {}
void glutInitDisplayMode(unsigned int) {}
void glutInitWindowSize(int, int) {}
void glutInitWindowPosition(int, int) {}
// Every window gets id 1.
int glutCreateWindow(const char*) {
  return 1;
}
// Every query answers 0, so any window or screen size read through it is zero.
int glutGet(GLenum) {
  return 0;
}
void glutFullScreen() {}
void glutReshapeWindow(int, int) {}
void glutPositionWindow(int, int) {}
void glutSetCursor(int) {}
void glutSwapBuffers() {}
void glutDisplayFunc(void (*)()) {}
void glutReshapeFunc(void (*)(int, int)) {}
void glutMouseFunc(void (*)(int, int, int, int)) {}
void glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void glutSpecialFunc(void (*)(int, int, int)) {}
void glutPassiveMotionFunc(void (*)(int, int)) {}
void glutMotionFunc(void (*)(int, int)) {}
void glutTimerFunc(unsigned int, void (*)(int), int) {}
// Returns at once instead of looping, so the caller goes on past it.
void glutMainLoop() {}
void glutInitErrorFunc(void (*)(const char*, va_list)) {}

// No display or drawable exists; callers get null and 0.
Display* glXGetCurrentDisplay() {
  return nullptr;
}
GLXDrawable glXGetCurrentDrawable() {
  return 0;
}

}  // extern "C"
