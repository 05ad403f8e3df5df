/*
 * Sets up the matrices and viewport so that one unit is one pixel, with y growing upwards. Both
 * stacks are reset first, and model-view stays the current one.
 */
#include "tests/support/screen/ScreenProjection.h"

#include <GLES2/gl2.h>

#include "tessera/base/Mat4.h"
#include "tessera/base/MatrixStack.h"

namespace vorta::test {

void loadScreenProjection(int width, int height) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(width), 0, static_cast<float>(height), -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    glViewport(0, 0, width, height);
}

}  // namespace vorta::test
