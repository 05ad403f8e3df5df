// The gl functions that take more than one GL call: object names made and deleted one at a time,
// texts read back at their length, active attributes and uniforms as objects, the extension list
// and the value of a uniform as a typed array of its type's size.
#include <js/Array.h>
#include <js/PropertyAndElement.h>
#include <js/experimental/TypedData.h>

#include <string>
#include <vector>

#include "scripting/javascript/bindings/opengl/jsb_opengl_core.h"

namespace gljs {

namespace {

// Reads exactly `count` integers into `out`, which must have room for them; a null `out` is fine
// only with a count of 0, where the loop never runs. A wrong number of arguments is refused before
// anything is converted.
bool ints(JSContext* cx, const JS::CallArgs& args, const char* name, unsigned count, GLint* out) {
    if (args.length() != count) return fail(cx, kManualFile, name, kInvalidCount);
    bool ok = true;
    // convertArg stands left of the && so that it runs even after an earlier argument has failed;
    // the failure is then reported once, after the loop.
    for (unsigned i = 0; i < count; ++i) ok = convertArg(cx, args[i], &out[i]) && ok;
    return ok || fail(cx, kManualFile, name, kErrorProcessing);
}

// The GL function and the error name are template arguments, so each instance has the plain native
// signature that the function table needs.
template <void (*Gen)(GLsizei, GLuint*), jsb::Name N>
bool create(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    if (!ints(cx, args, N.text, 0, nullptr)) return false;
    // Stays 0, which is no object's name, if the GL makes nothing; the script then receives 0.
    GLuint name = 0;
    Gen(1, &name);
    // A double holds every 32-bit unsigned name exactly, whereas 3000000000 would turn negative as
    // an int32.
    args.rval().setNumber(static_cast<double>(name));
    return true;
}

// Wraps the one name in an array of length 1, since the GL deletes by list. The GL silently
// ignores 0 and names it does not know.
template <void (*Delete)(GLsizei, const GLuint*), jsb::Name N>
bool remove(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLint name = 0;
    if (!ints(cx, args, N.text, 1, &name)) return false;
    const GLuint names[] = {static_cast<GLuint>(name)};
    Delete(1, names);
    args.rval().setUndefined();
    return true;
}

// Cannot use ints because the second argument is a string. Both arguments are converted before
// either result is tested.
bool shaderSource(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_glShaderSource";
    if (args.length() != 2) return fail(cx, kManualFile, name, kInvalidCount);
    GLint shader = 0;
    const char* source = nullptr;
    const bool okShader = convertArg(cx, args[0], &shader);
    const bool okSource = jsval_to_charptr(cx, args[1], &source);
    if (!okShader || !okSource) return fail(cx, kManualFile, name, kErrorProcessing);
    // One string with a null length array: the GL reads the source up to its terminating zero and
    // copies it during the call.
    glShaderSource(static_cast<GLuint>(shader), 1, &source, nullptr);
    args.rval().setUndefined();
    return true;
}

// Answers a query about a shader or program with a plain number, so a status such as
// GL_COMPILE_STATUS arrives as 0 or 1 and not as a boolean. A query the GL rejects leaves the
// zeros in place and gives 0.
template <void (*Get)(GLuint, GLenum, GLint*), jsb::Name N>
bool parameter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLint in[2] = {0, 0};
    if (!ints(cx, args, N.text, 2, in)) return false;
    // Room for the queries that answer with several values (a compute program's work-group size
    // is three); the script gets the first.
    GLint value[4] = {};
    Get(static_cast<GLuint>(in[0]), static_cast<GLenum>(in[1]), value);
    args.rval().setInt32(value[0]);
    return true;
}

// A text the GL hands back at the length it reports first.
template <void (*GetLength)(GLuint, GLenum, GLint*), GLenum Length, void (*GetText)(GLuint, GLsizei, GLsizei*, GLchar*),
          jsb::Name N>
bool text(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLint object = 0;
    if (!ints(cx, args, N.text, 1, &object)) return false;
    GLint length = 0;
    GetLength(static_cast<GLuint>(object), Length, &length);
    // The reported length already counts the terminating zero: for the log "ok" it is 3, the
    // buffer gets 4 bytes and GetText may write 3 of them. A length of 0 leaves a single zero
    // byte, which becomes the empty string.
    std::vector<GLchar> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    if (length > 0) GetText(static_cast<GLuint>(object), length, nullptr, buffer.data());
    args.rval().set(charptr_to_jsval(cx, buffer.data()));
    return true;
}

// Builds an object with size, type and name for the attribute or uniform at an index. The name
// buffer is sized by the longest name in the program, not by the one asked for.
template <GLenum MaxLength, void (*GetActive)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*),
          jsb::Name N>
bool active(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    GLint in[2] = {0, 0};
    if (!ints(cx, args, N.text, 2, in)) return false;
    GLint length = 0;
    glGetProgramiv(static_cast<GLuint>(in[0]), MaxLength, &length);
    std::vector<GLchar> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    // These values survive when the GL rejects the index. The script then still gets an object,
    // with size -1, type -1 (4294967295 read as an int32) and an empty name, and no exception.
    GLint size = -1;
    GLenum type = static_cast<GLenum>(-1);
    GetActive(static_cast<GLuint>(in[0]), static_cast<GLuint>(in[1]), static_cast<GLsizei>(buffer.size()), nullptr,
              &size, &type, buffer.data());
    // Making strings and defining properties can run the garbage collector, so both the object and
    // the value being added are rooted.
    JS::RootedObject out(cx, JS_NewPlainObject(cx));
    JS::RootedValue v(cx, JS::Int32Value(size));
    // Scripts can list and overwrite the three properties but not delete them.
    const unsigned attrs = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!out || !JS_DefineProperty(cx, out, "size", v, attrs)) return false;
    v.setInt32(static_cast<int32_t>(type));
    if (!JS_DefineProperty(cx, out, "type", v, attrs)) return false;
    v.set(charptr_to_jsval(cx, buffer.data()));
    if (!JS_DefineProperty(cx, out, "name", v, attrs)) return false;
    args.rval().setObject(*out);
    return true;
}

// Asks for the number of attached shaders, then fetches that many names and returns them as an
// array of numbers.
bool attachedShaders(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_glGetAttachedShaders";
    GLint program = 0;
    if (!ints(cx, args, name, 1, &program)) return false;
    GLint count = 0;
    glGetProgramiv(static_cast<GLuint>(program), GL_ATTACHED_SHADERS, &count);
    std::vector<GLuint> shaders(static_cast<size_t>(count > 0 ? count : 0));
    // The array's length comes from what the GL really wrote. It stays 0 when nothing is attached
    // or the program is unknown, which gives an empty array.
    GLsizei got = 0;
    if (count > 0) glGetAttachedShaders(static_cast<GLuint>(program), count, &got, shaders.data());
    JS::RootedObject array(cx, JS::NewArrayObject(cx, static_cast<size_t>(got)));
    if (!array) return fail(cx, kManualFile, name, "Error creating JS Object");
    for (GLsizei i = 0; i < got; ++i) {
        if (!JS_DefineElement(cx, array, static_cast<uint32_t>(i), static_cast<double>(shaders[i]), JSPROP_ENUMERATE)) {
            return false;
        }
    }
    args.rval().setObject(*array);
    return true;
}

bool supportedExtensions(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_glGetSupportedExtensions";
    if (args.length() != 0) return fail(cx, kManualFile, name, kInvalidCount);
    const auto* raw = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString gives null on failure, for instance without a current context; the result is
    // then an empty array.
    const std::string all = raw != nullptr ? raw : "";
    JS::RootedObject array(cx, JS::NewArrayObject(cx, 0));
    if (!array) return fail(cx, kManualFile, name, "Error creating JS Object");
    // Split at each space or comma; the character after a separator is never one itself.
    std::vector<std::string> pieces;
    // `start` is where the current piece begins. For "GL_A GL_B" the space at 4 closes "GL_A" and
    // moves `start` to 5; testing resumes at 6, and the rest from 5 is added after the loop.
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == ' ' || all[i] == ',') {
            pieces.push_back(all.substr(start, i - start));
            start = i + 1;
            ++i;
        }
    }
    // Adds the last piece, which no separator closes. After a trailing separator `start` equals
    // the size, so no empty piece is added.
    if (start < all.size()) pieces.push_back(all.substr(start));
    JS::RootedValue v(cx);
    for (size_t i = 0; i < pieces.size(); ++i) {
        v.set(charptr_to_jsval(cx, pieces[i].c_str()));
        // The array was made with length 0 and grows by one with each element set.
        if (!JS_SetElement(cx, array, static_cast<uint32_t>(i), v)) return false;
    }
    args.rval().setObject(*array);
    return true;
}

// Reads from the texture bound to the given target on the active unit, so the script must bind it
// first. Enum values come back as numbers too, since the query is made in floats.
bool texParameter(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_glGetTexParameterfv";
    if (args.length() != 2) return fail(cx, kManualFile, name, "JSB_glGetTexParameterfv: Invalid number of arguments");
    GLint in[2] = {0, 0};
    const bool okA = convertArg(cx, args[0], &in[0]);
    const bool okB = convertArg(cx, args[1], &in[1]);
    if (!okA || !okB) return fail(cx, kManualFile, name, "JSB_glGetTexParameterfv: Error processing arguments");
    // Room for the border colour's four values; the script gets the first.
    GLfloat value[4] = {};
    glGetTexParameterfv(static_cast<GLenum>(in[0]), static_cast<GLenum>(in[1]), value);
    args.rval().setNumber(static_cast<double>(value[0]));
    return true;
}

// The value of the active uniform at `location`: found among the program's active uniforms (whose
// location is asked by name), its type giving the size of the result.
bool uniform(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    const char* name = "JSB_glGetUniformfv";
    if (args.length() != 2) return fail(cx, kManualFile, name, "JSB_glGetUniformfv: Invalid number of arguments");
    GLint in[2] = {0, 0};
    const bool okA = convertArg(cx, args[0], &in[0]);
    const bool okB = convertArg(cx, args[1], &in[1]);
    if (!okA || !okB) return fail(cx, kManualFile, name, "JSB_glGetUniformfv: Error processing arguments");
    const GLuint program = static_cast<GLuint>(in[0]);
    const GLint location = in[1];
    GLint count = 0, length = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &length);
    // One buffer serves all the names in the loop, as it is sized for the longest.
    std::vector<GLchar> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    GLenum type = 0;
    bool found = false;
    // Stops at the first match, so `type` still holds the matching uniform's type afterwards. An
    // unknown program leaves the count at 0 and ends in the error below.
    for (GLint i = 0; i < count && !found; ++i) {
        GLint size = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()), nullptr, &size, &type,
                           buffer.data());
        // The GL answers -1 for active uniforms that have no location, such as members of uniform
        // blocks; without the first test a location of -1 would match one of them.
        found = location >= 0 && glGetUniformLocation(program, buffer.data()) == location;
    }
    if (!found) return fail(cx, kManualFile, name, "JSB_glGetUniformfv: Error processing arguments");
    // Just one of the two becomes positive. It selects the array class, the GL getter and the copy
    // below, and is also the element count: a mat3 gives floats = 9.
    int ints = 0, floats = 0;
    switch (type) {
        case GL_INT: ints = 1; break;
        case GL_INT_VEC2: ints = 2; break;
        case GL_INT_VEC3: ints = 3; break;
        case GL_INT_VEC4: ints = 4; break;
        case GL_FLOAT: floats = 1; break;
        case GL_FLOAT_VEC2: floats = 2; break;
        case GL_FLOAT_VEC3: floats = 3; break;
        case GL_FLOAT_VEC4: floats = 4; break;
        case GL_FLOAT_MAT2: floats = 4; break;
        case GL_FLOAT_MAT3: floats = 9; break;
        case GL_FLOAT_MAT4: floats = 16; break;
        // Booleans and samplers end here too, with an exception instead of a value.
        default: return fail(cx, kManualFile, name, "JSB_glGetUniformfv: Uniform Type not supported");
    }
    JS::RootedObject array(cx, ints > 0 ? JS_NewInt32Array(cx, ints) : JS_NewFloat32Array(cx, floats));
    if (!array) return false;
    // Sized for the largest cases accepted above, an ivec4 and a mat4; a new, larger type needs
    // more room here.
    GLint intValues[4] = {0, 0, 0, 0};
    GLfloat floatValues[16] = {};
    if (ints > 0) {
        glGetUniformiv(program, location, intValues);
    } else {
        glGetUniformfv(program, location, floatValues);
    }
    {
        // The data pointer is valid only while no garbage collection can move the array, so
        // nothing in this block may allocate in the engine. The GL values were fetched beforehand
        // for a plain copy.
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        if (ints > 0) {
            int32_t* out = JS_GetInt32ArrayData(array, &shared, nogc);
            for (int i = 0; i < ints; ++i) out[i] = intValues[i];
        } else {
            float* out = JS_GetFloat32ArrayData(array, &shared, nogc);
            // Matrices keep the GL's column order: for a mat2, elements 0 and 1 are the first
            // column.
            for (int i = 0; i < floats; ++i) out[i] = floatValues[i];
        }
    }
    args.rval().setObject(*array);
    return true;
}

}  // namespace

#define ATTRS (JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT)
// The number in each entry is only the function's `length` as scripts see it; the bodies check the
// real count themselves, so _createTexture shows 2 yet accepts no arguments. The parentheses
// around template instances keep their commas from splitting the macro's arguments.
const JSFunctionSpec kManualFunctions[] = {
    JS_FN("_createTexture", (create<glGenTextures, "JSB_glCreateTexture">), 2, ATTRS),
    JS_FN("_createBuffer", (create<glGenBuffers, "JSB_glCreateBuffer">), 2, ATTRS),
    JS_FN("_createRenderbuffer", (create<glGenRenderbuffers, "JSB_glCreateRenderbuffer">), 2, ATTRS),
    JS_FN("_createFramebuffer", (create<glGenFramebuffers, "JSB_glCreateFramebuffer">), 2, ATTRS),
    JS_FN("_deleteTexture", (remove<glDeleteTextures, "JSB_glDeleteTexture">), 2, ATTRS),
    JS_FN("_deleteBuffer", (remove<glDeleteBuffers, "JSB_glDeleteBuffer">), 2, ATTRS),
    JS_FN("_deleteRenderbuffer", (remove<glDeleteRenderbuffers, "JSB_glDeleteRenderbuffer">), 2, ATTRS),
    JS_FN("_deleteFramebuffer", (remove<glDeleteFramebuffers, "JSB_glDeleteFramebuffer">), 2, ATTRS),
    JS_FN("_shaderSource", shaderSource, 4, ATTRS),
    JS_FN("_getShaderParameter", (parameter<glGetShaderiv, "JSB_glGetShaderParameter">), 3, ATTRS),
    JS_FN("_getProgramParameter", (parameter<glGetProgramiv, "JSB_glGetProgramParameter">), 3, ATTRS),
    JS_FN("_getProgramInfoLog",
          (text<glGetProgramiv, GL_INFO_LOG_LENGTH, glGetProgramInfoLog, "JSB_glGetProgramInfoLog">), 4, ATTRS),
    JS_FN("_getShaderInfoLog", (text<glGetShaderiv, GL_INFO_LOG_LENGTH, glGetShaderInfoLog, "JSB_glGetShaderInfoLog">),
          4, ATTRS),
    JS_FN("_getShaderSource", (text<glGetShaderiv, GL_SHADER_SOURCE_LENGTH, glGetShaderSource, "JSB_glGetShaderSource">),
          4, ATTRS),
    JS_FN("_getActiveAttrib", (active<GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, glGetActiveAttrib, "JSB_glGetActiveAttrib">), 7,
          ATTRS),
    JS_FN("_getActiveUniform", (active<GL_ACTIVE_UNIFORM_MAX_LENGTH, glGetActiveUniform, "JSB_glGetActiveUniform">), 7,
          ATTRS),
    JS_FN("_getAttachedShaders", attachedShaders, 4, ATTRS),
    JS_FN("getSupportedExtensions", supportedExtensions, 0, ATTRS),
    JS_FN("getTexParameter", texParameter, 3, ATTRS),
    JS_FN("_getUniform", uniform, 3, ATTRS),
    JS_FS_END,
};
#undef ATTRS

}  // namespace gljs
