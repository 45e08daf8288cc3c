#include "database/engine/QEObjectIdentity.h"

#include "engines/queryengine/QERef.h"

bool SameCOMObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return a == b;
    if (a == b)
        return true;
    auto identityOfA = QERef<IUnknown>::query(a, IID_IUnknown);
    auto identityOfB = QERef<IUnknown>::query(b, IID_IUnknown);
    return identityOfA && identityOfA.get() == identityOfB.get();
}
