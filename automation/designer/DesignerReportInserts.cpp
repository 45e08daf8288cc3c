/*
 * Carries out the designer's insert, edit and expert members on a report document. Many follow one
 * path: let GetDesignerReportExperts show a dialog, return S_OK on a cancel, and otherwise pack
 * the answers into a command that runWithConfirmation puts through the document's history. Some
 * work outside the history: new formulas and SQL expressions are made directly in the field
 * manager, and the report expert fills the document itself, from a file, from a wizard or as an
 * empty report. The data object and designers given to reportExpert stay in file-wide variables
 * for later calls.
 */
#include "automation/designer/DesignerReportInserts.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/crosstab/CrossTabDescription.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "automation/designer/DesignerChartExpert.h"
#include "automation/designer/DesignerReportExperts.h"
#include "automation/sections/RDSectionProxy.h"
#include "commands/analysis/RDChangeCrossTabMultipleCommand.h"
#include "commands/analysis/RDInsertChartObjectCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/groups/GroupImages.h"
#include "commands/groups/RDChangeGroupOptionsCommand.h"
#include "commands/groups/RDDeleteGroupAreaPairCommand.h"
#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDInsertRunningTotalFieldObjectCommand.h"
#include "commands/groups/RDMultiGroupChangesCommand.h"
#include "commands/groups/RDNewRunningTotalCommand.h"
#include "commands/report/RDChangeSortFieldsCommand.h"
#include "commands/report/RDFormatStyleCommand.h"
#include "commands/report/RDReportExpertCommand.h"
#include "database/designimport/DataReportImport.h"
#include "database/interface/DBDataInterface.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/module/PEApp.h"
#include "foundation/printers/Printer.h"
#include "objects/text/NewObjectFonts.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/IDReport.h"

#include <new>

namespace DesignerReportInserts {
namespace {

// Change kinds the members fire.
constexpr int32_t FormulaFieldsChangedHint = 1010;
constexpr int32_t ReportReplacedHint = 1009;
constexpr int32_t GroupSortChangedHint = 1022;
// A running total beside its field starts this far right of the field's
// left edge when it is not much narrower than the field.
constexpr int32_t RunningTotalIndent = 240;
// The mode of the temporary root storage a development environment's new
// report is made in: create, read-write, exclusive, transacted, deleted on
// release.
constexpr DWORD TemporaryRootStorageMode = 0x04011012;
// The gallery's choices.
constexpr int32_t ExistingReportChoice = 0;
constexpr int32_t BlankReportChoice = 2;
constexpr int32_t StandardWizardChoice = 4;
constexpr int32_t CrossTabWizardChoice = 6;
constexpr int32_t MailLabelWizardChoice = 7;
// The report kind set for mail labels; runWizardChoice sets 0 for the two other wizards.
constexpr int32_t MailingLabelStyle = 2;
// The file-open dialog of an existing report.
constexpr uint32_t ReportFilterString = 16741;
constexpr uint32_t ReportFilterPatternsString = 16746;
constexpr DWORD ExistingReportDialogFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
constexpr uint32_t ReportExpertErrorCaption = 21209;
constexpr uint32_t StandardWizardTitle = 19010;
constexpr uint32_t CrossTabWizardTitle = 19029;
constexpr uint32_t MailLabelWizardTitle = 19030;
constexpr uint32_t InsertGroupTitle = 17119;
constexpr int32_t HierarchicalOptionsNameId = 18080;
// The server capability of SQL expressions.
constexpr int32_t SQLExpressionsCapability = 7;

// Holds one counted reference, managed by takeDataObject. As a raw pointer it releases nothing
// when the process ends.
IDispatch* currentDataObject = nullptr;
// Zeroed, so its type is VT_EMPTY until reportExpert stores a copy. The contents are owned here
// and cleared before the next copy replaces them.
VARIANT currentDesigners{};

// Whether a record of the chain has the code.
bool chainHolds(const CSErrorInfoRef& chain, uint32_t code)
{
    // The code may sit under other records of the same error, so the causes are searched too, not
    // the first record alone. An empty chain gives false.
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        if (record->getCode() == code)
            return true;
    }
    return false;
}

// A list whose entries are the list's to delete.
class OwningList final : public CSObjectArray {
public:
    OwningList() = default;
    // Frees the entries on every way out of enableInsertSummary, its early error return included.
    ~OwningList() override { deleteAll(); }
    // Copying is barred, since two lists holding the same entries would both delete them.
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;
};

// Records the status as the automation error of IDReport and gives the HRESULT to return. It does
// not test for 0, so callers come here only with a failed status.
HRESULT failure(uint32_t status)
{
    return SetAutomationErrorFromStatus(IID_IDReport, status);
}

// Runs the command through the history, asking first when it cannot be
// undone; a refusal is success.
HRESULT runWithConfirmation(RDReportDocument& document, CSCommand* command)
{
    // This check lets callers pass the result of new (std::nothrow) straight in. It also means
    // that null must not be used here to say that there is nothing to run.
    if (!command)
        return E_OUTOFMEMORY;
    // Whether the command ran is not passed on. A caller that must know, as styleExpert does,
    // calls the document itself.
    bool executed = false;
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed))
        return failure(status);
    return S_OK;
}

// Gives the manager as the concrete class whose creating and counting methods are needed here. It
// is null when there is none or it is of another class, which the callers have to handle.
RDFieldManager* fieldManagerOf(RDReportDocument& document)
{
    RDFieldManagerInterface* manager = document.getReportDefinition()->getFieldManager();
    return manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager)) ? static_cast<RDFieldManager*>(manager)
                                                                          : nullptr;
}

// Null for no object, for an object without a field definition, and for a definition of another
// class.
RDFieldDefinition* fieldOf(const RDReportObject* object)
{
    return object ? dynamic_cast<RDFieldDefinition*>(object->getFieldDefinition()) : nullptr;
}

bool sameGroupOptions(const RDGroupOptions& first, const RDGroupOptions& second)
{
    // Compares the stored images of the two rather than member by member. If either cannot be
    // stored they pass for different, so changeGroups runs its command rather than drop an edit.
    RDStoredImage one;
    RDStoredImage other;
    if (storeGroupOptionsImage(first, one) || storeGroupOptionsImage(second, other))
        return false;
    // The lengths must match first, because std::equal reads as many bytes from the second image
    // as the first one has.
    return one.length == other.length && std::equal(one.bytes.get(), one.bytes.get() + one.length, other.bytes.get());
}

// The first section of the group's (0: the report's) header or footer.
RDSection* firstSectionOfGroup(const RDReportDefinition& definition, int32_t groupNumber, bool header)
{
    // Group numbers start at 1 and pair indexes at 0. With three groups, number 2 gives
    // getGroupAreaPair(1), number 0 gives the report's own pair, and -1 or 4 leave the pair null,
    // so the result is null.
    RDAreaPair* pair = nullptr;
    if (groupNumber == 0)
        pair = definition.getReportAreaPair();
    else if (groupNumber > 0 && groupNumber <= definition.getNGroups())
        pair = definition.getGroupAreaPair(groupNumber - 1);
    RDArea* area = pair ? (header ? pair->getHeaderArea() : pair->getFooterArea()) : nullptr;
    // An area without sections gives null as well, so the caller has one test for having no place
    // to put the object.
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

// The group on whose change the running total starts again: the group of
// its reset condition, or the group based on its reset field; none.
RDAreaPair* resetGroupOf(const RDReportDefinition& definition, const RDRunningTotalFieldDefinition& runningTotal)
{
    const RDRTotalConditionRef* reset = runningTotal.getResetCondition();
    if (!reset)
        return nullptr;
    if (reset->getConditionKind() == RDRTotalConditionRef::OnChangeOfGroup)
        return reset->getAreaPair();
    if (reset->getConditionKind() != RDRTotalConditionRef::OnChangeOfField || !reset->getField())
        return nullptr;
    // The reset field counts as a group's only when it is the very field object the group is based
    // on, and the first such group wins. A field no group uses gives null, and the running total
    // is then placed beside the clicked field.
    for (int32_t i = 0; i < definition.getNGroups(); ++i) {
        RDGroupAreaPair* pair = definition.getGroupAreaPair(i);
        if (pair && pair->getGroupOptions().getConditionField() == reset->getField())
            return pair;
    }
    return nullptr;
}

// Whether a field object placed in the section gets a heading: the
// section interface's rule with the "InsertHeadings" option on.
bool wantsHeading(RDSection& section)
{
    // The proxy can be missing or of another class; then no heading is wanted.
    auto* proxy = dynamic_cast<RDSectionProxy*>(section.getProxy());
    return proxy && proxy->wantsFieldHeading(true);
}

HRESULT runFormulaWorkshop(RDReportDocument& document, RDFieldDefinitionInterface* field, HWND owner)
{
    // A null field is allowed and names no formula, as formulaWorkshop does. Without a designer
    // host nothing is opened. The result is S_OK either way, since the host's answer is not looked
    // at.
    FormulaWorkshopRequest request;
    request.field = field;
    request.fieldManager = document.getReportDefinition()->getFieldManager();
    request.parent = owner;
    if (RDDesignerHostInterface* host = document.getDesignerHost())
        (void)host->RunFormulaWorkshop(request);
    return S_OK;
}

CString loadString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

// The designer's option defaults for a new report.
void applyOptionDefaults(RDReportDefinition& definition)
{
    definition.getReportOptions().applyDesignerDefaults();
}

bool isDevelopmentEnvironment()
{
    // The application object may be absent, which counts as no development environment.
    const PEApp* app = GetTheApp();
    return app && app->getWorkingEnvironment() == lmVS7;
}

void takeDataObject(IDispatch* data)
{
    // The new reference is taken before the old one is dropped. If both are the same object and
    // this is its last reference, the other order would destroy it before it is kept. Null only
    // clears the held object.
    if (data)
        data->AddRef();
    if (currentDataObject)
        currentDataObject->Release();
    currentDataObject = data;
}

// The report expert's message that reading or building the report failed,
// with the current error's text.
void showReportExpertError()
{
    // Reads the current error, so this must run before any step that could report another one.
    CString text;
    (void)GetErrorMessage(GetCurrentError(), text);
    const CString caption = loadString(ReportExpertErrorCaption);
    (void)MessageBoxW(nullptr, text.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
}

// After a cancelled or failed wizard or a failed read: the document is left
// an empty report.
HRESULT leaveEmptyReport(RDReportDocument& document, int32_t choice, VARIANT_BOOL* cancelled)
{
    *cancelled = 1;
    RDReportDefinition* definition = document.getReportDefinition();
    // Without a definition the whole set is built: definition, data interface, the contents of a
    // new report, formula interface. Each step runs only while status is 0, so the first failure
    // is the one returned.
    if (!definition) {
        definition = new (std::nothrow) RDReportDefinition(&document);
        if (!definition)
            return E_OUTOFMEMORY;
        // The document gets the definition before it is set up, so the failure returns below have
        // nothing to delete.
        document.setReportDefinition(definition);
        uint32_t status = definition->createDataInterface();
        if (status == 0)
            status = definition->initNew(nullptr, true, true);
        if (status == 0)
            status = document.createDefaultFormulaInterface();
        if (status)
            return failure(status);
    } else if (!definition->getDataInterface()) {
        // The definition keeps what it holds: initialising it a second time
        // would let its printer go under its font manager.
        if (const uint32_t status = definition->createDataInterface())
            return failure(status);
    }
    if (const uint32_t status = definition->createDefaultAreaPairs())
        return failure(status);
    if (const HRESULT exposed = document.addAllMembers(); FAILED(exposed))
        return exposed;
    // An existing report that could not be read gets no new-report defaults; a failed wizard or an
    // unknown choice does.
    if (choice != ExistingReportChoice)
        applyOptionDefaults(*definition);
    return S_OK;
}

// The existing-report choice: false when the user cancelled the file
// dialog, so that the gallery shows again.
bool openExistingReport(RDReportDocument& document, VARIANT_BOOL* cancelled, HRESULT& result)
{
    FileDialogRequest request;
    const CString filter = loadString(ReportFilterString) + loadString(ReportFilterPatternsString);
    request.filter = filter.GetString();
    request.defaultExtension = u"rpt";
    request.flags = ExistingReportDialogFlags;
    std::u16string chosen;
    // A cancel returns before result or cancelled is written, so reportExpert can show the gallery
    // again with both as they were.
    if (!GetHostFileDialogSink()->showFileDialog(request, chosen))
        return false;
    const CString path(chosen.c_str());
    // The kind is told by the lower-case name; the file is opened by the name
    // as chosen, since file names here tell case apart.
    CString lowerCase = path;
    // Sales.DSR becomes sales.dsr here and goes to ImportDataReport, while Sales.rpt goes to
    // replaceFromFile.
    lowerCase.MakeLower();
    // A data report's data environment is read from its cache file beside
    // it: no development environment can be asked for it here.
    const uint32_t status = lowerCase.Find(u".dsr") >= 0 ? ImportDataReport(document, nullptr, path, true)
                                                         : document.replaceFromFile(path);
    if (status) {
        // The message comes first, since emptying the report may report errors of its own and
        // replace the text to be shown.
        showReportExpertError();
        result = leaveEmptyReport(document, ExistingReportChoice, cancelled);
        // True means that the choice is finished, whether it worked or not; the outcome is in
        // result.
        return true;
    }
    result = document.addAllMembers();
    // Turns S_FALSE and other success codes into plain S_OK.
    if (SUCCEEDED(result))
        result = S_OK;
    return true;
}

HRESULT runWizardChoice(RDReportDocument& document, HWND owner, int32_t choice, VARIANT_BOOL* cancelled)
{
    // Used without a null test, because reportExpert has already built area pairs on this
    // definition before the gallery opens.
    RDReportDefinition* definition = document.getReportDefinition();
    const int32_t style = choice == MailLabelWizardChoice ? MailingLabelStyle : 0;
    // Set on both the document and the definition before the wizard opens, so it finds the same
    // kind in either. The value 0 for the other wizards also clears a mail label kind set earlier.
    document.setReportKind(style);
    definition->setReportKind(style);
    ReportWizardInfo info;
    info.document = &document;
    (void)definition->getPageMargins(info.margins);
    // Whatever reportExpert or reenterReportExpert stored last, or null when neither was given an
    // object.
    info.dataObject = currentDataObject;
    // Choice 4 takes title 19010, choice 6 takes 19029, and 7 falls through to 19030; reportExpert
    // sends no other choice here.
    const uint32_t titleId = choice == StandardWizardChoice ? StandardWizardTitle
        : choice == CrossTabWizardChoice                    ? CrossTabWizardTitle
                                                            : MailLabelWizardTitle;
    IDesignerReportExperts& experts = GetDesignerReportExperts();
    if (experts.runReportWizard(owner, choice, info, loadString(titleId)) != IDOK)
        return leaveEmptyReport(document, choice, cancelled);
    // A failed build is shown to the user and then treated as a cancel. The caller finds cancelled
    // set, and gets an error only if leaving the empty report fails too.
    if (experts.buildWizardReport(choice, info)) {
        showReportExpertError();
        return leaveEmptyReport(document, choice, cancelled);
    }
    if (const HRESULT exposed = document.addAllMembers(); FAILED(exposed))
        return exposed;
    // Asked for again rather than taken from the pointer above, in case the build put another
    // definition into the document.
    applyOptionDefaults(*document.getReportDefinition());
    return S_OK;
}

} // namespace

// Lends the pointer without adding a reference; a caller that keeps it beyond the next
// takeDataObject needs its own.
IDispatch* getCurrentDataObject()
{
    return currentDataObject;
}

// A reference to the stored value itself, so it shows whatever a later reportExpert call puts
// there.
const VARIANT& getCurrentDesigners()
{
    return currentDesigners;
}

HRESULT insertGroup(RDReportDocument& document)
{
    RDGroupOptions options;
    int16_t repeatGroupHeader = 0;
    int16_t keepGroupTogether = 0;
    if (GetDesignerReportExperts().runInsertGroupSheet(document, loadString(InsertGroupTitle), options,
            repeatGroupHeader, keepGroupTogether)
        != IDOK)
        return S_OK;
    // A sheet confirmed without a field to group on inserts nothing and is no error.
    if (!options.getConditionField())
        return S_OK;
    return runWithConfirmation(document,
        new (std::nothrow) RDInsertGroupAreaPairCommand(&document, options, repeatGroupHeader, keepGroupTogether, 0));
}

HRESULT insertSummary(RDReportDocument& document, RDReportObject* fieldObject)
{
    CSCommand* command = nullptr;
    if (GetDesignerReportExperts().runInsertSummaryDialog(document, fieldOf(fieldObject), command) != IDOK) {
        // The dialog may have made a command before it was cancelled. It is this method's to free,
        // and deleting null does nothing.
        delete command;
        return S_OK;
    }
    // OK without a command means nothing to do, and must not reach runWithConfirmation, which
    // takes null for a failed allocation.
    return command ? runWithConfirmation(document, command) : S_OK;
}

HRESULT insertRunningTotal(RDReportDocument& document, RDReportObject* fieldObject)
{
    RDFieldDefinition* field = fieldOf(fieldObject);
    // Unlike newRunningTotalField, this member needs a field: an object that shows none ends it
    // before the editor opens.
    if (!field)
        return S_OK;
    RunningTotalAnswers answers;
    if (GetDesignerReportExperts().runRunningTotalEditor(nullptr, document, field, answers) != IDOK)
        return S_OK;
    // The running total itself is made outside the history: it stays when
    // the insertion of its field object is undone.
    std::unique_ptr<RDNewRunningTotalCommand> made(new (std::nothrow) RDNewRunningTotalCommand(&document,
        answers.name, answers.field, answers.operation, answers.secondField, answers.operationParameter,
        answers.evaluateCondition, answers.resetCondition, 0));
    if (!made)
        return E_OUTOFMEMORY;
    // perform runs only when setup gave 0, and a non-zero status from either one ends the member.
    if (uint32_t status = made->setup(); status || (status = made->perform()))
        return failure(status);
    RDRunningTotalFieldDefinition* runningTotal = made->getRunningTotal();
    RDSection* clickedSection = fieldObject->getSection();
    RDReportDefinition& definition = *document.getReportDefinition();
    // The running total exists from here on. Without a section to place it in, the member succeeds
    // and inserts no field object.
    if (!runningTotal || !clickedSection)
        return S_OK;
    const RECT clicked = fieldObject->getBounds();
    const int32_t valueType = runningTotal->getValueType();
    const SIZE size = document.getDefaultFieldObjectSize(valueType, valueType == 11,
        static_cast<int32_t>(runningTotal->getValueLength()));
    RECT rectangle{0, 0, size.cx, size.cy};
    // The clicked section gives way to the first section of the reset group's footer when there is
    // one. There the running total is complete for the group, before the next group starts it
    // again.
    RDSection* section = clickedSection;
    RDAreaPair* resetGroup = resetGroupOf(definition, *runningTotal);
    RDArea* resetFooter = resetGroup ? resetGroup->getFooterArea() : nullptr;
    RDSection* groupFooter = resetFooter && resetFooter->getSectionCount() > 0 ? resetFooter->getSection(0) : nullptr;
    if (groupFooter) {
        section = groupFooter;
        rectangle.right = clicked.right;
        // In the footer the right edges line up: a field ending at 2500 and a size.cx of 1000 give
        // 1500 to 2500.
        rectangle.left = clicked.right - size.cx;
    } else {
        // Take a size.cx of 1000. For a field from 500 to 1700, 1000 + 240 is not below the width
        // of 1200, so the object runs from 740 to 1740. A field from 500 to 2500 is wide enough,
        // and the object starts at its right edge, running from 2500 to 3500.
        const int32_t clickedWidth = clicked.right - clicked.left;
        rectangle.left
            = size.cx + RunningTotalIndent >= clickedWidth ? clicked.left + RunningTotalIndent : clicked.right;
        rectangle.right = rectangle.left + size.cx;
    }
    LogicalFont* font = NewObjectFonts::getFont(&definition, NewObjectFonts::FieldKind);
    // Stays all zero when there is no font, and the command gets it that way.
    LOGFONTW logFont{};
    if (font)
        font->getLogFont(logFont, false);
    // The heading is decided by the section the object goes into, which may be the group footer
    // and not the section clicked.
    return runWithConfirmation(document,
        new (std::nothrow) RDInsertRunningTotalFieldObjectCommand(&document, runningTotal, logFont, section, rectangle,
            wantsHeading(*section) ? 1 : 0, NewObjectFonts::getColour(NewObjectFonts::FieldKind)));
}

HRESULT insertChart(RDReportDocument& document, RDReportObject* crossTab)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    auto* style = new (std::nothrow) RDChartStyle(&definition);
    if (!style)
        return E_OUTOFMEMORY;
    // This method's own reference keeps the style alive through the dialog and the command. No
    // path returns between here and the release at the end, which must stay so.
    style->addReference();
    ChartExpertAnswers answers;
    const bool confirmed = RunChartExpert(document, crossTab, *style, nullptr, answers, 0);
    HRESULT result = S_OK;
    if (confirmed) {
        // The place comes from the expert's answers: group number 0 with inHeader 1 is the first
        // section of the report header, and group number 1 with inHeader 0 the first section of
        // the first group's footer.
        RDSection* section = firstSectionOfGroup(definition, answers.groupNumber, answers.inHeader != 0);
        if (!section) {
            // No command takes the grid on this path, so it is deleted here; on the other path it
            // is handed to the command.
            delete answers.grid;
            result = failure(ReportError(Status::NotSupported));
        } else {
            result = runWithConfirmation(document,
                new (std::nothrow) RDInsertChartObjectCommand(&document, answers.grid, style, section,
                    RDInsertChartObjectCommand::NewChartRectangle, 1));
        }
    }
    style->release();
    return result;
}

HRESULT enableInsertSummary(RDReportDocument& document, VARIANT_BOOL* enable)
{
    *enable = 0;
    // Without a usable field manager the answer stays 0 and the call succeeds.
    RDFieldManager* manager = fieldManagerOf(document);
    if (!manager)
        return S_OK;
    ReportFieldListTables tables;
    uint32_t status = tables.collect(*manager);
    OwningList list;
    if (status == 0)
        status = RDFieldItemLists(*manager, &tables).fillUsedFieldItemList(list, false);
    // After an error the list may be incomplete, so it is not counted. Otherwise two entries are
    // needed to enable the member: a list of one leaves 0, a list of two gives 1.
    if (status)
        return failure(status);
    *enable = list.getSize() > 1 ? 1 : 0;
    return S_OK;
}

HRESULT getNSummaryFieldsInGroup(RDReportDocument& document, int32_t* count)
{
    // A report without a usable field manager counts 0, which is no error.
    RDFieldManager* manager = fieldManagerOf(document);
    *count = manager ? manager->countGroupSummariesInUse() : 0;
    return S_OK;
}

HRESULT editReportRecordSortOrder(RDReportDocument& document, HWND owner)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    RDSortFieldList fields;
    // Declared after fields and so destroyed before it, while the list it refers to still exists.
    // It frees the copies on every return, on a cancel and a failed allocation too; after OK, that
    // is once the command has been run.
    struct Deleter {
        RDSortFieldList& list;
        ~Deleter() { list.deleteAll(); }
    } deleter{fields};
    // The dialog edits copies, so a cancel leaves the report's own sort fields as they were.
    for (int32_t i = 0; i < definition.getNRecordSortFields(); ++i) {
        auto* copy = new (std::nothrow) RDSortField(*definition.getRecordSortField(i));
        // A copy that the list did not take is out of the deleter's reach and has to be deleted
        // here.
        if (!copy || !fields.add(copy)) {
            delete copy;
            return E_OUTOFMEMORY;
        }
    }
    if (GetDesignerReportExperts().runSortDialog(owner, document, fields) != IDOK)
        return S_OK;
    return runWithConfirmation(document, new (std::nothrow) RDChangeSortFieldsCommand(&document, fields, 0));
}

HRESULT editGroupSortOrder(RDReportDocument& document, HWND owner, RDReportObject* reportObject)
{
    IDesignerReportExperts& experts = GetDesignerReportExperts();
    // A cross-tab has its own dialog and command. Any other object, or none, leads to the dialog
    // that sorts the report's groups.
    if (auto* crossTab = dynamic_cast<RDCrossTabObject*>(reportObject)) {
        CrossTabDescription description;
        if (const uint32_t status = crossTab->fillDescription(description))
            return failure(status);
        if (!experts.runCrossTabTopNDialog(owner, description))
            return S_OK;
        auto* command = new (std::nothrow) RDChangeCrossTabMultipleCommand(&document, crossTab, description);
        if (!command)
            return failure(ReportError(Status::MemoryFull));
        // Run directly, without asking first, so a status of 0 goes straight on to the notice
        // below.
        if (const uint32_t status = document.executeCommand(command))
            return failure(status);
    } else {
        RDFieldDefinition* summary = fieldOf(reportObject);
        // Only a summary can be preselected; with any other field the dialog opens as if none had
        // been given.
        if (summary && !summary->isSummaryField())
            summary = nullptr;
        if (!experts.runGroupSortDialog(owner, document, summary))
            return S_OK;
    }
    // Cancels and errors have returned above, so this is reached only after a confirmed change.
    // Both branches share it, the group sort dialog having run its command itself.
    document.setModified(TRUE, FALSE);
    document.fireChange(nullptr, GroupSortChangedHint, nullptr);
    return S_OK;
}

HRESULT changeGroups(RDReportDocument& document, HWND owner)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    GroupExpertList groups;
    for (int32_t i = 0; i < definition.getNGroups(); ++i) {
        const RDGroupAreaPair* pair = definition.getGroupAreaPair(i);
        GroupExpertEntry entry;
        // The copy still names its pair as owner, which is how a moved group is recognised below.
        entry.options.reset(new (std::nothrow) RDGroupOptions(pair->getGroupOptions()));
        if (!entry.options)
            return E_OUTOFMEMORY;
        entry.repeatGroupHeader = pair->getRepeatGroupHeader();
        entry.keepGroupTogether = pair->getKeepGroupTogether();
        groups.push_back(std::move(entry));
    }
    if (GetDesignerReportExperts().runGroupExpert(owner, document, groups) != IDOK)
        return S_OK;
    // A different count already settles that something changed. It also guards the loop: pairs are
    // looked up by index only while changed is false, when the counts are equal and i is in range.
    bool changed = static_cast<int32_t>(groups.size()) != definition.getNGroups();
    std::vector<const RDGroupOptions*> options;
    CSDWordPairArray flags;
    for (size_t i = 0; i < groups.size(); ++i) {
        // Every entry the expert leaves must bring options, a new group's too. No command has been
        // made at this point, so the report is untouched.
        if (!groups[i].options)
            return E_INVALIDARG;
        if (!changed) {
            const RDGroupAreaPair* pair = definition.getGroupAreaPair(static_cast<int32_t>(i));
            // The owner test catches a new order: with groups A and B swapped, entry 0 belongs to
            // B's pair while the report has A's at index 0. A new group has no owner and so
            // differs as well.
            changed = groups[i].options->getOwner() != pair
                || !sameGroupOptions(*groups[i].options, pair->getGroupOptions())
                || groups[i].repeatGroupHeader != pair->getRepeatGroupHeader()
                || groups[i].keepGroupTogether != pair->getKeepGroupTogether();
        }
        // Options and flags are filled in step, one of each per group, even once the comparing has
        // stopped. The pointers are borrowed from groups, which lives until the command has been
        // run.
        options.push_back(groups[i].options.get());
        if (!flags.addPair(static_cast<DWORD>(groups[i].repeatGroupHeader),
                static_cast<DWORD>(groups[i].keepGroupTogether)))
            return E_OUTOFMEMORY;
    }
    // OK without a real edit makes no command, so the user is not asked about anything.
    if (!changed)
        return S_OK;
    return runWithConfirmation(document, new (std::nothrow) RDMultiGroupChangesCommand(&document, options, flags));
}

HRESULT deleteGroupByGroupSection(RDReportDocument& document, RDSection* section)
{
    // The cast lets only group pairs through. A null section, or one whose pair belongs to no
    // group, gives E_INVALIDARG before any command is made.
    auto* pair = section ? dynamic_cast<RDGroupAreaPair*>(section->getAreaPair()) : nullptr;
    if (!pair)
        return E_INVALIDARG;
    return runWithConfirmation(document, new (std::nothrow) RDDeleteGroupAreaPairCommand(&document, pair));
}

HRESULT selectExpert(RDReportDocument& document, HWND owner, RDReportObject* fieldObject)
{
    // The expert makes its changes itself, so there is no answer to turn into a command and no
    // status to pass on. An object that shows no field opens it without a preset.
    GetDesignerReportExperts().runSelectExpert(owner, document, fieldOf(fieldObject));
    return S_OK;
}

HRESULT editSelectionFormula(RDReportDocument& document, HWND owner, bool groupSelection)
{
    RDFieldDefinitionInterface* formula = document.getReportDefinition()->getSelectionFormula(
        groupSelection ? RDFieldDefinitionInterface::GroupSelection : RDFieldDefinitionInterface::RecordSelection);
    // A missing selection formula is reported as an error here rather than passed on as null.
    if (!formula)
        return failure(ReportError(Status::NotSupported));
    return document.editFormulaInWorkshop(formula, owner);
}

HRESULT newFormula(RDReportDocument& document, HWND owner)
{
    FieldNameAnswers answers;
    if (GetDesignerReportExperts().runFormulaNameDialog(owner, document, answers) != IDOK)
        return S_OK;
    RDFieldManager* manager = fieldManagerOf(document);
    if (!manager)
        return failure(ReportError(Status::NotSupported));
    RDFormulaFieldDefinition* formula = nullptr;
    // The field is made straight in the field manager and not by a command of this method, so no
    // confirmation is asked.
    if (const uint32_t status
        = manager->createFormulaField(answers.name, formula, RDFieldDefinitionInterface::ReportFormula))
        return failure(status);
    // Sets the text the formula already has, in order to attach the syntax chosen in the dialog.
    formula->setFormulaText(formula->getFormulaText(), answers.syntax);
    (void)runFormulaWorkshop(document, formula, owner);
    // Fired whatever became of the workshop, because the formula has existed since
    // createFormulaField.
    document.fireChange(nullptr, FormulaFieldsChangedHint, nullptr);
    return S_OK;
}

HRESULT formulaWorkshop(RDReportDocument& document, HWND owner)
{
    return runFormulaWorkshop(document, nullptr, owner);
}

HRESULT newParameterField(RDReportDocument& document, HWND owner)
{
    CSCommand* command = nullptr;
    // A cancel shows as status 0 without a command. A non-zero status is an error, and a command
    // left behind with it is freed here.
    if (const uint32_t status = GetDesignerReportExperts().runParameterDefinitionDialog(owner, document, command)) {
        delete command;
        return failure(status);
    }
    return command ? runWithConfirmation(document, command) : S_OK;
}

HRESULT newRunningTotalField(RDReportDocument& document, HWND owner)
{
    RunningTotalAnswers answers;
    if (GetDesignerReportExperts().runRunningTotalEditor(owner, document, nullptr, answers) != IDOK)
        return S_OK;
    // Here the command itself goes through the history, while insertRunningTotal runs it by hand
    // and then drops it.
    return runWithConfirmation(document,
        new (std::nothrow) RDNewRunningTotalCommand(&document, answers.name, answers.field, answers.operation,
            answers.secondField, answers.operationParameter, answers.evaluateCondition, answers.resetCondition, 0));
}

HRESULT newSQLExpressionField(RDReportDocument& document, HWND owner)
{
    IDesignerReportExperts& experts = GetDesignerReportExperts();
    FieldNameAnswers answers;
    if (experts.runSQLExpressionNameDialog(owner, document, answers) != IDOK)
        return S_OK;
    RDFieldManager* manager = fieldManagerOf(document);
    if (!manager)
        return failure(ReportError(Status::NotSupported));
    RDSQLExpressionFieldDefinition* expression = nullptr;
    if (const uint32_t status = manager->createSQLExpressionField(answers.name, expression))
        return failure(status);
    // The editor works on a field that already exists. It reports no outcome, so the member
    // succeeds however the user leaves it.
    experts.runSQLExpressionEditor(owner, document, *expression);
    return S_OK;
}

HRESULT needSQLExpressions(RDReportDocument& document, VARIANT_BOOL* need)
{
    *need = 0;
    // Three things must hold for an answer of 1: the data interface is a DBDataInterface, the
    // query returns 0, and it sets supported to something other than 0. A failed query means an
    // answer of 0, not an error.
    auto* data = dynamic_cast<DBDataInterface*>(document.getReportDefinition()->getDataInterface());
    uint16_t supported = 0;
    if (data && data->getServerCapability(SQLExpressionsCapability, supported, false) == 0 && supported)
        *need = 1;
    return S_OK;
}

HRESULT changeReportHierarchicalOptions(RDReportDocument& document)
{
    RDReportDefinition& definition = *document.getReportDefinition();
    std::vector<std::unique_ptr<RDGroupOptions>> groups;
    std::vector<int32_t> indents;
    // Copies and indents are filled in step, so index i means the same group in both lists and in
    // the report.
    for (int32_t i = 0; i < definition.getNGroups(); ++i) {
        std::unique_ptr<RDGroupOptions> copy(
            new (std::nothrow) RDGroupOptions(definition.getGroupAreaPair(i)->getGroupOptions()));
        if (!copy)
            return E_OUTOFMEMORY;
        groups.push_back(std::move(copy));
        indents.push_back(definition.getGroupAreaPair(i)->getGroupIndent());
    }
    if (GetDesignerReportExperts().runHierarchicalDialog(document, groups, indents) != IDOK)
        return S_OK;
    // One change per group is gathered in a single composite, so the user is asked once and not
    // for each group.
    auto* composite = new (std::nothrow) RDMultipleCommandCommand(&document, HierarchicalOptionsNameId);
    if (!composite)
        return E_OUTOFMEMORY;
    // Bounded by both counts, as the dialog may hand back a longer or shorter list. Surplus
    // entries are ignored, and groups without an entry stay as they are.
    for (size_t i = 0; i < groups.size() && static_cast<int32_t>(i) < definition.getNGroups(); ++i) {
        const RDGroupAreaPair* pair = definition.getGroupAreaPair(static_cast<int32_t>(i));
        if (!groups[i])
            continue;
        // The indent the dialog left, the pair's own when it gave none.
        const int32_t indent = i < indents.size() ? indents[i] : pair->getGroupIndent();
        // The dialog edits only options and indents, so the pair's two flags are passed on
        // unchanged.
        auto* change = new (std::nothrow) RDChangeGroupOptionsCommand(&document, pair, *groups[i],
            pair->getRepeatGroupHeader(), pair->getKeepGroupTogether(), indent);
        // Nothing has been run so far, so giving up the composite leaves the report as it was.
        if (!change || !composite->addCommand(change)) {
            delete composite;
            return E_OUTOFMEMORY;
        }
    }
    return runWithConfirmation(document, composite);
}

HRESULT setReportAlerts(RDReportDocument& document, HWND owner)
{
    GetDesignerReportExperts().runReportAlertList(owner, document);
    return S_OK;
}

HRESULT styleExpert(RDReportDocument& document, HWND owner)
{
    int32_t style = 0;
    if (GetDesignerReportExperts().runStyleExpert(owner, document, style) != IDOK)
        return S_OK;
    auto* command = new (std::nothrow) RDFormatStyleCommand(&document, style);
    if (!command)
        return E_OUTOFMEMORY;
    // The flag is needed because a refused confirmation gives status 0 as well, and the report
    // must not be restyled then.
    bool executed = false;
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed))
        return failure(status);
    if (!executed)
        return S_OK;
    // The style rewrites the report once the user agreed to lose the history.
    RDReportDefinition& definition = *document.getReportDefinition();
    // applyReportStyle is given no style, so the chosen one has to be in the definition before it
    // runs.
    definition.setReportStyle(style);
    if (const uint32_t status = definition.applyReportStyle())
        return failure(status);
    return S_OK;
}

HRESULT reportExpert(RDReportDocument& document, HWND owner, IDispatch* data, const VARIANT& designers,
    VARIANT_BOOL* cancelled)
{
    const bool developmentEnvironment = isDevelopmentEnvironment();
    if (developmentEnvironment) {
        IStorage* storage = nullptr;
        const HRESULT created = StgCreateDocfile(nullptr, TemporaryRootStorageMode, 0, &storage);
        if (FAILED(created))
            return created;
        // The reference from StgCreateDocfile goes to the document, so there is no Release here.
        document.adoptRootStorage(storage);
    }
    *cancelled = 0;
    // The designers are looked at only when no data object came. A stored value that nothing
    // replaces stays from the earlier call.
    if (data) {
        takeDataObject(data);
    } else if (designers.vt != VT_EMPTY && designers.vt != VT_NULL) {
        // Copied into a local first, so a failed copy leaves the old value intact. It also covers
        // a caller passing in the very value getCurrentDesigners returned, which clearing first
        // would empty.
        VARIANT copy;
        VariantInit(&copy);
        if (const HRESULT copied = VariantCopy(&copy, &designers); FAILED(copied))
            return copied;
        (void)VariantClear(&currentDesigners);
        // The plain assignment moves the contents over, so the local must not be cleared
        // afterwards.
        currentDesigners = copy;
    }
    if (const uint32_t status = document.getReportDefinition()->createDefaultAreaPairs())
        return failure(status);
    // A cancelled file dialog of the existing-report choice shows the
    // gallery again; the loop keeps the stack flat however often it is.
    IDesignerReportExperts& experts = GetDesignerReportExperts();
    for (;;) {
        // Set anew in each round, so a gallery confirmed without writing a choice means a blank
        // report.
        int32_t choice = BlankReportChoice;
        if (experts.runReportGallery(document, choice) != IDOK) {
            *cancelled = 1;
            // The members are exposed even when the gallery is dismissed, since the document stays
            // in use as an empty report.
            const HRESULT exposed = document.addAllMembers();
            return FAILED(exposed) ? exposed : S_OK;
        }
        if (developmentEnvironment && choice != ExistingReportChoice)
            document.setModified(TRUE, FALSE);
        switch (choice) {
        // A blank report sets the cancelled flag too. Among the outcomes that succeed, it stays 0
        // only for a finished wizard or an existing report that was read.
        case BlankReportChoice: {
            *cancelled = 1;
            if (const HRESULT exposed = document.addAllMembers(); FAILED(exposed))
                return exposed;
            applyOptionDefaults(*document.getReportDefinition());
            return S_OK;
        }
        case ExistingReportChoice: {
            HRESULT result = S_OK;
            if (openExistingReport(document, cancelled, result))
                return result;
            // Goes on with the loop around the switch, which shows the gallery again.
            continue;
        }
        case StandardWizardChoice:
        case CrossTabWizardChoice:
        case MailLabelWizardChoice:
            return runWizardChoice(document, owner, choice, cancelled);
        // An unknown choice ends like a cancelled wizard, with an empty report and the defaults
        // applied.
        default:
            return leaveEmptyReport(document, choice, cancelled);
        }
    }
}

HRESULT reenterReportExpert(RDReportDocument& document, HWND owner, IDispatch* components)
{
    // Null keeps the object of an earlier call, which then goes to the command below.
    if (components)
        takeDataObject(components);
    auto* command = new (std::nothrow) RDReportExpertCommand(&document, owner, currentDataObject);
    if (!command)
        return E_OUTOFMEMORY;
    bool executed = false;
    const uint32_t status = document.executeCommandWithConfirmation(command, executed);
    // The whole chain is searched, since the cancel may lie under other records. A cancel goes on
    // to the notice below just as a success or a refused confirmation does; any other failure
    // returns here.
    if (status && !chainHolds(GetCurrentError(), Status::UserCancelled))
        return failure(status);
    document.setModified(TRUE, FALSE);
    document.fireChange(nullptr, ReportReplacedHint, nullptr);
    return S_OK;
}

// Decided by whether the definition stores a cube manager.
HRESULT isOLAPReport(RDReportDocument& document, VARIANT_BOOL* olap)
{
    *olap = document.getReportDefinition()->storesOlapCubeManager() ? 1 : 0;
    return S_OK;
}

} // namespace DesignerReportInserts
