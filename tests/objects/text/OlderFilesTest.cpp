// What reading a text from an older report file adjusts: font sizes when
// the report asks for it, and the growing of a text that waits for the
// total page count.
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDFieldElement.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "tests/objects/text/TextObjectTestSupport.h"

#include <memory>

using namespace texttest;
using reporttest::ArchiveKind;
using reporttest::Bytes;

namespace {

// Writes text objects to a record archive and reads them back with the document set to an older
// version, to see what the reading changes.
class OlderFilesTest : public TextObjectTest {
protected:
    // The real formats for the test's objects (the report tests' doubles may
    // be installed), all three put back as they were afterwards: a font and
    // colour format left real would reach the tests run after these.
    void SetUp() override
    {
        // setMakers returns the makers that were in place, which are kept for TearDown. This comes
        // before the base class's SetUp, so that whatever is made there already gets the real
        // formats.
        m_objectFormats = RDReportObjectFormatInterface::setMakers(nullptr);
        m_borders = RDAdornmentTypeInterface::setMakers(nullptr);
        m_fontColours = RDFontColourInterface::setMakers(nullptr);
        installObjectFormatMakers();
        TextObjectTest::SetUp();
    }
    void TearDown() override
    {
        // The base class cleans up first, while the makers its objects were created with are still
        // installed.
        TextObjectTest::TearDown();
        RDReportObjectFormatInterface::setMakers(m_objectFormats);
        RDAdornmentTypeInterface::setMakers(m_borders);
        RDFontColourInterface::setMakers(m_fontColours);
    }

    // Stores the object, reads it back as if the file had the given version, and returns the copy,
    // which the caller owns. Null comes back when nothing was read, so callers check before using
    // it.
    std::unique_ptr<RDReportObject> roundTripAsVersion(RDReportObject& object, uint16_t major, uint16_t minor)
    {
        const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &m_report,
            [&](CSRecordArchive& archive) { return object.store(archive); });
        // Set only after the writing: the record is written under the version the document had,
        // and only the reader sees the older one.
        m_report.document->setVersion(major, minor, 0);
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDReportObject* read = nullptr;
        // EXPECT, so that a failed read still reaches the next line, which puts the current
        // version back for the following case.
        EXPECT_EQ(createObjectFromRecord(*reader, m_section, read), 0u);
        m_report.document->setVersion(RDReportDocument::CurrentVersionMajor, RDReportDocument::CurrentVersionMinor, 0);
        return std::unique_ptr<RDReportObject>(read);
    }
    // The object must be a text object with at least one paragraph holding one element, as neither
    // the cast nor the indices are checked. A missing font gives -1, which matches no expected
    // size.
    static int32_t firstFontSize(const RDReportObject& object)
    {
        const auto& text = static_cast<const RDTextObject&>(object);
        const LogicalFont* font = text.getParagraph(0)->getElement(0)->getFontColour().getFont();
        return font ? font->getSize() : -1;
    }

private:
    const RDReportObjectFormatInterface::Makers* m_objectFormats = nullptr;
    const RDAdornmentTypeInterface::Makers* m_borders = nullptr;
    const RDFontColourInterface::Makers* m_fontColours = nullptr;
};

// The percentage applies only when the file is older than 8 and the report's text compatibility is
// on: 200 * 90 / 100 = 180. If either condition is missing, the size stays 200.
TEST_F(OlderFilesTest, FontsOfFilesBefore8AreSizedByTheReportsPercentage)
{
    struct Case {
        const char* name;
        uint16_t major;
        uint16_t compatibility;
        int32_t size;
    };
    const Case cases[] = {
        {"version 7 with the adjustment", 7, 1, 180},
        {"version 7 without it", 7, 0, 200},
        {"version 8 with it", 8, 1, 200},
    };
    for (const Case& c : cases) {
        RDTextObject* object = textObject(u"sized", font(u"Liberation Sans", 200));
        // Both settings belong to the report definition, not to the object, and must be in place
        // before the reading that uses them.
        m_report.definition->setTextCompatibility(c.compatibility);
        m_report.definition->setFontSizePercent(90);
        std::unique_ptr<RDReportObject> read = roundTripAsVersion(*object, c.major, 0);
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(firstFontSize(*read), c.size) << c.name;
    }
}

TEST_F(OlderFilesTest, AGrowingTextWithTheTotalPageCountStopsGrowingInFilesUpTo80)
{
    RDSpecialVarFieldDefinition* pageCount = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::TotalPageCount, pageCount), 0u);
    struct Case {
        const char* name;
        uint16_t major;
        uint16_t minor;
        bool withPageCount;
        bool grows;
    };
    // Growing is lost only when both conditions hold: version 8.0 or lower, and a total page count
    // in the text. The last two cases each remove one of them.
    const Case cases[] = {
        {"8.0 with the page count", 8, 0, true, false},
        {"7.0 with the page count", 7, 0, true, false},
        {"8.5 with the page count", 8, 5, true, true},
        {"8.0 without it", 8, 0, false, true},
    };
    for (const Case& c : cases) {
        RDTextObject* object = textObject(u"Page count: ");
        if (c.withPageCount) {
            // "Page count: " is 12 characters long, so the field goes at its end.
            ASSERT_EQ(object->insertFieldElement(pageCount, font(), 0, 12), 0u) << c.name;
        }
        auto* format = dynamic_cast<RDReportObjectFormat*>(object->getDesignObjectFormat());
        ASSERT_NE(format, nullptr);
        // Set before the object is written, so the record says that it grows and a false result
        // can only come from the reading.
        format->setCanGrowFlag(1);
        std::unique_ptr<RDReportObject> read = roundTripAsVersion(*object, c.major, c.minor);
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(read->isGrowable(), c.grows) << c.name;
    }
}

// No file is read here; secondRefresh() alone brings the defaults back.
TEST_F(OlderFilesTest, EditedDefaultFieldFormatsReachFieldsThatUseTheSystemDefaults)
{
    RDFormulaFieldDefinition* field = m_report.addFormula(u"Amount");
    RDTextObject* object = textObject(u"x");
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 1), 0u);
    ASSERT_EQ(object->insertFieldElement(field, font(), 0, 3), 0u);
    // The field is a string: its string sub-format is the one the defaults
    // set.
    RDFieldFormat& kept = object->getFieldElement(1)->getFieldFormat();
    // Both fields get the same indent of 720, so this flag is the only difference between them.
    // With it off, the refresh leaves 720; with it left as it was, the indent returns to 0.
    kept.getCommonFormat().setUseSystemDefaults(0);
    kept.getStringFormat().setLeftIndent(720);
    RDFieldFormat& following = object->getFieldElement(0)->getFieldFormat();
    following.getStringFormat().setLeftIndent(720);
    object->secondRefresh();
    EXPECT_EQ(following.getStringFormat().getLeftIndent(), 0) << "the defaults came back";
    EXPECT_EQ(kept.getStringFormat().getLeftIndent(), 720) << "a format of its own stays";
}

} // namespace
