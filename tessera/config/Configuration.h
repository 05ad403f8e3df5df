#pragma once
// What the GL driver supports (limits and extension flags) and a few engine settings, in typed
// fields and in a dictionary of named values.
#include <GLES2/gl2.h>

#include "tessera/base/Object.h"
#include "tessera/base/Retained.h"

namespace tessera {

class Dictionary;

class Configuration : public Object {
public:
    static Configuration* getInstance();
    static void destroyInstance();

    ~Configuration() override;
    bool init();

    // Reads the driver's strings, limits and extensions; needs the GL context current.
    void collectGLCapabilities();
    // True when the extension string is known and contains `name`.
    bool checkForGLExtension(const char* name) const;

    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    int getMaxSamplesAllowed() const { return _maxSamplesAllowed; }
    bool supportsNPOT() const { return _supportsNPOT; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    // Always false here: the ETC loader decodes ETC data itself.
    bool supportsETC() const { return false; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return _supportsShareableVAO; }
    // 32-bit element indices (GL_OES_element_index_uint).
    bool supportsElementIndexUint() const { return _supportsElementIndexUint; }

    // Stand-ins for what the driver reports, for drivers and tests that need another answer
    // (a smaller size limit, PVRTC without an upload); a later collectGLCapabilities resets them.
    void setMaxTextureSize(int size) { _maxTextureSize = size; }
    void setSupportsPVRTC(bool supports) { _supportsPVRTC = supports; }
    void setSupportsNPOT(bool supports) { _supportsNPOT = supports; }
    void setSupportsBGRA8888(bool supports) { _supportsBGRA8888 = supports; }
    void setSupportsElementIndexUint(bool supports) { _supportsElementIndexUint = supports; }

    const char* getTextSetting(const char* key, const char* defaultValue) const;
    bool getFlagSetting(const char* key, bool defaultValue) const;
    double getNumberSetting(const char* key, double defaultValue) const;

    Dictionary* getValues() const { return _valueDict; }

private:
    Configuration() = default;

    int _maxTextureSize = 0;
    bool _supportsPVRTC = false;
    bool _supportsETC = false;  // recorded only
    bool _supportsNPOT = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
    bool _supportsElementIndexUint = false;
    int _maxSamplesAllowed = 0;
    int _maxTextureUnits = 0;
    const char* _glExtensions = nullptr;  // the driver's string, not owned
    Retained<Dictionary> _valueDict;
};

}  // namespace tessera
