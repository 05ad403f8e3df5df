/*
 * Draws a solid rectangle without shader or texture: draw() narrows the GL scissor to the node's
 * box, clears the colour buffer there and puts the GL state it reads back.
 */
#include "projects/VorTa/Classes/ScissorRectNode.h"

#include <GLES2/gl2.h>

#include "tessera/director/Director.h"
#include "tessera/platform/linux/EGLView.h"

namespace vorta {

using tessera::Point;

// The node comes back autoreleased: a caller that keeps it must retain it or add it to a parent.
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
    // A rotated node therefore fills its bounding box: 100 x 100 turned by 45 degrees clears about
    // 141 x 141.
    tessera::Rect box =
        tessera::RectApplyAffineTransform(tessera::Rect(0, 0, size.width, size.height), getNodeToWorldTransform());

    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    bool scissorWasOn = glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    glEnable(GL_SCISSOR_TEST);
    view->setScissorRectInPoints(box.getMinX(), box.getMinY(), box.size.width, box.size.height);
    glClearColor(_fillColor.r / 255.0f, _fillColor.g / 255.0f, _fillColor.b / 255.0f, _fillColor.a / 255.0f);
    // A clear ignores blending, so the fill's alpha is written to the buffer and not mixed with
    // what lies below.
    glClear(GL_COLOR_BUFFER_BIT);
    // The frame's clear colour and scissor state stay as they were.
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
    if (!scissorWasOn) glDisable(GL_SCISSOR_TEST);
}

}  // namespace vorta
