#pragma once
// A formula field: a text in one of the two formula syntaxes and the use
// kind that says what the formula is for. Compiling goes through the
// formula services in force (report/FormulaServices.h).
#include "report/RDFieldDefinition.h"

class RDFormulaFieldDefinition : public RDFieldDefinition {
    DECLARE_DYNAMIC(RDFormulaFieldDefinition)
public:
    // Use kinds.
    static constexpr uint32_t ReportFormula = 0;
    static constexpr uint32_t RecordSelection = 1;
    static constexpr uint32_t GroupSelection = 2;
    static constexpr uint32_t RecordSearch = 3;
    static constexpr uint32_t GroupSearch = 4;
    static constexpr uint32_t GroupOrder = 5;
    static constexpr uint32_t GroupNameFormula = 9;
    static constexpr uint32_t ViewTimeSelection = 10;
    static constexpr uint32_t AlertCondition = 12;
    static constexpr uint32_t AlertMessage = 13;

    RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind);

    bool isFormulaField() const override { return true; }

    uint32_t getUseKind() const { return m_useKind; }
    const CString& getFormulaText() const { return m_text; }
    uint32_t getSyntax() const { return m_syntax; }
    // A new text drops the compiled state.
    void setFormulaText(const CString& text, uint32_t syntax);
    // Compiles the current text; the compiler's first failure, reported.
    [[nodiscard]] uint32_t compile();
    bool isCompiled() const { return m_compiled != 0; }

protected:
    const char16_t* formulaNamePrefix() const override { return u"@"; }

private:
    uint32_t m_useKind;
    CString m_text;
    uint32_t m_syntax = 0;
    uint16_t m_compiled = 0;
};
