// The designer's section interface (IDSection) of a section's automation
// object: what the section answers a designer host, and the undoable
// commands through which the host changes the section.
#include "automation/sections/RDSectionProxy.h"

#include "automation/sections/SectionDesignerHost.h"
#include "commands/objects/RDInsertDrawingObjectCommands.h"
#include "commands/objects/RDInsertSubreportCommand.h"
#include "commands/sections/RDDeleteSectionCommand.h"
#include "commands/sections/RDMergeSectionCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/CSDualObject.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

namespace {

// A subreport lands this far right of and below the point the host gave.
constexpr LONG SubreportOffset = 40;

// The commands that change the section's height or merge it also move or
// remove its guidelines while objects snap to them.
bool keepsSectionGuidelines(const RDSection& section)
{
    return section.getDesignOptions().freeFormPlacement == 0;
}

// Missing, or an array of variants or IDispatch pointers, also through a
// variant reference.
bool isDesignersArgument(const VARIANT& designers)
{
    const VARIANT* value = &designers;
    if (value->vt == (VT_BYREF | VT_VARIANT)) {
        if (!value->pvarVal)
            return false;
        value = value->pvarVal;
    }
    if (value->vt == VT_EMPTY || (value == &designers && value->vt == VT_ERROR))
        return true;
    return value->vt == (VT_ARRAY | VT_VARIANT) || value->vt == (VT_ARRAY | VT_DISPATCH);
}

// The section an end-section argument names; `section` itself for a null
// pointer or an interface that is no section object of this library.
RDSection* endSectionOf(ISection* endSection, RDSection* section)
{
    auto* proxy = dynamic_cast<RDSectionProxy*>(CSDualObject::fromInterface(endSection));
    RDSection* named = proxy ? proxy->getSection() : nullptr;
    return named ? named : section;
}

} // namespace

bool RDSectionProxy::wantsFieldHeading(bool insertHeadings) const
{
    RDSection* section = getSection();
    if (!section || !insertHeadings || !section->IsKindOf(RUNTIME_CLASS(RDDetailSection)))
        return false;
    RDReportDefinition* definition = section->getReportDefinition();
    if (!definition || definition->getReportKind() == 1 || definition->getReportKind() == 2)
        return false;
    if (section->getSectionOptions().underlaySection != 0)
        return false;
    RDArea* area = section->getArea();
    const int32_t index = area ? area->findSectionIndex(section) : 0;
    for (int32_t i = 0; i < index; ++i)
        if (area->getSection(i)->getSectionOptions().underlaySection == 0)
            return false;
    return true;
}

HRESULT RDSectionProxy::runDesignerCommand(CSCommand* command)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result)) {
        delete command;
        return result;
    }
    if (!command)
        return E_OUTOFMEMORY;
    bool executed = false;
    if (const uint32_t status = document->executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(IID_IDSection, status);
    return S_OK;
}

HRESULT RDSectionProxy::insertSubreport(LONG hWnd, LONG left, LONG top, const VARIANT& designers)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    InsertSubreportChoice choice;
    const auto parent = reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
    if (GetSectionDesignerHost()->runInsertSubreportSheet(parent, *document, designers, choice) != IDOK
        || !choice.subreport)
        return S_OK;
    return insertSubreportFromDialog(left, top, choice);
}

HRESULT RDSectionProxy::insertSubreportFromDialog(LONG left, LONG top, const InsertSubreportChoice& choice)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    SIZE size{0, 0};
    if (!GetSectionDesignerHost()->getSubreportDefaultSize(*document, size))
        return E_NOINTERFACE;
    const RECT rectangle{left + SubreportOffset, top + SubreportOffset, left + SubreportOffset + size.cx,
        top + SubreportOffset + size.cy};
    // No new-object font is kept yet: the command takes its own default.
    const LOGFONTW font{};
    return runDesignerCommand(new (std::nothrow) RDInsertSubreportCommand(document, section, rectangle,
        choice.subreport, font, choice.onDemand ? 1 : 0, nullptr));
}

// ---- IUnknown ----

HRESULT RDSectionProxy::XDesignerSection::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDSectionProxy::XDesignerSection::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDSectionProxy::XDesignerSection::Release()
{
    return outer()->ExternalRelease();
}

// ---- what the section answers ----

namespace {

// Reaches the section of `proxy` and returns `text(section)` as a string.
template <typename Text>
HRESULT designerSectionText(const RDSectionProxy& proxy, BSTR* out, Text text)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    RDSection* section = proxy.getSection();
    if (!section)
        return E_POINTER;
    return ReturnBstr(out, text(*section));
}

} // namespace

HRESULT RDSectionProxy::XDesignerSection::getLongDescription(BSTR* text)
{
    const AutomationLock lock;
    return designerSectionText(*outer(), text, [](RDSection& section) { return section.getLongDescription(); });
}

HRESULT RDSectionProxy::XDesignerSection::getShortDescription(BSTR* text)
{
    const AutomationLock lock;
    return designerSectionText(*outer(), text, [](RDSection& section) { return section.getShortDescription(); });
}

HRESULT RDSectionProxy::XDesignerSection::getAbbreviation(BSTR* text)
{
    const AutomationLock lock;
    return designerSectionText(*outer(), text, [](RDSection& section) { return section.getAbbreviation(); });
}

HRESULT RDSectionProxy::XDesignerSection::getFullName(BSTR* text)
{
    const AutomationLock lock;
    return designerSectionText(*outer(), text, [](RDSection& section) { return section.getFullName(); });
}

HRESULT RDSectionProxy::XDesignerSection::getMinimumSectionHeight(LONG* height)
{
    const AutomationLock lock;
    if (!height)
        return E_POINTER;
    RDSection* section = outer()->getSection();
    if (!section)
        return E_POINTER;
    *height = section->getMinimumHeight(true);
    return S_OK;
}

HRESULT RDSectionProxy::XDesignerSection::canInsertSummaryField(LONG* answer)
{
    const AutomationLock lock;
    if (!answer)
        return E_POINTER;
    RDSection* section = outer()->getSection();
    if (!section)
        return E_POINTER;
    *answer = section->canInsertSummaryField() ? 1 : 0;
    return S_OK;
}

HRESULT RDSectionProxy::XDesignerSection::canInsertChart(LONG graphType, LONG groupN, LONG* answer)
{
    const AutomationLock lock;
    if (!answer)
        return E_POINTER;
    RDSection* section = outer()->getSection();
    if (!section)
        return E_POINTER;
    *answer = section->getReportDefinition() && section->canInsertChart(graphType, groupN) ? 1 : 0;
    return S_OK;
}

// ---- section commands ----

HRESULT RDSectionProxy::XDesignerSection::changeSectionHeight(LONG height)
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    const int32_t stored = std::max<int32_t>(height, section->getMinimumHeight(true));
    auto* command = new (std::nothrow)
        RDChangeSectionHeightCommand(document, section, stored, keepsSectionGuidelines(*section));
    if (!command)
        return E_OUTOFMEMORY;
    if (const uint32_t status = document->executeCommand(command))
        return SetAutomationErrorFromStatus(IID_IDSection, status);
    return S_OK;
}

HRESULT RDSectionProxy::XDesignerSection::insertSectionBelow()
{
    const AutomationLock lock;
    RDSection* section = outer()->getSection();
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    RDArea* area = section->getArea();
    if (!area)
        return E_POINTER;
    const auto below = static_cast<uint16_t>(area->findSectionIndex(section) + 1);
    return outer()->runDesignerCommand(new (std::nothrow) RDInsertSectionCommand(document, area, below));
}

HRESULT RDSectionProxy::XDesignerSection::mergeSectionBelow()
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    return outer()->runDesignerCommand(
        new (std::nothrow) RDMergeSectionCommand(document, section, false, keepsSectionGuidelines(*section)));
}

HRESULT RDSectionProxy::XDesignerSection::deleteSection()
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    return outer()->runDesignerCommand(new (std::nothrow) RDDeleteSectionCommand(document, section));
}

HRESULT RDSectionProxy::XDesignerSection::showHideSection()
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    return outer()->runDesignerCommand(new (std::nothrow) RDShowHideSectionCommand(document, section));
}

// ---- subreports ----

HRESULT RDSectionProxy::XDesignerSection::insertSubreport(LONG hWnd, LONG left, LONG top, VARIANT designers,
    IUnknown*)
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    if (!isDesignersArgument(designers))
        return DISP_E_TYPEMISMATCH;
    return outer()->insertSubreport(hWnd, left, top, designers);
}

HRESULT RDSectionProxy::XDesignerSection::insertSubreport2(LONG hWnd, LONG left, LONG top, VARIANT reports)
{
    const AutomationLock lock;
    return outer()->insertSubreport(hWnd, left, top, reports);
}

HRESULT RDSectionProxy::XDesignerSection::insertHyperLinks(LONG, LONG, LONG)
{
    return S_OK;
}

// ---- lines and boxes, with the designer's default look ----

HRESULT RDSectionProxy::XDesignerSection::insertLineObject(LONG topX, LONG topY, LONG bottomX, LONG bottomY,
    ISection* endSection)
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    return outer()->runDesignerCommand(new (std::nothrow) RDInsertLineObjectCommand(document, section,
        RECT{topX, topY, bottomX, bottomY}, endSectionOf(endSection, section), POINT{bottomX, bottomY}));
}

HRESULT RDSectionProxy::XDesignerSection::insertBoxObject(LONG topX, LONG topY, LONG bottomX, LONG bottomY,
    ISection* endSection)
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    return outer()->runDesignerCommand(new (std::nothrow) RDInsertBoxObjectCommand(document, section,
        RECT{topX, topY, bottomX, bottomY}, endSectionOf(endSection, section), POINT{bottomX, bottomY}));
}

// ---- object commands not offered yet: they need the new-object options,
// the default sizes and the private interfaces of field definitions and
// report objects ----

HRESULT RDSectionProxy::XDesignerSection::insertFieldObject(IFieldDefinition*, LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT RDSectionProxy::XDesignerSection::insertTextObject(LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT RDSectionProxy::XDesignerSection::insertSpecialVarObject(LONG, LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT RDSectionProxy::XDesignerSection::DeleteObject(IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT RDSectionProxy::XDesignerSection::insertOleObject(LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT RDSectionProxy::XDesignerSection::insertCrossTab(LONG, LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT RDSectionProxy::XDesignerSection::pasteObject(LONG, LONG, LONG, LONG, ISection*, LONG, LONG)
{
    return E_NOTIMPL;
}

HRESULT RDSectionProxy::XDesignerSection::insertUnboundField(LONG, LONG, LONG)
{
    return E_NOTIMPL;
}
