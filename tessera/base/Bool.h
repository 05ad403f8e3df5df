#pragma once
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"

namespace tessera {

// A boxed bool value that can live in the engine's containers.
class Bool : public Object, public Clonable {
public:
    explicit Bool(bool value) : _value(value) {}

    static Bool* create(bool value);

    bool getValue() const { return _value; }

    void acceptVisitor(DataVisitor& visitor) override;
    Bool* clone() override;

private:
    bool _value;
};

}  // namespace tessera
