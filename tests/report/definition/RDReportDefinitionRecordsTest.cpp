/*
 * Checks how a report definition's header, multi-column layout, report part bookmark and selection
 * formula are written as records and read back. Tests that write records do so into a byte buffer
 * and reopen it with a reader; round trips of the definition load into a second report, so a value
 * can only have come from the bytes. A sentinel written behind a record and expected after reading
 * it shows that the reader consumed exactly that record. Records of older length are built by
 * hand, and the last test needs no archive, as it looks only at which formula would be stored.
 */
#include "report/objects/RDReportPartBookmark.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// Holds the report that serves as the source of the written records.
class DefinitionRecordsTest : public ReportTest {
protected:
    // A definition whose every record-102 member differs from its default.
    void fillEveryField(RDReportDefinition& definition)
    {
        definition.setReportKind(2);
        definition.setCreationWizardKind(200);
        definition.setReportStyle(7);
        // Four unlike values, so swapped sides would be noticed: a plain margin, the marker for
        // one that is not set, a negative one and one too large for 16 bits.
        definition.storePageMargins({720, NotSetMargin, -5, 100000});
        definition.setCompatibilityFlag(0);
        definition.setSuppressPrintingIfNoRecords(true);
        definition.setShowAllHeadersOnDrillDown(true);
        definition.setTextCompatibility(3);
        definition.setFontSizePercent(90);
        definition.setAlwaysSortLocally(true);
        definition.setDisplayAlertsOnRefresh(false);
        definition.setPageWidthMultiplier(4);
        definition.setXmlUseObjectNames(true);
        definition.setXmlOption(1);
        definition.setXmlNumber(300);
        definition.setXmlText(u"xml text");
        definition.setReservedOption(5);
        definition.setRescaleMarginsWithPrinter(1);
        // The link is a small object of its own with three texts, so the round trip has to rebuild
        // a nested bookmark and not just plain numbers.
        auto* bookmark = new RDReportPartBookmark(&definition, nullptr);
        bookmark->setReportURI(u"uri://report");
        bookmark->setReportObjectName(u"Field1");
        bookmark->setDataContext(u"{?context}");
        definition.setReportPartLink(bookmark);
        definition.setVerifyStoredProceduresPending(1);
        definition.setRetainOriginalImageColorDepth(true);
        definition.setConvertReportPartLinks(0);
    }

    static constexpr int32_t NotSetMargin = RDReportDefinition::NotSet;
    TestReport m_report;
};

TEST_F(DefinitionRecordsTest, HeaderRecordRoundTripsEveryField)
{
    fillEveryField(*m_report.definition);
    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [this](CSRecordArchive& archive) {
        // The first failing status is passed on and the sentinel is left out, so a write error is
        // not hidden by a later successful write.
        uint32_t status = m_report.definition->storeHeaderRecord(archive, true);
        return status ? status : writeSentinel(archive);
    });
    TestReport other;
    auto reader = readerOf(ArchiveKind::reportFile, &other, bytes);
    // These flags come back beside the definition, not inside it. They tell the caller what the
    // header said about other parts of the report.
    RDStoredDefinitionFlags flags;
    ASSERT_EQ(other.definition->readHeaderRecord(*reader, flags), Status::Ok);
    expectSentinel(*reader);

    const RDReportDefinition& read = *other.definition;
    EXPECT_EQ(read.getReportKind(), 2);
    EXPECT_EQ(read.getCreationWizardKind(), 200);
    EXPECT_EQ(read.getReportStyle(), 7);
    EXPECT_EQ(read.getPageMargins(), (std::array<int32_t, 4>{720, NotSetMargin, -5, 100000}));
    // Mirrors the true given to storeHeaderRecord() above; the remaining three flags come back as
    // 0 for this report.
    EXPECT_EQ(flags.recordSelection, 1);
    EXPECT_EQ(flags.printer, 0);
    EXPECT_EQ(flags.recordSearch, 0);
    EXPECT_EQ(flags.groupSearch, 0);
    // The setters took a mixture of bool and integer values; the getters give back 0 or 1 for the
    // switches.
    EXPECT_EQ(read.getCompatibilityFlag(), 0);
    EXPECT_EQ(read.getSuppressPrintingIfNoRecords(), 1);
    EXPECT_EQ(read.getShowAllHeadersOnDrillDown(), 1);
    EXPECT_EQ(read.getTextCompatibility(), 3);
    EXPECT_EQ(read.getFontSizePercent(), 90);
    EXPECT_EQ(read.getAlwaysSortLocally(), 1);
    EXPECT_EQ(read.getDisplayAlertsOnRefresh(), 0);
    EXPECT_EQ(read.getPageWidthMultiplier(), 4);
    EXPECT_EQ(read.getXmlUseObjectNames(), 1);
    EXPECT_EQ(read.getXmlOption(), 1);
    EXPECT_EQ(read.getXmlNumber(), 300);
    EXPECT_EQ(read.getXmlText(), CString(u"xml text"));
    EXPECT_EQ(read.getReservedOption(), 5);
    EXPECT_EQ(read.getRescaleMarginsWithPrinter(), 1);
    ASSERT_NE(read.getReportPartLink(), nullptr);
    EXPECT_EQ(read.getReportPartLink()->getReportURI(), CString(u"uri://report"));
    EXPECT_EQ(read.getReportPartLink()->getReportObjectName(), CString(u"Field1"));
    EXPECT_EQ(read.getReportPartLink()->getDataContext(), CString(u"{?context}"));
    EXPECT_EQ(read.getVerifyStoredProceduresPending(), 1);
    EXPECT_EQ(read.getRetainOriginalImageColorDepth(), 1);
    EXPECT_EQ(read.getConvertReportPartLinks(), 0);
}

// Writes record 102 by hand with the first `fields` fields of a filled
// definition's layout (20 is the oldest record), so that each cut is an
// older record that ends early.
Bytes headerCutAfter(TestReport& report, int fields)
{
    return writeRecords(ArchiveKind::plain, &report, [fields](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(102, 0x700, 4);
        // Both helpers skip writing once a status is set, so the first error survives to the end
        // and the steps between need no checks of their own.
        auto shortField = [&](int16_t value) { if (!status) status = archive.writeShort(value); };
        auto wordField = [&](uint16_t value) { if (!status) status = archive.writeWord(value); };
        // The twenty fields of the oldest record start here: three packed words, four longs for
        // the margins, eight shorts, one more short and four words (3 + 4 + 8 + 1 + 4). The first
        // and third packed words are the report kind 1 and style 2 that the test reads back.
        for (int32_t value : {1, 3, 2})
            if (!status) status = archive.writePackedWord(value);
        for (int i = 0; i < 4; ++i)
            if (!status) status = archive.writeLong(1440);
        for (int i = 0; i < 8; ++i)
            shortField(0);
        shortField(0);
        for (int i = 0; i < 4; ++i)
            wordField(0);
        // From here on a field is written only if the cut lies behind it. Where the test checks a
        // member, the value differs from that member's default, so a field that was read can be
        // told from one that was absent.
        if (fields >= 21) shortField(1);
        if (fields >= 22) shortField(1);
        if (fields >= 23) wordField(0);
        if (fields >= 24) shortField(1);
        // Fields 25 and 26, the text compatibility and the font percentage, are written as a pair.
        // A cut at 25 would therefore give the same bytes as one at 24, and the table has no such
        // case.
        if (fields >= 26) {
            shortField(2);
            if (!status) status = archive.writeLong(75);
        }
        if (fields >= 27) shortField(1);
        if (fields >= 28) wordField(0);
        if (fields >= 29) shortField(0);
        if (fields >= 30) wordField(3);
        if (!status) status = archive.endRecord();
        return status ? status : writeSentinel(archive);
    });
}

TEST_F(DefinitionRecordsTest, OlderHeaderRecordsKeepTheDefaultsOfTheMissingFields)
{
    // The first member is the cut; the others are the values expected after reading, whether they
    // come from the record or from the defaults.
    struct Case {
        int fields;
        uint16_t suppress;
        uint16_t showAll;
        uint16_t textCompatibility;
        int32_t fontPercent;
        uint16_t sortLocally;
        uint16_t displayAlerts;
        uint16_t widthMultiplier;
    };
    // The row for 20 fields shows the plain defaults: 100 percent, alerts on, width multiplier 1.
    // With 26 fields the record supplies 1, 1, 2 and 75, while sorting, alerts and multiplier
    // still keep their defaults. Going from 22 to 24 changes none of the checked members, but the
    // two added fields must still be consumed.
    const Case cases[] = {
        {20, 0, 0, 0, 100, 0, 1, 1},
        {21, 1, 0, 0, 100, 0, 1, 1},
        {22, 1, 1, 0, 100, 0, 1, 1},
        {24, 1, 1, 0, 100, 0, 1, 1},
        {26, 1, 1, 2, 75, 0, 1, 1},
        {27, 1, 1, 2, 75, 1, 1, 1},
        {29, 1, 1, 2, 75, 1, 0, 1},
        {30, 1, 1, 2, 75, 1, 0, 3},
    };
    for (const Case& c : cases) {
        TestReport writer;
        Bytes bytes = headerCutAfter(writer, c.fields);
        // A fresh report for every cut, so the defaults seen below are not left over from a longer
        // record read earlier.
        TestReport report;
        auto reader = readerOf(ArchiveKind::plain, &report, bytes);
        RDStoredDefinitionFlags flags;
        ASSERT_EQ(report.definition->readHeaderRecord(*reader, flags), Status::Ok) << c.fields;
        // A short record must end the reading at its own end; a reader that went on for the absent
        // fields would eat into the sentinel.
        expectSentinel(*reader);
        const RDReportDefinition& read = *report.definition;
        EXPECT_EQ(read.getReportKind(), 1) << c.fields;
        EXPECT_EQ(read.getReportStyle(), 2) << c.fields;
        EXPECT_EQ(read.getSuppressPrintingIfNoRecords(), c.suppress) << c.fields;
        EXPECT_EQ(read.getShowAllHeadersOnDrillDown(), c.showAll) << c.fields;
        EXPECT_EQ(read.getTextCompatibility(), c.textCompatibility) << c.fields;
        EXPECT_EQ(read.getFontSizePercent(), c.fontPercent) << c.fields;
        EXPECT_EQ(read.getAlwaysSortLocally(), c.sortLocally) << c.fields;
        EXPECT_EQ(read.getDisplayAlertsOnRefresh(), c.displayAlerts) << c.fields;
        EXPECT_EQ(read.getPageWidthMultiplier(), c.widthMultiplier) << c.fields;
        // The longest cut stops before this member and the part link, so both keep their defaults
        // in all rows.
        EXPECT_EQ(read.getConvertReportPartLinks(), 1) << c.fields;
        EXPECT_EQ(read.getReportPartLink(), nullptr) << c.fields;
    }
}

TEST_F(DefinitionRecordsTest, MultiColumnLayoutRoundTripsAndRefusesANewerVersion)
{
    // A reference into the definition, so the assignments below change exactly what
    // storeMultiColumnRecord() writes later.
    RDMultiColumnInfo& info = m_report.definition->getMultiColumnInfo();
    info.name = u"Avery 5160";
    info.secondText = u"Address";
    info.detailWidth = 3780;
    info.detailHeight = 1440;
    info.horizontalGap = 200;
    // A negative gap shows that the sign survives the record.
    info.verticalGap = -1;
    info.printingDirection = 0;
    info.formatGroupsWithMultipleColumns = 1;
    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [this](CSRecordArchive& archive) {
        uint32_t status = m_report.definition->storeMultiColumnRecord(archive);
        return status ? status : writeSentinel(archive);
    });
    TestReport other;
    auto reader = readerOf(ArchiveKind::reportFile, &other, bytes);
    ASSERT_EQ(other.definition->readMultiColumnRecord(*reader), Status::Ok);
    expectSentinel(*reader);
    const RDMultiColumnInfo& read = other.definition->getMultiColumnInfo();
    EXPECT_EQ(read.name, info.name);
    EXPECT_EQ(read.secondText, info.secondText);
    EXPECT_EQ(read.detailWidth, 3780);
    EXPECT_EQ(read.detailHeight, 1440);
    EXPECT_EQ(read.horizontalGap, 200);
    EXPECT_EQ(read.verticalGap, -1);
    EXPECT_EQ(read.printingDirection, 0);
    EXPECT_EQ(read.formatGroupsWithMultipleColumns, 1);

    // Record 108 with version 0x701 and no fields at all. The expected status is BadVersion, so
    // the version has to be judged before the reader asks for a field.
    Bytes newer = writeRecords(ArchiveKind::plain, nullptr, [](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(108, 0x701, 1);
        return status ? status : archive.endRecord();
    });
    TestReport third;
    auto newerReader = readerOf(ArchiveKind::plain, &third, newer);
    EXPECT_EQ(third.definition->readMultiColumnRecord(*newerReader), Status::BadVersion);
}

TEST_F(DefinitionRecordsTest, BookmarkRecordIsEmptyWithoutAnObjectName)
{
    // The object name decides whether a bookmark survives. Without one, a bookmark that has a URI
    // and a data context reads back as null, just as if none had been given.
    struct Case {
        const char* what;
        bool present;
        const char16_t* objectName;
        bool readBack;
    };
    const Case cases[] = {
        {"none", false, u"", false},
        {"no object name", true, u"", false},
        {"object name", true, u"Chart1", true},
    };
    for (const Case& c : cases) {
        // Built in every case; the row without a bookmark simply passes null to the writer
        // instead.
        RDReportPartBookmark bookmark(m_report.definition, nullptr);
        bookmark.setReportURI(u"u");
        bookmark.setReportObjectName(c.objectName);
        bookmark.setDataContext(u"d");
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = RDReportPartBookmark::writeBookmarkRecord(archive, c.present ? &bookmark : nullptr);
            return status ? status : writeSentinel(archive);
        });
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDReportPartBookmark* read = nullptr;
        ASSERT_EQ(RDReportPartBookmark::readBookmarkRecord(*reader, read, m_report.definition, nullptr), Status::Ok) << c.what;
        // The reader returns a new object through a plain pointer. It is owned from here on, so a
        // failing ASSERT further down does not leak it; for an empty record it holds null.
        std::unique_ptr<RDReportPartBookmark> owned(read);
        // The record is written and consumed even when there is no bookmark, so whatever follows
        // it stays in step.
        expectSentinel(*reader);
        ASSERT_EQ(read != nullptr, c.readBack) << c.what;
        if (read) {
            EXPECT_EQ(read->getReportURI(), CString(u"u"));
            EXPECT_EQ(read->getReportObjectName(), CString(c.objectName));
            EXPECT_EQ(read->getDataContext(), CString(u"d"));
            // Reading restores the object's name only; it is not looked up in the report, so there
            // is no object pointer yet.
            EXPECT_EQ(read->getReportObject(), nullptr);
        }
    }
}

TEST_F(DefinitionRecordsTest, StoredRecordSelectionJoinsTheViewTimeSelection)
{
    // The last member tells whether the chosen formula is a new one made for storing, which the
    // caller must delete, or one that the report already holds.
    struct Case {
        const char* what;
        const char16_t* record;
        const char16_t* viewTime;
        const char16_t* stored;
        bool made;
    };
    // When both texts are present they are joined with AND, each in parentheses so that operators
    // inside one cannot bind to the other. In the second row the join is given up and the text is
    // the record selection alone, yet the formula is still a new object. Where one text is empty,
    // the other is used as it stands and nothing is made.
    const Case cases[] = {
        {"both", u"1 > 0", u"2 > 1", u"(1 > 0) AND (2 > 1)", true},
        // The joined text names a field the report lacks and does not
        // compile: the record selection alone is kept.
        {"both, join fails", u"{a} > 1", u"2 > 1", u"{a} > 1", true},
        {"record only", u"1 > 0", u"", u"1 > 0", false},
        {"view-time only", u"", u"2 > 1", u"2 > 1", false},
    };
    for (const Case& c : cases) {
        // Every case gets its own report, since the formulas are added to its fields and set as
        // its selections.
        TestReport report;
        RDFormulaFieldDefinition* record = nullptr;
        {
            auto* formula = new RDFormulaFieldDefinition(report.fields, CString(), RDFormulaFieldDefinition::RecordSelection);
            formula->setFormulaText(c.record, 0);
            ASSERT_TRUE(report.fields->addField(formula));
            report.definition->setSelectionFormula(RDFormulaFieldDefinition::RecordSelection, formula);
            record = formula;
            auto* view = new RDFormulaFieldDefinition(report.fields, CString(), RDFormulaFieldDefinition::ViewTimeSelection);
            view->setFormulaText(c.viewTime, 0);
            ASSERT_TRUE(report.fields->addField(view));
            report.definition->setSelectionFormula(RDFormulaFieldDefinition::ViewTimeSelection, view);
        }
        bool made = false;
        auto* stored = static_cast<RDFormulaFieldDefinition*>(report.definition->chooseStoredRecordSelection(made));
        // Takes ownership only of a formula made for storing. One that belongs to the report must
        // not be deleted here as well. Being declared after the report, the temporary also goes
        // away before the report does.
        std::unique_ptr<RDFormulaFieldDefinition> temporary(made ? stored : nullptr);
        ASSERT_NE(stored, nullptr) << c.what;
        EXPECT_EQ(made, c.made) << c.what;
        EXPECT_EQ(stored->getFormulaText(), CString(c.stored)) << c.what;
        // With a record selection and nothing made, the result must be the very same object and
        // not a copy with equal text. The view-time row is left out, because its record selection
        // is empty and is not the one chosen.
        if (!c.made && c.record[0]) {
            EXPECT_EQ(stored, record) << c.what;
        }
    }
}

} // namespace
