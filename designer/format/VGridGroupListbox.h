#pragma once
// The owner-drawn list in which a cross-tab's Customize Style page shows
// its row and column groupings, each painted in its background colour, and
// which keeps each grouping's alias for formulas. Items are added with
// addItem; the list owns their data and frees it when emptied or destroyed.
#include "platform/mfc/core/CString.h"
#include "platform/mfc/windows/CListBox.h"
#include "platform/user/OwnerDraw.h"

#include <cstdint>
#include <memory>
#include <vector>

struct VGridGroupListboxItem {
    CString name;
    // 0xFFFFFFFF: no background.
    uint32_t colour = 0xFFFFFFFF;
    CString alias;
};

class VGridGroupListbox : public CListBox {
    DECLARE_DYNAMIC(VGridGroupListbox)
public:
    static constexpr uint32_t NoColour = 0xFFFFFFFF;
    static constexpr UINT AliasInUseId = 18092;

    VGridGroupListbox() = default;
    ~VGridGroupListbox() override;

    // Appends a grouping; its position.
    int addItem(const CString& name, uint32_t colour, const CString& alias);
    // The item at a position; none past the end.
    VGridGroupListboxItem* getItem(int index) const;
    // Stores the colour and repaints the item; no item, no effect.
    void setItemColour(int index, uint32_t colour);
    // The colour, or none when there is no item.
    uint32_t getItemColour(int index) const;
    void setItemAlias(int index, const CString& alias);
    // The alias, or empty when there is no item.
    void getItemAlias(int index, CString& alias) const;
    // Whether an item has exactly this alias (case counts); the first match
    // is told in a message box (string 18092).
    bool isAliasInUse(const CString& alias) const;
    // Frees every item's data, then empties the list.
    void deleteAllItems();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void drawItem(const DRAWITEMSTRUCT& item) const;

    std::vector<std::unique_ptr<VGridGroupListboxItem>> m_items;
};
