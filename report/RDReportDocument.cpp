#include "report/RDReportDocument.h"

#include "foundation/CreatableObjects.h"
#include "report/RDReportDefinition.h"

IMPLEMENT_DYNCREATE(RDReportDocument, CSDoc)
IMPLEMENT_OLECREATE(RDReportDocument, u"LumoraDesignRunTime.Report.10", CreatableClsid::Report)

RDReportDocument::RDReportDocument()
{
    // The automation of the report answers through the document's dispatch.
    EnableAutomation();
    // The readers of the report's records reach the document from their archive.
    getArchiveState().owner = this;
}

RDReportDocument::RDReportDocument(RDReportDocument* parent, uint32_t number) : CSDoc(parent, number)
{
    getArchiveState().owner = this;
}

RDReportDocument::~RDReportDocument()
{
    delete m_reportDefinition;
}

void RDReportDocument::setReportDefinition(RDReportDefinition* definition)
{
    if (definition == m_reportDefinition)
        return;
    delete m_reportDefinition;
    m_reportDefinition = definition;
}

void RDReportDocument::setWriterVersion(uint16_t major, uint16_t minor, uint8_t third)
{
    m_writerMajorVersion = major;
    m_writerMinorVersion = minor;
    m_writerThirdVersion = third;
}
