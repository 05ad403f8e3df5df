#include "tessera/platform/Image.h"

namespace tessera {

bool Image::initWithString(const char* text, int, int, TextAlign, const char*, int, float, float, float, bool, float,
                           float, float, float, bool, float, float, float, float) {
    return text && false;
}

}  // namespace tessera
