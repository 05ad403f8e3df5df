#pragma once

namespace tessera {

class Object;

// Objects that can make a copy of themselves. Every implementation returns the copy autoreleased.
class Clonable {
public:
    virtual ~Clonable() = default;
    virtual Object* clone() = 0;
};

}  // namespace tessera
