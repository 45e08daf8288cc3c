#pragma once
// The two records of objects to select: those the find dialog found (hint
// 2005, which hosts read) and those an insertion leaves selected (hint
// 1041, which only the views hear). Both start with an empty list that the
// firing code fills; the objects are not owned.
#include "foundation/containers/CSObArray.h"
#include "report/editing/RDChangeData.h"
#include "report/objects/RDReportObject.h"

class RDChangeSelectionObjects : public RDChangeData {
    DECLARE_DYNAMIC(RDChangeSelectionObjects)
public:
    RDChangeSelectionObjects() = default;
    GUID getDualIID() const override;
    CSDoc* getDocument() const override { return m_document; }
    void setDocument(CSDoc* document) { m_document = document; }
    CSObjectArray& getObjects() { return m_objects; }
    const CSObjectArray& getObjects() const { return m_objects; }

private:
    CSObjectArray m_objects;
    CSDoc* m_document = nullptr;
};

class RDUpdateSelectionData : public RDChangeData {
    DECLARE_DYNAMIC(RDUpdateSelectionData)
public:
    explicit RDUpdateSelectionData(RDReportDocument* document) : m_document(document) {}
    RDReportDocument* getReportDocument() const { return m_document; }
    RDReportObjectList& getObjects() { return m_objects; }

private:
    RDReportDocument* m_document;
    RDReportObjectList m_objects;
};
