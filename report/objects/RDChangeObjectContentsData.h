#pragma once
// The change record a document fires (codes 1004 and 1020) when a report
// object's contents or highlighting changed, so that views and designer
// hosts redraw that object.
#include "foundation/object/CSChangeData.h"

class RDReportObject;

class RDChangeObjectContentsData : public CSChangeData {
    DECLARE_DYNAMIC(RDChangeObjectContentsData)
public:
    explicit RDChangeObjectContentsData(RDReportObject* object) : m_object(object) {}
    RDReportObject* getObject() const { return m_object; }

private:
    RDReportObject* m_object;
};
