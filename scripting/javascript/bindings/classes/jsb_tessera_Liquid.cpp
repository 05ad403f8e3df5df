// "Liquid": the inner vertices sway in x and y like a liquid surface.
#include "scripting/javascript/bindings/classes/jsb_grid_effect.h"
#include "tessera/actions/grid/Liquid.h"

JSB_WAVE_EFFECT(Liquid, Grid3DAction, jsb::VertexGridSize);
