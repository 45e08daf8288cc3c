/*
 * Routes each request for an editor to the runner registered for it, and otherwise to a fallback.
 * Format editors, the section expert and the CSS class dialog fall back to the
 * DesignerEditorFactory base class; the object sheets and the remaining experts and dialogs fall
 * back to the headless designer host. Runners are kept in the single instance, so they have to be
 * registered before the first request that should reach them. ObjectSheetRequestFor and
 * RunPreparedObjectSheet serve the two ends of an object sheet's run: choosing the sheet, and
 * showing it and collecting its command.
 */
#include "designer/format/VDesignerEditorFactory.h"

#include "designer/format/VObjectPropertySheet.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/commands/CSCommand.h"
#include "objects/pictures/RDGraphicObject.h"
#include "report/objects/RDReportObject.h"

#include <utility>

namespace {

// The field sheet's start page for a field of the value type: the string
// types open on Paragraph, the others with a value-type page on it.
int32_t fieldSheetStartPage(int32_t valueType)
{
    // Types 11 to 13 open on page 7.
    if (valueType >= 11 && valueType <= 13)
        return 7;
    // Types 0 to 10 and 15 open on page 1. What is left, such as 14 or a negative type, gets 255.
    if ((valueType >= 0 && valueType <= 10) || valueType == 15)
        return 1;
    return 255;
}

// An empty runner removes the entry instead of being stored. An entry in the map therefore always
// holds something callable, which lets hasFormatEditor and hasObjectSheet just count keys and the
// run methods call what they find without a further test.
template <typename Map, typename Runner>
void registerIn(Map& map, typename Map::key_type kind, Runner runner)
{
    if (runner)
        map[kind] = std::move(runner);
    else
        map.erase(kind);
}

} // namespace

VDesignerEditorFactory& VDesignerEditorFactory::instance()
{
    // Created on the first call, so code that registers runners during start-up does not depend on
    // the order in which globals are initialized.
    static VDesignerEditorFactory factory;
    return factory;
}

void VDesignerEditorFactory::registerFormatEditor(FormatEditorKind kind, FormatEditorRunner runner)
{
    registerIn(m_formatEditors, kind, std::move(runner));
}

void VDesignerEditorFactory::registerObjectSheet(ReportObjectSheet kind, ObjectSheetRunner runner)
{
    registerIn(m_objectSheets, kind, std::move(runner));
}

void VDesignerEditorFactory::registerSectionExpert(SectionExpertInitRunner init, SectionExpertRunner run)
{
    // The two runners are stored and tested separately. If only one is given, the other step uses
    // the base class's answer.
    m_sectionExpertInit = std::move(init);
    m_sectionExpert = std::move(run);
}

void VDesignerEditorFactory::registerCssClassDialog(CssClassRunner runner)
{
    m_cssClassDialog = std::move(runner);
}

void VDesignerEditorFactory::registerTextFormatSheet(TextFormatSheetRunner runner)
{
    m_textFormatSheet = std::move(runner);
}

void VDesignerEditorFactory::registerFieldElementSheet(FieldElementSheetRunner runner)
{
    m_fieldElementSheet = std::move(runner);
}

void VDesignerEditorFactory::registerChartExpert(ChartExpertRunner runner)
{
    m_chartExpert = std::move(runner);
}

void VDesignerEditorFactory::registerCrossTabExpert(CrossTabExpertRunner runner)
{
    m_crossTabExpert = std::move(runner);
}

void VDesignerEditorFactory::registerSubreportLinkDialog(SubreportLinkRunner runner)
{
    m_subreportLinkDialog = std::move(runner);
}

int VDesignerEditorFactory::runObjectSheet(RDReportDocument& document, ObjectSheetRun& run, CSCommand*& command)
{
    // Cleared before the lookup, so the caller gets a null command even when no runner exists.
    command = nullptr;
    const auto found = m_objectSheets.find(run.request.sheet);
    if (found == m_objectSheets.end())
        return IDCANCEL;
    // The runner receives the run itself, not a copy, so it can report a missing start page and
    // the page captions back to the caller.
    return found->second(document, run, command);
}

int32_t VDesignerEditorFactory::runFormatEditor(RDReportDocument& document, const FormatEditorRequest& request,
    CSCommand*& command)
{
    const auto found = m_formatEditors.find(request.editor);
    // The base class gets the command untouched; it is cleared here only for a registered runner.
    if (found == m_formatEditors.end())
        return DesignerEditorFactory::runFormatEditor(document, request, command);
    command = nullptr;
    return found->second(document, request, command);
}

uint32_t VDesignerEditorFactory::initSectionExpert(RDReportDocument& document, int16_t sectionNumber)
{
    // Calling an empty std::function throws, so each single runner is tested before use, here and
    // in the methods below.
    return m_sectionExpertInit ? m_sectionExpertInit(document, sectionNumber)
                               : DesignerEditorFactory::initSectionExpert(document, sectionNumber);
}

int32_t VDesignerEditorFactory::runSectionExpert(RDReportDocument& document, SectionExpertChanges& changes)
{
    return m_sectionExpert ? m_sectionExpert(document, changes)
                           : DesignerEditorFactory::runSectionExpert(document, changes);
}

int32_t VDesignerEditorFactory::runCssClassDialog(RDReportDocument& document, HWND owner, int32_t& kind,
    CString& className)
{
    return m_cssClassDialog ? m_cssClassDialog(document, owner, kind, className)
                            : DesignerEditorFactory::runCssClassDialog(document, owner, kind, className);
}

int VDesignerEditorFactory::runFormatSheet(RDReportDocument& document, const ReportObjectSheetRequest& request,
    CSCommand*& command)
{
    // The start caption stays empty, so the request's own start page applies. What the runner
    // writes into this local run, such as the page captions, is dropped on return.
    ObjectSheetRun run;
    run.request = request;
    // Tested here because runObjectSheet would answer IDCANCEL for an unregistered kind and never
    // ask the headless host.
    if (!hasObjectSheet(request.sheet))
        return GetHeadlessReportObjectDesignerHost().runFormatSheet(document, request, command);
    return runObjectSheet(document, run, command);
}

int VDesignerEditorFactory::runChartExpert(HWND owner, RDReportDocument& document, RDChartObject& chart,
    RDChartStyle& style, ChartExpertPlace& place)
{
    return m_chartExpert ? m_chartExpert(owner, document, chart, style, place)
                         : GetHeadlessReportObjectDesignerHost().runChartExpert(owner, document, chart, style, place);
}

int VDesignerEditorFactory::runCrossTabExpert(HWND owner, RDReportDefinition& definition,
    CrossTabDescription& description)
{
    return m_crossTabExpert ? m_crossTabExpert(owner, definition, description)
                            : GetHeadlessReportObjectDesignerHost().runCrossTabExpert(owner, definition, description);
}

int VDesignerEditorFactory::runSubreportLinkDialog(HWND owner, RDReportDefinition& definition,
    RDSubreportObject& subreport, CSCommand*& command)
{
    // As with the format editors, the command is cleared only on the way to a registered runner;
    // the headless host handles it itself otherwise.
    if (m_subreportLinkDialog) {
        command = nullptr;
        return m_subreportLinkDialog(owner, definition, subreport, command);
    }
    return GetHeadlessReportObjectDesignerHost().runSubreportLinkDialog(owner, definition, subreport, command);
}

int VDesignerEditorFactory::runTextFormatSheet(RDReportDocument& document, const TextFormatSheetRequest& request,
    TextFormatSheetChanges& changes)
{
    return m_textFormatSheet ? m_textFormatSheet(document, request, changes)
                             : GetHeadlessReportObjectDesignerHost().runTextFormatSheet(document, request, changes);
}

int VDesignerEditorFactory::runFieldElementFormatSheet(HWND owner, RDReportDefinition& definition, int32_t valueType,
    RDFieldFormat& format)
{
    return m_fieldElementSheet
        ? m_fieldElementSheet(owner, definition, valueType, format)
        : GetHeadlessReportObjectDesignerHost().runFieldElementFormatSheet(owner, definition, valueType, format);
}

ReportObjectSheetRequest ObjectSheetRequestFor(RDReportObject& object)
{
    ReportObjectSheetRequest request;
    request.object = &object;
    // Must come before the cast to RDFieldObject, so that a BLOB field gets the picture sheet and
    // not the field sheet.
    if (object.isOleObject() || object.isBlobFieldObject()) {
        request.sheet = ReportObjectSheet::Picture;
    } else if (auto* field = dynamic_cast<RDFieldObject*>(&object)) {
        request.sheet = ReportObjectSheet::FieldFormat;
        const RDFieldDefinition* definition = field->getField();
        // A field without a definition has no value type and gets 255, like a type that
        // fieldSheetStartPage does not know.
        request.fieldPage = definition ? fieldSheetStartPage(definition->getValueType()) : 255;
    } else if (object.isTextObject()) {
        request.sheet = ReportObjectSheet::Text;
    } else if (object.isLineObject()) {
        request.sheet = ReportObjectSheet::Line;
    } else if (object.isBoxObject()) {
        request.sheet = ReportObjectSheet::Box;
    } else if (object.isSubreportObject()) {
        request.sheet = ReportObjectSheet::Subreport;
        const auto* graphic = dynamic_cast<const RDGraphicObject*>(&object);
        // Only subreports set this flag here. If the cast gives null, the changes count as not
        // blocked.
        request.changesBlocked = graphic && graphic->isChangeBlocked();
    }
    // An object that matched none of the tests keeps the sheet a new request starts with.
    return request;
}

int RunPreparedObjectSheet(VObjectPropertySheet& sheet, RDReportDocument& document, ObjectSheetRun& run,
    CSCommand*& command)
{
    command = nullptr;
    // The caption has to be set before DoModal, which needs it to choose the page to open on.
    sheet.setStartPageCaption(run.startPageCaption);
    const INT_PTR result = sheet.DoModal();
    // Both values are read after DoModal and before the result is tested, so the run is filled in
    // after a cancel as well.
    run.startPageMissing = sheet.isStartPageMissing();
    run.pageCaptions = sheet.pageCaptions();
    // Every result but IDOK becomes IDCANCEL, and the command stays null.
    if (result != IDOK)
        return IDCANCEL;
    command = sheet.createFormatCommand(&document, nullptr);
    return IDOK;
}
