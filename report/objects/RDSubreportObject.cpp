#include "report/objects/RDSubreportObject.h"

#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDSubreportObject, RDReportObject)

RDSubreportObject::RDSubreportObject(RDSection* section, uint32_t subreportId)
    : RDReportObject(section), m_subreportId(subreportId)
{
}

RDSubreportObject::~RDSubreportObject() = default;

RDReportDocument* RDSubreportObject::getSubreportDocument()
{
    if (m_subreportDocument)
        return m_subreportDocument;
    RDReportDefinition* definition = getReportDefinition();
    CSDoc* main = definition && definition->getDocument() ? definition->getDocument()->getTopLevelDocument() : nullptr;
    if (main)
        m_subreportDocument = dynamic_cast<RDReportDocument*>(main->findSubDocument(m_subreportId));
    return m_subreportDocument;
}

RDReportDefinition* RDSubreportObject::getSubreportDefinition()
{
    RDReportDocument* document = getSubreportDocument();
    return document ? document->getReportDefinition() : nullptr;
}

void RDSubreportObject::setLinkObject(RDSubreportPromptingVarLinkObject* linkObject)
{
    if (m_linkObject.get() != linkObject)
        m_linkObject.reset(linkObject);
}
