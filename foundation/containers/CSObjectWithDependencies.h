#pragma once
// An object that tells its dependants about its changes: each registered
// dependant's update is called with this object, a hint and data. The
// dependants are plain pointers, neither owned nor referenced.
#include "foundation/containers/CSObArray.h"

class CSObjectWithDependencies : public CSObject {
    DECLARE_DYNCREATE(CSObjectWithDependencies)
public:
    CSObjectWithDependencies() = default;
    // Empties the list without calling anybody: a sender that must announce
    // its end notifies hint 2 in its own destructor first.
    ~CSObjectWithDependencies() override = default;

    // Appends the dependant (the same one may be registered more than once);
    // 0 when the list cannot grow.
    int32_t addDependent(CSObject* dependant);
    // Removes the first registration of the dependant, keeping the order of
    // the others; -1 when it is not registered.
    int32_t removeDependent(CSObject* dependant);
    // Calls update(this, hint, data) on the dependants from the last
    // registered to the first. Dependants may remove themselves or others
    // during the walk; one added during the walk is not called by it.
    void notifyDependents(int32_t hint, void* data);

    int32_t getDependentCount() const { return m_dependants.getSize(); }
    // The index must be below getDependentCount.
    CSObject* getDependent(int32_t index) const { return m_dependants.getAt(index); }

private:
    CSObArray m_dependants;
};
