#pragma once
// The formula language's field-name finder over one report's formula
// environment: the field a field expression names (FormulaServices'
// findField), made when the report has none yet. It holds the field it
// found last until the next search or its own end, so a caller that keeps
// the field takes a use of its own before dropping the finder. The
// automation uses it to take a formula text where a field definition is
// expected.
#include "foundation/automation/VariantHelpers.h"
#include "report/formulas/FormulaServices.h"

class RDFieldDefinition;
class RDFieldDefinitionInterface;
class RDReportFormulaInterface;

class FLFieldNameFinder final : public CSFieldDefinitionFinder {
public:
    // Texts are read in `syntax` (0 the default syntax, 1 the Basic one).
    explicit FLFieldNameFinder(RDReportFormulaInterface& formulaInterface, uint32_t syntax = 0);
    FLFieldNameFinder(const FLFieldNameFinder&) = delete;
    FLFieldNameFinder& operator=(const FLFieldNameFinder&) = delete;

    // `field` becomes none first, then the field the text names; a status
    // when the text is not one field expression.
    [[nodiscard]] uint32_t findFields(const CString& formulaText, RDFieldDefinition*& field);

    [[nodiscard]] uint32_t findFirstField(const CString& formulaText, CSObjectWithProxy*& field) override;
    const CRuntimeClass* getFieldDefinitionClass() const override;

private:
    [[nodiscard]] uint32_t findFirst(const CString& formulaText, RDFieldDefinitionInterface*& field);

    RDReportFormulaInterface& m_formulaInterface;
    uint32_t m_syntax;
    FormulaFieldHold m_found;
};
