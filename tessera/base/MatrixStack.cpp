/*
 * Keeps three matrix stacks and a pointer to the current one, which the push, pop, load and
 * multiply calls work on. Most calls first build the stacks if needed; pop and translate return
 * instead when there are none. Each stack starts with an identity and pops stop at one matrix, so
 * top stays readable until the stacks are freed. Pushes write straight into the free slot when
 * they can and leave growth to kmMat4StackPush.
 */
#include "tessera/base/MatrixStack.h"

#include <initializer_list>

namespace {

struct MatrixStacks {
    kmMat4Stack modelView{};
    kmMat4Stack projection{};
    kmMat4Stack texture{};
    // Null until the stacks are built and again after kmGLFreeAll; pop and translate test it for
    // that reason.
    kmMat4Stack* current = nullptr;
    bool initialised = false;
};

MatrixStacks s_stacks;

kmMat4Stack* stackOfMode(unsigned int mode) {
    switch (mode) {
        case KM_GL_MODELVIEW:
            return &s_stacks.modelView;
        case KM_GL_PROJECTION:
            return &s_stacks.projection;
        case KM_GL_TEXTURE:
            return &s_stacks.texture;
        default:
            return nullptr;
    }
}

}  // namespace

void kmGLEnsureStacks() {
    if (s_stacks.initialised) {
        return;
    }
    kmMat4 identity;
    kmMat4Identity(&identity);
    for (kmMat4Stack* stack : {&s_stacks.modelView, &s_stacks.projection, &s_stacks.texture}) {
        kmMat4StackInit(stack);
    }
    s_stacks.current = &s_stacks.modelView;
    s_stacks.initialised = true;
    for (kmMat4Stack* stack : {&s_stacks.modelView, &s_stacks.projection, &s_stacks.texture}) {
        // The first matrix gives each stack a top, which the calls below read without a check.
        kmMat4StackPush(stack, &identity);
    }
}

void kmGLMatrixMode(unsigned int mode) {
    kmGLEnsureStacks();
    if (kmMat4Stack* stack = stackOfMode(mode)) {
        s_stacks.current = stack;
    }
}

void kmGLPushMatrix() {
    kmGLEnsureStacks();
    kmMat4Stack* stack = s_stacks.current;
    // With capacity 30, a push at 28 matrices stays on this path; at 29 it would use the last
    // slot, so the growing path takes over.
    if (stack->itemCount + 1 < stack->capacity) {
        // Room for the copy without growing (the stack keeps one slot free): no call, no temporary.
        stack->storage[stack->itemCount] = *stack->top;
        stack->top = &stack->storage[stack->itemCount];
        ++stack->itemCount;
        return;
    }
    const kmMat4 top = *stack->top;
    kmMat4StackPush(stack, &top);
}

void kmGLPushMultMatrix(const kmMat4* m) {
    kmGLEnsureStacks();
    kmMat4Stack* stack = s_stacks.current;
    if (stack->itemCount + 1 < stack->capacity) {
        // The target is the free slot above top, so the product never overwrites the matrix it is
        // reading.
        kmMat4Product(&stack->storage[stack->itemCount], stack->top, m);
        stack->top = &stack->storage[stack->itemCount];
        ++stack->itemCount;
        return;
    }
    kmGLPushMatrix();
    kmGLMultMatrix(m);
}

void kmGLPopMatrix() {
    // Before the stacks exist there is nothing to pop.
    kmMat4Stack* stack = s_stacks.current;
    if (stack == nullptr) {
        return;
    }
    if (stack->itemCount > 1) {
        --stack->itemCount;
        stack->top = &stack->storage[stack->itemCount - 1];
        return;
    }
    kmMat4StackPop(stack);  // logs the unpaired pop
}

void kmGLLoadIdentity() {
    kmGLEnsureStacks();
    kmMat4Identity(s_stacks.current->top);
}

void kmGLMultMatrix(const kmMat4* m) {
    kmGLEnsureStacks();
    // The product cannot be written over top while top is being read, hence the local copy.
    kmMat4 product;
    kmMat4Product(&product, s_stacks.current->top, m);
    *s_stacks.current->top = product;
}

void kmGLTranslatef(float x, float y, float z) {
    // Before the stacks exist there is no top to move.
    if (s_stacks.current == nullptr) {
        return;
    }
    kmMat4 translation;
    kmMat4Translation(&translation, x, y, z);
    // Multiplying on the right makes the translation act on vertices before the transform already
    // on top.
    kmMat4Multiply(s_stacks.current->top, s_stacks.current->top, &translation);
}

void kmGLGetMatrix(unsigned int mode, kmMat4* out) {
    kmGLEnsureStacks();
    if (const kmMat4Stack* stack = stackOfMode(mode)) {
        kmMat4Assign(out, stack->top);
    }
}

void kmGLFreeAll() {
    for (kmMat4Stack* stack : {&s_stacks.modelView, &s_stacks.projection, &s_stacks.texture}) {
        if (stack->storage != nullptr) {
            kmMat4StackRelease(stack);
        }
    }
    // Clearing both fields makes later calls either rebuild the stacks or return early, instead of
    // using released storage.
    s_stacks.initialised = false;
    s_stacks.current = nullptr;
}

const kmMat4Stack* kmGLGetMatrixStack(unsigned int mode) {
    // Unlike kmGLGetMatrix, this lookup does not build the stacks.
    if (!s_stacks.initialised) {
        return nullptr;
    }
    return stackOfMode(mode);
}
