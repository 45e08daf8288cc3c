/*
 * Fills the workshop tree by passing work on to one sub-source per group of formulas. A node
 * carries no group of its own: getNodeKind climbs to the root, matches its caption against the
 * captions loaded in the constructor, and subSource turns the resulting kind into the object that
 * expands the item or gives its field. Rebuilding takes two steps, since callers first mark kinds
 * and refreshMarkedKinds later rebuilds the marked groups, restores the expanded items and selects
 * a path. Because paths and kinds rest on captions, they outlive the item handles that a rebuild
 * destroys.
 */
#include "designer/formula/VGeneralEditItemSource.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/strings/TextComparison.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <new>

IMPLEMENT_DYNAMIC(VGeneralEditItemSource, VGeneralItemSource)

namespace {

using Kind = WorkshopNodeKind;

// "Selection Formulas": the report's record and group selection formulas.
class GeneralEditSelectionSource : public VGeneralItemSource {
public:
    explicit GeneralEditSelectionSource(RDReportDocument* document) : m_document(document) {}

    // Keeps the root handle, which expandItem and getItemObject compare items with. A null handle
    // from the tree becomes status 14594.
    uint32_t insertRootItems(CSTreeCtrl& tree) override
    {
        CString caption;
        (void)caption.LoadString(VGeneralEditItemSource::RootCaptionIds[static_cast<int>(Kind::SelectionFormulas)]);
        m_root = tree.insertItem(caption.GetString(), -1, TRUE);
        return m_root ? 0 : 14594;
    }
    // Rebuilds the children from the report definition. Items other than the root are leaves here
    // and succeed with nothing done.
    uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override
    {
        if (item != m_root)
            return 0;
        // The definition is looked up before anything is deleted, so without a document or
        // definition the old children stay.
        const RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
        if (!definition)
            return 0;
        // Captioned by their titles rather than their names.
        while (HTREEITEM child = tree.getChildItem(item))
            tree.deleteItem(child);
        // The list fixes the order, record selection before group selection. A formula the
        // definition does not have is skipped without an error, so the root may end up with two
        // children, one or none.
        for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection}) {
            RDFieldDefinitionInterface* formula = definition->getSelectionFormula(useKind);
            if (!formula)
                continue;
            const CString title = GetFormulaTitle(*formula);
            if (!tree.insertItem(item, title.GetString(), -1, FALSE, reinterpret_cast<LPARAM>(formula)))
                return 14594;
        }
        return 0;
    }
    // The root stands for the group, not for a formula, so it gives null just as a null item does.
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override
    {
        if (!item || item == m_root)
            return nullptr;
        // The cast must name the type that expandItem stored in the item data, a pointer to
        // RDFieldDefinitionInterface.
        return reinterpret_cast<RDFieldDefinitionInterface*>(tree.getItemData(item));
    }
    // Does nothing until insertRootItems has made the root. The status is dropped because refresh
    // has no way to return one.
    void refresh(CSTreeCtrl& tree) override
    {
        if (m_root)
            (void)expandItem(tree, m_root);
    }

private:
    // May be null; expandItem checks it before use.
    RDReportDocument* m_document;
    HTREEITEM m_root = nullptr;
};

// Used for paths and for the start of the call stack caption. The other root captions are matched
// with operator== in getKindOfCaption.
bool generalEditCaptionsEqual(const CString& caption, const CString& other)
{
    return CollateCString(caption, other) == 0;
}

} // namespace

// A null document is accepted: the SQL, formatting and alert sources then get a null definition.
// The request is held by reference and read again in placeObject.
VGeneralEditItemSource::VGeneralEditItemSource(RDReportDocument* document, const FormulaWorkshopRequest& request)
    : m_document(document), m_customFunctions(document),
      m_selection(std::make_unique<GeneralEditSelectionSource>(document)),
      m_formulas(document), m_request(request),
      m_sql(document ? document->getReportDefinition() : nullptr, request.debuggerState != nullptr),
      m_formatting(document ? document->getReportDefinition() : nullptr, request),
      m_alerts(document ? document->getReportDefinition() : nullptr, request)
{
    setDebuggerMode(request.debuggerState != nullptr);
    // The index is the numeric value of WorkshopNodeKind, so RootCaptionIds, m_captions and the
    // enum must keep the same order.
    for (size_t kind = 0; kind < m_captions.size(); ++kind)
        (void)m_captions[kind].LoadString(RootCaptionIds[kind]);
}

VGeneralEditItemSource::~VGeneralEditItemSource() = default;

// Switching the mode on again keeps the existing call stack source; switching it off destroys that
// source, so pointers got earlier from subSource or getCallStackSource are then dead.
void VGeneralEditItemSource::setDebuggerMode(bool on)
{
    if (!on) {
        m_callStack.reset();
        return;
    }
    // The failure shown is the thread's current error when the mode is set.
    if (!m_callStack)
        m_callStack = std::make_unique<VCallStackItemSource>(m_document ? m_document->getReportDefinition() : nullptr);
    m_sql.setAvailable(false);
}

// Returns a borrowed pointer that callers must test. Kinds 0 and 1 share one source, the current
// formula has none before showCurrentFormula, and the call stack has none outside debugger mode.
VGeneralItemSource* VGeneralEditItemSource::subSource(WorkshopNodeKind kind)
{
    switch (kind) {
    case Kind::RepositoryCustomFunctions:
    case Kind::ReportCustomFunctions:
        return &m_customFunctions;
    case Kind::FormulaFields:
        return &m_formulas;
    case Kind::SelectionFormulas:
        return m_selection.get();
    case Kind::CurrentFormula:
        return m_current.get();
    case Kind::SQLExpressionFields:
        return &m_sql;
    case Kind::FormattingFormulas:
        return &m_formatting;
    case Kind::ErrorCallStack:
        return m_callStack.get();
    case Kind::AlertingFormulas:
        return &m_alerts;
    default:
        return nullptr;
    }
}

uint32_t VGeneralEditItemSource::insertRootItems(CSTreeCtrl& tree)
{
    // RepositoryCustomFunctions is left out because its source is the one ReportCustomFunctions
    // gives; listing both would ask that source for its roots twice.
    for (Kind kind : {Kind::ErrorCallStack, Kind::ReportCustomFunctions, Kind::FormulaFields,
             Kind::SQLExpressionFields, Kind::SelectionFormulas, Kind::FormattingFormulas, Kind::CurrentFormula,
             Kind::AlertingFormulas}) {
        VGeneralItemSource* source = subSource(kind);
        // A missing source is normal here. The current formula's root, for one, is inserted later
        // by showCurrentFormula.
        if (!source)
            continue;
        // The first failure ends the loop, and roots inserted before it stay in the tree.
        if (const uint32_t status = source->insertRootItems(tree))
            return status;
    }
    return 0;
}

uint32_t VGeneralEditItemSource::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    VGeneralItemSource* source = subSource(getNodeKind(tree, item));
    return source ? source->expandItem(tree, item) : 14596;
}

RDFieldDefinitionInterface* VGeneralEditItemSource::getItemObject(CSTreeCtrl& tree, HTREEITEM item)
{
    VGeneralItemSource* source = subSource(getNodeKind(tree, item));
    return source ? source->getItemObject(tree, item) : nullptr;
}

// Kinds 0 to 7 need the exact caption. The call stack's caption goes on after its loaded start, so
// only that start is compared: with a start of 10 characters, a caption of 25 is cut to its first
// 10.
WorkshopNodeKind VGeneralEditItemSource::getKindOfCaption(const CString& caption) const
{
    for (int kind = 0; kind < static_cast<int>(Kind::ErrorCallStack); ++kind) {
        if (caption == m_captions[kind])
            return static_cast<Kind>(kind);
    }
    const CString& error = m_captions[static_cast<int>(Kind::ErrorCallStack)];
    // Without the test for an empty start, every caption would match it and count as the call
    // stack. The length test turns away captions shorter than the start.
    if (!error.IsEmpty() && caption.GetLength() >= error.GetLength()
        && generalEditCaptionsEqual(caption.Left(error.GetLength()), error))
        return Kind::ErrorCallStack;
    return Kind::None;
}

// Works at any depth, since only the topmost ancestor's caption counts. A root must therefore keep
// its caption for its items to be found.
WorkshopNodeKind VGeneralEditItemSource::getNodeKind(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item)
        return Kind::None;
    HTREEITEM root = item;
    while (HTREEITEM parent = tree.getParentItem(root))
        root = parent;
    return getKindOfCaption(tree.getItemText(root));
}

// Sorts by field kind first and, for formulas, by use kind. A formula of use kind 7, for example,
// gives CurrentFormula, which placeObject then shows under that root. A custom function gives the
// report kind, as the field is not asked about a repository.
WorkshopNodeKind VGeneralEditItemSource::getNodeKindForObject(const RDFieldDefinitionInterface* field)
{
    if (!field)
        return Kind::None;
    switch (field->getFieldKind()) {
    case RDFieldDefinitionInterface::FormulaKind:
        switch (field->getUseKind()) {
        case 0:
            return Kind::FormulaFields;
        case 1:
        case 2:
        case 10:
            return Kind::SelectionFormulas;
        case 6:
            return Kind::FormattingFormulas;
        case 12:
        case 13:
            return Kind::AlertingFormulas;
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 11:
        case 14:
            return Kind::CurrentFormula;
        default:
            return Kind::None;
        }
    case RDFieldDefinitionInterface::SQLExpressionKind:
        return Kind::SQLExpressionFields;
    case RDFieldDefinitionInterface::CustomFunctionKind:
        return Kind::ReportCustomFunctions;
    default:
        return Kind::None;
    }
}

HTREEITEM VGeneralEditItemSource::findRootItem(const CSTreeCtrl& tree, WorkshopNodeKind kind) const
{
    for (HTREEITEM root = tree.getRootItem(); root; root = tree.getNextSiblingItem(root)) {
        if (getKindOfCaption(tree.getItemText(root)) == kind)
            return root;
    }
    return nullptr;
}

// The test differs by group. Custom functions and call stack entries need item data, the plain
// groups accept an item that has a parent, and formatting and alert items must lead to a formula,
// so their grouping nodes are refused.
bool VGeneralEditItemSource::itemHasObject(const CSTreeCtrl& tree, HTREEITEM item) const
{
    if (!item)
        return false;
    switch (getNodeKind(tree, item)) {
    case Kind::RepositoryCustomFunctions:
    case Kind::ReportCustomFunctions:
    case Kind::ErrorCallStack:
        return tree.getItemData(item) != 0;
    case Kind::FormulaFields:
    case Kind::SQLExpressionFields:
    case Kind::SelectionFormulas:
    case Kind::CurrentFormula:
        return tree.getParentItem(item) != nullptr;
    case Kind::FormattingFormulas: {
        const RVReportTreeItemInfo* info = m_formatting.getNodeInfo(item);
        return info && info->getFormula();
    }
    case Kind::AlertingFormulas:
        return m_alerts.formulaOf(tree, item) != nullptr;
    default:
        return false;
    }
}

// Climbs from the item and puts each caption in front, so item B under root A gives {A, B}. A null
// item gives an empty path.
WorkshopItemPath VGeneralEditItemSource::getItemPath(const CSTreeCtrl& tree, HTREEITEM item)
{
    WorkshopItemPath path;
    for (HTREEITEM node = item; node; node = tree.getParentItem(node))
        path.insert(path.begin(), tree.getItemText(node));
    return path;
}

// A partial match is a result too: for {A, B, C} with C deleted, the search stops at the third
// entry and returns B. Of siblings with equal captions the first wins.
HTREEITEM VGeneralEditItemSource::findItemByPath(const CSTreeCtrl& tree, const WorkshopItemPath& path)
{
    HTREEITEM found = nullptr;
    HTREEITEM level = tree.getRootItem();
    for (const CString& caption : path) {
        HTREEITEM match = nullptr;
        for (HTREEITEM item = level; item; item = tree.getNextSiblingItem(item)) {
            if (generalEditCaptionsEqual(tree.getItemText(item), caption)) {
                match = item;
                break;
            }
        }
        if (!match)
            break;
        found = match;
        level = tree.getChildItem(match);
    }
    return found;
}

// Slots are not the enum's values: AlertingFormulas is kind 7 but slot 4. Results must stay below
// 8, the size of m_marks, and different groups need different slots.
int VGeneralEditItemSource::markIndex(WorkshopNodeKind kind)
{
    switch (kind) {
    case Kind::RepositoryCustomFunctions:
    case Kind::ReportCustomFunctions:
        return 0;
    case Kind::FormulaFields:
        return 1;
    case Kind::SQLExpressionFields:
        return 2;
    case Kind::SelectionFormulas:
        return 3;
    case Kind::AlertingFormulas:
        return 4;
    case Kind::ErrorCallStack:
        return 5;
    case Kind::FormattingFormulas:
        return 6;
    case Kind::CurrentFormula:
        return 7;
    default:
        return -1;
    }
}

// Marks add up until refreshMarkedKinds clears them; marking a kind twice changes nothing, and
// None is ignored.
void VGeneralEditItemSource::markKindForRefresh(WorkshopNodeKind kind)
{
    if (const int index = markIndex(kind); index >= 0)
        m_marks[static_cast<size_t>(index)] = 1;
}

bool VGeneralEditItemSource::isMarkedForRefresh(WorkshopNodeKind kind) const
{
    const int index = markIndex(kind);
    return index >= 0 && m_marks[static_cast<size_t>(index)] != 0;
}

std::vector<WorkshopNodeKind> VGeneralEditItemSource::refreshMarkedKinds(CSTreeCtrl& tree,
    const WorkshopItemPath& path, bool debuggerMode)
{
    std::vector<Kind> refreshed;
    bool marked = false;
    for (uint16_t mark : m_marks)
        marked = marked || mark != 0;
    if (!marked)
        return refreshed;
    // Taken before any group is rebuilt, because a rebuild deletes the items whose expansion is to
    // be kept.
    CSStringArray expanded;
    tree.saveExpandedState(expanded);
    const std::vector<Kind> order = debuggerMode
        ? std::vector<Kind>{Kind::ErrorCallStack}
        : std::vector<Kind>{Kind::ReportCustomFunctions, Kind::FormulaFields, Kind::SQLExpressionFields,
              Kind::SelectionFormulas, Kind::FormattingFormulas, Kind::CurrentFormula, Kind::AlertingFormulas};
    for (Kind kind : order) {
        if (!isMarkedForRefresh(kind))
            continue;
        // A marked group without a source is passed over and does not appear in the result.
        if (VGeneralItemSource* source = subSource(kind)) {
            source->refresh(tree);
            refreshed.push_back(kind);
        }
    }
    // Clears every mark, including those of groups the debugger order left out. It comes before
    // the selection, so a mark set by a handler of that selection is kept for the next refresh.
    m_marks.fill(0);
    tree.restoreExpandedState(expanded);
    if (HTREEITEM item = findItemByPath(tree, path))
        tree.selectItem(item, TRUE);
    return refreshed;
}

// Ignores and keeps the marks, and does not restore expansion or selection; a caller that needs
// those uses refreshMarkedKinds.
void VGeneralEditItemSource::refreshAll(CSTreeCtrl& tree)
{
    for (Kind kind : {Kind::ReportCustomFunctions, Kind::FormulaFields, Kind::SQLExpressionFields,
             Kind::FormattingFormulas, Kind::CurrentFormula, Kind::AlertingFormulas}) {
        if (VGeneralItemSource* source = subSource(kind))
            source->refresh(tree);
    }
}

void VGeneralEditItemSource::showCurrentFormula(RDFieldDefinitionInterface* field, CSTreeCtrl& tree)
{
    // The first field wins: once m_current exists, a call with another field changes nothing.
    if (m_current || !field)
        return;
    m_current = std::make_unique<VCurrentFormulaItemSource>(field);
    // A status other than 0 means the root was not inserted, so there is nothing to expand or
    // select.
    if (m_current->insertRootItems(tree))
        return;
    HTREEITEM root = findRootItem(tree, Kind::CurrentFormula);
    if (!root)
        return;
    // Expanding comes before the child is asked for, so that a child filled in on expansion is
    // there to select.
    tree.expandItem(root, TRUE);
    if (HTREEITEM child = tree.getChildItem(root))
        tree.selectItem(child, TRUE);
}

// True means the field was dealt with here. For formula fields, selection formulas, SQL
// expressions and custom functions the result is false, and selectObject searches the tree itself.
bool VGeneralEditItemSource::placeObject(RDFieldDefinitionInterface* field, CSTreeCtrl& tree)
{
    if (!field)
        return false;
    switch (getNodeKindForObject(field)) {
    case Kind::FormattingFormulas:
        // A request with currentFormula equal to 1 skips the formatting group and goes straight to
        // the "Current Formula" root.
        if (m_request.currentFormula != 1 && m_formatting.findAndSelect(field, tree))
            return true;
        showCurrentFormula(field, tree);
        return true;
    case Kind::AlertingFormulas:
        if (m_alerts.findAndSelect(field, tree))
            return true;
        showCurrentFormula(field, tree);
        return true;
    case Kind::CurrentFormula:
        showCurrentFormula(field, tree);
        return true;
    default:
        return false;
    }
}

// Null fields, fields without a definition and failed allocations are left out, so an index in the
// result need not match the same index in `fields`.
WorkshopFieldItemList VGeneralEditItemSource::makeFieldItems(const std::vector<RDFieldDefinitionInterface*>& fields)
{
    WorkshopFieldItemList items;
    for (RDFieldDefinitionInterface* field : fields) {
        RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
        if (!definition)
            continue;
        auto item = std::unique_ptr<VReportFieldListItem>(
            new (std::nothrow) VReportFieldListItem(definition->getName(), definition));
        if (item)
            items.push_back(std::move(item));
    }
    return items;
}

uint32_t VGeneralEditItemSource::insertFieldItems(CSTreeCtrl& tree, HTREEITEM parent,
    const WorkshopFieldItemList& fields, int32_t unusedImage, int32_t usedImage)
{
    // Deletes the first child until none is left, which avoids stepping on from a deleted item.
    while (HTREEITEM child = tree.getChildItem(parent))
        tree.deleteItem(child);
    for (const std::unique_ptr<VReportFieldListItem>& item : fields) {
        RDFieldDefinition* field = item->getFieldDefinition(false);
        if (!field)
            continue;
        const int32_t image = item->getUseCountCopy() > 0 ? usedImage : unusedImage;
        // The cast to the interface comes before the cast to LPARAM, because readers turn the item
        // data back into an interface pointer and a base class may lie at another address than the
        // whole object.
        HTREEITEM child = tree.insertItem(parent, item->getText().GetString(), -1, FALSE,
            reinterpret_cast<LPARAM>(static_cast<RDFieldDefinitionInterface*>(field)));
        if (!child)
            return 14594;
        tree.SetItemImage(child, image, image);
    }
    return 0;
}

// Compares whether a field is used, not how often: counts 2 and 5 are the same, 0 and 1 differ.
// The same fields in another order count as different.
bool VGeneralEditItemSource::sameFieldItems(const WorkshopFieldItemList& list, const WorkshopFieldItemList& other)
{
    if (list.size() != other.size())
        return false;
    for (size_t index = 0; index < list.size(); ++index) {
        if (list[index]->getText() != other[index]->getText()
            || (list[index]->getUseCountCopy() > 0) != (other[index]->getUseCountCopy() > 0))
            return false;
    }
    return true;
}
