/*
 * Swaps the calling thread's two cancel checks for those of the given flag and puts the earlier
 * ones back at the end, so nested scopes must end in reverse order.
 */
#include "database/processing/DBProcessingDone.h"

DBProcessingCancelScope::DBProcessingCancelScope(DBProcessingDone* done) : m_installed(done != nullptr)
{
    if (!m_installed)
        return;
    m_previousStatementCheck = SetQECancelCheck(done);
    m_previousFormulaCheck = SetFormulaCancelCheck(done);
}

DBProcessingCancelScope::~DBProcessingCancelScope()
{
    if (!m_installed)
        return;
    SetQECancelCheck(m_previousStatementCheck);
    SetFormulaCancelCheck(m_previousFormulaCheck);
}
