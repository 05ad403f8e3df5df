/*
 * Draws a scene node by calling the "draw" function of its script object in the middle of the
 * engine's own rendering. A guard object reads a set of GL settings before the call and writes
 * them back when it goes out of scope, so script and engine can share one context. GLNode::draw
 * turns away nested calls, roots the script object, retains the node, takes the snapshot and runs
 * the script; its locals then undo these steps in reverse order.
 */
#include "scripting/javascript/bindings/opengl/GLNode.h"

#include <GLES2/gl2.h>
#include <jsapi.h>

#include <array>
#include <vector>

#include "scripting/javascript/bindings/ScriptingCore.h"
#include "scripting/javascript/bindings/js_type_class.h"
#include "tessera/base/Retained.h"

namespace tessera {

namespace {

// The GL state a script's draw may change and the engine's state cache assumes unchanged: taken
// before the script draws and put back after it.
class SavedGLState {
public:
    SavedGLState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &_program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &_arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &_elementBuffer);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_framebuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &_activeTexture);
        // Texture bindings belong to a unit, so unit 0 is selected to read its 2D binding. The
        // active unit has to be read before this, and is selected again right after.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &_texture);
        glActiveTexture(static_cast<GLenum>(_activeTexture));
        glGetIntegerv(GL_BLEND_SRC_RGB, &_blend[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &_blend[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &_blend[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &_blend[3]);
        glGetIntegerv(GL_VIEWPORT, _viewport);
        // One entry per element of kCaps, in the same order; the destructor pairs the two by
        // index.
        for (GLenum cap : kCaps) _enabled.push_back(glIsEnabled(cap));
        for (GLuint i = 0; i < kAttribs; ++i) {
            GLint on = 0;
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
            _attribs[i] = on;
        }
        for (size_t i = 0; i < kPixelStore.size(); ++i) glGetIntegerv(kPixelStore[i], &_pixelStore[i]);
    }
    ~SavedGLState() {
        glUseProgram(static_cast<GLuint>(_program));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(_arrayBuffer));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(_elementBuffer));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_framebuffer));
        // Unit 0 again, since _texture was read there; the active unit comes back only after the
        // binding.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(_texture));
        glActiveTexture(static_cast<GLenum>(_activeTexture));
        glBlendFuncSeparate(static_cast<GLenum>(_blend[0]), static_cast<GLenum>(_blend[1]),
                            static_cast<GLenum>(_blend[2]), static_cast<GLenum>(_blend[3]));
        glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
        for (size_t i = 0; i < kCaps.size(); ++i) {
            _enabled[i] ? glEnable(kCaps[i]) : glDisable(kCaps[i]);
        }
        for (GLuint i = 0; i < kAttribs; ++i) {
            _attribs[i] ? glEnableVertexAttribArray(i) : glDisableVertexAttribArray(i);
        }
        for (size_t i = 0; i < kPixelStore.size(); ++i) glPixelStorei(kPixelStore[i], _pixelStore[i]);
    }
    SavedGLState(const SavedGLState&) = delete;
    SavedGLState& operator=(const SavedGLState&) = delete;

private:
    static constexpr std::array<GLenum, 5> kCaps = {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_CULL_FACE,
                                                     GL_STENCIL_TEST};
    static constexpr GLuint kAttribs = 8;
    // Pack and unpack alignment, row length, skip rows and skip pixels (the ES 3.0 names), which
    // the engine's own uploads and read-backs rely on.
    static constexpr std::array<GLenum, 8> kPixelStore = {GL_PACK_ALIGNMENT, 0x0D02, 0x0D03, 0x0D04,
                                                          GL_UNPACK_ALIGNMENT, 0x0CF2, 0x0CF3, 0x0CF4};
    std::array<GLint, 8> _pixelStore = {};
    GLint _program = 0, _arrayBuffer = 0, _elementBuffer = 0, _framebuffer = 0, _activeTexture = 0, _texture = 0;
    GLint _blend[4] = {};
    GLint _viewport[4] = {};
    std::vector<GLboolean> _enabled;
    GLint _attribs[kAttribs] = {};
};

}  // namespace

GLNode::GLNode() = default;
GLNode::~GLNode() = default;

void GLNode::draw() {
    ScriptingCore* host = ScriptingCore::getInstance();
    JSContext* cx = host->getContext();
    // _drawing is set while the script runs, so a script draw that calls back into this method
    // returns here instead of recursing without end.
    if (_drawing || cx == nullptr) {
        return;
    }
    js_proxy* proxy = js_get_or_create_proxy<Node>(cx, this);
    if (proxy == nullptr) {
        return;
    }
    // The script call can trigger a collection, so the object is held in a root.
    JS::RootedValue owner(cx, JS::ObjectValue(*proxy->script_object));
    // A draw that removes its node from the scene must not free it under this call.
    Retained<GLNode> keep(this);
    // Declared after keep and so destroyed before it: the GL state is back before the node can be
    // released.
    SavedGLState saved;
    _drawing = true;
    // The result is not looked at: if the script's draw fails, the flag is still cleared and the
    // state restored.
    host->callFunctionByName(owner, "draw", JS::HandleValueArray::empty());
    _drawing = false;
}

}  // namespace tessera
