#include "formatting/state/PFPageFormattingContext.h"

#include "formatting/state/PFFormattingDataContext.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/objects/PFFormattingInterfaces.h"

void PFPageFormattingContext::releaseReference()
{
    if (--m_references == 0)
        delete this;
}

FLFormulaState* PFPageFormattingContext::getFormulaState()
{
    FormulaDataSource* source = m_dataContext ? m_dataContext->getFormattingContext().getFormulaDataSource() : nullptr;
    return source ? source->getFormulaState() : nullptr;
}

DSDataContext* PFPageFormattingContext::getRecordDataContext()
{
    return m_dataContext ? m_dataContext->getRecordDataContext() : nullptr;
}
