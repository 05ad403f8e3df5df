#pragma once
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"

namespace tessera {

// A boxed int value that can live in the engine's containers.
class Integer : public Object, public Clonable {
public:
    explicit Integer(int value) : _value(value) {}

    static Integer* create(int value);

    int getValue() const { return _value; }

    void acceptVisitor(DataVisitor& visitor) override;
    Integer* clone() override;

private:
    int _value;
};

}  // namespace tessera
