#pragma once
// The collections a host fills with objects it made itself (parameter
// values and their infos): elements in the order they were added, each
// holding one reference. A clone holds the same elements, each with a
// reference of its own, and does not see later additions.
#include "foundation/automation/CSCollection.h"
#include "platform/mfc/com/COleObjectFactory.h"

#include <vector>

class CMDispatchCollection : public CSCollection {
    DECLARE_DYNAMIC(CMDispatchCollection)
public:
    // Releases every element.
    ~CMDispatchCollection() override;

    // Takes a reference on `element` and appends it; the same element may
    // be added more than once. False (nothing taken) for null or when
    // memory runs out.
    bool add(IDispatch* element);
    // Releases and removes the element at `position` (1 to getCount); false
    // past the ends.
    bool remove(int32_t position);
    // The element at `position` asked for `iid` into `out` (a reference for
    // the caller): DISP_E_BADINDEX past the ends, else the element's answer.
    HRESULT queryItem(int32_t position, REFIID iid, void** out);
    // A clone as the IUnknown a host enumerates; E_OUTOFMEMORY without one.
    HRESULT newEnum(IUnknown** enumerator);

    int32_t getCount() override;
    IDispatch* getItemDispatch(int32_t position) override;

protected:
    CMDispatchCollection() = default;
    // Gives `clone`, new and empty, this collection's elements and the
    // creator's reference; null (the clone deleted) when memory runs out.
    CSCollection* finishClone(CMDispatchCollection* clone);

private:
    COleAppLock m_moduleLock;
    std::vector<IDispatch*> m_elements;
};
