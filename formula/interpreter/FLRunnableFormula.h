#pragma once
// What the evaluator needs of a formula object: its definition (named in
// errors, its text naming the values recorded beside them, its referenced
// fields), its code, its result slot and the capacity of a string result,
// whether null field values become defaults instead of stopping it, and
// the variables it names.
// Refs in byte code name definitions (custom functions, the formulas of
// alerts); a catalog finds their runnable side.
#include "formula/interpreter/FLFormulaResult.h"

#include <cstdint>
#include <span>

class FLFormulaVariable;
class RDFieldDefinitionInterface;

class FLRunnableFormula {
public:
    virtual const RDFieldDefinitionInterface* getDefinition() const = 0;
    // False for a formula without code (a condition without code is true).
    virtual bool hasCode() const = 0;
    // The instruction bytes, without the block's length word.
    virtual std::span<const uint8_t> getCode() const = 0;
    // In bytes: a string result keeps capacity / 2 - 1 units.
    virtual uint32_t getStringCapacity() const = 0;
    virtual bool convertsNullsToDefaults() const = 0;
    virtual FLFormulaResult& getResult() = 0;
    // The variables the code names; the local ones start from their
    // default in every run.
    virtual std::span<const FLFormulaVariable* const> getReferencedVariables() const { return {}; }
    // A number that names the code's bytes for as long as they stay as
    // they are and is never given to other bytes (NextCodeSerial), so that
    // the evaluator finds their decoded form again without comparing them
    // (or asking for them: hasCode, getCode and getReferencedVariables
    // answer the same while the serial stays); 0 for code that may change
    // in place (its bytes are compared).
    virtual uint64_t getCodeSerial() const { return 0; }

protected:
    ~FLRunnableFormula() = default;
};

// A serial for code that keeps its bytes: each call gives a new one.
uint64_t NextCodeSerial();

// The string capacity of a formula whose result length is `length` bytes:
// that length, or room for the longest string the operators make (and its
// terminator) when the formula has none of its own.
constexpr uint32_t StringCapacityForLength(uint32_t length)
{
    return length > 2 ? length : 2 * 65535;
}

class FLFormulaCatalog {
public:
    // The runnable side of `definition`; none when it has none (the
    // instruction naming it then fails with 29331).
    virtual FLRunnableFormula* findFormula(const RDFieldDefinitionInterface* definition) = 0;

protected:
    ~FLFormulaCatalog() = default;
};
