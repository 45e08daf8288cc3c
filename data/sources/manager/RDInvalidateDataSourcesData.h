#pragma once
// The change record of hint 1038: every data source of a document was
// invalidated. Lives only for the broadcast; the document is not owned.
#include "report/editing/RDChangeData.h"

class RDReportDocument;

class RDInvalidateDataSourcesData : public RDChangeData {
    DECLARE_DYNAMIC(RDInvalidateDataSourcesData)
public:
    explicit RDInvalidateDataSourcesData(RDReportDocument* document) : m_document(document) {}
    GUID getDualIID() const override;
    CSDoc* getDocument() const override;
    RDReportDocument* getReportDocument() const { return m_document; }

private:
    RDReportDocument* m_document;
};
