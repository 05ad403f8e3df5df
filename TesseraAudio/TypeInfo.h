#pragma once
// The script host finds the script class of an audio object by this id: the type-name hash of
// the object's run-time type name.
#include <cstdint>

namespace TesseraAudio {

class TypeInfo {
 public:
  virtual ~TypeInfo() = default;
  virtual uint32_t getClassTypeInfo() = 0;
};

}  // namespace TesseraAudio
