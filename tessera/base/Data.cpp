/*
 * Copies a byte buffer into heap storage that the object owns and frees.
 */
#include "tessera/base/Data.h"

#include <cstring>

#include "tessera/base/DataVisitor.h"

namespace tessera {

// A size of zero or below gives an empty buffer, and bytes is then not read.
Data::Data(const unsigned char* bytes, int size)
    : _bytes(new unsigned char[size > 0 ? size : 0]), _size(size > 0 ? size : 0) {
    if (_size > 0) {
        std::memcpy(_bytes, bytes, static_cast<std::size_t>(_size));
    }
}

Data::~Data() {
    delete[] _bytes;
}

void Data::acceptVisitor(DataVisitor& visitor) {
    visitor.visit(this);
}

}  // namespace tessera
