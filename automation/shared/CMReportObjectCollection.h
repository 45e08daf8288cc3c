#pragma once
// The frame of the collections a report object hands out of its own
// definitions (a chart's condition fields, a cross-tab's or chart's
// summaries): made per request, holding the object's automation interface
// while it lives and finding the model object behind it at each call, so
// that an object gone from its report answers none.
#include "foundation/automation/CSCollection.h"

class CSObjectWithProxy;
struct IReportObject;

class CMReportObjectCollection : public CSCollection {
    DECLARE_DYNAMIC(CMReportObjectCollection)
public:
    // Takes a reference to `owner` until the collection goes.
    CMReportObjectCollection(CSDoc* document, IReportObject* owner);
    ~CMReportObjectCollection() override;
    CMReportObjectCollection(const CMReportObjectCollection&) = delete;
    CMReportObjectCollection& operator=(const CMReportObjectCollection&) = delete;

    // The object's interface, as the collection's Parent hands it out (no
    // reference taken).
    IReportObject* getOwner() const { return m_owner; }

protected:
    // The model object behind the owner; none once it is gone.
    CSObjectWithProxy* ownerModel() const;
    // A clone made by a kind's createClone, held once for the caller; none
    // when it could not be made.
    static CSCollection* finishOwnedClone(CMReportObjectCollection* clone);

private:
    IReportObject* m_owner;
};
