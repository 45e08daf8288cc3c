// The border format installed as the report objects' border: a box saves
// its border in record 237 inside the object's records and reads it back,
// and its outer bounds follow the border.
#include "objects/drawing/RDBoxObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"

#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>

using namespace reporttest;

namespace {

// The real border with the report's object-format double, for the life of
// the object.
class RealBorderInstalled {
public:
    // setMakers returns the makers it replaces, and both are kept for the destructor. The border
    // makers are cleared first and the real ones put in by the body.
    RealBorderInstalled()
        : m_objectFormats(RDReportObjectFormatInterface::setMakers(
              &DoubleMakers<RDReportObjectFormatInterface, ObjectFormatDouble>::makers)),
          m_borders(RDAdornmentTypeInterface::setMakers(nullptr))
    {
        RDAdornmentType::installMakers();
    }
    ~RealBorderInstalled()
    {
        RDAdornmentTypeInterface::setMakers(m_borders);
        RDReportObjectFormatInterface::setMakers(m_objectFormats);
    }
    // A copy would put the former makers back twice.
    RealBorderInstalled(const RealBorderInstalled&) = delete;
    RealBorderInstalled& operator=(const RealBorderInstalled&) = delete;

private:
    const RDFormatMakers<RDReportObjectFormatInterface>* m_objectFormats;
    const RDFormatMakers<RDAdornmentTypeInterface>* m_borders;
};

class AdornmentTypeInReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    // Declared before the report, so the real border makers are in place when the report is built
    // and stay until it is gone.
    RealBorderInstalled m_installed;
    TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST_F(AdornmentTypeInReportTest, ABoxSavesItsRealBorderAndReadsItBack)
{
    auto* box = new RDBoxObject(m_detail, 1000, 500, m_detail, 2000, 900, 0, 20, 0, false, 0xFFFFFFFF, true, false);
    box->setBounds(RECT{1000, 500, 2000, 900});
    m_detail->addObject(box);
    auto* border = dynamic_cast<RDAdornmentType*>(box->getDesignAdornmentType());
    ASSERT_NE(border, nullptr) << "a new object gets the installed border";
    // Lines outside the object, off it by the gap.
    border->setBorderMode(RDAdornmentTypeInstance::OutsideMode);
    border->setGapEnabled(1);
    border->setLeftLineStyle(RDAdornmentTypeInstance::DoubleLine);
    border->setBottomLineStyle(RDAdornmentTypeInstance::SingleLine);
    border->setHasDropShadow(1);
    // The top byte is zero because reading a record clears it; another value would not compare
    // equal afterwards.
    border->setBackColor(0x00C0FFEE);
    border->setCorners(120, 80);
    // With the default width of 20 the gap is 20 and a double line takes 60, so the left moves by
    // 80. The right has no line and moves by the gap and the shadow of 60; the bottom adds a
    // single line, 20 + 20 + 60.
    const RECT outer = box->getOuterBounds();
    EXPECT_EQ(outer.left, 1000 - 80);
    EXPECT_EQ(outer.right, 2000 + 20 + 60) << "the shadow's gap and the shadow";
    EXPECT_EQ(outer.bottom, 900 + 40 + 60);

    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        // A failed store returns its status and leaves the sentinel unwritten.
        uint32_t status = box->store(archive);
        return status ? status : writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> read(made);
    // The sentinel comes next only if the object's reader took exactly the records that the writer
    // made.
    expectSentinel(*reader);
    auto* readBorder = dynamic_cast<RDAdornmentType*>(read->getDesignAdornmentType());
    ASSERT_NE(readBorder, nullptr);
    EXPECT_TRUE(readBorder->hasSameValues(*border));
    EXPECT_EQ(read->getOuterBounds().bottom, outer.bottom);
}

TEST_F(AdornmentTypeInReportTest, AnInstanceBorderIsACountedCopyTheDesignKeepsItsValues)
{
    auto* box = new RDBoxObject(m_detail, 0, 0, m_detail, 600, 300, 0, 20, 0, false, 0xFFFFFFFF, true, false);
    box->setBounds(RECT{0, 0, 600, 300});
    m_detail->addObject(box);
    RDAdornmentType changed;
    changed.setTopLineStyle(RDAdornmentTypeInstance::DashLine);
    // Instance mode has to be entered first, so that setAdornmentType stores the border as an
    // instance value and leaves the design border alone.
    m_detail->enterInstanceMode();
    ASSERT_EQ(box->setAdornmentType(changed), Status::Ok);
    const RDAdornmentTypeInterface* instance = box->getAdornmentType();
    // Two different borders: the instance one has the dashed top, while the design one still has
    // no line.
    ASSERT_NE(instance, box->getDesignAdornmentType());
    EXPECT_EQ(instance->getLineStyle(RDAdornmentTypeInterface::Top), 3u);
    EXPECT_EQ(box->getDesignAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Top), 0u);
    // The copy goes with the instance values (the sanitizer sees a leak or
    // a double deletion).
    box->clearInstanceValues();
    // Without an instance value the getter falls back to the design border, the same pointer and
    // not an equal copy.
    EXPECT_EQ(box->getAdornmentType(), box->getDesignAdornmentType());
}

} // namespace
