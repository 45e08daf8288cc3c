// The designer's section interface (IDSection) of a section's automation
// object: what the section answers a designer host, and the undoable
// commands through which the host changes the section.
#include "automation/sections/RDSectionProxy.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "automation/sections/SectionDesignerHost.h"
#include "automation/shared/NewObjectOptions.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "automation/shared/FieldObjectDefaultSize.h"
#include "automation/shared/FieldValueTypes.h"
#include "commands/formats/RDInsertTextObjectCommand.h"
#include "commands/objects/RDClearGridObjectCommand.h"
#include "commands/objects/RDClearObjectCommand.h"
#include "commands/objects/RDClearSubreportCommand.h"
#include "commands/objects/RDInsertCrossTabObjectCommand.h"
#include "commands/objects/RDInsertDrawingObjectCommands.h"
#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "commands/objects/RDInsertOleObjectCommand.h"
#include "commands/objects/RDInsertSubreportCommand.h"
#include "commands/objects/RDInsertUnboundFieldCommand.h"
#include "commands/objects/RDPasteObjectCommand.h"
#include "commands/sections/RDDeleteSectionCommand.h"
#include "commands/sections/RDMergeSectionCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/CSDualObject.h"
#include "foundation/automation/CSProxy.h"
#include "foundation/commands/CSCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "objects/pictures/RDOleItem.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IFieldDefinition.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// A subreport lands this far right of and below the point the host gave.
constexpr LONG SubreportOffset = 40;
// A field whose measure gives nothing, and an OLE item without an extent.
constexpr LONG DefaultFieldWidth = 1440;
// Used separately from the width: a measure that gives only one side keeps that side.
constexpr LONG DefaultFieldHeight = 200;
constexpr LONG PendingItemSide = 360;
// "Insert Field", the name of an unbound field's insert.
constexpr int32_t InsertFieldNameId = 16867;

// A field definition of the section's report.
bool isFieldOfReport(const RDFieldDefinition& field, const RDSection& section)
{
    // Two fields belong to the same report when they share its field manager; a section without a
    // report definition owns no field.
    const RDReportDefinition* definition = section.getReportDefinition();
    return definition && field.getFieldManagerInterface() == definition->getFieldManager();
}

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
    // Follows one level of reference at most. A missing argument is recognised as VT_ERROR only
    // when passed directly; behind a reference that type is refused, while VT_EMPTY is accepted in
    // both places.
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
    // The cast filters out interfaces of other objects, and a proxy that has lost its section
    // falls back to the starting section too.
    auto* proxy = dynamic_cast<RDSectionProxy*>(CSDualObject::fromInterface(endSection));
    RDSection* named = proxy ? proxy->getSection() : nullptr;
    return named ? named : section;
}

} // namespace

// Decides whether an inserted field also gets a heading. The host must have asked for it, and the
// section must be the first in the details that is not underlaid. Field and unbound field inserts
// share this answer.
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
    // Without an area the index is 0, so the loop does not run and the null area is not touched.
    const int32_t index = area ? area->findSectionIndex(section) : 0;
    // Looks for an earlier section that is not underlaid. If section 0 is underlaid, section 1
    // still gets headings; section 2 does not, because section 1 stands before it.
    for (int32_t i = 0; i < index; ++i)
        if (area->getSection(i)->getSectionOptions().underlaySection == 0)
            return false;
    return true;
}

// Common end of most designer changes. It takes the command over from the caller, so callers pass
// the result of a nothrow new straight in and need no check of their own.
HRESULT RDSectionProxy::runDesignerCommand(CSCommand* command)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    // The section is reached again because a dialog may have run since the caller did so. The
    // command was not handed on yet, so it is deleted here; deleting null does nothing.
    if (HRESULT result = reach(section, document); FAILED(result)) {
        delete command;
        return result;
    }
    if (!command)
        return E_OUTOFMEMORY;
    // The document fills this in. A status of 0 gives S_OK whatever it holds.
    bool executed = false;
    if (const uint32_t status = document->executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(IID_IDSection, status);
    return S_OK;
}

// Shows the subreport sheet and inserts what was chosen. The section is reached first, so no
// dialog opens for a section that is gone.
HRESULT RDSectionProxy::insertSubreport(LONG hWnd, LONG left, LONG top, const VARIANT& designers)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    InsertSubreportChoice choice;
    // The interface carries the window handle as a LONG; going through intptr_t extends its sign,
    // which keeps a Windows handle valid in a 64-bit process.
    const auto parent = reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
    if (GetSectionDesignerHost()->runInsertSubreportSheet(parent, *document, designers, choice) != IDOK
        || !choice.subreport) {
        // On cancel, or without a subreport, nobody else takes the link command, so it is deleted
        // here. Cancelling is no error to the host.
        delete choice.linkCommand;
        return S_OK;
    }
    return insertSubreportFromDialog(left, top, choice);
}

HRESULT RDSectionProxy::insertSubreportFromDialog(LONG left, LONG top, const InsertSubreportChoice& choice)
{
    // The inserting command takes the links over; a failure before it lets them go.
    std::unique_ptr<CSCommand> links(choice.linkCommand);
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    // Asked for its default size and released right after the call, before the result is tested,
    // so that a failed measure does not leak the reference.
    IDReport* report = nullptr;
    if (HRESULT reached = designerReport(report); FAILED(reached))
        return reached;
    LONG width = 0;
    LONG height = 0;
    const HRESULT sized = report->getSubreportDefaultSize(&width, &height);
    report->Release();
    if (FAILED(sized))
        return sized;
    // The offset moves the rectangle without changing its size: the point 100, 200 with a size of
    // 2000 by 1000 gives 140, 240, 2140, 1240.
    const RECT rectangle{left + SubreportOffset, top + SubreportOffset, left + SubreportOffset + width,
        top + SubreportOffset + height};
    NewObjectOptions* options = NewObjectOptions::getInstance();
    // Without the options object a zeroed LOGFONTW is passed on.
    const LOGFONTW font = options ? options->getFont(NewObjectOptions::FieldKind) : LOGFONTW{};
    return runDesignerCommand(new (std::nothrow) RDInsertSubreportCommand(document, section, rectangle,
        choice.subreport, font, choice.onDemand ? 1 : 0, links.release()));
}

// Fetches the document's IDReport interface. On success the caller owns a reference and must
// release it; on failure report is null and there is nothing to release.
HRESULT RDSectionProxy::designerReport(IDReport*& report) const
{
    report = nullptr;
    auto* document = dynamic_cast<RDReportDocument*>(m_document);
    if (!document || FAILED(document->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&report)))
        || !report) {
        report = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

// Expects a field that is not null and belongs to this report; the interface member checks both
// before it calls here.
HRESULT RDSectionProxy::insertFieldObject(RDFieldDefinition* field, LONG left, LONG top)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    NewObjectOptions* options = NewObjectOptions::getInstance();
    // A group name field has its own font and colour among the options, so one kind selects both.
    const int32_t kind = field->isGroupNameField() ? NewObjectOptions::GroupNameFieldKind : NewObjectOptions::FieldKind;
    const LOGFONTW font = options ? options->getFont(kind) : LOGFONTW{};
    const uint32_t colour = options ? options->getFontColour(kind) : 0;
    // Decided before measuring, since the heading is passed to the measure as well as to the
    // command.
    const bool heading = wantsFieldHeading(options && options->insertHeadings != 0);
    FieldObjectDefaultSize measured;
    // A failed measure is set back to 0 by 0, so that the defaults below apply and no half-filled
    // size is used.
    if (!GetFieldObjectDefaultSize(*document, *field, heading, measured))
        measured.size = SIZE{0, 0};
    const LONG width = measured.size.cx != 0 ? measured.size.cx : DefaultFieldWidth;
    const LONG height = measured.size.cy != 0 ? measured.size.cy : DefaultFieldHeight;
    return runDesignerCommand(new (std::nothrow) RDInsertFieldObjectCommand(document, field, font, section,
        RECT{left, top, left + width, top + height}, heading ? 1 : 0, colour));
}

// Needs no text from the host: the new object gets the report's default text size with its top
// left corner at the given point.
HRESULT RDSectionProxy::insertTextObject(LONG left, LONG top)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    IDReport* report = nullptr;
    if (HRESULT reached = designerReport(report); FAILED(reached))
        return reached;
    LONG width = 0;
    LONG height = 0;
    const HRESULT sized = report->getTextObjectDefaultSize(&width, &height);
    report->Release();
    if (FAILED(sized))
        return sized;
    return runDesignerCommand(
        new (std::nothrow) RDInsertTextObjectCommand(document, section, RECT{left, top, left + width, top + height}));
}

// Turns a special field number into a field definition and then follows the ordinary field insert,
// so that font, size and heading are chosen in one place.
HRESULT RDSectionProxy::insertSpecialVarObject(LONG type, LONG left, LONG top)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    RDReportDefinition* definition = section->getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields)
        return E_POINTER;
    // A kind the field manager does not know would be made as a field.
    if (type < 0 || static_cast<uint32_t>(type) >= RDFieldManager::SpecialKindCount)
        return E_INVALIDARG;
    RDSpecialVarFieldDefinition* field = nullptr;
    if (const uint32_t status = fields->getSpecialField(static_cast<uint32_t>(type), field))
        return SetAutomationErrorFromStatus(IID_IDSection, status);
    // The insert below takes an interface, so the definition is wrapped in its proxy; that
    // reference is held across the call and released whatever the insert returns.
    IFieldDefinition* proxy = nullptr;
    if (FAILED(field->queryProxyInterface(IID_IFieldDefinition, reinterpret_cast<void**>(&proxy))) || !proxy)
        return E_NOINTERFACE;
    // This member takes the automation lock, which the caller already holds on this thread, so the
    // lock has to be re-entrant.
    const HRESULT inserted = m_xDesignerSection.insertFieldObject(proxy, left, top);
    proxy->Release();
    return inserted;
}

// Deletes through an undoable command, unlike the automation delete, which cleans the undo stack.
HRESULT RDSectionProxy::deleteObjectByCommand(IDispatch* reportObject)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    // Goes from the interface to its proxy and on to the model object; a failing step leaves
    // object null and ends in E_INVALIDARG.
    auto* proxy = dynamic_cast<CSProxy*>(CSDualObject::fromInterface(reportObject));
    auto* object = proxy ? dynamic_cast<RDReportObject*>(proxy->getModelObject()) : nullptr;
    // Any object of this report, not only of this section.
    RDSection* holder = object ? object->getSection() : nullptr;
    // An object without a section has no holder and is refused along with objects of other
    // reports.
    if (!holder || holder->getReportDefinition() != section->getReportDefinition())
        return E_INVALIDARG;
    // The flag is set only when the object has connections and the section's free-form placement
    // is off.
    const uint16_t guidelines
        = object->getConnections().getSize() > 0 && keepsSectionGuidelines(*section) ? 1 : 0;
    // The tests run from special to general: text, grid and subreport objects have clear commands
    // of their own, and the rest share one. A failed allocation stays null and is reported by
    // runDesignerCommand.
    CSCommand* command = nullptr;
    if (object->isTextObject())
        command = new (std::nothrow) RDClearTextObjectCommand(document, object, guidelines);
    else if (object->isGridObject())
        command = new (std::nothrow) RDClearGridObjectCommand(document, object, guidelines);
    else if (object->isSubreportObject())
        command = new (std::nothrow) RDClearSubreportCommand(document, object, guidelines);
    else
        command = new (std::nothrow) RDClearObjectCommand(document, object, guidelines);
    return runDesignerCommand(command);
}

// Inserts the OLE item that waits in the report definition. The waiting item is first looked at
// and then taken, so a failed check leaves it where it was.
HRESULT RDSectionProxy::insertOleObject(LONG left, LONG top)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    RDReportDefinition* definition = section->getReportDefinition();
    // Nothing waits to be inserted: the report stays as it is.
    if (!definition || !dynamic_cast<RDOleItem*>(definition->getPendingOleItem()))
        return E_FAIL;
    // From here the item belongs to this method until a command receives it. The cast is sound
    // because the check above has already proved the type.
    auto* item = static_cast<RDOleItem*>(definition->takePendingOleItem());
    SIZE size{PendingItemSide, PendingItemSide};
    SIZE extent{0, 0};
    // Without an extent the item keeps the small square. Otherwise both sides are scaled by
    // 567/1000: an extent of 2540 becomes 1440, as MulDiv rounds to the nearest whole number.
    if (item->getExtent(extent))
        size = SIZE{MulDiv(extent.cx, 567, 1000), MulDiv(extent.cy, 567, 1000)};
    auto* command = new (std::nothrow) RDInsertOleObjectCommand(document, section,
        RECT{left, top, left + size.cx, top + size.cy}, item);
    // Tested here and not left to runDesignerCommand, because only this method can still free the
    // item.
    if (!command) {
        delete item;
        return E_OUTOFMEMORY;
    }
    return runDesignerCommand(command);
}

// Lets the host describe a cross-tab in the expert and inserts it at the given point with the
// report's default size.
HRESULT RDSectionProxy::insertCrossTab(LONG hWnd, LONG left, LONG top)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    RDReportDefinition* definition = section->getReportDefinition();
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    if (!fields)
        return E_POINTER;
    auto description = std::unique_ptr<CrossTabDescription>(new (std::nothrow) CrossTabDescription);
    if (!description)
        return S_OK;
    // Counted before the expert opens, so that formulas made there show up as a difference after
    // the insert.
    const int32_t formulasBefore = fields->getNFormulaFields(true);
    const auto parent = reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
    // Cancelling ends the call without an error, and the description is freed with its unique_ptr.
    if (GetSectionDesignerHost()->runCrossTabExpert(parent, *definition, *description) != IDOK)
        return S_OK;
    IDReport* report = nullptr;
    if (HRESULT reached = designerReport(report); FAILED(reached))
        return reached;
    LONG width = 0;
    LONG height = 0;
    const HRESULT sized = report->getCrossTabDefaultSize(&width, &height);
    report->Release();
    if (FAILED(sized))
        return sized;
    const HRESULT inserted = runDesignerCommand(new (std::nothrow) RDInsertCrossTabObjectCommand(document, section,
        RECT{left, top, left + width, top + height}, std::move(description)));
    // Listeners are told only when the insert succeeded and the number of formula fields differs.
    // With 3 before and 4 after, the change is fired; with 3 and 3 it is not.
    if (SUCCEEDED(inserted) && fields->getNFormulaFields(true) != formulasBefore)
        document->fireChange(nullptr, HintFormulaFieldsChanged, nullptr);
    return inserted;
}

// The rectangle gives the place in this section, while endSection, endRight and endBottom give the
// end of an object that reaches into another one. An end section that cannot be resolved becomes
// this section.
HRESULT RDSectionProxy::pasteObject(const RECT& rectangle, ISection* endSection, LONG endRight, LONG endBottom)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    // The command reads the clipboard's data while it performs, here.
    const RDClipboardData data = RDClipboardData::fromClipboard();
    // The command gets the address of a local, which is valid only until this method returns.
    return runDesignerCommand(new (std::nothrow) RDPasteObjectCommand(document, &data, section, rectangle,
        endSectionOf(endSection, section), endRight, endBottom));
}

// Inserts a formula field that is bound to no data, and then gives the object that shows it the
// formula's name. The name is chosen before the command runs because it is the key by which the
// new formula is found again.
HRESULT RDSectionProxy::insertUnboundField(LONG left, LONG top, LONG unboundFieldType)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    const auto valueType = static_cast<LMFieldValueType>(unboundFieldType);
    CString name;
    if (HRESULT named = nameUnboundField(valueType, name); FAILED(named))
        return named;
    NewObjectOptions* options = NewObjectOptions::getInstance();
    const LOGFONTW font = options ? options->getFont(NewObjectOptions::FieldKind) : LOGFONTW{};
    const bool heading = wantsFieldHeading(options && options->insertHeadings != 0);
    IDReport* report = nullptr;
    // Taken only for the measure and released before the command runs.
    if (HRESULT reached = designerReport(report); FAILED(reached))
        return reached;
    LONG width = 0;
    LONG height = 0;
    // A type it cannot measure leaves the size at 0, which the command fits.
    (void)report->getUnboundFieldDefaultSize(valueType, &width, &height);
    report->Release();
    // The rename below needs an inserted object, so a failed insert returns at once.
    if (HRESULT run = runDesignerCommand(new (std::nothrow) RDInsertUnboundFieldCommand(document,
            InsertFieldNameId, name, FromAutomationFieldValueType(unboundFieldType), font, section, left, top, width,
            height, heading ? 1 : 0));
        FAILED(run))
        return run;
    // The object and its formula share the name.
    RDReportDefinition* definition = section->getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    // The command does not hand back what it made, so the formula is looked up by name. If none is
    // found, nothing is renamed and the call still succeeds.
    RDFormulaFieldDefinition* formula = fields ? fields->findFormulaFieldByName(name) : nullptr;
    RDReportObject* shown = nullptr;
    // A formula can only have been found through a definition, so definition is not null here.
    if (formula)
        (void)definition->forEveryObject([formula, &shown](RDReportObject& object) {
            // Matches by the field definition itself and not by name, since the object has yet to
            // get its name. The callback answers false once a match is stored.
            if (object.isFieldObject() && object.getFieldDefinition() == formula)
                shown = &object;
            return shown == nullptr;
        });
    if (shown) {
        // This runs after the insert command, so a failed rename returns an error while the
        // inserted field stays in the report.
        if (const uint32_t status = definition->renameObject(shown, name))
            return SetAutomationErrorFromStatus(IID_IDSection, status);
    }
    return S_OK;
}

// ---- IUnknown ----

HRESULT RDSectionProxy::XDesignerSection::QueryInterface(REFIID iid, void** object)
{
    // The three IUnknown members pass on to the proxy that contains this interface part, so its
    // interfaces share one identity and one reference count, as COM requires.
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
    // The result is cleared before the section is looked up, so a host that ignores the error does
    // not read an old pointer.
    if (!out)
        return E_POINTER;
    *out = nullptr;
    RDSection* section = proxy.getSection();
    if (!section)
        return E_POINTER;
    // The lambda picks the text; the checks and the conversion to a BSTR are shared by the four
    // members below.
    return ReturnBstr(out, text(*section));
}

} // namespace

HRESULT RDSectionProxy::XDesignerSection::getLongDescription(BSTR* text)
{
    const AutomationLock lock;
    // The lock is taken by the member and not by the helper, so it covers the lookup and the
    // copying of the text.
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

// Answers the same minimum that changeSectionHeight applies, so a host can show the limit before
// it asks for a height.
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

// The answer is 1 or 0 in a LONG, not a VARIANT_BOOL, so a host must not compare it with -1.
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

// A section without a report definition answers 0 and is not asked further; that is an answer and
// not an error.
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
    // A height below what the objects need is raised and not refused: with a minimum of 600, a
    // request for 300 stores 600.
    const int32_t stored = std::max<int32_t>(height, section->getMinimumHeight(true));
    auto* command = new (std::nothrow)
        RDChangeSectionHeightCommand(document, section, stored, keepsSectionGuidelines(*section));
    // This command goes to the document without the confirmation step, so the check for a failed
    // allocation that runDesignerCommand makes is done here.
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
    // The new section takes the index after this one: below index 0 it becomes index 1, and later
    // sections move down.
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
    // The section is reached before the command is built, since the guideline flag is read from
    // it.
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
    // Confirmation, when the document asks for it, happens inside runDesignerCommand, so a
    // declined delete must not be expected to come back as an error.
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
    // Checked after the reach, so a section that is gone is reported before a wrong argument type,
    // and before the dialog opens.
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
    // The rectangle is measured in this section; the end section and the point tell where the line
    // stops. When no end section is named, both ends lie in this one.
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
    // Works as for the line: the end point is handed over separately so that a box can close in a
    // later section.
    return outer()->runDesignerCommand(new (std::nothrow) RDInsertBoxObjectCommand(document, section,
        RECT{topX, topY, bottomX, bottomY}, endSectionOf(endSection, section), POINT{bottomX, bottomY}));
}

// ---- objects inserted, pasted and deleted through commands ----

HRESULT RDSectionProxy::XDesignerSection::insertFieldObject(IFieldDefinition* field, LONG left, LONG top)
{
    const AutomationLock lock;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    RDFieldDefinition* definition = FieldDefinitionFromInterface(field);
    // A field of another report is refused, because the new object would refer to a definition
    // that this report's field manager does not hold. The special field insert passes through this
    // check as well.
    if (!definition || !isFieldOfReport(*definition, *section))
        return E_INVALIDARG;
    return outer()->insertFieldObject(definition, left, top);
}

HRESULT RDSectionProxy::XDesignerSection::insertTextObject(LONG left, LONG top)
{
    const AutomationLock lock;
    // The section is reached inside the outer method, so this member needs only the lock.
    return outer()->insertTextObject(left, top);
}

HRESULT RDSectionProxy::XDesignerSection::insertSpecialVarObject(LONG type, LONG left, LONG top)
{
    const AutomationLock lock;
    return outer()->insertSpecialVarObject(type, left, top);
}

HRESULT RDSectionProxy::XDesignerSection::DeleteObject(IDispatch* reportObject)
{
    const AutomationLock lock;
    // The object may stand in another section of the same report; this section serves to identify
    // the report.
    return outer()->deleteObjectByCommand(reportObject);
}

HRESULT RDSectionProxy::XDesignerSection::insertOleObject(LONG left, LONG top)
{
    const AutomationLock lock;
    return outer()->insertOleObject(left, top);
}

HRESULT RDSectionProxy::XDesignerSection::insertCrossTab(LONG hWnd, LONG left, LONG top)
{
    const AutomationLock lock;
    return outer()->insertCrossTab(hWnd, left, top);
}

HRESULT RDSectionProxy::XDesignerSection::pasteObject(LONG left, LONG top, LONG right, LONG bottom,
    ISection* endSection, LONG endRight, LONG endBottom)
{
    const AutomationLock lock;
    // The four edges are packed into a rectangle, while the end point stays separate because it is
    // measured in the end section.
    return outer()->pasteObject(RECT{left, top, right, bottom}, endSection, endRight, endBottom);
}

HRESULT RDSectionProxy::XDesignerSection::insertUnboundField(LONG left, LONG top, LONG unboundFieldType)
{
    const AutomationLock lock;
    return outer()->insertUnboundField(left, top, unboundFieldType);
}
