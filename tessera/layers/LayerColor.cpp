/*
 * Keeps a rectangle's four corner positions and colours in member arrays and draws them straight
 * from there. Setters do the work ahead of time: setContentSize writes the positions, while
 * setColor and setOpacity store their value in LayerRGBA and then call updateColor to refill the
 * colours. updateColor is virtual, so a subclass can give each corner its own colour and keep draw
 * unchanged. Nothing is drawn until initWithColor has set the shader program.
 */
#include "tessera/layers/LayerColor.h"

#include <GLES2/gl2.h>

#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/director/Director.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"

namespace tessera {

LayerColor::LayerColor() : _blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA} {}

LayerColor* LayerColor::create() { return makeAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    // The cast picks one overload of initWithColor, whose bare name would be ambiguous as an
    // argument.
    return makeAutoreleased<LayerColor>(
        static_cast<bool (LayerColor::*)(const Color4B&, float, float)>(&LayerColor::initWithColor), color, width,
        height);
}

LayerColor* LayerColor::create(const Color4B& color) {
    return makeAutoreleased<LayerColor>(static_cast<bool (LayerColor::*)(const Color4B&)>(&LayerColor::initWithColor),
                                        color);
}

bool LayerColor::init() {
    const Size& win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Replaces the constructor's blend function, which expects colours already multiplied by
    // alpha; updateColor leaves red, green and blue unmultiplied.
    _blendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    // Written directly instead of through setColor and setOpacity, so one updateColor call below
    // serves both.
    _realColor = _displayedColor = Color3B(color.r, color.g, color.b);
    _realOpacity = _displayedOpacity = color.a;
    // Must precede setContentSize, which writes only the coordinates that depend on the size.
    // Corner 0, the y of corner 1 and the x of corner 2 keep the zeros set here.
    for (auto& vertex : _squareVertices) vertex = {0.0f, 0.0f};
    updateColor();
    setContentSize(Size(width, height));
    setShaderProgram(ShaderCache::getInstance()->programForKey(kShader_PositionColor));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size& win = Director::getInstance()->getWinSize();
    initWithColor(color, win.width, win.height);
    return true;
}

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }

void LayerColor::setContentSize(const Size& size) {
    _squareVertices[1].x = size.width;
    _squareVertices[2].y = size.height;
    _squareVertices[3] = {size.width, size.height};
    LayerRGBA::setContentSize(size);
}

void LayerColor::setColor(const Color3B& color) {
    LayerRGBA::setColor(color);
    updateColor();
}

void LayerColor::setOpacity(uint8_t opacity) {
    LayerRGBA::setOpacity(opacity);
    updateColor();
}

// Scales bytes to the 0 to 1 range, so an opacity of 51 becomes 0.2. It uses the displayed values,
// so those must be up to date before the call.
void LayerColor::updateColor() {
    for (auto& corner : _squareColors)
        corner = Color4F(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                         _displayedOpacity / 255.0f);
}

void LayerColor::draw() {
    if (!_shaderProgram) return;
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kVertexAttribFlag_Position | kVertexAttribFlag_Color);
    // Client memory: no vertex buffer may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, _squareVertices);
    glVertexAttribPointer(kVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, _squareColors);
    ccGLBlendFunc(_blendFunc.src, _blendFunc.dst);
    // The strip forms triangles 0-1-2 and 1-2-3, which cover the rectangle only with the corners
    // stored in this order.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCallCount;
}

}  // namespace tessera
