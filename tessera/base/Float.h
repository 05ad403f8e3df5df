#pragma once
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"

namespace tessera {

// A boxed float value. Declared for the visitors; nothing in the engine makes one of its own.
class Float : public Object, public Clonable {
public:
    explicit Float(float value) : _value(value) {}

    float getValue() const { return _value; }

    void acceptVisitor(DataVisitor& visitor) override;
    Float* clone() override;

private:
    float _value;
};

}  // namespace tessera
