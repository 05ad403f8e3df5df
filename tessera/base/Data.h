#pragma once
// An owned copy of a byte buffer.
#include "tessera/base/Object.h"

namespace tessera {

class Data : public Object {
public:
    // Copies `size` bytes.
    Data(const unsigned char* bytes, int size);
    ~Data() override;

    unsigned char* getBytes() const { return _bytes; }
    int getSize() const { return _size; }

    void acceptVisitor(DataVisitor& visitor) override;

private:
    unsigned char* _bytes;
    int _size;
};

}  // namespace tessera
