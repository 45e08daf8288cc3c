/*
 * Places field objects in the detail section, divides the section into lines of equal height and
 * checks which objects each line's record lists. The fixture's helper follows the exporter's
 * order: collect the objects, divide the section, make one state, then create the records from the
 * top line down with that same state. Its result is a list of report objects per line, so a test
 * compares whole layouts at once. The last test covers picture records, which take a vertical
 * offset of their own.
 */
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportLineRecords.h"
#include "export/records/ExportRecordContext.h"
#include "objects/pictures/RDOleObject.h"

#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LineRecordsTest : public fieldobjecttest::FieldObjectTest {
protected:
    // Left and top are relative to the section. The object keeps the size that the shared fixture
    // gives it, which the picture test below shows to be 1440 by 240.
    RDFieldObject* at(const char16_t* column, int32_t left, int32_t top)
    {
        RDFieldObject* object = place(m_report.addDatabaseField(u"orders", CString(column), 11));
        object->setTopLeft(POINT{left, top});
        return object;
    }
    // The objects of each line's record, by their report objects.
    std::vector<std::vector<const RDReportObject*>> lines(bool sorted, int32_t offset)
    {
        ExportRecordContext context;
        context.sortFlag = sorted ? 1 : 0;
        const std::vector<SectionLineObject> objects = SectionLineObjectsOf(*m_detail);
        const SectionLines division = DivideSectionIntoLines(m_detail->getHeight(), objects);
        // The state is made once, before the loop, from the same objects and the same offset that
        // the calls below use. Making it anew for a line would lose what the lines before it left
        // there.
        SectionLineState state = MakeSectionLineState(objects, offset);
        std::vector<std::vector<const RDReportObject*>> found;
        for (int32_t k = 0; k < division.lineCount; ++k) {
            std::unique_ptr<ExportRecord> record;
            // A line is identified by its bottom edge, counted from the offset. With a line height
            // of 240 and an offset of 1440 the first line asks for 1680 and the second for 1920.
            EXPECT_EQ(CreateLineOfObjectsRecord(record, m_detail, division.lineHeight,
                          offset + (k + 1) * division.lineHeight, state, offset, context),
                Status::Ok);
            // The helper returns a value, so a fatal assertion cannot be used here; leaving the
            // loop keeps the reads below from a null record.
            if (!record)
                break;
            EXPECT_EQ(record->get(XR_LineOfObjects_lineHeight, 2), static_cast<uint32_t>(division.lineHeight));
            EXPECT_EQ(record->get(XR_LineOfObjects_lineHeight2, 2), static_cast<uint32_t>(division.lineHeight));
            std::vector<const RDReportObject*> onLine;
            // A line without objects may have no array at all. It then counts as an empty list,
            // and the object count in the record must be 0.
            if (const std::vector<ExportSharedRecord*>* records = record->getSharedArray(XR_LineOfObjects_objects)) {
                for (const ExportSharedRecord* each : *records)
                    onLine.push_back(each ? static_cast<const ExportFieldObjectRecord*>(each)->object : nullptr);
            }
            EXPECT_EQ(record->get(XR_LineOfObjects_objectCount, 2), onLine.size());
            found.push_back(onLine);
        }
        return found;
    }
};

} // namespace

TEST_F(LineRecordsTest, EachLineHoldsTheFieldObjectsOfItsLinePosition)
{
    m_detail->setHeight(720);
    RDFieldObject* right = at(u"right", 2000, 0);
    RDFieldObject* left = at(u"left", 100, 0);
    RDFieldObject* below = at(u"below", 50, 300);
    struct Case {
        const char* what;
        bool sorted;
        int32_t offset;
        std::vector<std::vector<const RDReportObject*>> expected;
    };
    // The object at 300 is nearer to 240 than to 480, yet it belongs to the second line, because
    // here other objects lie above it. Sorting swaps the two objects of the first line, as 100 is
    // left of 2000, and moves nothing between lines. The offset of 1440 must not change the
    // result, since it is added to objects and lines alike.
    const Case cases[] = {
        {"in section order", false, 0, {{right, left}, {below}, {}}},
        {"sorted by left position", true, 0, {{left, right}, {below}, {}}},
        {"below an earlier section", false, 1440, {{right, left}, {below}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines(c.sorted, c.offset), c.expected);
    }
}

TEST_F(LineRecordsTest, AnObjectNearerTheLineThanTheNextJoinsIt)
{
    // Line height 240: lines end at 240, 480 and 720. An object at 250 is
    // past the first line's bottom; nothing else is above it, and it is
    // nearer to 240 than to 480: it goes on the first line. One at 600,
    // as near to 480 as to 720, goes on the second; one at 620 on the
    // third.
    m_detail->setHeight(720);
    RDFieldObject* late = at(u"late", 100, 250);
    RDFieldObject* between = at(u"between", 2000, 600);
    EXPECT_EQ(lines(false, 0), (std::vector<std::vector<const RDReportObject*>>{{late}, {between}, {}}));
    between->setTopLeft(POINT{2000, 620});
    EXPECT_EQ(lines(false, 0), (std::vector<std::vector<const RDReportObject*>>{{late}, {}, {between}}));
}

TEST_F(LineRecordsTest, APictureRecordIsMovedByTheOffset)
{
    RDFieldObject* blob = place(m_report.addDatabaseField(u"orders", u"photo", 14));
    blob->setTopLeft(POINT{300, 120});
    std::unique_ptr<ExportRecord> record;
    // The offset is added to the top only: 120 + 1000 gives 1120, while the left position stays
    // 300.
    ASSERT_EQ(CreatePictureRecord(record, blob, 1000), Status::Ok);
    EXPECT_EQ(record->get(XR_Picture_top, 2), 1120u);
    EXPECT_EQ(record->get(XR_Picture_left, 2), 300u);
    EXPECT_EQ(record->get(XR_Picture_width, 2), 1440u);
    EXPECT_EQ(record->get(XR_Picture_height, 2), 240u);
    EXPECT_EQ(record->get(XR_Picture_kind, 2), 2u) << "a BLOB field";
    ASSERT_NE(record->getRecord(XR_Picture_empty), nullptr);
    EXPECT_EQ(record->getRecord(XR_Picture_empty)->size(), static_cast<uint32_t>(XR_EMPTY_SIZE));
    std::unique_ptr<ExportRecord> none;
    EXPECT_EQ(CreatePictureRecord(none, nullptr, 0), static_cast<uint32_t>(XR_BAD_ARGUMENT));
}
