/*
 * Lets a field item source fill a real tree control inside a window that is never shown, then
 * reads the nodes back and prints them. The control needs a parent window, so PrintFieldItemTree()
 * makes one first and takes everything down in the reverse order. printTree() just reads the tree:
 * it opens no node, so children not yet loaded show as a "+" on their parent.
 */
#include "tools/lumora/report/FieldItemTreeListing.h"

#include "designer/formula/VFieldItemSource.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowState.h"
#include "tools/lumora/host/TerminalText.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Names the icon by its index in the source's image list; NoImage and any index not listed give
// "none".
const char* imageName(int image)
{
    switch (image) {
    case VFieldItemSource::ConnectionImage:
        return "connection";
    case VFieldItemSource::TableImage:
        return "table";
    case VFieldItemSource::DatabaseFieldImage:
        return "database field";
    case VFieldItemSource::FormulaImage:
        return "formula";
    case VFieldItemSource::SQLExpressionImage:
        return "SQL expression";
    case VFieldItemSource::ParameterImage:
        return "parameter";
    case VFieldItemSource::RunningTotalImage:
        return "running total";
    case VFieldItemSource::GroupNameImage:
        return "group name";
    case VFieldItemSource::HeaderImage:
        return "heading";
    case VFieldItemSource::SummaryImage:
        return "summary";
    default:
        return "none";
    }
}

void printTree(const CSTreeCtrl& tree)
{
    // Depth first without recursion: a tree is as deep as the tables nest.
    std::vector<std::pair<HTREEITEM, size_t>> pending;
    for (HTREEITEM item = tree.getRootItem(); item; item = tree.getNextSiblingItem(item))
        pending.emplace_back(item, 0);
    // The list is used as a stack, so siblings go in last first. Roots A and B are stored as B, A;
    // A is popped and its children A1 and A2 go on as A2, A1, which prints A, A1, A2, B.
    std::vector<std::pair<HTREEITEM, size_t>> reversed(pending.rbegin(), pending.rend());
    pending = std::move(reversed);
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        int image = VFieldItemSource::NoImage;
        int selected = VFieldItemSource::NoImage;
        tree.GetItemImage(item, image, selected);
        // Two spaces a level, so depth 2 starts at column 4. The cast is there because "*" takes
        // an int.
        std::printf("%*s%s [%s]%s\n", static_cast<int>(2 * depth), "",
            TerminalSafe(tree.getItemText(item).view()).c_str(), imageName(image),
            tree.childrenNotLoaded(item) ? " +" : "");
        std::vector<std::pair<HTREEITEM, size_t>> children;
        for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
            children.emplace_back(child, depth + 1);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

} // namespace

uint32_t PrintFieldItemTree(VFieldItemSource& source)
{
    InstallStandardControls();
    CWnd owner;
    // Without WS_VISIBLE the window stays hidden.
    HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    if (!window || !owner.SubclassWindow(window))
        return 0;
    CSTreeCtrl tree;
    uint32_t status = 0;
    if (tree.create(TVS_HASBUTTONS | TVS_LINESATROOT, RECT{0, 0, 400, 400}, &owner, 1, FALSE)) {
        source.setExpandInitialItems(0);
        status = source.insertRootItems(tree);
        if (status == 0)
            printTree(tree);
        // Runs after a failed insert too, and while the tree's window still exists, as destroying
        // the owner takes its child windows with it.
        source.clear(tree);
    }
    owner.DestroyWindow();
    CWnd::DeleteTempMap();
    return status;
}
