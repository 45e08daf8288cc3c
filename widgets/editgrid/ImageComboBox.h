#pragma once
// The drop-down editor a grid's owner places over a cell: items that each
// carry a text, a user value and an image index, and an edit field for
// typed text. Enter ends the edit, Esc cancels it; losing the focus tells
// the parent the result (GridNotification EndEdit) with its parameter:
// the chosen item's index and text, -1 and the typed text when nothing in
// the list is selected, -2 and the initial text when nothing was chosen or
// the edit was cancelled, -3 and an empty text when typed text is not
// accepted and nothing is selected. An owner-drawn combo box
// (CBS_OWNERDRAWFIXED) shows each item's image in its dropped list, which
// an ImageListBox draws, with its in-place tip for items too wide.
#include "platform/controls/ImageLists.h"
#include "platform/mfc/controls/CComboBox.h"
#include "platform/mfc/core/CString.h"
#include "widgets/lists/ImageListBox.h"

#include <cstdint>

class ImageComboBox : public CComboBox {
    DECLARE_DYNAMIC(ImageComboBox)
public:
    // The end-of-edit parameters without an item.
    static constexpr int32_t TypedText = -1;
    static constexpr int32_t NothingChosen = -2;
    static constexpr int32_t TypedTextRefused = -3;

    using ImageItem = ImageListBox::ImageItem;

    ImageComboBox() = default;

    // For the cell at `row`, `column` whose text is `initial`: with `clear`
    // the edit field is emptied, else item `itemIndex` is selected (-1:
    // the initial text is shown).
    void beginEdit(const CString& initial, int32_t row, int32_t column, bool clear, int32_t itemIndex);
    // The new item's index; -1 when it cannot be added.
    int32_t addItem(const CString& text, uint32_t value, int16_t imageIndex);
    // The item's user value; 0 for no such item.
    uint32_t getItemValue(int32_t index) const;
    void deleteItem(int32_t index);
    // Every item, the last first.
    void resetContent();
    void clearSelection();
    // A shown combo gives the focus to its parent, which ends the edit.
    void endEditIfVisible();
    void setAcceptTypedText(bool accept) { m_acceptTypedText = accept; }
    void setImageList(HIMAGELIST list) { m_listBox.setImageList(list); }
    void setItemMetrics(int32_t imageWidth, int32_t gapAfterImage, int32_t gapBeforeText);

    // The parameter and text the end of the edit reports.
    int32_t endResult(CString& text) const;
    int32_t getItemCount() const { return m_listBox.getItemCount(); }
    const ImageItem& getItem(int32_t index) const { return m_listBox.getItem(index); }
    ImageListBox& getListBox() { return m_listBox; }
    const ImageListBox& getListBox() const { return m_listBox; }
    HIMAGELIST getImageList() const { return m_listBox.getImageList(); }
    bool isCancelled() const { return m_cancelled; }
    bool wasChangedByArrowKey() const { return m_changedByArrowKey; }
    bool isItemChosen() const { return m_itemChosen; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void endEdit();
    void notifyEnd();

    uint16_t m_row = 0;
    uint16_t m_column = 0;
    bool m_cancelled = false;
    // Between beginEdit and the end's notification, which goes once even
    // when hiding the editor takes the focus from it again.
    bool m_editing = false;
    bool m_changedByArrowKey = false;
    CString m_initialText;
    bool m_acceptTypedText = true;
    bool m_itemChosen = false;
    // Keeps the items and draws the dropped list's rows; it takes over the
    // list window when the list first drops.
    ImageListBox m_listBox;
};
