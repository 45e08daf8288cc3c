#pragma once
// The design value of the option a condition formula sets: the formula
// reads it as DefaultAttribute, and its evaluation falls back to it when
// the formula yields no value. The formats make and bind them; they are
// counted, and the last release deletes one.
#include <cstdint>
#include <vector>

class FormulaDefaultValue {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    // The value in the form of a formula result (FormulaServices.h); 0, or
    // a status when there is none to give.
    [[nodiscard]] virtual uint32_t getValue(std::vector<uint8_t>& bytes) const = 0;

protected:
    ~FormulaDefaultValue() = default;
};
