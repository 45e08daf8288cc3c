#include "foundation/DiagnosticLog.h"

bool IsDiagnosticLogEnabled()
{
    return false;
}

void WriteDiagnosticEvent(const char16_t*, std::initializer_list<DiagnosticValue>) {}
