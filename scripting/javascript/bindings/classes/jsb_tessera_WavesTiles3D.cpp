// "WavesTiles3D" and "JumpTiles3D": the tiles rise and fall in waves, or jump in two alternating
// sets, by an amplitude.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/WavesTiles3D.h"

JSB_WAVE_EFFECT(WavesTiles3D, TiledGrid3DAction, jsb::TileGridSize);
JSB_WAVE_EFFECT(JumpTiles3D, TiledGrid3DAction, jsb::TileGridSize);
