#pragma once
// The particle presets' texture: a 32x32 RGBA PNG of a soft white dot, embedded by the build from
// tessera/particles/resources/fire.png.

namespace tessera {

extern const unsigned char kFirePngData[];
extern const unsigned int kFirePngDataSize;

}  // namespace tessera
