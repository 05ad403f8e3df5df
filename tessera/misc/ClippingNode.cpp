/*
 * Clips a subtree through the GL stencil buffer. A clipping visit() takes the next free bit plane,
 * writes the stencil node's shape into it without colour, draws the children under a test on that
 * plane and the enclosing ones, then puts the saved stencil state back. The current layer and the
 * bit count are shared by the whole process, which is how nested visits find their planes. An
 * init() has to run first, since it reads the bit count.
 */
#include "tessera/misc/ClippingNode.h"

#include <GLES2/gl2.h>

#include "tessera/base/Array.h"
#include "tessera/base/Create.h"
#include "tessera/base/Log.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/draw/DrawingPrimitives.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"

namespace tessera {

namespace {

// Shared by every clipping node of the process; main thread only.
int gStencilBits = -1;
// The bit plane of the innermost clipping node being visited; -1 when none.
int gLayer = -1;
bool gNestingWarned = false;

void setProgramRecursively(Node* node, GLProgram* program) {
    node->setShaderProgram(program);
    Array* children = node->getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* child = static_cast<Node*>(children->getObjectAtIndex(i));
        if (!child) break;
        setProgramRecursively(child, program);
    }
}

// Every pixel of the viewport, with identity matrices; what reaches the buffers is up to the
// stencil state of the caller.
void drawFullScreenQuad() {
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    drawSolidRect(Point(-1, -1), Point(1, 1), Color4F(1, 1, 1, 1));
    // Projection goes first, so the modelview stack is current again on return; visit() pushes the
    // stencil's transform onto it.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

}  // namespace

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>(static_cast<bool (ClippingNode::*)()>(&ClippingNode::init));
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return makeAutoreleased<ClippingNode>(static_cast<bool (ClippingNode::*)(Node*)>(&ClippingNode::init), stencil);
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    _stencil = stencil;
    _alphaThreshold = 1.0f;
    _inverted = false;
    // Read once for the process: a GL context has to be current at the first init().
    if (gStencilBits < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        gStencilBits = bits;
    }
    return true;
}

int ClippingNode::getStencilBits() { return gStencilBits; }

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

// Exit mirrors entry: the stencil leaves before this node does.
void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit() {
    // Covers a buffer without stencil bits (0) and a count not read yet (-1).
    if (gStencilBits < 1) {
        Node::visit();
        return;
    }
    // A missing or hidden stencil marks no pixels: normal mode then shows nothing, inverted mode
    // shows the children unclipped.
    if (!_stencil || !_stencil->isVisible()) {
        if (_inverted) Node::visit();
        return;
    }
    // Layers count from 0: with 8 bits, layer 7 is the last. Returning before the increment keeps
    // gLayer balanced.
    if (gLayer + 1 == gStencilBits) {
        if (!gNestingWarned) {
            gNestingWarned = true;
            log("Nesting more than %d stencils is not supported. Everything will be drawn without stencil for this "
                "node and its childs.",
                gStencilBits);
        }
        Node::visit();
        return;
    }

    ++gLayer;
    // On layer 2, maskLayer is 4 (binary 100) and maskLayerLE is 4 | 3 = 7 (binary 111): this
    // plane plus the enclosing ones.
    const GLuint maskLayer = 1u << gLayer;
    const GLuint maskLayerLE = maskLayer | (maskLayer - 1);

    // An enclosing clipping node may be halfway through its children, and the rest of them still
    // need its test.
    const GLboolean stencilWasEnabled = glIsEnabled(GL_STENCIL_TEST);
    GLint writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, passDepthFail = 0, passDepthPass = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &passDepthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passDepthPass);

    glEnable(GL_STENCIL_TEST);
    // Only this plane is writable, so the passes below keep the enclosing nodes' bits.
    glStencilMask(maskLayer);
    GLboolean depthWriteMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    glDepthMask(GL_FALSE);

    // This node's bit to 0 everywhere (1 when inverted); every pixel fails, so no colour is written.
    glStencilFunc(GL_NEVER, static_cast<GLint>(maskLayer), maskLayer);
    glStencilOp(_inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullScreenQuad();

    // The stencil's pixels set the bit (clear it when inverted).
    glStencilFunc(GL_NEVER, static_cast<GLint>(maskLayer), maskLayer);
    glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    // At 1 the stencil's whole geometry counts, transparent pixels included. Below 1, fragments
    // the shader discards do not reach the stencil operation.
    if (_alphaThreshold < 1) {
        GLProgram* program = ShaderCache::getInstance()->programForKey(kShader_PositionTextureColorAlphaTest);
        if (program) {
            program->use();
            program->setUniformLocationWith1f(glGetUniformLocation(program->getProgram(), kUniformAlphaTestValue),
                                              _alphaThreshold);
            setProgramRecursively(_stencil, program);
        }
    }
    // The stencil is no child, so this node's transform is applied to it by hand.
    kmGLPushMatrix();
    transform();
    _stencil->visit();
    kmGLPopMatrix();

    // Children only where this bit and every enclosing one are set.
    glDepthMask(depthWriteMask);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(maskLayerLE), maskLayerLE);
    // The children leave the mask unchanged. gLayer is still raised here, so a clipping node among
    // them takes the next plane.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    Node::visit();

    glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
    glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(passDepthFail), static_cast<GLenum>(passDepthPass));
    glStencilMask(static_cast<GLuint>(writeMask));
    if (!stencilWasEnabled) glDisable(GL_STENCIL_TEST);
    --gLayer;
}

}  // namespace tessera
