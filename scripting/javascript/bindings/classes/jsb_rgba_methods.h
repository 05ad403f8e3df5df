#pragma once
// The colour and opacity methods that "NodeRGBA" and "LayerRGBA" both define, in their table
// order, each on its own class (the includer's `Self` and JSB_PREFIX): a layer is no NodeRGBA,
// so each class's natives check for their own class.
#define JSB_RGBA_METHODS                  \
    JSB_METHOD(updateDisplayedColor),     \
    JSB_METHOD(setColor),                 \
    JSB_METHOD(isCascadeOpacityEnabled),  \
    JSB_METHOD(getColor),                 \
    JSB_METHOD(getDisplayedOpacity),      \
    JSB_METHOD(setCascadeColorEnabled),   \
    JSB_METHOD(setOpacity),               \
    JSB_METHOD(setOpacityModifyRGB),      \
    JSB_METHOD(setCascadeOpacityEnabled), \
    JSB_METHOD(updateDisplayedOpacity),   \
    JSB_METHOD(init),                     \
    JSB_METHOD(getOpacity),               \
    JSB_METHOD(isOpacityModifyRGB),       \
    JSB_METHOD(isCascadeColorEnabled),    \
    JSB_METHOD(getDisplayedColor)
