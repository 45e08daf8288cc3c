/*
 * Creates, removes and copies formatting formulas by way of the workshop's tree. Tree items are
 * resolved to report nodes, a formula leaf standing for the area, section or object above it, and
 * each change becomes a format-formula command handed to runCommand. Checks come first, then the
 * editor is asked to close or discarded, then the command is run and the tree groups are rebuilt.
 * The selection kept by the command handlers and setDragItems is also what the creation checks and
 * dragging work on.
 */
#include "designer/formula/VFormatFormulaTreeController.h"

#include "commands/formulas/RDFormatFormulaCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "designer/formula/VFormatFormulasItemSource.h"
#include "designer/formula/VNewFmtFormulaDialog.h"
#include "designer/formula/WorkshopCommand.h"
#include "designer/formula/WorkshopContextMenu.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <algorithm>
#include <new>

namespace {

using Info = RVReportTreeItemInfo;

constexpr uint32_t formatFormulaTreeGroup = 5;

// Attributes whose formula no format-formula command can take away.
bool formatFormulaCannotBeRemoved(uint32_t attribute)
{
    // The range includes both ends: 36 and 40 are refused, 35 and 41 are not. 0 is what
    // leafAttribute gives for a leaf without a formula, so such a leaf is refused too.
    return attribute == 0 || (attribute >= 36 && attribute <= 40) || attribute == 46 || attribute == 54
        || attribute == 80;
}

// The attribute is not stored in the leaf but looked up from the formula's name.
uint32_t leafAttribute(const Info* leaf)
{
    const RDFieldDefinitionInterface* formula = leaf ? leaf->getFormula() : nullptr;
    return formula ? FindFormatFormulaIndex(formula->getName()) : 0;
}

} // namespace

VFormatFormulaTreeController::VFormatFormulaTreeController(VTreeControllerOwner* owner, VTreeControllerTree* tree,
    RDReportDocument* document, VFormatFormulasItemSource& source, CSTreeCtrl& treeCtrl, CWnd* parent)
    : VTreeController(owner, nullptr, nullptr, tree), m_document(document), m_source(source), m_treeCtrl(treeCtrl),
      m_parent(parent)
{
}

RVReportTreeItemInfo* VFormatFormulaTreeController::infoOf(HTREEITEM item) const
{
    return m_source.getNodeInfo(item);
}

HTREEITEM VFormatFormulaTreeController::ownerNode(HTREEITEM item) const
{
    // An item without info is returned as it is, so callers still have to check infoOf of the
    // result.
    const Info* info = infoOf(item);
    return info && info->getKind() == Info::FormulaKind ? m_treeCtrl.getParentItem(item) : item;
}

bool VFormatFormulaTreeController::isOwnerReadOnly(const RVReportTreeItemInfo* info)
{
    // A missing node or object counts as not read-only, so callers that need a real node must test
    // for it themselves.
    if (!info || !info->getObject())
        return false;
    switch (info->getKind()) {
    case Info::AreaKind:
        return static_cast<const RDArea*>(info->getObject())->getAreaOptions().isReadOnly();
    case Info::SectionKind:
        return static_cast<const RDSection*>(info->getObject())->getSectionOptions().isLocked();
    case Info::ObjectKind: {
        // An object is protected by its own repository lock or by the lock of the section it
        // stands in; an object without a section has just the first test.
        const auto* object = static_cast<const RDReportObject*>(info->getObject());
        const RDSection* section = object->getSection();
        return object->isRepositoryLocked() || (section && section->getSectionOptions().isLocked());
    }
    default:
        return false;
    }
}

bool VFormatFormulaTreeController::canCreateHere(HTREEITEM item) const
{
    // Looks at the stored selection, not just at the item: with two or more items selected nothing
    // can be created, whichever item is asked about. An empty selection passes.
    return m_selection.size() < 2 && canTakeFormulas(item);
}

bool VFormatFormulaTreeController::canTakeFormulas(HTREEITEM item) const
{
    // Asking about a formula leaf asks about its owner, so New also works with an existing formula
    // selected.
    const Info* node = infoOf(ownerNode(item));
    if (!node || node->getKind() == Info::ReportKind || node->getKind() == Info::FormulaKind)
        return false;
    if (node->getKind() == Info::ObjectKind && node->getObject()
        && VNewFmtFormulaDialogModel::isClosedToFormulas(*static_cast<const RDReportObject*>(node->getObject())))
        return false;
    return !isOwnerReadOnly(node);
}

bool VFormatFormulaTreeController::canCreate(const std::vector<HTREEITEM>& selected) const
{
    return selected.size() == 1 && canCreateHere(selected.front());
}

bool VFormatFormulaTreeController::hasObject(HTREEITEM item) const
{
    const Info* info = infoOf(item);
    // Here an "object" is a removable formula leaf. The protection tested is that of its parent
    // node, not of the formula.
    if (!info || info->getKind() != Info::FormulaKind)
        return false;
    return !isOwnerReadOnly(infoOf(m_treeCtrl.getParentItem(item)));
}

bool VFormatFormulaTreeController::updateCommandUI(uint32_t commandId, CCmdUI& commandUI,
    const std::vector<HTREEITEM>& selected)
{
    // Stored before the switch because canCreate reaches canCreateHere, which reads m_selection;
    // with the old selection the answer could be wrong.
    m_selection = selected;
    switch (commandId) {
    case 40002:
        commandUI.Enable(canCreate(selected));
        return true;
    case 40003:
        commandUI.Enable(FALSE);
        return true;
    case 40004: {
        // Delete needs a selection in which each item passes; an empty one would otherwise pass
        // the loop and enable the command.
        bool all = !selected.empty();
        for (HTREEITEM item : selected)
            all = all && hasObject(item);
        commandUI.Enable(all);
        return true;
    }
    default:
        return false;
    }
}

bool VFormatFormulaTreeController::onCommand(uint32_t commandId, const std::vector<HTREEITEM>& selected)
{
    m_selection = selected;
    switch (commandId) {
    case 40002:
        // Taking the first item is enough: with several selected, canCreateHere refuses because
        // m_selection was set just above.
        if (!selected.empty())
            (void)newFormattingFormula(selected.front());
        return true;
    case 40004:
        (void)removeFormulas(selected);
        return true;
    default:
        return false;
    }
}

bool VFormatFormulaTreeController::buildContextMenu(CMenu& menu)
{
    AppendWorkshopContextMenuPopup(menu, ContextMenuPopup, true, m_owner && m_owner->isPropertyDisplayOn());
    return true;
}

bool VFormatFormulaTreeController::runCommand(CSCommand* command)
{
    // The command is handed over here, and no caller in this class touches it afterwards, whatever
    // the result. Callers also pass null when a command could not be built, so that this failure
    // takes the same way out.
    return RunWorkshopCommand(m_document, m_owner, command);
}

void VFormatFormulaTreeController::rebuildGroups(std::initializer_list<int32_t> groups)
{
    if (!m_owner)
        return;
    for (int32_t group : groups)
        m_owner->rebuildNodeGroup(group, CString());
}

CSCommand* VFormatFormulaTreeController::makeFormulaCommand(const RVReportTreeItemInfo* owner, uint32_t attribute,
    const RDFieldDefinitionInterface* formula)
{
    // A null formula makes the command a removal of the attribute's formula. The result is null
    // for a node without an object or of another kind, and also when memory runs out, so callers
    // cannot tell these apart.
    if (!owner || !owner->getObject())
        return nullptr;
    const auto id = static_cast<int32_t>(attribute);
    switch (owner->getKind()) {
    case Info::SectionKind:
        return new (std::nothrow)
            RDSectionFormatFormulaCommand(m_document, formula, id, static_cast<RDSection*>(owner->getObject()));
    case Info::ObjectKind:
        return new (std::nothrow)
            RDObjectFormatFormulaCommand(m_document, formula, id, static_cast<RDReportObject*>(owner->getObject()));
    case Info::AreaKind:
        // Areas share the section command class; the cast to RDArea picks the matching
        // constructor.
        return new (std::nothrow)
            RDSectionFormatFormulaCommand(m_document, formula, id, static_cast<RDArea*>(owner->getObject()));
    default:
        return nullptr;
    }
}

std::vector<uint32_t> VFormatFormulaTreeController::getLeafAttributes(HTREEITEM node) const
{
    std::vector<uint32_t> attributes;
    for (HTREEITEM child = m_treeCtrl.getChildItem(node); child; child = m_treeCtrl.getNextSiblingItem(child)) {
        const Info* info = infoOf(child);
        // Relies on the formula leaves standing before the other children: the walk ends at the
        // first child of another kind, and a formula after it would not be counted.
        if (!info || info->getKind() != Info::FormulaKind)
            break;
        attributes.push_back(leafAttribute(info));
    }
    return attributes;
}

bool VFormatFormulaTreeController::newFormattingFormula(HTREEITEM item)
{
    if (!canCreateHere(item))
        return false;
    // From here on the owner node is used, so a new formula made from a selected leaf becomes its
    // sibling.
    HTREEITEM node = ownerNode(item);
    const Info* info = infoOf(node);
    // The captions of the formulas the node already has are passed to the dialog; the same
    // leaves-first order is relied on.
    CSStringArray captions;
    for (HTREEITEM child = m_treeCtrl.getChildItem(node); child; child = m_treeCtrl.getNextSiblingItem(child)) {
        const Info* leaf = infoOf(child);
        if (!leaf || leaf->getKind() != Info::FormulaKind)
            break;
        (void)captions.add(m_treeCtrl.getItemText(child));
    }
    VNewFmtFormulaDialog dialog(m_parent, info, captions);
    if (dialog.DoModal() != IDOK)
        return false;
    // Asked after the dialog is confirmed but before a formula is made, so a refusal leaves
    // nothing to take back.
    if (m_owner && !m_owner->askEditorToClose())
        return false;
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    // Just an object node supplies an object; for an area or a section null is passed on.
    RDReportObject* object =
        info->getKind() == Info::ObjectKind ? static_cast<RDReportObject*>(info->getObject()) : nullptr;
    RDFormulaFieldDefinition* formula = nullptr;
    if (const uint32_t status = CreateConditionFormulaField(manager, CString(), dialog.getValueChoice(),
            static_cast<int32_t>(dialog.getAttribute()), object, formula)) {
        if (m_owner)
            m_owner->showError(status);
        return false;
    }
    // The command keeps its own image of the formula; the one made here
    // only carries the attribute and value kind to it.
    const bool done = runCommand(makeFormulaCommand(info, dialog.getAttribute(), formula));
    // Released on success and failure alike, and not before the command has run, since the command
    // is built from it.
    formula->releaseUse();
    if (!done)
        return false;
    // Reached after a successful run only, so a cancelled or failed attempt leaves the previous
    // result in place.
    m_lastNew.useExpert = dialog.getUseExpert();
    m_lastNew.path = m_tree ? m_tree->getNodePath(node) : CString();
    // The title goes on a line of its own below the node's path: a path "A" and a title "B" give
    // "A\nB". Without a tree or path the title stands alone.
    if (!m_lastNew.path.IsEmpty())
        m_lastNew.path += u"\n";
    m_lastNew.path += GetFormatFormulaTitle(dialog.getAttribute());
    if (m_owner)
        m_owner->rebuildNodeGroup(static_cast<int32_t>(formatFormulaTreeGroup), m_lastNew.path);
    return true;
}

bool VFormatFormulaTreeController::removeOwnerFormulas(HTREEITEM leaf, const std::vector<uint32_t>& attributes,
    RDMultipleCommandCommand* composite)
{
    // The leaf serves just to find the owner; which formulas go is decided by the attributes,
    // which must all belong to that owner.
    const Info* owner = infoOf(m_treeCtrl.getParentItem(leaf));
    const int32_t kind = owner ? owner->getKind() : -1;
    if (kind != Info::AreaKind && kind != Info::SectionKind && kind != Info::ObjectKind) {
        if (m_owner)
            m_owner->showError(14596);
        return false;
    }
    auto* removal = new (std::nothrow) RDMultipleCommandCommand(m_document, FormatObjectName);
    if (!removal)
        return runCommand(nullptr);
    for (uint32_t attribute : attributes) {
        // One attribute that cannot be removed stops the whole removal. This is found while the
        // command is still being built, so the report and the editor are untouched.
        if (formatFormulaCannotBeRemoved(attribute)) {
            delete removal;
            if (m_owner)
                m_owner->showError(14596);
            return false;
        }
        CSCommand* command = makeFormulaCommand(owner, attribute, nullptr);
        // A command that was not accepted still belongs to this method and is deleted with the
        // unfinished removal; deleting null is harmless.
        if (!command || !removal->addCommand(command)) {
            delete command;
            delete removal;
            return runCommand(nullptr);
        }
    }
    // Tree notifications are off just while the editor is discarded. They are switched on again
    // before the result is tested, so the early return cannot leave them off.
    if (m_tree)
        m_tree->setChangeNotifications(false);
    const bool closed = !m_owner || m_owner->discardEditor();
    if (m_tree)
        m_tree->setChangeNotifications(true);
    if (!closed) {
        delete removal;
        return false;
    }
    // With a composite the removal is only collected and the caller runs it later; without one it
    // is run now. A removal the composite does not accept is deleted here.
    if (composite) {
        if (composite->addCommand(removal))
            return true;
        delete removal;
        return runCommand(nullptr);
    }
    return runCommand(removal);
}

CSCommand* VFormatFormulaTreeController::makeRemoveCommand(const std::vector<HTREEITEM>& items)
{
    auto* composite = new (std::nothrow)
        RDMultipleCommandReverseUndoCommand(m_document, items.size() == 1 ? FormatObjectName : FormatObjectsName);
    if (!composite) {
        (void)runCommand(nullptr);
        return nullptr;
    }
    // The distinct owners in order of first appearance. For items a1, b1, a2 under A and B, A is
    // handled first with the attributes of a1 and a2, then B with that of b1.
    std::vector<HTREEITEM> parents;
    for (HTREEITEM item : items) {
        HTREEITEM parent = m_treeCtrl.getParentItem(item);
        if (std::find(parents.begin(), parents.end(), parent) == parents.end())
            parents.push_back(parent);
    }
    for (HTREEITEM parent : parents) {
        std::vector<uint32_t> attributes;
        HTREEITEM first = nullptr;
        for (HTREEITEM item : items) {
            if (m_treeCtrl.getParentItem(item) != parent)
                continue;
            first = first ? first : item;
            attributes.push_back(leafAttribute(infoOf(item)));
        }
        // A failure for one owner drops the removals gathered for the earlier ones, so no partial
        // command is returned. The reason was reported inside the call.
        if (!removeOwnerFormulas(first, attributes, composite)) {
            delete composite;
            return nullptr;
        }
    }
    return composite;
}

bool VFormatFormulaTreeController::makeDeleteCommand(HTREEITEM node, CSCommand*& command)
{
    // The command is returned without being run, but building it has already discarded the editor.
    command = hasObject(node) ? makeRemoveCommand({node}) : nullptr;
    return command != nullptr;
}

bool VFormatFormulaTreeController::removeFormulas(const std::vector<HTREEITEM>& items)
{
    if (items.empty())
        return false;
    // All items are checked before the first removal is built, so one protected or non-formula
    // item refuses the whole request.
    for (HTREEITEM item : items) {
        if (!hasObject(item))
            return false;
    }
    bool done = false;
    // Several formulas are gathered into one composite and run as one step; a single one is run
    // directly by removeOwnerFormulas.
    if (items.size() > 1) {
        CSCommand* command = makeRemoveCommand(items);
        done = command && runCommand(command);
    } else {
        done = removeOwnerFormulas(items.front(), {leafAttribute(infoOf(items.front()))}, nullptr);
    }
    if (done)
        rebuildGroups({5, 2, 1});
    return done;
}

const void* VFormatFormulaTreeController::getDragSource() const
{
    // Owners are compared by object pointer, and one item that is not an object's formula spoils
    // the drag. Formulas of areas and sections therefore cannot be dragged, and an empty selection
    // gives null.
    const void* source = nullptr;
    for (HTREEITEM item : m_selection) {
        const Info* leaf = infoOf(item);
        const Info* parent = infoOf(m_treeCtrl.getParentItem(item));
        if (!leaf || leaf->getKind() != Info::FormulaKind || !parent || parent->getKind() != Info::ObjectKind)
            return nullptr;
        if (source && parent->getObject() != source)
            return nullptr;
        source = parent->getObject();
    }
    return source;
}

bool VFormatFormulaTreeController::canDrag() const
{
    return getDragSource() != nullptr;
}

bool VFormatFormulaTreeController::canDrop(HTREEITEM item) const
{
    const Info* target = infoOf(ownerNode(item));
    if (!target || target->getKind() != Info::ObjectKind || !target->getObject())
        return false;
    const void* source = getDragSource();
    // Uses canTakeFormulas instead of canCreateHere, because several formulas may be dragged at
    // once and canCreateHere would refuse them. The source object itself is no target.
    return source && target->getObject() != source && canTakeFormulas(item);
}

void VFormatFormulaTreeController::drop(HTREEITEM item)
{
    // Checked again here; it also establishes that each selected item has info, which the loop
    // below uses without a test.
    if (!canDrop(item))
        return;
    const Info* target = infoOf(ownerNode(item));
    if (m_owner && !m_owner->askEditorToClose())
        return;
    auto* copy = new (std::nothrow) RDMultipleCommandCommand(m_document, FormatObjectName);
    if (!copy) {
        (void)runCommand(nullptr);
        return;
    }
    for (HTREEITEM leaf : m_selection) {
        const Info* info = infoOf(leaf);
        // Each copy keeps the attribute it had on the source and is built for the target from the
        // source's formula.
        CSCommand* command = makeFormulaCommand(target, leafAttribute(info), info->getFormula());
        if (!command || !copy->addCommand(command)) {
            delete command;
            delete copy;
            (void)runCommand(nullptr);
            return;
        }
    }
    // All copies run as one composite, so they are undone together.
    if (runCommand(copy))
        rebuildGroups({5});
}
