/*
 * Draws shapes straight from client memory with one shared program, kept with its colour location
 * in a function-local state. Drawing fills that state on demand, so callers need no set-up step,
 * and after a release the next draw fills it again. A rectangle is passed on as a four-point
 * polygon.
 */
#include "tessera/draw/DrawingPrimitives.h"

#include <GLES2/gl2.h>

#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Retained.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

namespace {

struct PrimitivesState {
    bool initialised = false;
    Retained<GLProgram> program;
    GLint colorLocation = -1;
};

PrimitivesState& state() {
    static PrimitivesState s;
    return s;
}

}  // namespace

void initDrawingPrimitives() {
    PrimitivesState& s = state();
    if (s.initialised) return;
    s.program = ShaderCache::getInstance()->programForKey(kShader_Position_uColor);
    s.colorLocation = s.program ? s.program->getUniformLocationForName("u_color") : -1;
    // Set even when the cache gave no program: later draws then return early without asking again,
    // until releaseDrawingPrimitives() resets the state.
    s.initialised = true;
}

void releaseDrawingPrimitives() {
    PrimitivesState& s = state();
    s.program = nullptr;
    s.colorLocation = -1;
    s.initialised = false;
}

void drawSolidPolygon(const Point* points, unsigned int count, Color4F color) {
    initDrawingPrimitives();
    PrimitivesState& s = state();
    if (!s.program || !points || count == 0) return;
    s.program->use();
    s.program->setUniformsForBuiltins();
    GLfloat rgba[4] = {color.r, color.g, color.b, color.a};
    s.program->setUniformLocationWith4fv(s.colorLocation, rgba, 1);
    ccGLEnableVertexAttribs(kVertexAttribFlag_Position);
    // Client memory: no vertex buffer may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    static_assert(sizeof(Point) == 2 * sizeof(GLfloat), "points are handed to GL as float pairs");
    glVertexAttribPointer(kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, points);
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(count));
    ++drawCallCount;
}

void drawSolidRect(Point origin, Point destination, Color4F color) {
    // The corners go round the rectangle, as the fan needs: (0, 0) and (4, 2) give (0, 0), (4, 0),
    // (4, 2), (0, 2), split along the diagonal between the two given corners.
    const Point corners[4] = {origin, Point(destination.x, origin.y), destination, Point(origin.x, destination.y)};
    drawSolidPolygon(corners, 4, color);
}

}  // namespace tessera
