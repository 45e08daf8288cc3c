/*
 * Shows the error chain that was current when the source was made as a tree of one root, frames
 * and their variables. insertRootItems comes first: it makes the root and decides whether the
 * chain is treated as a formula error or an SQL expression error. expandItem then rebuilds a flat
 * node list from the chain and hangs the nodes under the root. Tree items carry raw pointers to
 * those nodes, and nodes carry raw pointers into the chain, so the items must go before the nodes
 * and the nodes before the chain.
 */
#include "designer/formula/VCallStackItemSource.h"

#include "fields/formulas/SQLExpressionErrorInfo.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <new>

IMPLEMENT_DYNAMIC(VCallStackNodeItem, CSObject)
IMPLEMENT_DYNAMIC(VCallStackNodeItemList, CSObjectArray)
IMPLEMENT_DYNAMIC(VCallStackItemSource, VGeneralItemSource)

namespace {

// A null parent means top level, and new items go last, so the tree keeps the order of the calls.
// TVIF_CHILDREN is set only for an item announced as having children, which gives it an expand
// button before any child exists. For other items the control works the button out from the
// children really inserted.
HTREEITEM insertCallStackItem(CSTreeCtrl& tree, HTREEITEM parent, const CString& text, int32_t icon, LPARAM data,
    bool hasChildren)
{
    const UINT mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | (hasChildren ? TVIF_CHILDREN : 0);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = mask;
    insert.item.pszText = const_cast<LPWSTR>(text.GetString());
    insert.item.iImage = icon;
    insert.item.iSelectedImage = icon;
    insert.item.lParam = data;
    insert.item.cChildren = hasChildren ? 1 : 0;
    return tree.InsertItem(&insert);
}

} // namespace

// Scopes without a case of their own become plain variables: scope 1 gives VariableNode, which
// iconOfType then turns into icon 20.
int32_t VCallStackNodeItem::typeOfScope(uint32_t scope)
{
    switch (scope) {
    case 0:
        return FieldValueNode;
    case 2:
        return ScopeTwoNode;
    case 3:
        return FormulaTextNode;
    default:
        return VariableNode;
    }
}

int32_t VCallStackNodeItem::iconOfType(int32_t type)
{
    switch (type) {
    case FormulaFrame:
        return 8;
    case CustomFunctionFrame:
        return 2;
    case SQLExpressionFrame:
        return 10;
    case FieldValueNode:
        return 30;
    case FormulaTextNode:
        return 21;
    case ScopeTwoNode:
        return 22;
    default:
        return 20;
    }
}

// Without a definition there is no field manager, so liveField finds nothing and frames are built
// without a field or caption.
VCallStackItemSource::VCallStackItemSource(RDReportDefinition* definition)
    : m_fieldManager(definition ? definition->getFieldManager() : nullptr), m_chain(GetCurrentError())
{
}

VCallStackItemSource::~VCallStackItemSource()
{
    // Nodes point at records inside the chain, so they are cleared before the reference to it is
    // dropped.
    clearNodes();
    m_chain = CSErrorInfoRef();
}

void VCallStackItemSource::clearNodes()
{
    // Going from the last index down means a removal never shifts an entry still to be visited.
    for (int32_t index = m_nodes.getSize() - 1; index >= 0; --index)
        m_nodes.deleteAt(index);
}

// The pointer kept in an error record may be stale, so it is only compared by address and never
// dereferenced. The pointer handed back comes from the field manager's own lists of formulas,
// custom functions and SQL expressions.
RDFieldDefinitionInterface* VCallStackItemSource::liveField(const void* field) const
{
    if (!field || !m_fieldManager)
        return nullptr;
    for (int32_t kind : {RDFieldDefinitionInterface::FormulaKind, RDFieldDefinitionInterface::CustomFunctionKind,
             RDFieldDefinitionInterface::SQLExpressionKind}) {
        const int32_t count = m_fieldManager->getNFields(kind);
        for (int32_t index = 0; index < count; ++index) {
            if (RDFieldDefinitionInterface* candidate = m_fieldManager->getField(kind, index); candidate == field)
                return candidate;
        }
    }
    return nullptr;
}

uint32_t VCallStackItemSource::insertRootItems(CSTreeCtrl& tree)
{
    CString caption;
    (void)caption.LoadString(RootCaptionId);
    m_sqlError = 0;
    // A formula error wins: the chain is searched for an SQL expression error only when it holds
    // no formula error.
    bool known = static_cast<bool>(FindFormulaErrorInfo(m_chain, nullptr));
    if (!known && findSQLExpressionError(m_chain)) {
        known = true;
        m_sqlError = 1;
    }
    if (known) {
        CString message;
        (void)GetErrorMessage(m_chain, message);
        caption += message;
        // Only the first line fits a tree item: "Error :" plus "Bad field\nDetails" is cut to
        // "Error :Bad field".
        if (const int32_t end = caption.Find(u'\n'); end >= 0)
            caption = caption.Left(end);
    }
    m_root = insertCallStackItem(tree, nullptr, caption, RootIcon, 0, true);
    return m_root ? 0 : 14594;
}

// A node the list does not take is deleted here, and deleting null after a failed allocation does
// nothing.
bool VCallStackItemSource::addNode(const CString& caption, const void* record, RDFieldDefinitionInterface* field,
    int32_t type)
{
    auto* node = new (std::nothrow) VCallStackNodeItem(caption, record, field, type);
    if (node && m_nodes.add(node))
        return true;
    delete node;
    return false;
}

// Writes the tree as a flat list in which every frame comes before its own variables; expandItem
// relies on that order to find parents. The SQL case adds a single frame, even when its field is
// no longer found.
uint32_t VCallStackItemSource::buildNodes()
{
    clearNodes();
    if (m_sqlError) {
        const CSErrorInfoRef found = findSQLExpressionError(m_chain);
        const SQLExpressionErrorInfo* info = AsSQLExpressionErrorInfo(found.get());
        RDFieldDefinitionInterface* field = info ? liveField(info->getKey()) : nullptr;
        const CString caption = field ? CString(field->getName()) : CString();
        return addNode(caption, info, field, VCallStackNodeItem::SQLExpressionFrame) ? 0 : 14594;
    }
    // Follows the causes from the head of the chain and skips records that are not formula errors.
    for (CSErrorInfo* record = m_chain.get(); record; record = record->getCause()) {
        const FLFormulaErrorInfo* info = AsFormulaErrorInfo(record);
        if (!info)
            continue;
        RDFieldDefinitionInterface* field = liveField(info->getFormula());
        CString caption;
        if (field) {
            caption = GetFormulaTitle(*field);
            if (caption.IsEmpty())
                caption = field->getName();
        }
        // Either the record or the live field can mark a custom function, so the frame keeps its
        // type when the field is gone.
        const int32_t frame = info->isCustomFunctionFormula() || (field && field->isCustomFunctionField())
            ? VCallStackNodeItem::CustomFunctionFrame
            : VCallStackNodeItem::FormulaFrame;
        if (!addNode(caption, info, field, frame))
            return 14594;
        const FLFormulaValueList& values = info->getValues();
        // The unsigned index is tested before it is lowered: three values are visited as 2, 1, 0,
        // and an empty list is skipped without wrapping.
        for (size_t index = values.getCount(); index-- > 0;) {
            const FLFormulaValue& value = values.getAt(index);
            if (!addNode(value.getName() + CString(u": ") + value.getValueText(), &value, field,
                    VCallStackNodeItem::typeOfScope(value.getKind())))
                return 14594;
        }
    }
    return 0;
}

uint32_t VCallStackItemSource::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    // Only the root is filled on demand; the variables of a frame are inserted together with it.
    if (item != m_root)
        return 0;
    // Old items go first because buildNodes clears the nodes their item data points to.
    while (HTREEITEM child = tree.getChildItem(item))
        tree.deleteItem(child);
    if (const uint32_t status = buildNodes())
        return status;
    HTREEITEM frame = nullptr;
    for (int32_t index = 0; index < m_nodes.getSize(); ++index) {
        VCallStackNodeItem* node = m_nodes.getNode(index);
        // A variable hangs under the latest frame inserted. The list starts with a frame, so
        // `frame` is set before it is needed.
        HTREEITEM parent = node->isFrame() ? m_root : frame;
        HTREEITEM made = insertCallStackItem(tree, parent, node->getCaption(),
            VCallStackNodeItem::iconOfType(node->getType()), reinterpret_cast<LPARAM>(node), false);
        if (!made)
            return 14594;
        if (node->isFrame())
            frame = made;
    }
    tree.Invalidate();
    return 0;
}

RDFieldDefinitionInterface* VCallStackItemSource::getItemObject(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item == m_root)
        return nullptr;
    const auto* node = reinterpret_cast<const VCallStackNodeItem*>(tree.getItemData(item));
    return node ? node->getField() : nullptr;
}

bool VCallStackItemSource::getErrorRange(CSTreeCtrl& tree, HTREEITEM item, uint32_t& start, uint32_t& end) const
{
    if (!item || item == m_root)
        return false;
    const auto* node = reinterpret_cast<const VCallStackNodeItem*>(tree.getItemData(item));
    if (!node || !node->isFrame())
        return false;
    // This test must precede the cast below: the record of an SQL frame is not an
    // FLFormulaErrorInfo, while that of any other frame is.
    if (m_sqlError) {
        start = 0;
        end = 0;
        return true;
    }
    const auto* info = static_cast<const FLFormulaErrorInfo*>(node->getRecord());
    start = info->getStart();
    end = info->getEnd();
    return true;
}
