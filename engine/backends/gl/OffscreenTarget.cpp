/*
 * Owns a framebuffer with a colour and a depth-stencil renderbuffer, so that a frame can be drawn
 * and read back without a window. Create comes first, then Bind before drawing and Read
 * afterwards.
 */
#include "engine/backends/gl/OffscreenTarget.h"

#include <epoxy/gl.h>

#include "engine/backends/gl/GLRenderer.h"

namespace engine {

OffscreenTarget::~OffscreenTarget() {
    Release();
}

bool OffscreenTarget::Create(int width, int height, std::string* error) {
    // The old target goes first, so a failed call leaves no target at all, not the previous one.
    Release();
    if (width < 1 || height < 1) {
        if (error)
            *error = "offscreen target: size " + std::to_string(width) + " x " + std::to_string(height) +
                     " is empty";
        return false;
    }
    _width = width;
    _height = height;
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Even on success the default framebuffer is bound on return, so drawing into the target needs
    // Bind.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "offscreen target: framebuffer incomplete (" + std::to_string(status) + ")";
        Release();
        return false;
    }
    return true;
}

void OffscreenTarget::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _width, _height);
}

// The viewport keeps its last size; only the framebuffer changes.
void OffscreenTarget::BindDefault() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves the target bound for the caller.
void OffscreenTarget::Read(std::vector<uint8_t>& rgba) {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    GLRenderer::ReadPixels(_width, _height, rgba);
}

void OffscreenTarget::Release() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    // Zeroed ids make a second call do nothing, as when the destructor follows an explicit
    // Release.
    _fbo = _color = _depth = 0;
}

}  // namespace engine
