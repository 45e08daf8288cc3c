// The IReport members on what the report selects and how it groups: the
// record and group selection formulas, adding, deleting and swapping
// groups, and whether the report holds saved data.
#include "automation/report/CMReportFace.h"

#include "automation/shared/FieldDefinitionArguments.h"
#include "automation/shared/GroupConditionForValueType.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// These three are ids of texts and go to SetAutomationErrorFromStringId, not to
// SetAutomationErrorFromStatus.
constexpr uint32_t BasicSyntaxNotSupportedStatus = 31429;
constexpr uint32_t InvalidSortDirectionStatus = 30413;
constexpr uint32_t InvalidGroupNumberStatus = 30473;

// The text of a selection formula; empty when the report has none.
CString selectionText(const RDReportDefinition& definition, uint32_t useKind)
{
    const RDFieldDefinitionInterface* formula = definition.getSelectionFormula(useKind);
    return formula ? formula->getFormulaText() : CString();
}

// Whether `text` compiles as the formula's text: the formula is tried with
// it and then given its own text back. When it does not, the formula
// error is reported as error info for IReport and answered.
HRESULT tryFormulaText(RDFieldDefinitionInterface& formula, const CString& text)
{
    // Text and syntax are both saved, since the trial below sets the syntax to 0 along with the
    // new text.
    const CString oldText = formula.getFormulaText();
    const uint32_t oldSyntax = formula.getSyntax();
    formula.setFormulaText(text, 0);
    const uint32_t status = formula.compile();
    // Made before the old text is restored, because compiling that text again can report an error
    // of its own, which would replace the one about `text`.
    const HRESULT result = SetAutomationErrorFromStatus(IID_IReport, status);
    formula.setFormulaText(oldText, oldSyntax);
    // The error info already holds what the host must hear; what compiling
    // the old text again reports is the report's as before.
    (void)formula.compile();
    (void)ClearCurrentError();
    return result;
}

// The group pairs in group order.
std::vector<RDGroupAreaPair*> groupOrder(const RDReportDefinition& definition)
{
    // The pointers are borrowed; the pairs belong to the definition. Index 0 is the group that
    // DeleteGroup and SwapGroups call 1.
    std::vector<RDGroupAreaPair*> order;
    for (int32_t n = 0; n < definition.getNGroups(); ++n)
        order.push_back(definition.getGroupAreaPair(n));
    return order;
}

// The data engine's state of the groups is no longer that of the report:
// the next request reads anew.
void dropGroupStates(RDReportDocument& document)
{
    if (DSDataSourceManager* manager = document.getDataSourceManager())
        manager->invalidateAllDataSources(true);
}

} // namespace

HRESULT CMReportFace::XReport::get_RecordSelectionFormula(BSTR* text)
{
    const AutomationLock lock;
    const RDReportDefinition* definition = outer()->definition();
    if (!definition || !text)
        return E_POINTER;
    // Reading has a side effect: the document's last formula syntax becomes 0, the syntax in which
    // putSelectionFormula stores these formulas.
    outer()->m_document.setLastFormulaSyntax(0);
    return ReturnBstr(text, selectionText(*definition, RDFieldDefinitionInterface::RecordSelection));
}

HRESULT CMReportFace::XReport::put_RecordSelectionFormula(BSTR text)
{
    const AutomationLock lock;
    return outer()->putSelectionFormula(RDFieldDefinitionInterface::RecordSelection, text);
}

HRESULT CMReportFace::XReport::get_GroupSelectionFormula(BSTR* text)
{
    const AutomationLock lock;
    const RDReportDefinition* definition = outer()->definition();
    if (!definition || !text)
        return E_POINTER;
    outer()->m_document.setLastFormulaSyntax(0);
    return ReturnBstr(text, selectionText(*definition, RDFieldDefinitionInterface::GroupSelection));
}

HRESULT CMReportFace::XReport::put_GroupSelectionFormula(BSTR text)
{
    const AutomationLock lock;
    return outer()->putSelectionFormula(RDFieldDefinitionInterface::GroupSelection, text);
}

// Does the work of both selection setters, which hold the lock. The new text is first tried on the
// formula, then stored through the definition, and after that the data and the undo history that
// no longer fit are dropped.
HRESULT CMReportFace::putSelectionFormula(uint32_t useKind, BSTR text)
{
    RDReportDefinition* definition = this->definition();
    if (!definition)
        return E_POINTER;
    if (!isEditAllowed())
        return E_ACCESSDENIED;
    const CString given(std::u16string_view(text ? text : u"", SysStringLen(text)));
    // An unchanged text ends here, with data and undo history kept. A null or empty text for a
    // report without the formula counts as unchanged, so no formula is created for it.
    if (selectionText(*definition, useKind) == given)
        return S_OK;
    const bool groupSelection = useKind == RDFieldDefinitionInterface::GroupSelection;
    // Group selection drops the format infos; record selection drops the data sources further down
    // instead.
    if (groupSelection)
        m_document.invalidateFormatInfos(true, false);
    // Only syntax 0 is taken, as the text is compiled and stored with that syntax below.
    if (m_document.getFormulaSyntax() != 0)
        return SetAutomationErrorFromStringId(IID_IReport, BasicSyntaxNotSupportedStatus);
    if (!definition->getSelectionFormula(useKind)) {
        if (const uint32_t status = definition->createEmptySelectionFormula(useKind))
            return SetAutomationErrorFromStatus(IID_IReport, status);
    }
    // Looked up again, because creating the formula returns a status and not the formula.
    RDFieldDefinitionInterface* formula = definition->getSelectionFormula(useKind);
    if (!formula)
        return E_OUTOFMEMORY;
    // A text that does not compile stops here, with the formula's old text back in place and the
    // error info set for the host.
    if (const HRESULT tried = tryFormulaText(*formula, given); FAILED(tried))
        return tried;
    if (const uint32_t status = definition->changeFormulaText(formula, given, 0))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    if (!groupSelection) {
        // Another record selection can let other records through, so data read under the old one
        // must not be used again.
        if (DSDataSourceManager* manager = m_document.getDataSourceManager())
            manager->invalidateAllDataSources(true);
    }
    return m_document.cleanUndoStack(IID_IReport);
}

// The answer is VARIANT_TRUE, which is -1 and not 1, so a host in C++ should compare with
// VARIANT_FALSE.
HRESULT CMReportFace::XReport::get_HasSavedData(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!outer()->definition() || !value)
        return E_POINTER;
    *value = outer()->m_document.hasSavedData(true) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// GroupNumber is here a position counted from 0, unlike in DeleteGroup and SwapGroups, which count
// from 1; -1 appends. With groups A, B, C, position 1 gives A, new, B, C, while -1 and 3 both put
// the new group last.
HRESULT CMReportFace::XReport::AddGroup(SHORT GroupNumber, IDispatch* pConditionField, LMGroupCondition Condition,
    LMSortDirection SortDirection)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(definition); FAILED(editable))
        return editable;
    RDGroupOptions options;
    // Arguments are checked before the definition is touched, so a refused call leaves the groups
    // as they were.
    if (SortDirection < lmAscendingOrder || SortDirection > lmOriginalOrder)
        return SetAutomationErrorFromStringId(IID_IReport, InvalidSortDirectionStatus);
    options.setSortDirection(SortDirection);
    RDFieldDefinition* field = FieldDefinitionFromInterface(pConditionField);
    if (!field || !field->isGroupable())
        return E_INVALIDARG;
    // Which conditions are valid depends on the field's value type. The helper writes the
    // condition into `options` and its failure goes to the host as it is.
    if (const HRESULT set = SetGroupConditionForValueType(field->getValueType(), Condition, options, IID_IReport);
        FAILED(set))
        return set;
    options.setConditionField(field);
    // Taken before the new pair exists, so `count` is the old number of groups and also the last
    // valid position.
    std::vector<RDGroupAreaPair*> order = groupOrder(*definition);
    const auto count = static_cast<int32_t>(order.size());
    const int32_t position = GroupNumber == -1 ? count : GroupNumber;
    if (position < 0 || position > count)
        return SetAutomationErrorFromStringId(IID_IReport, InvalidGroupNumberStatus);
    std::unique_ptr<RDGroupAreaPair> pair(
        new (std::nothrow) RDGroupAreaPair(static_cast<uint16_t>(count), definition));
    if (!pair)
        return E_OUTOFMEMORY;
    // On failure the smart pointer still owns the pair and deletes it.
    if (!definition->insertGroupAreaPair(pair.get(), true))
        return E_OUTOFMEMORY;
    // From here the definition owns the pair. Without the release it would be deleted a second
    // time when the smart pointer goes.
    RDGroupAreaPair* added = pair.release();
    try {
        order.insert(order.begin() + position, added);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The pair was inserted without a position; this call moves it to the requested place.
    if (const uint32_t status = definition->reorderGroups(order))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    added->setGroupOptions(options);
    if (const HRESULT cleaned = outer()->m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    outer()->m_document.setModified(TRUE, FALSE);
    // Sent last, so that listeners find the group in place with its options set.
    outer()->m_document.fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
    return S_OK;
}

HRESULT CMReportFace::XReport::DeleteGroup(SHORT GroupNumber)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(definition); FAILED(editable))
        return editable;
    // Groups count from 1: with three groups, 1 to 3 are valid and 3 means index 2. A report
    // without groups refuses every number.
    if (GroupNumber < 1 || GroupNumber > definition->getNGroups())
        return E_INVALIDARG;
    if (const uint32_t status = definition->deleteGroupAreaPair(definition->getGroupAreaPair(GroupNumber - 1)))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    // Follows a successful deletion only; when the deletion fails, the data sources and the undo
    // history are kept.
    dropGroupStates(outer()->m_document);
    return outer()->m_document.cleanUndoStack(IID_IReport);
}

HRESULT CMReportFace::XReport::SwapGroups(SHORT sourceGroupN, SHORT targetGroupN)
{
    const AutomationLock lock;
    RDReportDefinition* definition = outer()->definition();
    if (!definition)
        return E_POINTER;
    const int32_t count = definition->getNGroups();
    // Both numbers must be in range before they serve as vector indexes below, where nothing
    // checks them again.
    if (sourceGroupN < 1 || sourceGroupN > count || targetGroupN < 1 || targetGroupN > count)
        return SetAutomationErrorFromStringId(IID_IReport, InvalidGroupNumberStatus);
    outer()->m_document.discardFormatInfos(false);
    std::vector<RDGroupAreaPair*> order = groupOrder(*definition);
    // Swapping 1 and 3 in A, B, C gives C, B, A. Equal numbers leave the order as it is, but the
    // steps after this still run.
    std::swap(order[static_cast<size_t>(sourceGroupN - 1)], order[static_cast<size_t>(targetGroupN - 1)]);
    if (const uint32_t status = definition->reorderGroups(order))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    // The data was grouped in the old order, so the data sources are invalidated once the new
    // order stands.
    dropGroupStates(outer()->m_document);
    return S_OK;
}
