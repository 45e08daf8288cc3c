#pragma once
// The page record a chart or a map writes: nothing before its image is
// registered, then record `tag` with its place moved by the writer's offset,
// its size, its image index, its tooltip and its link.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace picturetest {

// `registered` is given image `image` and written at offset (10, 20) after
// `unregistered`, which writes nothing; both are formatted.
inline void CheckAnalysisPictureRecord(PFFormattedAnalysisObject& registered, PFFormattedAnalysisObject& unregistered,
    uint16_t tag, uint32_t image)
{
    registered.setImageIndex(image);
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    ASSERT_EQ(unregistered.writeToArchive(archive, 0, 0), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    EXPECT_EQ(file->getLength(), 0u);
    ASSERT_EQ(registered.writeToArchive(archive, 10, 20), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    auto* copy = new CSMemFile(1 << 12);
    ASSERT_EQ(copy->write(file->data(), file->getLength()), 0u);
    ASSERT_EQ(copy->seekToBegin(), 0u);
    PFEncapsulatedPageArchive reading(copy);
    uint16_t version = PFEncapsulatedPageArchive::DefaultVersion;
    uint32_t length = 0;
    ASSERT_EQ(reading.findRecord(tag, version, 0xFFFF, length), 0u);
    int32_t x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(reading.readPackedPair(x, y), 0u);
    ASSERT_EQ(reading.readPackedPair(width, height), 0u);
    EXPECT_EQ(x, registered.x + 10);
    EXPECT_EQ(y, registered.y + 20);
    EXPECT_EQ(width, registered.width);
    EXPECT_EQ(height, registered.height);
    uint32_t readImage = 0;
    ASSERT_EQ(reading.readPackedWord(readImage), 0u);
    EXPECT_EQ(readImage, image);
    CString toolTip, link;
    ASSERT_EQ(reading.readString(toolTip), 0u);
    ASSERT_EQ(reading.readString(link), 0u);
    EXPECT_EQ(reading.endRecordRead(), 0u);
}

} // namespace picturetest
