// The designer report interface's formatting through the designer's
// editors: the format editor that fits a selection, the section expert and
// the CSS class dialog, each opened through the installed editor factory.
#include "automation/designer/CMDesignerReport.h"

#include "automation/designer/CssClasses.h"
#include "automation/designer/DesignerEditorFactory.h"
#include "automation/designer/ObjectFormatEditors.h"
#include "automation/designer/SelectionCommonValues.h"
#include "commands/sections/RDFormatSectionCommand.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/RDSelectionClass.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "typelib/Lumora/ISection.h"

#include <new>

namespace {

// The change formatReportObjects and SetCssClass tell the hosts of.
constexpr int32_t ObjectsFormattedChange = 1037;
constexpr int32_t CssClassChange = 1021;

HWND ownerWindow(LONG hWnd)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(hWnd));
}

int32_t representativeTypeOf(const RDReportObject& object)
{
    const RDFieldDefinitionInterface* field = object.getFieldDefinition();
    return field ? RepresentativeValueType(field->getValueType()) : 255;
}

// The records an editor is given, gathered from the selection.
struct MergedValues {
    RDReportObjectFormat objectFormat;
    RDAdornmentType border;
    RDFieldFormat fieldFormat;
    RDFontColour fontColour;
    SelectionFontDescription fontDescription;
    RDTextObject::TextFormatOptions textOptions;
};

// The objects of `list` that `keep` takes, in order.
template <typename Keep>
bool partOf(const RDReportObjectList& list, RDReportObjectList& part, Keep keep)
{
    for (int32_t i = 0; i < list.getSize(); ++i) {
        if (keep(*list.object(i)) && !part.add(list.object(i)))
            return false;
    }
    return true;
}

// Opens the sheet of a selection class other than the line and box and
// the general editors; 14596 when the selection's values cannot be
// gathered, without opening anything.
uint32_t openSelectionEditor(RDReportDocument& document, const RDReportObjectList& list, int16_t selectionClass,
    HWND owner)
{
    auto merged = std::make_unique<MergedValues>();
    FormatEditorRequest request;
    request.captionId = FormatEditorCaptionId;
    request.owner = owner;
    request.objects = &list;
    request.canGrowState = GetCanGrowState(list);
    request.objectFormat = &merged->objectFormat;
    request.border = &merged->border;
    bool gathered = MergeObjectFormats(list, merged->objectFormat) && MergeBorders(list, merged->border);
    RDReportObjectList texts;
    RDReportObjectList fields;
    switch (selectionClass) {
    case SelectionFieldsOfOneType:
    case SelectionFieldsOfMixedTypes:
        request.editor = FormatEditorKind::FieldFormat;
        request.valueType = selectionClass == SelectionFieldsOfOneType ? representativeTypeOf(*list.object(0)) : 255;
        gathered = gathered && MergeFieldFormats(list, merged->fieldFormat)
                   && MergeFontColours(list, merged->fontColour);
        request.fieldFormat = &merged->fieldFormat;
        request.fontColour = &merged->fontColour;
        break;
    case SelectionFieldsAndText:
        request.editor = FormatEditorKind::FieldText;
        if (!partOf(list, texts, [](const RDReportObject& o) { return o.isTextObject(); })
            || !partOf(list, fields, [](const RDReportObject& o) { return o.isFieldObject(); }))
            return ReportError(Status::MemoryFull);
        gathered = gathered && texts.getSize() + fields.getSize() == list.getSize()
                   && MergeFieldFormats(fields, merged->fieldFormat) && MergeFontColours(fields, merged->fontColour)
                   && MergeFontDescriptions(texts, merged->fontDescription)
                   && mergeTextFormatOptions(texts, merged->textOptions);
        request.textObjects = &texts;
        request.fieldObjects = &fields;
        request.fieldFormat = &merged->fieldFormat;
        request.fontColour = &merged->fontColour;
        request.fontDescription = &merged->fontDescription;
        request.textOptions = &merged->textOptions;
        break;
    case SelectionText:
        request.editor = FormatEditorKind::Text;
        gathered = gathered && MergeFontDescriptions(list, merged->fontDescription)
                   && mergeTextFormatOptions(list, merged->textOptions);
        request.fontDescription = &merged->fontDescription;
        request.textOptions = &merged->textOptions;
        break;
    default:
        request.editor = FormatEditorKind::Subreport;
        // With text objects in the selection the font colour is the texts'.
        if (selectionClass != SelectionSubreportsAndText) {
            gathered = gathered && MergeFontColours(list, merged->fontColour);
            request.fontColour = &merged->fontColour;
        }
        break;
    }
    if (!gathered)
        return ReportError(Status::NotSupported);
    CSCommand* command = nullptr;
    if (GetDesignerEditorFactory().runFormatEditor(document, request, command) != IDOK) {
        delete command;
        return 0;
    }
    return command ? document.executeCommand(command) : 0;
}

} // namespace

HRESULT CMDesignerReport::XDesignerReport::formatSections(ISection* pSection)
{
    const AutomationLock lock;
    CMDesignerReport* part = outer();
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = part->reachDefinition(definition); FAILED(result))
        return result;
    SHORT number = 0;
    if (pSection) {
        if (const HRESULT result = pSection->get_Number(&number); FAILED(result))
            return result;
    }
    RDReportDocument& document = part->getDocument();
    DesignerEditorFactory& editors = GetDesignerEditorFactory();
    if (const uint32_t status = editors.initSectionExpert(document, number))
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    SectionExpertChanges changes;
    if (editors.runSectionExpert(document, changes) != IDOK)
        return S_OK;
    return part->runWithConfirmation(new (std::nothrow) RDFormatSectionCommand(&document,
        RDFormatSectionCommand::FormatSectionNameId, &changes.optionChanges, &changes.structuralEdits,
        changes.multipleColumns, changes.multiColumnInfo));
}

HRESULT CMDesignerReport::XDesignerReport::formatReportObjects(VARIANT objectList, LONG hWnd)
{
    const AutomationLock lock;
    CMDesignerReport* part = outer();
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = part->reachDefinition(definition); FAILED(result))
        return result;
    // The editors start from the first object: an empty selection is
    // refused with the others.
    RDReportObjectList list;
    if (const HRESULT result = part->selectionFromVariant(objectList, list); FAILED(result))
        return result;
    RDReportDocument& document = part->getDocument();
    const HWND owner = ownerWindow(hWnd);
    uint32_t status = 0;
    switch (const int16_t selectionClass = document.classifySelection(list)) {
    case SelectionBoxes:
    case SelectionLines:
    case SelectionLinesAndBoxes:
        status = openLineBoxEditor(document, list, owner);
        break;
    case SelectionOther:
        status = openObjectFormatEditor(document, list, 0, owner);
        break;
    default:
        status = openSelectionEditor(document, list, selectionClass, owner);
        break;
    }
    if (status)
        return SetAutomationErrorFromStatus(IID_IDReport, status);
    // Also after a cancel: the host redraws the selection.
    document.fireChange(nullptr, ObjectsFormattedChange, nullptr);
    document.setModified(TRUE, 0);
    return S_OK;
}

HRESULT CMDesignerReport::XDesignerReport::SetCssClass(LONG hWnd)
{
    const AutomationLock lock;
    CMDesignerReport* part = outer();
    RDReportDefinition* definition = nullptr;
    if (const HRESULT result = part->reachDefinition(definition); FAILED(result))
        return result;
    RDReportDocument& document = part->getDocument();
    int32_t kind = 0;
    CString className;
    if (GetDesignerEditorFactory().runCssClassDialog(document, ownerWindow(hWnd), kind, className) == IDOK) {
        applyCssClass(document, kind, className);
        document.fireChange(nullptr, CssClassChange, nullptr);
        document.setModified(TRUE, 0);
    }
    return S_OK;
}
