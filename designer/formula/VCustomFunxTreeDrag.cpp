// The drag of custom function nodes: the report's functions dropped on the
// repository's part of the tree are added to the repository, repository
// functions dropped on the report's part are added to the report. A drop
// anywhere else (another root, or the part the nodes came from) is refused.
#include "designer/formula/VCustomFunxTreeController.h"

#include "designer/formula/VGeneralEditorController.h"
#include "widgets/trees/CSTreeCtrl.h"

std::vector<HTREEITEM> VCustomFunxTreeController::selection() const
{
    std::vector<HTREEITEM> items;
    (void)m_frame.getSelectedItems(items);
    return items;
}

bool VCustomFunxTreeController::canDrag() const
{
    const std::vector<HTREEITEM> items = selection();
    return !items.empty() && (m_worker.allReportFunctions(items) || m_worker.canAddToReport(items));
}

bool VCustomFunxTreeController::canDrop(HTREEITEM target) const
{
    const std::vector<HTREEITEM> items = selection();
    if (!target || items.empty() || !canDrag())
        return false;
    const WorkshopNodeKind kind = m_frame.getItemSource().getNodeKind(m_frame.getTree(), target);
    return m_worker.allReportFunctions(items) ? kind == WorkshopNodeKind::RepositoryCustomFunctions
                                              : kind == WorkshopNodeKind::ReportCustomFunctions;
}

void VCustomFunxTreeController::drop(HTREEITEM target)
{
    if (!canDrop(target))
        return;
    m_captureExpansion = 1;
    const std::vector<HTREEITEM> items = selection();
    if (!m_worker.allReportFunctions(items)) {
        (void)m_worker.addToReport(items);
        return;
    }
    // The folder is the target's top node below the root; on the root itself it is asked for.
    CSTreeCtrl& tree = m_frame.getTree();
    CString folder;
    for (HTREEITEM node = target; node && tree.getParentItem(node); node = tree.getParentItem(node))
        folder = tree.getItemText(node);
    (void)m_worker.addToRepository(items, folder);
}
