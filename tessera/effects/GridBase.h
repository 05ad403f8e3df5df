#pragma once
// The common half of the grid effects: a capture texture, the grid's columns and rows, the grabber
// that draws a node into the texture, the pixel projection around the capture and the final draw
// of the texture through the mesh. The mesh itself belongs to the subclasses.
//
// Grid sizes are whole numbers of at least 1 (fractions are truncated); a size whose mesh would
// need more vertices than 16-bit indices reach is refused.
#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "tessera/base/Object.h"
#include "tessera/base/Point.h"
#include "tessera/base/Retained.h"
#include "tessera/base/Size.h"

namespace tessera {

class GLProgram;
class Grabber;
class Node;
class Texture2D;

class GridBase : public Object {
public:
    // The most vertices a mesh may have: every index must fit in a GLushort.
    static constexpr long long kMaxVertices = 65536;

    GridBase();
    ~GridBase() override;

    // A grid over a new transparent texture the size of the window (next powers of two).
    static GridBase* create(const Size& gridSize);
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);
    // The two initialisers as member pointers, for the subclasses' factories.
    using InitWithWindow = bool (GridBase::*)(const Size&);
    using InitWithTexture = bool (GridBase::*)(const Size&, Texture2D*, bool);
    bool initWithSize(const Size& gridSize);
    // False when the size is below 1 or its mesh too big, or there is no texture.
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);

    virtual void blit() {}
    virtual void reuse() {}
    virtual void calculateVertexPoints() {}

    bool isActive() const { return _active; }
    // Switching off re-applies the director's projection.
    void setActive(bool active);
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }
    const Size& getGridSize() const { return _gridSize; }
    // Does not rebuild the mesh: calculateVertexPoints must run before the next blit. A size the
    // grid cannot take is refused with a log line.
    void setGridSize(const Size& gridSize);
    const Point& getStep() const { return _step; }
    void setStep(const Point& step) { _step = step; }
    bool isTextureFlipped() const { return _isTextureFlipped; }
    // Rebuilds the mesh (undistorted) when the value changes.
    void setTextureFlipped(bool flipped);
    Texture2D* getTexture() const { return _texture; }
    // The mesh of the subclasses (empty here): three floats per vertex, two per texture coordinate.
    const std::vector<GLfloat>& getVertices() const { return _vertices; }
    const std::vector<GLfloat>& getTexCoordinates() const { return _texCoordinates; }
    const std::vector<GLushort>& getIndices() const { return _indices; }
    Grabber* getGrabber() const { return _grabber; }

    // Viewport and projection in window pixels, identity model-view.
    void set2DProjection();
    // Starts capturing: the pixel projection, then the grabber's frame buffer cleared.
    void beforeDraw();
    // Ends capturing and draws the texture through the mesh with the director's projection.
    void afterDraw(Node* target);

protected:
    // The vertices of a mesh of that many columns and rows; 0 refuses every size.
    virtual long long meshVertexCount(int columns, int rows) const;
    // Truncated to whole numbers; false when it is below 1 or its mesh too big (logged).
    bool acceptGridSize(const Size& gridSize, Size* accepted) const;
    // Draws columns x rows cells of the mesh with the bound texture; nothing when the mesh holds
    // fewer indices (a size set after the last rebuild).
    void blitMesh();
    // The current vertices become the base ones, while reuseGrid lasts.
    void reuseMesh();
    int columns() const { return static_cast<int>(_gridSize.width); }
    int rows() const { return static_cast<int>(_gridSize.height); }

    bool _active = false;
    int _reuseGrid = 0;
    Size _gridSize;
    Retained<Texture2D> _texture;
    Point _step;
    Retained<Grabber> _grabber;
    bool _isTextureFlipped = false;
    GLProgram* _shaderProgram = nullptr;
    int _directorProjection = 0;  // a Director::Projection
    std::vector<GLfloat> _texCoordinates;
    std::vector<GLfloat> _vertices;
    std::vector<GLfloat> _baseVertices;
    std::vector<GLushort> _indices;
};

}  // namespace tessera
