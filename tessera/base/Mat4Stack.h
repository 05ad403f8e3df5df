#pragma once
// A stack of 4x4 matrices that grows by 50 matrices at a time and never shrinks.
#include "tessera/base/Mat4.h"

struct kmMat4Stack {
    int capacity;   // matrices the storage holds
    int itemCount;  // matrices on the stack
    kmMat4* top;    // the top matrix inside the storage; null while empty
    kmMat4* storage;
};

// Room for 30 matrices, empty.
void kmMat4StackInit(kmMat4Stack* stack);
// Pushes a copy of m; grows when the stack has no free slot left.
void kmMat4StackPush(kmMat4Stack* stack, const kmMat4* m);
// Pops the top matrix. A stack of one matrix (or none) is left as it is, and that is logged once:
// a stack without a top would be read by the next matrix call.
void kmMat4StackPop(kmMat4Stack* stack);
void kmMat4StackRelease(kmMat4Stack* stack);
