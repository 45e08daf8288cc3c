#include "widgets/lists/ImageListBox.h"

int32_t ImageListBox::setItemCounts(int32_t imageWidth, int32_t spaceAfterImage, int32_t gapBeforeText,
    int32_t rowHeight)
{
    (void)rowHeight;
    m_imageWidth = static_cast<uint16_t>(imageWidth);
    m_spaceAfterImage = static_cast<uint16_t>(spaceAfterImage);
    m_gapBeforeText = static_cast<uint16_t>(gapBeforeText);
    const int32_t sum = imageWidth + spaceAfterImage + gapBeforeText;
    m_textOffset = static_cast<uint16_t>(sum);
    return sum;
}
