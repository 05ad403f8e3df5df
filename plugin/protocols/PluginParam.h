#pragma once
// A typed argument of a call by name: one of six kinds, fixed at construction. Whoever makes a
// parameter owns it; a map of parameters refers to its members without owning them.
#include <cstdint>
#include <map>
#include <string>

namespace tessera::plugin {

using StringMap = std::map<std::string, std::string>;

class PluginParam {
 public:
  enum ParamType : std::int32_t {
    kParamTypeNull = 0,
    kParamTypeInt = 1,
    kParamTypeFloat = 2,
    kParamTypeBool = 3,
    kParamTypeString = 4,
    kParamTypeStringMap = 5,
    kParamTypeMap = 6,
  };

  explicit PluginParam(std::int32_t value);
  explicit PluginParam(float value);
  explicit PluginParam(bool value);
  // The text is copied; a null text is the empty one.
  explicit PluginParam(const char* value);
  explicit PluginParam(StringMap value);
  // The map is copied; the parameters it names stay their owners'.
  explicit PluginParam(std::map<std::string, PluginParam*> value);

  ParamType getCurrentType() const { return type_; }
  std::int32_t getIntValue() const { return intValue_; }
  float getFloatValue() const { return floatValue_; }
  bool getBoolValue() const { return boolValue_; }
  const std::string& getStringValue() const { return stringValue_; }
  const std::map<std::string, PluginParam*>& getMapValue() const { return mapValue_; }
  const StringMap& getStrMapValue() const { return strMapValue_; }

 private:
  ParamType type_;
  std::int32_t intValue_ = 0;
  float floatValue_ = 0;
  bool boolValue_ = false;
  std::string stringValue_;
  std::map<std::string, PluginParam*> mapValue_;
  StringMap strMapValue_;
};

}  // namespace tessera::plugin
