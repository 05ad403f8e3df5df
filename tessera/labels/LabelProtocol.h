#pragma once
// What every text label answers: its text can be set and read. The label menu items hold their
// labels through it.

namespace tessera {

class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;

    virtual void setString(const char* text) = 0;
    virtual const char* getString() const = 0;
};

}  // namespace tessera
