#include "automation/designer/CMDesignerReport.h"

#include "automation/designer/ReportObjectListFromVariant.h"
#include "commands/framework/RDMoveMultipleObjectsCommand.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

std::unique_ptr<CMReportFacePart> makeDesignerReport(CMReportFace& face)
{
    return std::unique_ptr<CMReportFacePart>(new (std::nothrow) CMDesignerReport(face));
}

} // namespace

CMDesignerReport::CMDesignerReport(CMReportFace& face) : m_face(face) {}

CMDesignerReport::~CMDesignerReport() = default;

CMReportFace::DesignerReportMaker CMDesignerReport::install()
{
    return CMReportFace::setDesignerReportMaker(makeDesignerReport);
}

RDReportDocument& CMDesignerReport::getDocument() const
{
    return m_face.getDocument();
}

HRESULT CMDesignerReport::reachDefinition(RDReportDefinition*& definition) const
{
    definition = getDocument().getReportDefinition();
    return definition ? S_OK : E_POINTER;
}

HRESULT CMDesignerReport::selectionFromVariant(const VARIANT& objectList, RDReportObjectList& list) const
{
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = reachDefinition(definition); FAILED(result))
        return result;
    if (const HRESULT result = ReportObjectListFromVariant(objectList, *definition, list); FAILED(result))
        return result;
    return list.getSize() == 0 ? E_INVALIDARG : S_OK;
}

RDReportObject* CMDesignerReport::reportObjectOf(IUnknown* object) const
{
    CSObjectWithProxy* model = object ? GetModelObject(object) : nullptr;
    if (!model || !model->IsKindOf(RUNTIME_CLASS(RDReportObject)))
        return nullptr;
    auto* reportObject = static_cast<RDReportObject*>(model);
    const RDReportDefinition* definition = getDocument().getReportDefinition();
    return definition && reportObject->getReportDefinition() == definition ? reportObject : nullptr;
}

RDSection* CMDesignerReport::sectionOf(IUnknown* section) const
{
    CSObjectWithProxy* model = section ? GetModelObject(section) : nullptr;
    if (!model || !model->IsKindOf(RUNTIME_CLASS(RDSection)))
        return nullptr;
    auto* named = static_cast<RDSection*>(model);
    const RDReportDefinition* definition = getDocument().getReportDefinition();
    return definition && named->getReportDefinition() == definition ? named : nullptr;
}

HRESULT CMDesignerReport::runWithConfirmation(CSCommand* command)
{
    if (!command)
        return E_OUTOFMEMORY;
    bool executed = false;
    if (const uint32_t status = getDocument().executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    return S_OK;
}

HRESULT CMDesignerReport::run(CSCommand* command)
{
    if (!command)
        return E_OUTOFMEMORY;
    if (const uint32_t status = getDocument().executeCommand(command))
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    return S_OK;
}

// ---- IUnknown: the document's, as every part of the report ----

HRESULT CMDesignerReport::XDesignerReport::QueryInterface(REFIID iid, void** object)
{
    return outer()->m_face.queryDocument(iid, object);
}

ULONG CMDesignerReport::XDesignerReport::AddRef()
{
    return outer()->m_face.addRefDocument();
}

ULONG CMDesignerReport::XDesignerReport::Release()
{
    return outer()->m_face.releaseDocument();
}
