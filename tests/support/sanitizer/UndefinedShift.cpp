// Does undefined behaviour on purpose: shifts an int by its own width. The sanitizer build must
// report it and end the program there; the line after the shift must never be printed.
#include <cstdio>

int main(int argc, char**) {
    volatile int amount = 31 + argc;  // 32 when run without arguments
    int value = 1 << amount;
    std::printf("the shift went on: %d\n", value);
    return 0;
}
