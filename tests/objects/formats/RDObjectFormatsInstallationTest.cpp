// Report objects with the real object format installed (the border is the
// report tests' double), on a box: saving and reading an object keeps its
// format, and an instance copy goes with its last use.
#include "objects/drawing/RDBoxObject.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectKinds.h"
#include "report/sections/RDSection.h"
#include "tests/objects/formats/FormatTestSupport.h"
#include "tests/report/ObjectFormatsDouble.h"

#include <memory>

using namespace objectstest;

namespace {

// Swaps the real object format in for the length of one test and leaves the border double in
// place. Boxes get their format from whichever makers are installed, so the swap comes before
// anything is placed.
class InstalledObjectFormatTest : public FormatTest {
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        // The report tests' environment installed the object format double.
        m_previous = RDReportObjectFormatInterface::setMakers(nullptr);
        // Runs once the double's makers are saved and taken out, so that TearDown can put exactly
        // those back.
        installObjectFormatMakers();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }
    void TearDown() override
    {
        // The earlier makers return before the base fixture is taken down, so tests that rely on
        // the double find it installed again.
        RDReportObjectFormatInterface::setMakers(m_previous);
        FormatTest::TearDown();
    }

    // The detail section owns the box. A test that wants to delete it itself has to remove it from
    // the section first.
    RDBoxObject* placeBox()
    {
        auto* box = new RDBoxObject(m_detail, 100, 200, m_detail, 900, 400, 1, 20, 0, false, 0xFFFFFFFF, true, false);
        box->setBounds(RECT{100, 200, 900, 400});
        m_detail->addObject(box);
        return box;
    }

    RDSection* m_detail = nullptr;

private:
    const RDReportObjectFormatInterface::Makers* m_previous = nullptr;
};

TEST_F(InstalledObjectFormatTest, AnObjectSavesAndReadsBackItsRealFormat)
{
    RDBoxObject* box = placeBox();
    // The cast succeeds only for the real class, so a null here means the box was made with other
    // makers.
    auto* format = dynamic_cast<RDReportObjectFormat*>(box->getDesignObjectFormat());
    ASSERT_NE(format, nullptr);
    format->setHyperlinkKind(0);
    format->setHyperlinkText(CString(u"http://example.invalid"));
    format->setToolTipTextValue(CString(u"tip"));
    format->setCanGrowFlag(1);
    // The format takes its own use of the formula. The fixture holds the creation use until
    // TearDown, so the formula survives the box deleted below and can be found when the record is
    // read.
    format->setConditionFormula(conditionFormula(u"grow", 57), 57);
    reporttest::Bytes bytes = reporttest::writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        uint32_t status = box->store(archive);
        return status ? status : reporttest::writeSentinel(archive);
    });
    // Removing the box only takes it out of the section's list, so it is deleted separately. It is
    // gone before reading begins, and what is checked afterwards can come only from the bytes.
    ASSERT_TRUE(m_detail->removeObject(box));
    delete box;

    auto reader = reporttest::readerOf(ArchiveKind::plain, &m_report, bytes);
    RDReportObject* made = nullptr;
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> read(made);
    reporttest::expectSentinel(*reader);
    auto* readFormat = dynamic_cast<RDReportObjectFormat*>(read->getDesignObjectFormat());
    ASSERT_NE(readFormat, nullptr);
    EXPECT_EQ(text(readFormat->getHyperlinkText()), u"http://example.invalid");
    EXPECT_EQ(text(readFormat->getToolTipText()), u"tip");
    EXPECT_TRUE(readFormat->canGrow());
    EXPECT_TRUE(readFormat->hasGeometryConditionFormula());
    CString tip;
    // Asked through the object rather than its format, the tip must be the stored text.
    EXPECT_TRUE(read->getToolTipText(tip));
    EXPECT_EQ(tip, CString(u"tip"));
}

TEST_F(InstalledObjectFormatTest, AnInstanceCopyGoesWithItsLastUseAndTheDesignStays)
{
    RDBoxObject* box = placeBox();
    RDReportObjectFormat changed;
    changed.setHyperlinkKind(2);
    m_detail->enterInstanceMode();
    // In instance mode the box takes a copy of the local format. It holds the only use of that
    // copy, and the copy is marked to delete itself when that use ends.
    ASSERT_EQ(box->setObjectFormat(changed), Status::Ok);
    EXPECT_EQ(box->getEffectiveHyperlinkKind(), 2u);
    EXPECT_EQ(box->getObjectFormat()->getUseCount(), 1);
    EXPECT_TRUE(box->getObjectFormat()->deletesWhenUnused());
    m_detail->leaveInstanceMode();
    // Clearing releases the last use, which deletes the copy. The kind then goes from 2 back to
    // the design's 6, and the design format, not marked that way, stays.
    box->clearInstanceValues();
    EXPECT_EQ(box->getEffectiveHyperlinkKind(), 6u);
    EXPECT_FALSE(box->getDesignObjectFormat()->deletesWhenUnused());
}

TEST_F(InstalledObjectFormatTest, TheInstalledMakersGiveRealFormatsThatKeepOneUseCount)
{
    ASSERT_TRUE(RDReportObjectFormatInterface::isInstalled());
    RDReportObjectFormatInterface* made = nullptr;
    ASSERT_EQ(RDReportObjectFormatInterface::create(made), Status::Ok);
    auto* format = dynamic_cast<RDReportObjectFormat*>(made);
    ASSERT_NE(format, nullptr);
    // A design format survives a use taken and released...
    EXPECT_EQ(made->addUse(), 1);
    // The format is reached through two base classes. Both have to show the same count, or a use
    // taken through one would be missed by the other.
    EXPECT_EQ(static_cast<RDFormatOptionsBase*>(format)->getUseCount(), 1) << "one count seen from both sides";
    EXPECT_EQ(made->releaseUse(), 0);
    // The count has just dropped to 0 and the format is still used, which holds only because a
    // design format does not delete itself.
    format->setHyperlinkKind(0);
    format->setHyperlinkText(CString(u"http://w"));
    // ...and its record reads back through the makers.
    RDReportObjectFormatInterface* read = nullptr;
    roundTrip(ArchiveKind::reportFile, [&](CSRecordArchive& archive) { return made->store(archive); },
        [&](CSRecordArchive& archive) { return RDReportObjectFormatInterface::createFromRecord(archive, read); });
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(text(read->getHyperlinkText()), u"http://w");
    // A clone handed to its users goes with its last use.
    RDReportObjectFormatInterface* copy = made->clone();
    ASSERT_NE(copy, nullptr);
    copy->deleteWithLastUse();
    copy->addUse();
    // This release deletes the clone, so it must not be touched or deleted again. The other two
    // formats were never marked that way and are deleted by hand.
    copy->releaseUse();
    delete read;
    delete made;
}

} // namespace
