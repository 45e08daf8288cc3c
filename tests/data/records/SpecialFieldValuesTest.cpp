// The special values behind the constant database values of the constant
// record: their places by kind order and size, what each kind holds for a
// main report and a subreport, long texts, the print and data dates and
// times, the print date and time refresh, and failures.
#include "data/records/DSSpecialFieldValues.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/data/records/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

using Kind = RDSpecialVarFieldDefinition;
using recordtest::textOf;

// The special values start two bytes after this length, so the first offset expected throughout is
// 40 + 2 = 42, however many special fields a test uses.
constexpr uint32_t kConstantDatabaseLength = 40;
// Stands for an unknown data date or time. It has the same 32 bits as the -1 that the document
// returns for an unset print date or time.
constexpr uint32_t kNone = 0xFFFFFFFF;

// The data source's side, over the record test's fake data source.
class SpecialHost final : public DSSpecialFieldHost {
public:
    // Keeps a reference to the source and a plain pointer to the definition and owns neither, so
    // both must outlive the host's use. A test may point `definition` at another report before it
    // builds.
    SpecialHost(RDReportDefinition* definition, recordtest::FakeRecordDataSource& source)
        : definition(definition), source(source)
    {
    }
    RDReportDefinition* getSpecialFieldDefinition() override { return definition; }
    DSConstantRecord* getSpecialFieldRecord() override { return &source.constant; }
    uint32_t getConstantDatabaseLength() override { return kConstantDatabaseLength; }
    uint32_t getDataDate() override { return dataDate; }
    uint32_t getDataTime() override { return dataTime; }
    // Called from two sides: a test sets the known data date and time here before a build, and the
    // build writes back the ones it settled on. After a build the two fields therefore hold
    // results, no longer the test's input.
    void setDataDateTime(uint32_t date, uint32_t time) override
    {
        dataDate = date;
        dataTime = time;
    }
    bool isFirstReadFromDatabase() override { return firstRead; }
    // Despite its name this hands out the field's index in the constant row. The return value is
    // the status, and `index` is left unchanged on both failure paths.
    uint32_t getSpecialFieldOffset(RDFieldDefinition* field, uint16_t& index) override
    {
        // Lets a test make the lookup of one chosen field fail while the others still succeed. The
        // default null matches no field that a test has created.
        if (failingField == field)
            return ReportError(Status::NotSupported);
        const auto found = source.items.find(field);
        if (found == source.items.end())
            return ReportError(Status::NotSupported);
        index = found->second->getFieldNumber();
        return Status::Ok;
    }
    // Counted so that the failure tests can check that a failed build or refresh asks for the
    // cleanup exactly once.
    void dataSourceErrorCleanup() override { ++cleanups; }

    RDReportDefinition* definition;
    recordtest::FakeRecordDataSource& source;
    uint32_t dataDate = kNone;
    uint32_t dataTime = kNone;
    bool firstRead = false;
    RDFieldDefinition* failingField = nullptr;
    int32_t cleanups = 0;
};

class SpecialFieldValuesTest : public recordtest::RecordTest {
protected:
    // The base fixture goes first because the lines below already use its source and report.
    void SetUp() override
    {
        RecordTest::SetUp();
        // With the clock pinned, values taken from "now" can be compared exactly: the date is 14
        // March 2026 and the time 09:26:53.
        EngineClock::setFixedTime(EngineClockReading{2026, 3, 14, 9, 26, 53});
        // Two constant database values come first in the row.
        m_source->addItem(m_source->constantRow, databaseField(u"Company", DSValueType::String, 20), 0);
        m_source->addItem(m_source->constantRow, databaseField(u"Rate", DSValueType::Number), 1);
        m_source->layout.constantCount = 2;
        m_host = std::make_unique<SpecialHost>(m_report.definition, *m_source);
    }
    // The host refers to the base fixture's source and report, so it goes before they are torn
    // down. The clock is set through static calls and would stay pinned for later tests if it were
    // not put back.
    void TearDown() override
    {
        m_host.reset();
        EngineClock::useSystemTime();
        RecordTest::TearDown();
    }

    // The report uses the special field of `kind`: the field manager has it
    // and the constant row an item for it.
    RDFieldDefinition* use(uint32_t kind, RDFieldManager* manager = nullptr)
    {
        // A null `manager` means the main report's field manager; the subreport test passes its
        // own.
        RDSpecialVarFieldDefinition* field = nullptr;
        EXPECT_EQ((manager ? manager : m_report.fields)->createSpecialVarField(kind, field), Status::Ok);
        // The current item count becomes the new field's index: SetUp took 0 and 1, so the first
        // special field gets 2, the next 3. The layout's count is read again afterwards so that it
        // includes the new item.
        m_source->addItem(m_source->constantRow, field, static_cast<uint16_t>(m_source->constantRow.items.size()));
        m_source->layout.constantCount = static_cast<uint16_t>(m_source->constantRow.items.size());
        // Using the same kind twice in one test would leave the helpers below looking at the later
        // field alone.
        m_fields[kind] = field;
        return field;
    }
    void useAll()
    {
        for (const uint32_t kind : DSSpecialFieldValues::constantKinds())
            use(kind);
    }
    // Goes through the fake source's own item map and not through the host, so it still works
    // while `failingField` makes the host's lookup fail. A kind that was not passed to `use` makes
    // `at` throw.
    uint16_t indexOf(uint32_t kind) const { return m_source->items.at(m_fields.at(kind))->getFieldNumber(); }
    // The offsets are those the record holds now, so this is meaningful after a build. A field
    // without a value can still have an offset.
    uint32_t offsetOf(uint32_t kind) const { return record().getRowOffsets().at(indexOf(kind)); }
    DSConstantRecord& record() const { return m_source->constant; }
    // The stored 4-byte value of `kind`; none when no value is stored.
    std::optional<uint32_t> numberOf(uint32_t kind) const
    {
        uint32_t size = 0;
        // A null pointer means that no value is stored, which differs from a stored zero: the user
        // ID reads as 0, a missing creation date as none.
        const auto* bytes = static_cast<const uint8_t*>(record().getRowValue(indexOf(kind), size));
        if (!bytes)
            return std::nullopt;
        EXPECT_EQ(size, 4u);
        // Puts the little-endian bytes together one by one, which needs no alignment. For 3600 the
        // bytes are 0x10, 0x0E, 0, 0, giving 16 + 14 * 256. The top byte is widened to unsigned
        // first, since shifting a promoted int by 24 could reach the sign bit.
        return static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24);
    }
    // The stored text of `kind`; none when no value is stored.
    std::optional<std::u16string> textOfKind(uint32_t kind) const
    {
        uint32_t size = 0;
        const void* bytes = record().getRowValue(indexOf(kind), size);
        if (!bytes)
            return std::nullopt;
        std::u16string text = textOf(bytes);
        // The stored size covers the terminator at two bytes a character, so "Sales" takes (5 + 1)
        // * 2 = 12 bytes.
        EXPECT_EQ(size, (text.size() + 1) * 2);
        return text;
    }
    // Creates the summary information on first use. A test that needs a document without any must
    // therefore not call this before its build.
    CSSummaryInfo& summary()
    {
        if (!m_report.document->getSummaryInfo()) {
            EXPECT_TRUE(m_report.document->newSummaryInfo());
        }
        return *m_report.document->getSummaryInfo();
    }
    uint32_t build() { return DSSpecialFieldValues::buildSpecialFieldValues(*m_host); }
    // A main report of every kind saved at a path, with a title, comments,
    // an author and the selection formula of `useKind` set to `selection`.
    void describeMainReport(uint32_t useKind, const char16_t* selection)
    {
        useAll();
        ASSERT_TRUE(summary().setTitle(u"Orders"));
        ASSERT_TRUE(summary().setComments(u"By country"));
        ASSERT_TRUE(summary().setText(SummaryProperty::Author, u"Ines"));
        // Only the formula of `useKind` is created. The other selection kind stays without a
        // formula, which the tests use to check a kind that has a place but no value.
        ASSERT_EQ(m_report.definition->createEmptySelectionFormula(useKind), 0u);
        m_report.definition->getSelectionFormula(useKind)->setFormulaText(selection, 0);
        m_report.document->SetPathName(u"/reports/orders.rpt", FALSE);
    }

    std::unique_ptr<SpecialHost> m_host;
    std::map<uint32_t, RDFieldDefinition*> m_fields;
};

TEST_F(SpecialFieldValuesTest, AReportWithTheTitleAndTheDataTimePlacesTheTimeFirstAndTheTitleFourBytesLater)
{
    // The title is used first on purpose: the time still gets the lower offset, which shows that
    // places follow the kind and not the order in which fields were added.
    use(Kind::ReportTitle);
    use(Kind::DataTime);
    ASSERT_TRUE(summary().setTitle(u"Sales"));
    ASSERT_EQ(build(), Status::Ok);
    EXPECT_EQ(offsetOf(Kind::DataTime), kConstantDatabaseLength + 2);
    EXPECT_EQ(offsetOf(Kind::ReportTitle), kConstantDatabaseLength + 6);
    EXPECT_EQ(textOfKind(Kind::ReportTitle), u"Sales");
    // The row ends after the title: 40 + 2 + 4 for the time + 12 for "Sales" = 58.
    EXPECT_EQ(record().getRowImageLength(), kConstantDatabaseLength + 6 + 12);
}

TEST_F(SpecialFieldValuesTest, EveryKindFollowsTheOneBeforeItInKindOrderBySize)
{
    ASSERT_NO_FATAL_FAILURE(describeMainReport(RDFieldDefinitionInterface::RecordSelection, u"{orders.year} = 2024"));
    ASSERT_EQ(build(), Status::Ok);

    struct Place {
        uint32_t kind;
        uint32_t size;
    };
    // Text sizes are (characters + 1) * 2: "Orders" takes 14, "By country" 22, the 20-character
    // formula 42, the 19-character path 40 and "Ines" 10. The missing group selection and the
    // empty user name take 2 each. The creation date takes its 4 although no creation time was
    // set.
    const Place places[] = {{Kind::PrintDate, 4}, {Kind::PrintTime, 4}, {Kind::ModificationDate, 4},
        {Kind::ModificationTime, 4}, {Kind::DataDate, 4}, {Kind::DataTime, 4}, {Kind::ReportTitle, 14},
        {Kind::ReportComments, 22}, {Kind::RecordSelection, 42}, {Kind::GroupSelection, 2}, {Kind::Filename, 40},
        {Kind::FileAuthor, 10}, {Kind::FileCreationDate, 4}, {Kind::HPageNumber, 4}, {Kind::CurrentUserName, 2},
        {Kind::CurrentUserID, 4}};
    // The running position must meet each place without a gap. The sizes add up to 168, so it ends
    // at 42 + 168 = 210, which must also be the length of the row image.
    uint32_t position = kConstantDatabaseLength + 2;
    for (const Place& place : places) {
        EXPECT_EQ(offsetOf(place.kind), position) << "kind " << place.kind;
        position += place.size;
    }
    EXPECT_EQ(record().getRowImageLength(), position);
    // The constant database values keep their places.
    EXPECT_EQ(record().getRowOffsets().at(0), m_source->constantRow.items.at(0)->getRecordOffset());
}

TEST_F(SpecialFieldValuesTest, AMainReportTakesItsTextsFromItsDocument)
{
    ASSERT_NO_FATAL_FAILURE(
        describeMainReport(RDFieldDefinitionInterface::GroupSelection, u"Sum ({order_lines.quantity}) > 5"));
    // Noon UTC stays on its day in every time zone but the farthest ones.
    tm created{};
    // `tm` counts years from 1900 and months from 0, so these fields mean 7 June 2025.
    created.tm_year = 2025 - 1900;
    created.tm_mon = 5;
    created.tm_mday = 7;
    created.tm_hour = 12;
    // `timegm` reads the fields as UTC, while the expected creation date below is the local day of
    // that moment. Converting back with `localtime_r` lets the test hold in whatever time zone it
    // runs.
    const time_t unixTime = timegm(&created);
    tm local{};
    localtime_r(&unixTime, &local);
    // A file time counts 100-nanosecond steps from 1601. The Unix time is moved by the 11644473600
    // seconds between 1601 and 1970, then multiplied by ten million steps a second.
    ASSERT_TRUE(summary().setFileTime(
        SummaryProperty::CreateTime, (static_cast<uint64_t>(unixTime) + 11644473600ULL) * 10000000ULL));
    ASSERT_EQ(build(), Status::Ok);

    const int32_t today = DateToDayNumber(2026, 3, 14);
    EXPECT_EQ(numberOf(Kind::PrintDate), static_cast<uint32_t>(today));
    EXPECT_EQ(numberOf(Kind::PrintTime), static_cast<uint32_t>(TimeToSeconds(9, 26, 53)));
    EXPECT_EQ(numberOf(Kind::ModificationDate), static_cast<uint32_t>(m_report.document->getModifiedDate()));
    EXPECT_EQ(numberOf(Kind::ModificationTime), static_cast<uint32_t>(m_report.document->getModifiedTime()));
    EXPECT_EQ(textOfKind(Kind::ReportTitle), u"Orders");
    EXPECT_EQ(textOfKind(Kind::ReportComments), u"By country");
    // Only the group selection formula was created here, so the record selection has no value at
    // all, unlike the user name below, which is stored as an empty text.
    EXPECT_EQ(textOfKind(Kind::RecordSelection), std::nullopt);
    EXPECT_EQ(textOfKind(Kind::GroupSelection), u"Sum ({order_lines.quantity}) > 5");
    EXPECT_EQ(textOfKind(Kind::Filename), u"/reports/orders.rpt");
    EXPECT_EQ(textOfKind(Kind::FileAuthor), u"Ines");
    EXPECT_EQ(numberOf(Kind::FileCreationDate),
        static_cast<uint32_t>(DateToDayNumber(static_cast<int16_t>(local.tm_year + 1900),
            static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday))));
    EXPECT_EQ(numberOf(Kind::HPageNumber), 1u);
    EXPECT_EQ(textOfKind(Kind::CurrentUserName), u"");
    EXPECT_EQ(numberOf(Kind::CurrentUserID), 0u);
    // Formatting reads them as any other constant field.
    DSFieldDataValue* value = nullptr;
    // Reads the title through the record's field lookup, not through the row index that
    // `textOfKind` uses, so both ways must lead to the same stored text.
    ASSERT_EQ(record().getFieldValue(m_fields[Kind::ReportTitle], value), Status::Ok);
    EXPECT_EQ(textOf(recordtest::pointerOf(value)), u"Orders");
}

TEST_F(SpecialFieldValuesTest, ADocumentWithoutSummaryInformationHasEmptyTextsAndNoCreationDate)
{
    // Neither the summary information nor a path is set before the build. The four texts still get
    // a stored empty value; only the creation date is left without one.
    useAll();
    ASSERT_EQ(build(), Status::Ok);
    EXPECT_EQ(textOfKind(Kind::ReportTitle), u"");
    EXPECT_EQ(textOfKind(Kind::ReportComments), u"");
    EXPECT_EQ(textOfKind(Kind::FileAuthor), u"");
    EXPECT_EQ(textOfKind(Kind::Filename), u"");
    EXPECT_EQ(numberOf(Kind::FileCreationDate), std::nullopt);
    // The creation date keeps its 4 bytes without a value.
    EXPECT_EQ(offsetOf(Kind::HPageNumber), offsetOf(Kind::FileCreationDate) + 4);
}

TEST_F(SpecialFieldValuesTest, ASubreportIsTitledByItsNameAndReservesTwoBytesForItsFileTexts)
{
    // The subreport gets its own definition and field manager, and the host is then pointed at
    // that definition, so the build takes the subreport's side although the row and the record are
    // still the shared ones.
    auto* sub = static_cast<RDReportDocument*>(m_report.document->createSubDocument(1));
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->getParentReportDocument(), m_report.document);
    sub->setSubreportName(u"Lines");
    auto* subDefinition = new RDReportDefinition(sub);
    sub->setReportDefinition(subDefinition);
    auto* subFields = new RDFieldManager(subDefinition);
    subDefinition->setFieldManager(subFields);
    m_host->definition = subDefinition;
    for (const uint32_t kind : DSSpecialFieldValues::constantKinds())
        use(kind, subFields);
    // The main report's summary information is not the subreport's.
    ASSERT_TRUE(summary().setTitle(u"Main title"));
    ASSERT_TRUE(summary().setText(SummaryProperty::Author, u"Ines"));
    m_report.document->SetPathName(u"/reports/orders.rpt", FALSE);
    ASSERT_EQ(build(), Status::Ok);

    EXPECT_EQ(textOfKind(Kind::ReportTitle), u"Lines");
    // These kinds have no value in a subreport, yet each keeps two bytes, the room of an empty
    // text. That is why the offsets below step by 2.
    for (const uint32_t kind : {Kind::ReportComments, Kind::Filename, Kind::FileAuthor})
        EXPECT_EQ(textOfKind(kind), std::nullopt) << "kind " << kind;
    EXPECT_EQ(offsetOf(Kind::FileAuthor), offsetOf(Kind::Filename) + 2);
    EXPECT_EQ(offsetOf(Kind::FileCreationDate), offsetOf(Kind::FileAuthor) + 2);
    EXPECT_EQ(numberOf(Kind::FileCreationDate), std::nullopt);
    // The print date is the top-level document's.
    EXPECT_EQ(numberOf(Kind::PrintDate), static_cast<uint32_t>(m_report.document->getPrintDate()));
    // The item map is keyed by the subreport's fields, so the record and the map are emptied
    // before the subreport is deleted. Nothing may be built or looked up through `m_host` or
    // `m_fields` after that.
    m_source->constant.reset();
    m_source->constant.clearRowValues();
    m_source->items.clear();
    delete sub;
}

TEST_F(SpecialFieldValuesTest, ALongTitleIsCutToItsFirst65534Characters)
{
    use(Kind::ReportTitle);
    use(Kind::FileAuthor);
    // The letters repeat every 26 characters, so the comparison below would also notice a text
    // that was cut at the wrong end or shifted, not just one of the wrong length.
    CString title;
    for (int i = 0; i < 70000; ++i)
        title += static_cast<char16_t>(u'a' + i % 26);
    ASSERT_TRUE(summary().setTitle(title));
    ASSERT_EQ(build(), Status::Ok);
    const std::optional<std::u16string> stored = textOfKind(Kind::ReportTitle);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->size(), 65534u);
    EXPECT_EQ(*stored, std::u16string(title.GetString(), 65534));
    // The cut title keeps its terminator: 65534 + 1 characters make 131070 bytes, so the next
    // field's offset no longer fits in 16 bits.
    EXPECT_EQ(offsetOf(Kind::FileAuthor), offsetOf(Kind::ReportTitle) + 65535 * 2);
    EXPECT_EQ(DSSpecialFieldValues::textSize(title), 65535u * 2);
    EXPECT_EQ(DSSpecialFieldValues::textSize(u"abc"), 8u);
}

TEST_F(SpecialFieldValuesTest, TheFirstBuildFixesThePrintDateAndLaterBuildsKeepIt)
{
    use(Kind::PrintDate);
    use(Kind::PrintTime);
    ASSERT_EQ(m_report.document->getPrintDate(), -1);
    ASSERT_EQ(build(), Status::Ok);
    const auto firstDate = static_cast<uint32_t>(DateToDayNumber(2026, 3, 14));
    EXPECT_EQ(numberOf(Kind::PrintDate), firstDate);
    EXPECT_EQ(m_report.document->getPrintDate(), static_cast<int32_t>(firstDate));
    // Not fixed by the user: a new run may still reset it.
    EXPECT_FALSE(m_report.document->isPrintDateFixed());
    // Moves the clock to the next day. Had the second build read it again, both values would
    // change; they must stay those the first build left in the document.
    EngineClock::setFixedTime(EngineClockReading{2026, 3, 15, 10, 0, 0});
    ASSERT_EQ(build(), Status::Ok);
    EXPECT_EQ(numberOf(Kind::PrintDate), firstDate);
    EXPECT_EQ(numberOf(Kind::PrintTime), static_cast<uint32_t>(TimeToSeconds(9, 26, 53)));
}

TEST_F(SpecialFieldValuesTest, TheDataDateAndTimeComeFromTheDataThePrintDateOrNow)
{
    struct Case {
        const char* name;
        uint32_t date;
        uint32_t time;
        bool firstRead;
        uint32_t expectedDate;
        uint32_t expectedTime;
    };
    const auto printDate = static_cast<uint32_t>(DateToDayNumber(2026, 1, 2));
    const auto printTime = static_cast<uint32_t>(TimeToSeconds(8, 0, 0));
    const auto today = static_cast<uint32_t>(DateToDayNumber(2026, 3, 14));
    const auto now = static_cast<uint32_t>(TimeToSeconds(9, 26, 53));
    // An unknown date or time is replaced on its own by the print date or time, while a known
    // partner is kept. A first read from the database overrides both, even known ones, and takes
    // the clock rather than the print date, which is set to a different day to tell the two apart.
    const Case cases[] = {
        {"known data", 700000, 3600, false, 700000, 3600},
        {"no date", kNone, 3600, false, printDate, 3600},
        {"no time", 700000, kNone, false, 700000, printTime},
        {"neither", kNone, kNone, false, printDate, printTime},
        {"first read", 700000, 3600, true, today, now},
    };
    use(Kind::DataDate);
    use(Kind::DataTime);
    m_report.document->setPrintDate(static_cast<int32_t>(printDate), true);
    m_report.document->setPrintTime(static_cast<int32_t>(printTime), true);
    for (const Case& c : cases) {
        // Has to be set again for every case, because the build before it overwrote the host's
        // date and time with its results.
        m_host->setDataDateTime(c.date, c.time);
        m_host->firstRead = c.firstRead;
        ASSERT_EQ(build(), Status::Ok) << c.name;
        EXPECT_EQ(m_host->dataDate, c.expectedDate) << c.name;
        EXPECT_EQ(m_host->dataTime, c.expectedTime) << c.name;
        EXPECT_EQ(numberOf(Kind::DataDate), c.expectedDate) << c.name;
        EXPECT_EQ(numberOf(Kind::DataTime), c.expectedTime) << c.name;
    }
}

TEST_F(SpecialFieldValuesTest, ARefreshRenewsOnlyThePrintDateAndTime)
{
    useAll();
    ASSERT_TRUE(summary().setTitle(u"Orders"));
    ASSERT_EQ(build(), Status::Ok);
    // The host knew no data date, so the build took the print date for it. The refresh must leave
    // this copy alone even though the print date changes below.
    const std::optional<uint32_t> dataDate = numberOf(Kind::DataDate);
    const uint32_t titleOffset = offsetOf(Kind::ReportTitle);
    m_report.document->setPrintDate(DateToDayNumber(2027, 1, 1), true);
    m_report.document->setPrintTime(TimeToSeconds(23, 59, 0), true);
    // The new title is set in the document but not built, so the record must still hold "Orders".
    // A refresh that rebuilt everything would show "Renamed".
    ASSERT_TRUE(summary().setTitle(u"Renamed"));
    ASSERT_EQ(DSSpecialFieldValues::refreshPrintDateTime(*m_host), Status::Ok);
    EXPECT_EQ(numberOf(Kind::PrintDate), static_cast<uint32_t>(DateToDayNumber(2027, 1, 1)));
    EXPECT_EQ(numberOf(Kind::PrintTime), static_cast<uint32_t>(TimeToSeconds(23, 59, 0)));
    EXPECT_EQ(offsetOf(Kind::PrintDate), kConstantDatabaseLength + 2);
    EXPECT_EQ(offsetOf(Kind::PrintTime), kConstantDatabaseLength + 6);
    EXPECT_EQ(numberOf(Kind::DataDate), dataDate);
    EXPECT_EQ(textOfKind(Kind::ReportTitle), u"Orders");
    EXPECT_EQ(offsetOf(Kind::ReportTitle), titleOffset);
}

TEST_F(SpecialFieldValuesTest, ARefreshLeavesAnUnknownPrintTimeWithoutValue)
{
    use(Kind::PrintTime);
    ASSERT_EQ(build(), Status::Ok);
    // The build did not mark the print time as fixed, so this sets it back to -1. The refresh then
    // copies what the document has and, unlike a build, does not take the time from the clock. The
    // field loses its value but keeps its place at 42.
    m_report.document->resetUnfixedPrintDateTime();
    ASSERT_EQ(DSSpecialFieldValues::refreshPrintDateTime(*m_host), Status::Ok);
    EXPECT_EQ(numberOf(Kind::PrintTime), std::nullopt);
    EXPECT_EQ(offsetOf(Kind::PrintTime), kConstantDatabaseLength + 2);
    EXPECT_EQ(m_report.document->getPrintTime(), -1);
}

TEST_F(SpecialFieldValuesTest, ARefreshBeforeAnyBuildFailsWithoutCause)
{
    use(Kind::PrintDate);
    // Clears what earlier calls may have left, so that the root cause checked below comes from
    // this refresh. With no failure beneath it, BuildFailed is its own root cause.
    ClearCurrentError();
    EXPECT_EQ(DSSpecialFieldValues::refreshPrintDateTime(*m_host), DSSpecialFieldStatus::BuildFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), DSSpecialFieldStatus::BuildFailed);
    EXPECT_EQ(m_host->cleanups, 1);
}

TEST_F(SpecialFieldValuesTest, AFailingIndexLookupClearsTheValuesAndKeepsItsCause)
{
    useAll();
    // A successful build comes first so that there are values to lose; without it the checks for
    // missing values at the end would prove nothing.
    ASSERT_EQ(build(), Status::Ok);
    ASSERT_TRUE(numberOf(Kind::PrintDate).has_value());
    // The comments come after the print date and the title in kind order, so the failure is in the
    // middle of the kinds. The values of the earlier kinds must go too, leaving no partly built
    // row.
    m_host->failingField = m_fields[Kind::ReportComments];
    ClearCurrentError();
    EXPECT_EQ(build(), DSSpecialFieldStatus::BuildFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotSupported);
    EXPECT_EQ(m_host->cleanups, 1);
    EXPECT_EQ(numberOf(Kind::PrintDate), std::nullopt);
    EXPECT_EQ(textOfKind(Kind::ReportTitle), std::nullopt);
}

TEST_F(SpecialFieldValuesTest, TheBuiltValuesPackIntoTheRowImageAtTheirPlaces)
{
    use(Kind::PrintDate);
    use(Kind::ReportTitle);
    use(Kind::HPageNumber);
    ASSERT_TRUE(summary().setTitle(u"Q3"));
    ASSERT_EQ(build(), Status::Ok);
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(record().packRowBuffer(buffer, size), Status::Ok);
    ASSERT_NE(buffer, nullptr);
    // The bytes are copied and the packed buffer freed before the next fatal check, so a failure
    // there does not leak it.
    const recordtest::Bytes image(buffer, buffer + size);
    FreeRecordBuffer(buffer);
    // The fields lie at 42, 46 and 52: the date takes 4 bytes, "Q3" with its terminator 6 and the
    // page number 4, which makes 56 in all.
    ASSERT_EQ(size, kConstantDatabaseLength + 2 + 4 + 6 + 4);
    EXPECT_EQ(textOf(image.data() + offsetOf(Kind::ReportTitle)), u"Q3");
    EXPECT_EQ(image[offsetOf(Kind::HPageNumber)], 1);
    const uint16_t title = indexOf(Kind::ReportTitle);
    // The row image starts with one bit per field index, set when the field has a value. The title
    // has index 3, so its bit is bit 3 of byte 0.
    EXPECT_TRUE(image[title / 8] & 1u << (title % 8));
}

TEST(SpecialFieldKinds, OnlyTheKindsThatChangePerRecordOrPageHaveNoConstantPlace)
{
    for (uint32_t kind = 0; kind < Kind::KindCount; ++kind) {
        // Kinds 6 to 9 and 17 are the ones without a constant place. A newly added kind is
        // expected to be constant unless it is listed here.
        const bool perRecordOrPage = (kind >= 6 && kind <= 9) || kind == 17;
        EXPECT_EQ(DSSpecialFieldValues::isConstantKind(kind), !perRecordOrPage) << "kind " << kind;
    }
    const std::vector<uint32_t>& kinds = DSSpecialFieldValues::constantKinds();
    // `useAll` adds fields in the order of this list, so its sorting also makes the item indexes
    // there rise with the kind.
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
}

} // namespace
