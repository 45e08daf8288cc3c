#pragma once
// A compiled selection formula read by a small symbolic evaluator:
// constants stay constants, database fields stay symbols, parameters
// become their current values, comparisons of a field with constants
// become relations, "and" and "or" are found again from the conditional
// code they compile to, and everything else is opaque. An opaque part
// never restricts a field, so what is read is at least as wide as what the
// formula selects.
//
// The code is outside input as far as the reader is concerned: every
// operand is checked against the block's length (FLInstructionDecoder), a
// field reference is taken only when it is one of the formula's own
// referenced fields, both stacks hold at most 1010 entries, and values
// nest at most MaxSymbolicDepth deep (deeper parts become opaque).
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <span>
#include <vector>

class RDFieldDefinitionInterface;
class SelectionParameterValues;

namespace SymbolicKind {
constexpr int32_t False = 0;
constexpr int32_t True = 1;
constexpr int32_t Number = 2;
constexpr int32_t Integer = 3;
constexpr int32_t Date = 4;
constexpr int32_t Time = 5;
constexpr int32_t DateTime = 6;
constexpr int32_t String = 7;
constexpr int32_t Field = 8;
constexpr int32_t Range = 9;
constexpr int32_t Array = 10;
constexpr int32_t Opaque = 11;
constexpr int32_t StartsWith = 12;
constexpr int32_t NotStartsWith = 13;
constexpr int32_t StartsWithAny = 14;
constexpr int32_t StartsWithNone = 15;
constexpr int32_t Like = 16;
constexpr int32_t NotLike = 17;
constexpr int32_t LikeAny = 18;
constexpr int32_t LikeNone = 19;
constexpr int32_t Equal = 20;
constexpr int32_t NotEqual = 21;
constexpr int32_t Less = 22;
constexpr int32_t GreaterOrEqual = 23;
constexpr int32_t Greater = 24;
constexpr int32_t LessOrEqual = 25;
constexpr int32_t InRange = 26;
constexpr int32_t NotInRange = 27;
constexpr int32_t OneOf = 28;
constexpr int32_t NoneOf = 29;
constexpr int32_t Leading = 30;
constexpr int32_t And = 31;
constexpr int32_t Or = 32;
constexpr int32_t NotField = 33;
constexpr int32_t IsNull = 34;
constexpr int32_t IsNotNull = 35;
} // namespace SymbolicKind

// Range flags: no lower end, no upper end, lower end included, upper end
// included.
namespace SymbolicRange {
constexpr uint8_t NoLower = 8;
constexpr uint8_t NoUpper = 4;
constexpr uint8_t LowerIncluded = 2;
constexpr uint8_t UpperIncluded = 1;
} // namespace SymbolicRange

constexpr uint32_t MaxSymbolicDepth = 200;

struct SymbolicValue {
    int32_t kind = SymbolicKind::Opaque;
    double number = 0;
    int32_t integer = 0;
    // A date's day, a time's seconds; a date-time's day and seconds.
    uint32_t words[2] = {0, 0};
    CString text;
    RDFieldDefinitionInterface* field = nullptr;
    uint8_t flags = 0;
    // A range's two ends (absent ends as opaque), an array's elements, a
    // relation's field node and value, a subscript's field and subscript,
    // the two sides of "and" and "or", the field under 33 to 35.
    std::vector<SymbolicValue> parts;
    uint32_t depth = 1;

    static SymbolicValue of(int32_t kind);
    bool isRelation() const { return (kind >= 12 && kind <= 29) || kind == 33 || kind == 34 || kind == 35; }
};

// Negates in place; false for a kind without negation.
bool NegateSymbolicValue(SymbolicValue& value);

// What reading a formula's code needs of its surroundings.
struct CompiledSelectionSource {
    // The fields the code may name (a formula's referenced fields): any
    // other address in the code is never followed.
    std::vector<RDFieldDefinitionInterface*> fields;
    SelectionParameterValues* parameters = nullptr;
    bool keepFormulaFields = false;

    // The source of `formula`'s own code.
    static CompiledSelectionSource of(RDFieldDefinitionInterface* formula, SelectionParameterValues* parameters,
        bool keepFormulaFields);
};

class SymbolicStack {
public:
    static constexpr uint32_t Capacity = 1010;

    explicit SymbolicStack(const CompiledSelectionSource& source, uint32_t nesting = 0)
        : m_source(source), m_nesting(nesting)
    {
    }

    // Reads the instructions of `code` (the bytes after the length word);
    // false on a damaged or unknown instruction, a full stack, or no single
    // result.
    bool read(std::span<const uint8_t> code, SymbolicValue& result);

private:
    bool push(SymbolicValue value);
    bool pop(SymbolicValue& value);
    bool pushOpaque() { return push(SymbolicValue::of(SymbolicKind::Opaque)); }
    bool popAndPushOpaque(uint32_t count);
    bool mergeBranches();
    bool fieldValue(uint64_t reference, SymbolicValue& value);
    bool relation(int32_t kind);
    bool subscript();
    bool makeRange(uint8_t flags);
    bool makeArray(uint32_t count);
    bool joinArrays();

    const CompiledSelectionSource& m_source;
    uint32_t m_nesting;
    std::vector<SymbolicValue> m_values;
    std::vector<uint32_t> m_pending;
};
