#pragma once
#include "tessera/base/Clonable.h"
#include "tessera/base/Object.h"

namespace tessera {

// A boxed double value that can live in the engine's containers.
class Double : public Object, public Clonable {
public:
    explicit Double(double value) : _value(value) {}

    static Double* create(double value);

    double getValue() const { return _value; }

    void acceptVisitor(DataVisitor& visitor) override;
    Double* clone() override;

private:
    double _value;
};

}  // namespace tessera
