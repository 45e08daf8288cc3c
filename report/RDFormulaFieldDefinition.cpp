#include "report/RDFormulaFieldDefinition.h"

#include "foundation/ErrorReporting.h"
#include "report/FormulaServices.h"

IMPLEMENT_DYNAMIC(RDFormulaFieldDefinition, RDFieldDefinition)

RDFormulaFieldDefinition::RDFormulaFieldDefinition(RDFieldManager* manager, const CString& name, uint32_t useKind)
    : RDFieldDefinition(manager), m_useKind(useKind)
{
    setName(name);
}

void RDFormulaFieldDefinition::setFormulaText(const CString& text, uint32_t syntax)
{
    if (text == m_text && syntax == m_syntax)
        return;
    m_text = text;
    m_syntax = syntax;
    m_compiled = 0;
}

uint32_t RDFormulaFieldDefinition::compile()
{
    FormulaCompileResult result = GetFormulaServices().compile(m_text, m_syntax, getFieldManager());
    m_compiled = result.status == 0 ? 1 : 0;
    return result.status ? ReportError(result.status) : 0;
}
