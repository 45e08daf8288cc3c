#include "report/document/RDReportDocTemplate.h"

#include "report/document/RDReportDocument.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDReportDocTemplate, CMultiDocTemplate)

namespace {

RDReportDocTemplate* processTemplate = nullptr;

} // namespace

RDReportDocTemplate::RDReportDocTemplate()
    : CMultiDocTemplate(ResourceId, RUNTIME_CLASS(RDReportDocument), nullptr, nullptr)
{
}

RDReportDocTemplate::~RDReportDocTemplate()
{
    if (processTemplate == this)
        processTemplate = nullptr;
}

RDReportDocTemplate* RDReportDocTemplate::getTemplate()
{
    // Report documents have no frames or views of their own, so the
    // template needs neither class; it lives until the process ends.
    static std::unique_ptr<RDReportDocTemplate> owner;
    if (!processTemplate) {
        owner.reset(new (std::nothrow) RDReportDocTemplate);
        processTemplate = owner.get();
    }
    return processTemplate;
}

RDReportDocument* RDReportDocTemplate::createDocument(uint32_t context)
{
    auto* document = static_cast<RDReportDocument*>(CMultiDocTemplate::CreateNewDocument());
    if (document)
        document->setTemplateContext(context);
    return document;
}

CDocument* RDReportDocTemplate::CreateNewDocument()
{
    return createDocument(m_context);
}
