// The sanitizer build's leak check with a dynamic TLS block that begins 16 bytes past a page
// boundary. GCC 12's sanitizer runtime, when it intercepts __tls_get_addr, takes such a block for
// one with glibc 2.19's header in front of it and later scans the range that "header" names; on
// glibc 2.36 those 16 bytes are the allocator's own chunk header, the range is nonsense and the
// leak checker's tracer crashes ("Tracer caught signal 11"). Left to chance, a small block lands
// there in one process of 64 to 256 (by its chunk size), so test programs crashed now and then;
// this one places the block there on purpose.
// Run as: DynamicTlsLeakCheck <path of the DynamicTlsBlock library>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr std::size_t kBlockSize = 48;  // the library's block
constexpr int kMaxSteps = 4096;
void* steps[kMaxSteps];
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    auto block = reinterpret_cast<char* (*)()>(dlsym(library, "vorta_dynamic_tls_block"));
    if (block == nullptr) {
        std::fprintf(stderr, "no vorta_dynamic_tls_block in %s\n", argv[1]);
        return 2;
    }
    // Chunks of one size come from the allocator at a fixed stride: take them until the next one
    // is due 16 bytes past a page boundary, and let the TLS block be that one.
    std::uintptr_t previous = 0;
    int taken = 0;
    for (; taken < kMaxSteps; ++taken) {
        steps[taken] = std::malloc(kBlockSize);
        auto address = reinterpret_cast<std::uintptr_t>(steps[taken]);
        if (previous != 0 && (2 * address - previous) % 4096 == 16) {
            ++taken;
            break;
        }
        previous = address;
    }
    auto address = reinterpret_cast<std::uintptr_t>(block());
    for (int i = 0; i < taken; ++i) std::free(steps[i]);
    if (address % 4096 != 16) {
        std::fprintf(stderr, "the TLS block is at %#lx, not 16 bytes past a page boundary: the case "
                             "was not set up\n", static_cast<unsigned long>(address));
        return 3;
    }
    std::printf("dynamic TLS block at %#lx, 16 bytes past a page boundary\n",
                static_cast<unsigned long>(address));
    return 0;
}
