/*
 * Ties a texture to a frame buffer once with grab(), after which each beforeRender() and
 * afterRender() pair encloses the drawing to be captured. All three methods save into the same
 * members, so a grabber must finish one capture before it starts another.
 */
#include "tessera/effects/Grabber.h"

#include "tessera/textures/Texture2D.h"

namespace tessera {

Grabber::Grabber() { glGenFramebuffers(1, &_fbo); }

Grabber::~Grabber() { glDeleteFramebuffers(1, &_fbo); }

void Grabber::grab(Texture2D* texture) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // A null texture gives name 0, which detaches the colour buffer.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture ? texture->getName() : 0, 0);
    // Asked so a driver that checks lazily settles the attachment now; a broken one shows as no capture.
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
}

void Grabber::beforeRender(Texture2D*) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // Read before the next call replaces it; afterRender() puts these four values back.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, _oldClearColor);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Grabber::afterRender(Texture2D*) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
    glClearColor(_oldClearColor[0], _oldClearColor[1], _oldClearColor[2], _oldClearColor[3]);
}

}  // namespace tessera
