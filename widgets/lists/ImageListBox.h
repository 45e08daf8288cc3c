#pragma once
// A list of items that each show an image of the box's image list and a
// text: the image at the item's left edge, centred vertically, the text
// after the image and both gaps, two pixels below the item's top, on a
// background as wide as the text only (the highlight for a selected item).
// An item whose text is wider than the list shows the whole text in a tip
// laid exactly over the item's text. The box draws owner-drawn rows of
// its own window, or of the combo box whose dropped list it has taken
// over (the image combo box's); the items are kept here either way, and
// the image list stays the caller's. The owner setting the metrics keeps
// them in 16 bits; wider values keep their low 16 bits.
#include "platform/controls/ImageLists.h"
#include "platform/user/OwnerDraw.h"
#include "widgets/lists/CSListBox.h"

#include <cstdint>
#include <vector>

class ImageListBox : public CSListBox {
    DECLARE_DYNAMIC(ImageListBox)
public:
    struct ImageItem {
        CString text;
        uint32_t value = 0;
        // -1: none.
        int16_t imageIndex = -1;
    };

    ImageListBox() = default;

    // Stores the image width, the space after the image and the gap before
    // the text, and their sum as the text offset, which it answers. The row
    // height stays: `rowHeight` is taken for the owner's symmetry only.
    int32_t setItemCounts(int32_t imageWidth, int32_t spaceAfterImage, int32_t gapBeforeText, int32_t rowHeight);

    uint16_t getImageWidth() const { return m_imageWidth; }
    uint16_t getSpaceAfterImage() const { return m_spaceAfterImage; }
    uint16_t getGapBeforeText() const { return m_gapBeforeText; }
    uint16_t getRowHeight() const { return m_rowHeight; }
    // Where an item's text begins from the item's left edge; also the part
    // of an item's width that is not its text.
    uint16_t getTextOffset() const { return m_textOffset; }

    void setImageList(HIMAGELIST list) { m_imageList = list; }
    HIMAGELIST getImageList() const { return m_imageList; }

    // Appends an item (to the box's own window too, when it has one that
    // is no combo box's list); its index.
    int32_t addItem(const CString& text, uint32_t value, int16_t imageIndex);
    // The index must be below getItemCount; out of range changes nothing.
    void deleteItem(int32_t index);
    int32_t getItemCount() const { return static_cast<int32_t>(m_items.size()); }
    const ImageItem& getItem(int32_t index) const { return m_items[static_cast<size_t>(index)]; }

    // The combo box's dropped list becomes this box's window; its items
    // stay those the combo box added.
    BOOL takeOverComboList(HWND list);
    bool isComboList() const { return m_comboList; }

    // The answers to the rows' owner-draw requests (of this box's window or
    // of the combo box it serves).
    void measureItem(MEASUREITEMSTRUCT& measure) const;
    void drawItem(const DRAWITEMSTRUCT& draw) const;

    // The item's rectangle widened to its whole text after the image.
    int getItemTextRect(int index, RECT* rect) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    CString getTipText(int index) override;
    int getTipTextOffset() const override { return m_textOffset; }

private:
    uint16_t m_imageWidth = 16;
    uint16_t m_spaceAfterImage = 4;
    uint16_t m_gapBeforeText = 4;
    uint16_t m_rowHeight = 16;
    uint16_t m_textOffset = 24;
    HIMAGELIST m_imageList = nullptr;
    std::vector<ImageItem> m_items;
    bool m_comboList = false;
};
