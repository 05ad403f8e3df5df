/*
 * Keeps matrices in one heap array with top pointing at the last one pushed. Push grows the array
 * after storing, not before, so a free slot is ready for the next push. A stack must be
 * initialised before its first push, and again after a release.
 */
#include "tessera/base/Mat4Stack.h"

#include <cstring>

#include "tessera/base/Log.h"

namespace {
constexpr int kInitialStackSize = 30;
constexpr int kStackGrowth = 50;
bool s_loggedLonePop = false;
}  // namespace

void kmMat4StackInit(kmMat4Stack* stack) {
    stack->storage = new kmMat4[kInitialStackSize];
    stack->capacity = kInitialStackSize;
    stack->itemCount = 0;
    stack->top = nullptr;
}

void kmMat4StackPush(kmMat4Stack* stack, const kmMat4* m) {
    stack->storage[stack->itemCount] = *m;
    stack->top = &stack->storage[stack->itemCount];
    ++stack->itemCount;
    // The 30th push fills the initial array and grows it to 80 at once. Callers that write into
    // the free slot themselves rely on this.
    if (stack->itemCount >= stack->capacity) {
        const int oldCapacity = stack->capacity;
        stack->capacity += kStackGrowth;
        auto* storage = new kmMat4[stack->capacity];
        std::memcpy(storage, stack->storage, sizeof(kmMat4) * static_cast<std::size_t>(oldCapacity));
        delete[] stack->storage;
        stack->storage = storage;
        // The old array is gone, so top must be pointed into the new one.
        stack->top = &stack->storage[stack->itemCount - 1];
    }
}

void kmMat4StackPop(kmMat4Stack* stack) {
    // An unpaired pop would leave the stack without a top that the next matrix call reads.
    if (stack->itemCount <= 1) {
        if (!s_loggedLonePop) {
            s_loggedLonePop = true;
            tessera::log("%s", "kmMat4StackPop: the matrix stack holds a single matrix; pop ignored");
        }
        return;
    }
    --stack->itemCount;
    stack->top = &stack->storage[stack->itemCount - 1];
}

void kmMat4StackRelease(kmMat4Stack* stack) {
    delete[] stack->storage;
    stack->storage = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->itemCount = 0;
}
