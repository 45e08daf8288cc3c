#pragma once
// The list inside the image combo box of the formula expert: owner-drawn
// items, each an image of the box's image list followed by a text. This is
// its layout: where an item's image cell ends and its text begins, and the
// item height the box reports when its items are measured. The owner
// setting the metrics keeps them in 16 bits; wider values keep their low
// 16 bits.
#include <cstdint>

class ImageListBox {
public:
    ImageListBox() = default;
    ImageListBox(const ImageListBox&) = delete;
    ImageListBox& operator=(const ImageListBox&) = delete;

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

private:
    uint16_t m_imageWidth = 16;
    uint16_t m_spaceAfterImage = 4;
    uint16_t m_gapBeforeText = 4;
    uint16_t m_rowHeight = 16;
    uint16_t m_textOffset = 24;
};
