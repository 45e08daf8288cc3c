/*
 * Hands a comparison of the new and current SQL text to compareSQLClauses, along with
 * m_sqlClauseOverrides.
 */
#include "database/interface/DBDataInterface.h"

void DBDataInterface::overrideSQLClauses(const CString& newText, const CString& currentText)
{
    SQLClauseComparison comparison(newText, currentText);
    compareSQLClauses(comparison, &m_sqlClauseOverrides);
}
