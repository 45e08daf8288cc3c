#pragma once
// The formula environment of a formula that belongs to no report document:
// it knows the fields and custom functions of one field manager (none: no
// fields at all) and answers every other question neutrally.
#include "report/formulas/FLFormulaInterface.h"

class RDFieldManagerInterface;

class FieldManagerFormulaInterface final : public FLFormulaInterface {
public:
    explicit FieldManagerFormulaInterface(const RDFieldManagerInterface* manager) : m_manager(manager) {}

    // The field whose formula name equals `name` without regard to case;
    // 29134 "This field name is not known." otherwise (not reported: the
    // lexer raises it at the name).
    [[nodiscard]] uint32_t findFieldByFormulaName(const CString& name, RDFieldDefinition*& field) override;

private:
    const RDFieldManagerInterface* m_manager;
};
