// The definition export's layout records of the picture objects: 39 for a
// graphic object (which has no base name, so stays unnamed), 45 for an OLE object, 41 (with the field's name) for a
// BLOB field object.
#include "foundation/records/CSRecordArchive.h"
#include "tests/objects/pictures/PictureObjectTestSupport.h"

#include <memory>

namespace {

using reporttest::ArchiveKind;
using reporttest::Bytes;

class GraphicLayoutRecordTest : public picturetest::PictureObjectTest {};

// Each object is written as one record and read back field by field. The reader only moves
// forward, so the order of the reads below is the record's layout, and a failed read ends the test
// because the later ones would start at the wrong place.
TEST_F(GraphicLayoutRecordTest, EachKindWritesItsRecordWithLayoutTipAndName)
{
    RDFormulaFieldDefinition* photo = pictureField(u"Photo");
    struct Case {
        const char* what;
        RDGraphicObject* object;
        uint16_t tag;
        // Null means that the record has no field name string, and the read is skipped. A BLOB
        // object without a field still writes the string, so its entry is not null.
        const char16_t* fieldName;
        bool named;
    };
    const Case cases[] = {
        {"graphic", new RDGraphicObject(m_detail), 39, nullptr, false},
        {"OLE", new RDOleObject(m_detail, staticItem()), 45, nullptr, true},
        {"BLOB", new RDBlobFieldObject(m_detail, photo), 41, u"Photo", true},
        {"BLOB without a field", new RDBlobFieldObject(m_detail, nullptr), 41, u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The edges are left, top, right and bottom, while the record holds position and size:
        // 1560 - 120 gives the width 1440, and 960 - 240 the height 720.
        c.object->setBounds(RECT{120, 240, 1560, 960});
        m_detail->addObject(c.object);
        Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, &m_report,
            [&](CSRecordArchive& archive) { return c.object->writeLayout(archive); });
        auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
        uint16_t tag = 0;
        uint16_t version = 0;
        uint32_t length = 0;
        ASSERT_EQ(reader->readRecordHeader(tag, version, length), Status::Ok);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(version, 0x550);
        int32_t x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(reader->readPackedLong(x), Status::Ok);
        ASSERT_EQ(reader->readPackedLong(y), Status::Ok);
        ASSERT_EQ(reader->readPackedPair(width, height), Status::Ok);
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, 240);
        EXPECT_EQ(width, 1440);
        EXPECT_EQ(height, 720);
        int32_t l = 0, t = 0, r = 0, b = 0;
        // Read only to get past the rectangle; its values are not compared.
        ASSERT_EQ(reader->readPackedRect(l, t, r, b), Status::Ok);
        CString text;
        if (c.fieldName) {
            ASSERT_EQ(reader->readString(text), Status::Ok);
            EXPECT_EQ(text, CString(c.fieldName));
        }
        CString tip;
        // Naming the base class switches off virtual dispatch, so an override in a picture class
        // is not called.
        static_cast<void>(c.object->RDReportObject::getToolTipText(tip));
        ASSERT_EQ(reader->readString(text), Status::Ok);
        EXPECT_EQ(text, tip) << "the format's tip, not the kind's own";
        ASSERT_EQ(reader->readString(text), Status::Ok);
        EXPECT_EQ(!text.IsEmpty(), c.named) << "a kind with a base name is named when unnamed";
        // The object is asked after the writing, so a name made up for the record must also have
        // been kept by the object.
        EXPECT_EQ(text, c.object->getName());
        // Nothing may follow the name, so a field added to the record needs a matching read above.
        EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
    }
}

} // namespace
