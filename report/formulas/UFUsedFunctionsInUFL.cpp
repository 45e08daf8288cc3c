/*
 * Defines the run-time class information of the entry and its list, and fills an entry on
 * construction.
 */
#include "report/formulas/UFUsedFunctionsInUFL.h"

IMPLEMENT_DYNAMIC(UFUsedFunctionsInUFL, CSObject)
IMPLEMENT_DYNAMIC(UFUsedFunctionsInUFLArray, CSObjectArray)

UFUsedFunctionsInUFL::UFUsedFunctionsInUFL(const CString& libraryName, const CSStringArray& functionNames)
    : m_libraryName(libraryName), m_functionNames(functionNames)
{
}
