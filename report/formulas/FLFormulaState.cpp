/*
 * Counts a formula state's holders and deletes it on the last release.
 */
#include "report/formulas/FLFormulaState.h"

IMPLEMENT_DYNAMIC(FLFormulaState, CSObject)

FLFormulaState::FLFormulaState(int32_t kind) : m_kind(kind) {}

int32_t FLFormulaState::addRef()
{
    return ++m_references;
}

int32_t FLFormulaState::release()
{
    // The count is copied because members cannot be read after the delete.
    const int32_t count = --m_references;
    if (count <= 0)
        delete this;
    return count < 0 ? 0 : count;
}
