// "Waves3D": the whole grid rises and falls in waves (z), by an amplitude.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/Waves3D.h"

JSB_WAVE_EFFECT(Waves3D, Grid3DAction, jsb::VertexGridSize);
