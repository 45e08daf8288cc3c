#pragma once
// What the function and operator trees of the formula editors have in
// common: a flat list of items in tree order, each with its depth and image,
// from which the whole tree is filled at once; a map from upper-case words
// to help numbers for context help; and the names of user, custom and
// server functions, which the editors colour and complete.
#include "designer/formula/VFormulaEditorList.h"
#include "designer/formula/VItemSource.h"
#include "foundation/containers/CSWordArray.h"
#include "platform/controls/TreeView.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class CSTreeCtrl;
struct VCatalogueRow;

class VOpItemSourceBase : public VItemSource {
    DECLARE_DYNAMIC(VOpItemSourceBase)
public:
    // The image a folder row names: the source's icon after the tree's blank image 0.
    static constexpr int32_t IconImage = 1;

    // The icon is the bitmap resource `iconBitmap`.
    explicit VOpItemSourceBase(uint32_t iconBitmap) : m_iconBitmap(iconBitmap) {}

    // Adds the icon to the tree's images; the items come with `refresh`.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // These trees are filled whole.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl&, HTREEITEM) override { return 0; }
    [[nodiscard]] virtual uint32_t addTreeImage(CSTreeCtrl& tree);
    // Empties the list and builds it again; 0 or a status.
    [[nodiscard]] virtual uint32_t buildItems() = 0;
    // Replaces the tree's items by the list's: item 0 the root, the others
    // under their parents by depth, each with its item object as data. With
    // `sort` every parent's children are sorted by caption.
    [[nodiscard]] virtual uint32_t fillTree(CSTreeCtrl& tree, BOOL sort);

    // Nothing without the tree's window; else the list is built (unless it
    // is kept and not dirty) and the tree filled from it.
    [[nodiscard]] uint32_t refresh(CSTreeCtrl& tree, BOOL sort);
    // The help number of an upper-case word; 0 when it has none.
    uint32_t lookupHelpNumber(const CString& word) const;

    // Appends an item; 0, or 14594 "Memory full." when it cannot be made.
    // The help number goes under each of the ';'-separated keywords or, with
    // none, under the inserted text's name (before its first '(', without
    // blanks and "!"), upper-cased; a later item takes a word over.
    [[nodiscard]] uint32_t addItem(uint16_t level, const CString& caption, const CString& insertedText, bool leaf,
                                   int32_t image, uint32_t helpNumber, const CString& keywords);
    // One catalogue row, its caption from the string table when it names one.
    [[nodiscard]] uint32_t addRow(const VCatalogueRow& row, bool leaf, uint16_t levelOffset = 0,
                                  const CString& keywords = CString());
    // Every row, `levelOffset` deeper; a row is a leaf unless the next is deeper.
    [[nodiscard]] uint32_t addTable(std::span<const VCatalogueRow> table, uint16_t levelOffset);

    void setKeepItems(bool keep) { m_keepItems = keep ? 1 : 0; }
    bool isDirty() const { return m_dirty != 0; }

    const VFormulaEditorList& getItems() const { return m_items; }
    const CSWordArray& getLevels() const { return m_levels; }
    const std::vector<int32_t>& getImages() const { return m_images; }
    // Each name after one blank.
    const CString& getUserNames() const { return m_userNames; }

    // A caption as the tree shows it: a pair of tabs after the first
    // character removed.
    static CString CatalogueCaption(const VCatalogueRow& row);

protected:
    void clearItems();
    void appendUserName(const CString& name) { m_userNames += u" " + name; }
    void setDirty(bool dirty) { m_dirty = dirty ? 1 : 0; }

private:
    [[nodiscard]] uint32_t fillChildren(CSTreeCtrl& tree, int32_t& index, HTREEITEM parent, uint16_t parentLevel,
                                        BOOL sort);

    uint32_t m_iconBitmap;
    VFormulaEditorList m_items;
    CSWordArray m_levels;
    std::vector<int32_t> m_images;
    std::unordered_map<std::u16string, uint32_t> m_keywordMap;
    CString m_userNames;
    uint16_t m_keepItems = 0;
    uint16_t m_dirty = 0;
};
