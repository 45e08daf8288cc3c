#include "foundation/containers/CSObjectWithDependencies.h"

IMPLEMENT_DYNCREATE(CSObjectWithDependencies, CSObject)

int32_t CSObjectWithDependencies::addDependent(CSObject* dependant)
{
    return m_dependants.add(dependant) ? 1 : 0;
}

int32_t CSObjectWithDependencies::removeDependent(CSObject* dependant)
{
    return m_dependants.remove(dependant, false);
}

void CSObjectWithDependencies::notifyDependents(int32_t hint, void* data)
{
    int32_t i = m_dependants.getSize();
    while (i > 0) {
        --i;
        m_dependants.getAt(i)->update(this, hint, data);
        if (i == 0)
            break;
        // Entries removed during the call: go on from the end of what is left.
        if (i > m_dependants.getSize())
            i = m_dependants.getSize();
    }
}
