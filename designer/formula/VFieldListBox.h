#pragma once
// The owner-drawn lists of field items that many dialogs pick fields from
// and collect them in: each row shows an item's caption after the icon of
// its kind (table, database field, report field), a value-type filter
// chooses the rows, and a table opens onto its fields on a double click.
// A target list collects fields (by buttons, double clicks or drops from an
// item tree); the dialog that owns the lists decides what a drop means.
#include "designer/format/VDDListBox.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "platform/mfc/controls/CImageList.h"
#include "platform/user/OwnerDraw.h"

#include <cstdint>

class VFieldListItem;

class VFieldListBox : public VDDListBox {
    DECLARE_DYNAMIC(VFieldListBox)
public:
    // Three 16 x 15 icons side by side: table, database field, report field.
    static constexpr uint32_t IconBitmap = 16470;
    static constexpr int32_t AllValueTypes = 255;
    static constexpr int MinimumRowHeight = 15;
    // Shown when a table cannot be opened, with the cause 14594.
    static constexpr uint32_t ExpandFailedStatus = 28968;

    VFieldListBox();
    // Deletes the items the list owns.
    ~VFieldListBox() override;
    VFieldListBox(const VFieldListBox&) = delete;
    VFieldListBox& operator=(const VFieldListBox&) = delete;

    // Every item the list may show, in order; the list owns them unless it
    // borrows them (target lists).
    VFieldItemList& getItems() { return m_items; }
    int32_t getValueTypeFilter() const { return m_valueTypeFilter; }

    // Empties the rows and shows, in item order, the items that pass the
    // filter (AllValueTypes: all): a table when it is closed or one of the
    // database fields right below it has the type, a database or report
    // field of the type, and every other item.
    void fillByValueType(int32_t valueTypeFilter);
    // The item of a row; none for a row that is not there.
    VFieldListItem* itemAt(int index) const;
    // Takes the row and its item out (the item is not deleted) and selects
    // the same row, or the new last one.
    void removeAt(int index);
    // Empties the rows and the items without deleting the items.
    void removeAll();
    // The row's item put at `to` (one less when it moves down); 1 when it
    // moved, 0 when from equals to or there is no row `from`.
    int moveItem(int from, int to);

    uint16_t m_expandOnDoubleClick = 1;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The item at `position` of the rows and of the items (the end past the
    // last row), selected; false when the row cannot be added.
    bool insertRow(int position, VFieldListItem* item, const CString& caption);
    // The rows' item taken out of the items, not deleted.
    void forgetItem(VFieldListItem* item);

    bool m_ownsItems = true;

private:
    bool isShown(int32_t index) const;
    void measureItem(MEASUREITEMSTRUCT& measure) const;
    void drawItem(const DRAWITEMSTRUCT& draw);
    // The table of the selected row opened or closed and the rows refilled.
    void toggleSelectedTable();

    VFieldItemList m_items;
    int32_t m_valueTypeFilter = AllValueTypes;
    CImageList m_icons;
};

// A list that collects fields: its items are borrowed, it takes drops from
// item trees (telling its parent) and lists each field once.
class VTargetFieldListBox : public VFieldListBox {
    DECLARE_DYNAMIC(VTargetFieldListBox)
public:
    VTargetFieldListBox();

    // The item appended and selected; a field already listed is only
    // selected. 1, or 0 when the row cannot be added.
    virtual int addItem(VFieldListItem* item);
    // As addItem, at `position` when that is a row of the list.
    virtual int insertItem(int position, VFieldListItem* item);
    // The row whose item stands for the same field definition; -1.
    virtual int findItem(VFieldListItem* item);

    uint16_t m_changedByDrop = 0;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// A target list that may hold the same field more than once, each row
// captioned with its field's formula name.
class VTargetFieldListBoxMultiple : public VTargetFieldListBox {
    DECLARE_DYNAMIC(VTargetFieldListBoxMultiple)
public:
    int addItem(VFieldListItem* item) override;
    int insertItem(int position, VFieldListItem* item) override;
    // The row of this very item; -1.
    int findItem(VFieldListItem* item) override;
};
