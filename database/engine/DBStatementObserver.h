#pragma once
// Who is told each statement a report's query sends to the database, as the
// query opens its rowset: the engine's SQL text (each bound value a marker)
// and the same text with the bound values written in. For tests and
// debugging; while none is set a query asks the engine for nothing more.
#include "platform/mfc/core/CString.h"

class DBStatementObserver {
public:
    virtual ~DBStatementObserver() = default;
    virtual void statementSent(const CString& sql, const CString& sqlWithValues) = 0;
};

// Sets the observer (none: nobody is told) and answers the one it replaces.
// It must outlive its setting; queries tell it on whichever thread opens them.
DBStatementObserver* SetStatementObserver(DBStatementObserver* observer);
DBStatementObserver* GetStatementObserver();
