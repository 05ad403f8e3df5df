/*
 * Captures a node's drawing in a texture and draws that texture back through a mesh. Initialising
 * checks the grid size, works out the cell step, attaches the texture to a grabber and has
 * calculateVertexPoints() fill the arrays. In a frame, beforeDraw() sends drawing into the texture
 * under a flat projection; afterDraw() restores the frame buffer and projection, applies the
 * node's camera and calls blit(). The two belong together, since the saved projection and frame
 * buffer binding pass from one to the other.
 */
#include "tessera/effects/GridBase.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "tessera/base/Create.h"
#include "tessera/base/DrawCallCount.h"
#include "tessera/base/Log.h"
#include "tessera/base/Mat4.h"
#include "tessera/base/MatrixStack.h"
#include "tessera/base/NextPot.h"
#include "tessera/config/Camera.h"
#include "tessera/director/Director.h"
#include "tessera/effects/Grabber.h"
#include "tessera/scene/Node.h"
#include "tessera/shaders/GLProgram.h"
#include "tessera/shaders/ShaderCache.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/Texture2D.h"

namespace tessera {

GridBase::GridBase() = default;

GridBase::~GridBase() = default;

GridBase* GridBase::create(const Size& gridSize) {
    return makeAutoreleased<GridBase>(static_cast<InitWithWindow>(&GridBase::initWithSize), gridSize);
}

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    return makeAutoreleased<GridBase>(static_cast<InitWithTexture>(&GridBase::initWithSize), gridSize, texture,
                                      flipped);
}

// Makes its own capture texture, with sides rounded up to powers of two and the window's pixel
// size as content: a 960 x 640 window takes 1024 x 1024.
bool GridBase::initWithSize(const Size& gridSize) {
    const Size s = Director::getInstance()->getWinSizeInPixels();
    const unsigned int w = next_pot(static_cast<unsigned int>(s.width));
    const unsigned int h = next_pot(static_cast<unsigned int>(s.height));
    // Zeroed memory, so the texture starts out transparent. The cast widens the product before it
    // is formed.
    std::unique_ptr<void, decltype(&std::free)> bytes(std::calloc(static_cast<size_t>(w) * h, 4), &std::free);
    if (!bytes) {
        log("grid: no memory for a %ux%u capture texture", w, h);
        return false;
    }
    Retained<Texture2D> texture = adoptRetained(new Texture2D());
    if (!texture->initWithData(bytes.get(), Texture2D::PixelFormat::RGBA8888, w, h, s)) return false;
    return initWithSize(gridSize, texture, false);
}

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    Size accepted;
    // Both checks come before any member changes, so a refused call leaves the grid as it was.
    if (!texture || !acceptGridSize(gridSize, &accepted)) return false;
    _active = false;
    _reuseGrid = 0;
    _gridSize = accepted;
    _texture = texture;
    _isTextureFlipped = flipped;
    const Size content = texture->getContentSize();
    // Divides by the accepted whole numbers, which are at least 1: content of 480 x 320 on 16 x 10
    // cells gives steps of 30 and 32.
    _step = Point(content.width / _gridSize.width, content.height / _gridSize.height);
    _grabber = adoptRetained(new Grabber());
    _grabber->grab(texture);
    _shaderProgram = ShaderCache::getInstance()->programForKey(kShader_PositionTexture);
    // Has to follow the assignments above, because an override reads the texture, grid size, step
    // and flip flag.
    calculateVertexPoints();
    return true;
}

// With no mesh of its own the base reports 0, so only the limits on each side apply.
long long GridBase::meshVertexCount(int, int) const { return 0; }

bool GridBase::acceptGridSize(const Size& gridSize, Size* accepted) const {
    // Compared as floats first, so that huge or non-finite sizes never reach the integer casts.
    if (!(gridSize.width >= 1 && gridSize.height >= 1 && gridSize.width <= kMaxVertices &&
          gridSize.height <= kMaxVertices)) {
        log("grid: a grid of %g x %g cells is refused: each side must be from 1 to %lld", gridSize.width,
            gridSize.height, kMaxVertices);
        return false;
    }
    // Fractions are cut off: 15.7 x 10.2 is accepted as 15 x 10.
    const int c = static_cast<int>(gridSize.width), r = static_cast<int>(gridSize.height);
    const long long vertices = meshVertexCount(c, r);
    if (vertices > kMaxVertices) {
        log("grid: a grid of %d x %d cells needs %lld vertices, more than %lld", c, r, vertices, kMaxVertices);
        return false;
    }
    *accepted = Size(static_cast<float>(c), static_cast<float>(r));
    return true;
}

void GridBase::setActive(bool active) {
    _active = active;
    if (!active) {
        Director* director = Director::getInstance();
        // Setting the current value again is deliberate: set2DProjection() changes the matrices
        // and viewport behind the director's back, and its stored projection does not show that.
        director->setProjection(director->getProjection());
    }
}

// Changes the size alone; the step and the arrays keep their old values until the mesh is
// calculated again. A refused size changes nothing.
void GridBase::setGridSize(const Size& gridSize) {
    Size accepted;
    if (acceptGridSize(gridSize, &accepted)) _gridSize = accepted;
}

void GridBase::setTextureFlipped(bool flipped) {
    if (_isTextureFlipped == flipped) return;
    _isTextureFlipped = flipped;
    // The rebuild renews the positions along with the texture coordinates, so in Grid3D vertices
    // that had been moved return to rest.
    calculateVertexPoints();
}

void GridBase::set2DProjection() {
    const Size s = Director::getInstance()->getWinSizeInPixels();
    glViewport(0, 0, static_cast<GLsizei>(s.width), static_cast<GLsizei>(s.height));
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    // One unit is one pixel, with the origin at the bottom left. The modelview stack is left
    // selected and reset to identity.
    kmMat4OrthographicProjection(&ortho, 0, s.width, 0, s.height, -1, 1);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void GridBase::beforeDraw() {
    // A grid that was never initialised has nothing to capture into: its node draws as it is.
    if (!_grabber) return;
    _directorProjection = Director::getInstance()->getProjection();
    set2DProjection();
    _grabber->beforeRender(_texture);
}

// Makes the present distortion the new resting shape, once for each count in _reuseGrid; at zero
// it does nothing.
void GridBase::reuseMesh() {
    if (_reuseGrid <= 0) return;
    _baseVertices = _vertices;
    --_reuseGrid;
}

void GridBase::blitMesh() {
    const size_t n = static_cast<size_t>(_gridSize.width * _gridSize.height);
    // Six indices a cell: 16 x 10 cells need 960. If the arrays were never filled, or the size
    // grew without a rebuild, nothing is drawn instead of reading past their end.
    if (!_shaderProgram || n * 6 > _indices.size()) return;
    ccGLEnableVertexAttribs(kVertexAttribFlag_Position | kVertexAttribFlag_TexCoords);
    _shaderProgram->use();
    _shaderProgram->setUniformsForBuiltins();
    // Client-side arrays: no buffer object may be bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, _vertices.data());
    glVertexAttribPointer(kVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, _texCoordinates.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, _indices.data());
    ++drawCallCount;
}

void GridBase::afterDraw(Node* target) {
    if (!_grabber) return;
    // Comes first, so the mesh is drawn to the previous frame buffer and not into the very texture
    // it samples.
    _grabber->afterRender(_texture);
    Director::getInstance()->setProjection(static_cast<Director::Projection>(_directorProjection));
    if (target) {
        Camera* camera = target->getCamera();
        if (camera->isDirty()) {
            // Moving to the anchor point before the camera and back after it makes the camera's
            // view turn about the anchor, not the node's corner.
            const Point offset = target->getAnchorPointInPoints();
            kmGLTranslatef(offset.x, offset.y, 0);
            camera->locate();
            kmGLTranslatef(-offset.x, -offset.y, 0);
        }
    }
    // blitMesh() binds no texture itself, so the captured one must be bound before blit().
    ccGLBindTexture2D(_texture->getName());
    blit();
}

}  // namespace tessera
