/*
 * Queries both pointers for IUnknown and compares the answers, as one object can expose several
 * interface pointers.
 */
#include "database/engine/QEObjectIdentity.h"

#include "platform/com/ComPtr.h"

bool SameCOMObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return a == b;
    if (a == b)
        return true;
    auto identityOfA = ComPtr<IUnknown>::query(a, IID_IUnknown);
    auto identityOfB = ComPtr<IUnknown>::query(b, IID_IUnknown);
    // Two failed queries both give null, which must not pass for a match.
    return identityOfA && identityOfA.get() == identityOfB.get();
}
