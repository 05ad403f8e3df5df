#pragma once
// The engine's model-view, projection and texture matrix stacks, addressed through a current stack
// in the style of the fixed-function GL matrix calls. Main (GL) thread only.
#include "tessera/base/Mat4Stack.h"

inline constexpr unsigned int KM_GL_MODELVIEW = 0x1700;
inline constexpr unsigned int KM_GL_PROJECTION = 0x1701;
inline constexpr unsigned int KM_GL_TEXTURE = 0x1702;

// Builds the three stacks (one identity each, model-view current) unless they exist.
void kmGLEnsureStacks();
// Makes the stack of that mode current; any other value changes nothing.
void kmGLMatrixMode(unsigned int mode);
// Pushes a copy of the current top.
void kmGLPushMatrix();
void kmGLPopMatrix();
void kmGLLoadIdentity();
// Current top = current top x m (m acts first on vertices).
void kmGLMultMatrix(const kmMat4* m);
// kmGLPushMatrix then kmGLMultMatrix(m), the product written straight into the new top.
void kmGLPushMultMatrix(const kmMat4* m);
void kmGLTranslatef(float x, float y, float z);
// Copies the top of that mode's stack; any other mode leaves out untouched.
void kmGLGetMatrix(unsigned int mode, kmMat4* out);
// Releases the three stacks; the next call that needs them builds them again.
void kmGLFreeAll();

// The stack of a mode (null for another value, or before the stacks exist).
const kmMat4Stack* kmGLGetMatrixStack(unsigned int mode);
