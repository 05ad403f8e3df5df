#pragma once
// The values a TMX map stores per cell and the small enumerations of its reader. A cell value is a
// 32-bit GID whose top three bits are flip flags; GID 0 is an empty cell.
#include <cstdint>

namespace tessera {

inline constexpr std::uint32_t TileFlipHorizontal = 0x80000000u;
inline constexpr std::uint32_t TileFlipVertical = 0x40000000u;
inline constexpr std::uint32_t TileFlipDiagonal = 0x20000000u;
inline constexpr std::uint32_t TileFlipAll = TileFlipHorizontal | TileFlipVertical | TileFlipDiagonal;
inline constexpr std::uint32_t TileGidMask = ~TileFlipAll;

// TMXOrientation: how cells are laid out on the screen.
enum {
    TMXOrientationOrtho = 0,
    TMXOrientationHex = 1,
    TMXOrientationIso = 2,
};

// TMXParentElement: the element whose `property` children are being read.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap = 1,
    TMXPropertyLayer = 2,
    TMXPropertyObjectGroup = 3,
    TMXPropertyObject = 4,
    TMXPropertyTile = 5,
};

// TMXLayerAttrib flags: the encodings seen in the map's `data` elements.
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

}  // namespace tessera
