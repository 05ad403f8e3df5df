/*
 * Collects what the GL driver reports and serves it, with a few engine settings, from one shared
 * object. getInstance makes the object and its dictionary on first use; the driver's values stay
 * at zero, false or null until collectGLCapabilities runs with a GL context. That call fills the
 * typed fields and copies most of them into the dictionary. The three setting getters read the
 * dictionary by key and fall back to the caller's default.
 */
#include "tessera/config/Configuration.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "tessera/base/Bool.h"
#include "tessera/base/Dictionary.h"
#include "tessera/base/Double.h"
#include "tessera/base/Integer.h"
#include "tessera/base/String.h"
#include "tessera/base/Version.h"

namespace tessera {

namespace {
Configuration* s_sharedConfiguration = nullptr;

const char* glString(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString gives null on an error, for example without a current context; the empty string
    // keeps a null from reaching String::create.
    return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

Configuration* Configuration::getInstance() {
    if (!s_sharedConfiguration) {
        // The pointer is stored before init runs, so a getInstance call made during init would get
        // this object and not start a second one.
        s_sharedConfiguration = new Configuration();
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void Configuration::destroyInstance() {
    // The next getInstance builds a fresh object, whose driver values are unset until
    // collectGLCapabilities is called again.
    if (s_sharedConfiguration) s_sharedConfiguration->release();
    s_sharedConfiguration = nullptr;
}

Configuration::~Configuration() = default;

bool Configuration::init() {
    _valueDict = adoptRetained(new Dictionary());
    _valueDict->setObject(String::create(tesseraVersion()), "tessera.version");
    _valueDict->setObject(Bool::create(false), "tessera.compiled_with_profiler");
    _valueDict->setObject(Bool::create(true), "tessera.compiled_with_gl_state_cache");
    return true;
}

bool Configuration::checkForGLExtension(const char* name) const {
    // This is a substring search, so a name without its vendor prefix works: "vertex_array_object"
    // is found inside "GL_OES_vertex_array_object". Before the extension string has been read the
    // answer is false.
    return _glExtensions && name && std::strstr(_glExtensions, name) != nullptr;
}

void Configuration::collectGLCapabilities() {
    _valueDict->setObject(String::create(glString(GL_VENDOR)), "gl.vendor");
    _valueDict->setObject(String::create(glString(GL_RENDERER)), "gl.renderer");
    _valueDict->setObject(String::create(glString(GL_VERSION)), "gl.version");

    // Has to come before the checks below, which search this string.
    _glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    _valueDict->setObject(Integer::create(_maxTextureSize), "gl.max_texture_size");
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &_maxTextureUnits);
    _valueDict->setObject(Integer::create(_maxTextureUnits), "gl.max_texture_units");
    // A query the context does not accept leaves the field as it was, which is 0 on the first
    // collection.
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamplesAllowed);
    _valueDict->setObject(Integer::create(_maxSamplesAllowed), "gl.max_samples_allowed");

    _supportsETC = checkForGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    _valueDict->setObject(Bool::create(_supportsETC), "gl.supports_ETC");
    _supportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    _valueDict->setObject(Bool::create(_supportsPVRTC), "gl.supports_PVRTC");
    // Set without asking the driver.
    _supportsNPOT = true;
    _valueDict->setObject(Bool::create(_supportsNPOT), "gl.supports_NPOT");
    _supportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    _valueDict->setObject(Bool::create(_supportsBGRA8888), "gl.supports_BGRA8888");
    _supportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    _valueDict->setObject(Bool::create(_supportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    _supportsShareableVAO = checkForGLExtension("vertex_array_object");
    _valueDict->setObject(Bool::create(_supportsShareableVAO), "gl.supports_vertex_array_object");
    _supportsElementIndexUint = checkForGLExtension("GL_OES_element_index_uint");
}

const char* Configuration::getTextSetting(const char* key, const char* defaultValue) const {
    // Text only: an entry of another type is not converted and gives the default. The key must not
    // be null, because a std::string is built from it.
    if (auto* s = dynamic_cast<String*>(_valueDict->objectForKey(std::string(key)))) return s->getCString();
    return defaultValue;
}

bool Configuration::getFlagSetting(const char* key, bool defaultValue) const {
    Object* value = _valueDict->objectForKey(std::string(key));
    if (auto* b = dynamic_cast<Bool*>(value)) return b->getValue();
    // Text is accepted as well as a Bool; a number stored under the key is not, and gives the
    // default.
    if (auto* s = dynamic_cast<String*>(value)) return s->boolValue();
    return defaultValue;
}

double Configuration::getNumberSetting(const char* key, double defaultValue) const {
    Object* value = _valueDict->objectForKey(std::string(key));
    if (auto* d = dynamic_cast<Double*>(value)) return d->getValue();
    // Integers are widened and text is parsed, so 30 and "30" both give 30.0. A Bool gives the
    // default.
    if (auto* i = dynamic_cast<Integer*>(value)) return static_cast<double>(i->getValue());
    if (auto* s = dynamic_cast<String*>(value)) return s->doubleValue();
    return defaultValue;
}

}  // namespace tessera
