/*
 * Each constructor sets the kind and the one field that belongs to it; the others keep their
 * defaults, so reading a float parameter of 1.5 with getIntValue gives 0, not 1.
 */
#include "plugin/protocols/PluginParam.h"

#include <utility>

namespace tessera::plugin {

PluginParam::PluginParam(std::int32_t value) : type_(kParamTypeInt), intValue_(value) {}
PluginParam::PluginParam(float value) : type_(kParamTypeFloat), floatValue_(value) {}
PluginParam::PluginParam(bool value) : type_(kParamTypeBool), boolValue_(value) {}
PluginParam::PluginParam(const char* value) : type_(kParamTypeString), stringValue_(value ? value : "") {}
PluginParam::PluginParam(StringMap value) : type_(kParamTypeStringMap), strMapValue_(std::move(value)) {}
PluginParam::PluginParam(std::map<std::string, PluginParam*> value) : type_(kParamTypeMap), mapValue_(std::move(value)) {}

}  // namespace tessera::plugin
