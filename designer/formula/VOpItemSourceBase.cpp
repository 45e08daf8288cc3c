/*
 * Keeps the flat item list behind a formula editor's tree and turns it into tree nodes. A derived
 * buildItems empties the list with clearItems and appends through addRow or addTable, which both
 * end in addItem; refresh decides whether to build, then fillTree and the recursive fillChildren
 * walk the list once. Items, levels and images are parallel, so one index means the same item in
 * all three. The nodes carry plain pointers to the items, so a tree has to be emptied before its
 * list is.
 */
#include "designer/formula/VOpItemSourceBase.h"

#include "designer/formula/VFormulaCatalogue.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(VOpItemSourceBase, VItemSource)

namespace {

// The word an inserted text stands for: its name before the first '(',
// without blanks and caret marks, upper-cased.
CString opItemSourceWord(const CString& insertedText)
{
    const int open = insertedText.Find(u'(');
    CString word = open < 0 ? insertedText : insertedText.Left(open);
    word.Replace(u"!", u"");
    word.Replace(u" ", u"");
    word.MakeUpper();
    return word;
}

} // namespace

CString VOpItemSourceBase::CatalogueCaption(const VCatalogueRow& row)
{
    CString caption(row.caption);
    if (row.textId != 0) {
        CSString loaded;
        // The row's own caption stays when the string is absent or empty.
        if (loaded.formatResource(row.textId) && !loaded.IsEmpty())
            caption = CString(loaded.GetString());
    }
    // Only the first pair of tabs goes, and a pair at position 0 stays: with the pair at 1, one
    // character is kept before it and the text from position 3 follows.
    const int tabs = caption.Find(u"\t\t");
    if (tabs > 0)
        caption = caption.Left(tabs) + caption.Mid(tabs + 2);
    return caption;
}

uint32_t VOpItemSourceBase::insertRootItems(CSTreeCtrl& tree)
{
    return addTreeImage(tree);
}

uint32_t VOpItemSourceBase::addTreeImage(CSTreeCtrl& tree)
{
    CBitmap bitmap;
    // A bitmap that cannot be loaded is not an error: the tree goes without the icon and the
    // status is still 0.
    if (HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(m_iconBitmap)));
        loaded && bitmap.Attach(loaded))
        tree.addImage(&bitmap);
    return 0;
}

void VOpItemSourceBase::clearItems()
{
    m_items.deleteAll();
    m_levels.removeAll();
    m_images.clear();
    m_keywordMap.clear();
    m_userNames = CString();
}

uint32_t VOpItemSourceBase::addItem(uint16_t level, const CString& caption, const CString& insertedText, bool leaf,
                                    int32_t image, uint32_t helpNumber, const CString& keywords)
{
    auto item = std::unique_ptr<VFormulaExampleListItem>(
        new (std::nothrow) VFormulaExampleListItem(caption, leaf && !caption.IsEmpty(), insertedText, helpNumber));
    if (!item || !m_items.add(item.get()))
        return ReportError(Status::MemoryFull);
    // The list holds the item from here on; before this the unique_ptr frees it when the add
    // fails.
    item.release();
    if (!m_levels.add(level)) {
        // Takes the new item out again, so that items and levels keep the same length.
        m_items.deleteAt(m_items.getSize() - 1);
        return ReportError(Status::MemoryFull);
    }
    m_images.push_back(image);
    if (!keywords.IsEmpty()) {
        int start = 0;
        while (start < keywords.GetLength()) {
            int end = keywords.Find(u';', start);
            if (end < 0)
                end = keywords.GetLength();
            // "sum;count" files the help number under SUM and COUNT. Empty pieces, as between two
            // semicolons, are skipped, and the last word needs no semicolon after it.
            CString word = keywords.Mid(start, end - start);
            word.MakeUpper();
            if (!word.IsEmpty())
                m_keywordMap[word.str()] = helpNumber;
            start = end + 1;
        }
    } else if (helpNumber != 0 && !insertedText.IsEmpty()) {
        // An inserted text "Left (!, )" is filed under LEFT. Items without a help number, such as
        // folders, are not filed here.
        m_keywordMap[opItemSourceWord(insertedText).str()] = helpNumber;
    }
    return 0;
}

uint32_t VOpItemSourceBase::addRow(const VCatalogueRow& row, bool leaf, uint16_t levelOffset, const CString& keywords)
{
    return addItem(static_cast<uint16_t>(row.level + levelOffset), CatalogueCaption(row), CString(row.insertedText),
                   leaf, row.image, row.helpNumber, keywords);
}

uint32_t VOpItemSourceBase::addTable(std::span<const VCatalogueRow> table, uint16_t levelOffset)
{
    for (size_t i = 0; i < table.size(); ++i) {
        const bool leaf = i + 1 == table.size() || table[i].level >= table[i + 1].level;
        if (const uint32_t status = addRow(table[i], leaf, levelOffset))
            return status;
    }
    return 0;
}

uint32_t VOpItemSourceBase::fillTree(CSTreeCtrl& tree, BOOL sort)
{
    tree.DeleteAllItems();
    if (m_items.isEmpty())
        return 0;
    VFormulaExampleListItem* rootItem = m_items.getItem(0);
    // The trimming is done on a copy, so the item keeps its leading blanks.
    CString rootCaption = rootItem->getText();
    HTREEITEM root = tree.insertItem(rootCaption.TrimLeft().GetString(), TVI_ROOT, TVI_LAST, -1,
                                     m_items.getSize() > 1 ? TRUE : FALSE, reinterpret_cast<LPARAM>(rootItem));
    if (!root)
        return ReportError(Status::MemoryFull);
    tree.SetItemImage(root, IconImage, IconImage);
    // The recursion shares this index by reference: each call moves it past the items it inserts,
    // so its caller goes on with the next item not yet placed.
    int32_t index = 1;
    if (const uint32_t status = fillChildren(tree, index, root, m_levels.getAt(0), sort))
        return status;
    if (sort)
        tree.sortChildren(root);
    return 0;
}

// Inserts the run of items exactly one level below the parent and returns at the first item of
// another level. With levels 0, 1, 2, 2, 1 the root's call inserts item 1, a nested call takes
// items 2 and 3, and the root's call goes on with item 4. Depth may grow only by one from an item
// to the next: an item two levels deeper matches no call, and the filling ends there with status
// 0.
uint32_t VOpItemSourceBase::fillChildren(CSTreeCtrl& tree, int32_t& index, HTREEITEM parent, uint16_t parentLevel,
                                         BOOL sort)
{
    const int32_t count = m_items.getSize();
    while (index < count && m_levels.getAt(index) == parentLevel + 1) {
        VFormulaExampleListItem* item = m_items.getItem(index);
        CString caption = item->getText();
        caption.TrimLeft();
        const bool hasChildren = index + 1 < count && m_levels.getAt(index + 1) > m_levels.getAt(index);
        HTREEITEM inserted = tree.insertItem(caption.GetString(), parent, TVI_LAST, -1, hasChildren ? TRUE : FALSE,
                                             reinterpret_cast<LPARAM>(item));
        if (!inserted)
            return ReportError(Status::MemoryFull);
        // An image of -1 leaves the node with the one it was inserted with.
        if (const int32_t image = m_images[static_cast<size_t>(index)]; image != -1)
            tree.SetItemImage(inserted, image, image);
        const uint16_t level = m_levels.getAt(index);
        ++index;
        if (hasChildren) {
            if (const uint32_t status = fillChildren(tree, index, inserted, level, sort))
                return status;
            if (sort)
                tree.sortChildren(inserted);
        }
    }
    return 0;
}

uint32_t VOpItemSourceBase::refresh(CSTreeCtrl& tree, BOOL sort)
{
    if (!tree.GetSafeHwnd())
        return 0;
    // The nodes point at items that buildItems may delete, so they go first. If building fails the
    // tree stays empty.
    tree.DeleteAllItems();
    if (m_items.isEmpty() || !m_keepItems || m_dirty) {
        if (const uint32_t status = buildItems())
            return status;
    }
    return fillTree(tree, sort);
}

uint32_t VOpItemSourceBase::lookupHelpNumber(const CString& word) const
{
    // The word is not upper-cased here, so a lower-case one finds nothing.
    const auto found = m_keywordMap.find(word.str());
    return found == m_keywordMap.end() ? 0 : found->second;
}
