// The field object of a grid cell: records 161 and 162 around the field
// object's, what it leaves to the grid object (its size, its removal, the
// highlighting of the whole grid) and what it may not do on its own.
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <vector>

using namespace fieldobjecttest;

namespace {

// A grid object reduced to what its field objects ask of it; it owns the
// objects given to it.
class CellGridStandIn : public RDReportObject, public RDFieldObjectGridHost {
public:
    explicit CellGridStandIn(RDSection* section) : RDReportObject(section) {}
    ~CellGridStandIn() override
    {
        // Cell objects die with the grid object. One that a test holds in a unique_ptr must not be
        // added to `owned`, or it would be deleted twice.
        for (RDReportObject* object : owned)
            delete object;
    }
    int32_t resizeContainedObject(RDReportObject* object, const RECT& rectangle) override
    {
        // Notes the request and leaves the object as it is, so a test can see that the object does
        // not change its own size.
        resized.push_back({object, rectangle});
        return 1;
    }
    void updateGroupTypesInHighlighting() override { ++typeUpdates; }
    // This query and the next one answer that there is no group.
    bool getGroupValueTypeByAlias(const CString&, int32_t&) const override { return false; }
    RDFieldDefinition* getGroupingField(bool, int32_t) const override { return nullptr; }

    struct Resize {
        RDReportObject* object;
        RECT rectangle;
    };
    std::vector<RDReportObject*> owned;
    std::vector<Resize> resized;
    int32_t typeUpdates = 0;
};

class FieldObjectInCrossTabTest : public FieldObjectTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the report and the section used below are its own. The
        // grid object has to exist before cellObject() is called, which passes it on to each cell.
        FieldObjectTest::SetUp();
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_grid = new CellGridStandIn(m_detail);
        m_grid->setBounds(RECT{0, 0, 4000, 2000});
        m_detail->addObject(m_grid);
    }

    RDFieldObjectInCrossTab* cellObject()
    {
        auto* object = new RDFieldObjectInCrossTab(m_detail, m_amount, 300, 400, nullptr, font(), 0x0000C0, m_grid);
        object->setWidth(1200);
        object->setHeight(240);
        m_grid->owned.push_back(object);
        return object;
    }

    Bytes saveCell(RDFieldObjectInCrossTab& object) { return save(object); }

    std::unique_ptr<RDFieldObjectInCrossTab> loadCell(const Bytes& bytes, uint32_t expected = 0)
    {
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDFieldObjectInCrossTab* read = nullptr;
        EXPECT_EQ(RDFieldObjectInCrossTab::createFromRecord(*reader, m_grid, read), expected);
        // After a good read the reader has to stand right behind the object's records; a byte too
        // many or too few would miss the sentinel.
        if (expected == 0)
            reporttest::expectSentinel(*reader);
        EXPECT_EQ(read != nullptr, expected == 0);
        // The object read is not in the grid's `owned` list, so the caller owns it.
        return std::unique_ptr<RDFieldObjectInCrossTab>(read);
    }

    RDFieldDefinition* m_amount = nullptr;
    CellGridStandIn* m_grid = nullptr;
};

TEST_F(FieldObjectInCrossTabTest, RecordsReadBackInsideACellForTheGridObject)
{
    RDFieldObjectInCrossTab* written = cellObject();
    // Can grow and the name are set so that their absence after the read proves something.
    written->getDesignObjectFormat()->setCanGrow(true);
    ASSERT_TRUE(written->setName(CString(u"CellAmount")));
    const Bytes bytes = saveCell(*written);
    // Record 161 holds record 159.
    ASSERT_GE(bytes.size(), 4u);
    // The tag is the low ten bits of the first two bytes, high byte first; the six bits above it
    // are masked off.
    EXPECT_EQ(((bytes[0] << 8) | bytes[1]) & 0x3FF, RDFieldObjectInCrossTab::CrossTabRecordTag);

    std::unique_ptr<RDFieldObjectInCrossTab> read = loadCell(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getField(), m_amount);
    EXPECT_EQ(read->getGridObject(), m_grid);
    EXPECT_EQ(read->getContainingGrid(), m_grid);
    EXPECT_EQ(read->getSection(), m_grid->getSection());
    EXPECT_EQ(read->getTopLeft().x, 300);
    EXPECT_EQ(read->getWidth(), 1200);
    EXPECT_FALSE(read->getDesignObjectFormat()->canGrow()) << "can grow is cleared";
    EXPECT_FALSE(read->hasName(CString(u"CellAmount"))) << "the name is made again";
    EXPECT_EQ(dynamic_cast<RDFontColour*>(read->getDesignFontColour())->getColour(), 0x0000C0u);

    // Read again, the object writes what it read.
    const Bytes again = saveCell(*read);
    std::unique_ptr<RDFieldObjectInCrossTab> second = loadCell(again);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(saveCell(*second), again);
}

TEST_F(FieldObjectInCrossTabTest, DamagedOrForeignRecordsAreRefused)
{
    RDFieldObjectInCrossTab* written = cellObject();
    // Written straight from store(), so the last byte belongs to the object's own records and
    // cutting it damages record 162.
    const Bytes whole = reporttest::writeRecords(ArchiveKind::reportFile, &m_report,
        [&](CSRecordArchive& archive) { return written->store(archive); });
    RDFieldObject plain(m_detail, m_amount, font(), 0, false);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"cut inside record 159", Bytes(whole.begin(), whole.begin() + 20)},
        {"cut inside record 162", Bytes(whole.begin(), whole.end() - 1)},
        {"a plain field object", save(plain)},
        {"nothing", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, c.bytes);
        RDFieldObjectInCrossTab* read = nullptr;
        EXPECT_NE(RDFieldObjectInCrossTab::createFromRecord(*reader, m_grid, read), Status::Ok);
        // Frees the object if one comes back against expectation; `read` keeps its value for the
        // check below.
        std::unique_ptr<RDFieldObjectInCrossTab> kept(read);
        EXPECT_EQ(read, nullptr);
    }
}

TEST_F(FieldObjectInCrossTabTest, ItStaysInItsGridAndResizesThroughIt)
{
    RDFieldObjectInCrossTab* object = cellObject();
    EXPECT_EQ(object->getObjectTypeCode(), 11);
    EXPECT_TRUE(object->isFieldObjectInCrossTab());
    EXPECT_FALSE(object->canMove());
    EXPECT_FALSE(object->supportsCanGrow());
    EXPECT_FALSE(object->isFreeStanding());
    EXPECT_FALSE(object->usesFormatPainter());
    EXPECT_TRUE(object->canResize());
    // The lock is set on the grid object's format and not on the cell's, so the cell has to ask
    // its grid.
    dynamic_cast<RDReportObjectFormat*>(m_grid->getDesignObjectFormat())->setSizeLocked(1);
    EXPECT_FALSE(object->canResize()) << "the grid object's size lock holds for its cells";

    object->setSize(SIZE{900, 300});
    ASSERT_EQ(m_grid->resized.size(), 1u);
    EXPECT_EQ(m_grid->resized[0].object, object);
    // The request joins the object's position with the new size: right is 300 + 900 = 1200 and
    // bottom is 400 + 300 = 700.
    const RECT& asked = m_grid->resized[0].rectangle;
    EXPECT_EQ(asked.left, 300);
    EXPECT_EQ(asked.top, 400);
    EXPECT_EQ(asked.right, 1200);
    EXPECT_EQ(asked.bottom, 700);
    EXPECT_EQ(object->getWidth(), 1200) << "the grid decides the size";
}

TEST_F(FieldObjectInCrossTabTest, ItsFieldsHintsReachTheGridObject)
{
    RDFieldObjectInCrossTab* object = cellObject();
    // A changed value type leaves the grid in place and just has it update its group types once.
    object->update(m_amount, RDFieldDefinitionInterface::ValueTypeChangedHint, nullptr);
    EXPECT_EQ(m_grid->typeUpdates, 1);
    // This hint takes the grid object out of the section, and the cell goes with it. Neither may
    // be used afterwards, so the loop compares pointers without following `m_grid`.
    object->update(m_amount, 2, nullptr);
    // The grid object, and the object with it, left the section.
    for (int32_t i = 0; i < m_detail->getObjectCount(); ++i)
        EXPECT_NE(m_detail->getObject(i), static_cast<RDReportObject*>(m_grid));
}

} // namespace
