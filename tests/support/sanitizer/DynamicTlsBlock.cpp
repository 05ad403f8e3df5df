// A library loaded at run time with a small thread-local block: a thread's first use of it
// allocates the block with malloc (dynamic TLS).
#include <cstddef>

namespace {
constexpr std::size_t kBlockSize = 48;  // with ASan's 16-byte chunk header, a 64-byte chunk
// Aligned as the ABI asks and no more: a larger alignment would make glibc ask malloc for more.
alignas(16) thread_local char block[kBlockSize];
}  // namespace

extern "C" __attribute__((visibility("default"))) char* vorta_dynamic_tls_block() {
    block[0] = 1;
    return block;
}
