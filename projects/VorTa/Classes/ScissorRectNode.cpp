#include "projects/VorTa/Classes/ScissorRectNode.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "tessera/director/Director.h"
#include "tessera/platform/linux/EGLView.h"

namespace vorta {

using tessera::Point;

ScissorRectNode* ScissorRectNode::create(const tessera::Size& size, const tessera::Color4B& color) {
    auto* node = new ScissorRectNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setContentSize(size);
    node->_fillColor = color;
    node->autorelease();
    return node;
}

void ScissorRectNode::draw() {
    tessera::EGLView* view = tessera::Director::getInstance()->getOpenGLView();
    if (!view) return;
    // The node's rectangle in world (design) coordinates; the scissor box is axis-aligned.
    const tessera::Size& size = getContentSize();
    Point corners[4] = {convertToWorldSpace(Point(0, 0)), convertToWorldSpace(Point(size.width, 0)),
                        convertToWorldSpace(Point(0, size.height)),
                        convertToWorldSpace(Point(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }

    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    bool scissorWasOn = glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    glEnable(GL_SCISSOR_TEST);
    view->setScissorRectInPoints(minX, minY, maxX - minX, maxY - minY);
    glClearColor(_fillColor.r / 255.0f, _fillColor.g / 255.0f, _fillColor.b / 255.0f, _fillColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The frame's clear colour and scissor state stay as they were.
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
    if (!scissorWasOn) glDisable(GL_SCISSOR_TEST);
}

}  // namespace vorta
