#pragma once
// What the picture object tests share: a report whose document stands on a
// compound file of its own (the picture streams and item storages live
// there), with a detail section, the build's implode library and a view
// that records the hints the document sends.
#include "foundation/codecs/ImplodeLibrary.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/mfc/documents/CView.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/ole/OlePictureTestSupport.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TestPaths.h"

#include <vector>

namespace picturetest {

using reporttest::Bytes;

class HintView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        hints.push_back(static_cast<int32_t>(hint));
        records.push_back(record);
    }
    std::vector<int32_t> hints;
    std::vector<CObject*> records;
};

inline Bytes bytesOf(HGLOBAL block)
{
    return BytesOfGlobalBlock(block);
}

// The legacy form of a report object as older files hold it (no container
// reference, no connections, no formats), then a graphic object's version
// word and crop and scale.
inline uint32_t writeLegacyGraphic(CSArchive& archive, SIZE size, const PictureCropScale& values)
{
    uint32_t status = archive.writeStringSafe(u"OldPicture");
    status = status ? status : archive.writeLongSafe(7);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writePairSafe(size.cx, size.cy);
    status = status ? status : archive.writeRectSafe(RECT{0, 0, 0, 0});
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
    return status ? status : values.storeLegacy(archive);
}

class PictureObjectTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        oletest::standOnNewFile(*m_report.document, m_folder.path() / "report.rpt");
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString::FromUtf8(testpaths::programFolder().string()));
    }
    void TearDown() override
    {
        UnloadImplodeLibrary();
        SetImplodeSearchFolders(CString());
        reporttest::ReportTest::TearDown();
    }

    RDFormulaFieldDefinition* pictureField(const char16_t* name)
    {
        return m_report.addFormula(CString(name));
    }

    // A static picture item of the report, 8 x 4 pixels.
    RDOleItem* staticItem(uint32_t left = 0xFF, uint32_t right = 0xFF0000)
    {
        CSDIB dib;
        EXPECT_TRUE(oletest::attachDIB(dib, oletest::twoColourDIB(8, 4, left, right)));
        auto* item = new RDOleItem(m_report.document);
        EXPECT_EQ(item->createStaticFromDIB(dib), Status::Ok);
        return item;
    }

    // Writes the object as a section's list does, followed by a sentinel,
    // and reads it back through createObjectFromRecord.
    RDReportObject* roundTrip(RDReportObject& object, uint32_t expected = 0)
    {
        Bytes bytes = reporttest::writeRecords(reporttest::ArchiveKind::reportFile, &m_report,
            [&](CSRecordArchive& archive) {
                uint32_t status = object.store(archive);
                return status ? status : reporttest::writeSentinel(archive);
            });
        auto reader = reporttest::readerOf(reporttest::ArchiveKind::reportFile, &m_report, bytes);
        RDReportObject* made = nullptr;
        EXPECT_EQ(createObjectFromRecord(*reader, m_detail, made), expected);
        if (expected == 0)
            reporttest::expectSentinel(*reader);
        return made;
    }

    reporttest::TestReport m_report;
    RDSection* m_detail = nullptr;
};

} // namespace picturetest
