#pragma once
// A format that holds condition formulas under their condition-formula ids
// (1 to 90): the object format, the border, the font and colour format and
// the field formats. Report objects hand a formula to the format whose
// category the id belongs to (RDReportObject::getFormatForConditionKind).
#include <cstdint>

class RDFieldDefinitionInterface;

class RDConditionFormulaHolder {
public:
    // The formula of `id`; none when the format holds none for it or the id
    // is not one of its own.
    virtual RDFieldDefinitionInterface* getConditionFormula(int32_t id) const = 0;
    // Holds `formula` (taking a use of it; none removes the formula) for
    // `id`; ids that are not the format's own are ignored.
    virtual void setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id) = 0;

protected:
    ~RDConditionFormulaHolder() = default;
};
