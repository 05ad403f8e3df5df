#pragma once
// A frame buffer object that redirects drawing into a texture: the capture half of the grid
// effects. Each capture saves and restores the frame buffer binding and the clear colour it
// replaces, so captures nest inside any other frame buffer.
#include <GLES2/gl2.h>

#include "tessera/base/Object.h"

namespace tessera {

class Texture2D;

class Grabber : public Object {
public:
    Grabber();
    ~Grabber() override;

    // Attaches the texture as the colour buffer of this frame buffer; the binding is left as it was.
    void grab(Texture2D* texture);
    // Binds this frame buffer and clears it to transparent.
    void beforeRender(Texture2D* texture);
    // Binds the previous frame buffer again and restores its clear colour.
    void afterRender(Texture2D* texture);

    GLuint getFramebuffer() const { return _fbo; }

private:
    GLuint _fbo = 0;
    GLint _oldFBO = 0;
    GLfloat _oldClearColor[4] = {0, 0, 0, 0};
};

}  // namespace tessera
