/*
 * Destroying the action list deletes each action still in it, and looking one up by an index
 * outside the list gives null.
 */
#include "designer/format/RVEditSectionAction.h"

IMPLEMENT_DYNAMIC(RVEditSectionAction, CSObject)
IMPLEMENT_DYNAMIC(RVEditSectionActionList, CSObjectArray)

RVEditSectionActionList::~RVEditSectionActionList()
{
    for (int32_t i = 0; i < getSize(); ++i)
        delete getAt(i);
}

RVEditSectionAction* RVEditSectionActionList::action(int32_t index) const
{
    return index >= 0 && index < getSize() ? static_cast<RVEditSectionAction*>(getAt(index)) : nullptr;
}
