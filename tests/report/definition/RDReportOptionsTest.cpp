/*
 * Checks the values report options start with, how they are stored to and loaded from their
 * record, and how designer defaults change them. Round trips go through store and load, while
 * older, shorter or faulty records are written field by field with writeRawOptions and read back
 * through loadInto. The designer tests put a DesignerDefaultsScope in place before they call
 * applyDesignerDefaults, and the scope hands its data to fillDefaults through g_defaults. Several
 * tests load into options that already hold unusual values, because load may leave a field alone
 * when the record lacks it.
 */
#include "report/definition/RDReportOptions.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// Writes record 352 by hand: the version, the first field, field 2 as a
// packed word and then the given 16-bit fields from field 3 on.
uint32_t writeRawOptions(CSRecordArchive& archive, uint16_t version, int16_t first, uint16_t dateTimeType,
    const std::vector<int16_t>& rest)
{
    // A nonzero status ends the writing at once and goes back to the caller. The number of values
    // in rest is not checked, which lets the tests write records that stop early.
    if (uint32_t status = archive.beginRecord(RDReportOptions::RecordTag, version, 4))
        return status;
    if (uint32_t status = archive.writeShort(first))
        return status;
    // Field 2 is not a plain 16-bit field: the value 1 takes a single byte here. Written with
    // writeShort, it would shift every field after it.
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(dateTimeType)))
        return status;
    // rest[i] is field i + 3, so rest[0] is convertNullFieldToDefault, rest[3] the zoom mode and
    // rest[11] verifyOnEveryPrint.
    for (int16_t value : rest) {
        if (uint32_t status = archive.writeShort(value))
            return status;
    }
    return archive.endRecord();
}

// Loads in place and hands the status back unchanged, so callers can prepare the options
// beforehand and can expect failures as well as success.
uint32_t loadInto(RDReportOptions& options, const Bytes& bytes)
{
    auto archive = readerOf(ArchiveKind::plain, nullptr, bytes);
    return options.load(*archive);
}

// Every option set here differs from its starting default, so an option that is skipped or reset
// shows up in a comparison. Options 7, 9 and 16 carry their own numbers, so a mix-up between them
// shows too. A new option needs a non-default value here as well.
RDReportOptions distinctOptions()
{
    RDReportOptions options;
    options.useIndexForSpeed = 0;
    options.convertDateTimeType = 1;
    options.convertNullFieldToDefault = 1;
    options.morePrintEngineErrorMessages = 0;
    options.zoomMode = 2;
    options.caseSensitiveSQLData = 1;
    options.option7 = 7;
    options.createGroupTree = 0;
    options.option9 = 9;
    options.enableAsyncQuery = 1;
    options.enableSelectDistinctRecords = 1;
    options.browseDistinct = 0;
    options.verifyOnEveryPrint = 0;
    options.convertOtherNullsToDefault = 1;
    options.verifyStoredProceduresOnFirstRefresh = 1;
    options.option16 = 16;
    options.respectKeepGroupTogetherOnFirstPage = 1;
    return options;
}

TEST_F(ReportTest, ReportOptionsStartAtTheirDefaults)
{
    const RDReportOptions options;
    struct Expected {
        const char* name;
        uint32_t value;
        uint32_t expected;
    };
    // Widening to uint32_t lets one table hold all options. The date-time conversion needs the
    // cast because its getter is signed, and a braced initializer rejects that narrowing.
    const Expected cases[] = {
        {"useIndexForSpeed", options.getUseIndexForSpeed(), 1},
        {"convertDateTimeType", static_cast<uint32_t>(options.getConvertDateTimeType()), 2},
        {"convertNullFieldToDefault", options.getConvertNullFieldToDefault(), 0},
        {"morePrintEngineErrorMessages", options.getMorePrintEngineErrorMessages(), 1},
        {"zoomMode", options.getZoomMode(), 1},
        {"caseSensitiveSQLData", options.getCaseSensitiveSQLData(), 0},
        {"option 7", options.option7, 0},
        {"createGroupTree", options.getCreateGroupTree(), 1},
        {"option 9", options.getOption9(), 0},
        {"enableAsyncQuery", options.getEnableAsyncQuery(), 0},
        {"enableSelectDistinctRecords", options.getEnableSelectDistinctRecords(), 0},
        {"browseDistinct", options.getBrowseDistinct(), 1},
        {"verifyOnEveryPrint", options.getVerifyOnEveryPrint(), 1},
        {"convertOtherNullsToDefault", options.getConvertOtherNullsToDefault(), 0},
        {"verifyStoredProceduresOnFirstRefresh", options.getVerifyStoredProceduresOnFirstRefresh(), 0},
        {"option 16", options.option16, 0},
        {"respectKeepGroupTogetherOnFirstPage", options.getRespectKeepGroupTogetherOnFirstPage(), 0},
    };
    for (const Expected& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.value, entry.expected);
    }
}

TEST_F(ReportTest, ReportOptionsRecordRoundTripsEveryOption)
{
    RDReportOptions changed = distinctOptions();
    RDReportOptions stringConversion;
    // Only this option leaves its default, going from 2 to 0, so the packed field is also tested
    // with zero.
    stringConversion.setConvertDateTimeType(0);
    const RDReportOptions* cases[] = {&changed, &stringConversion};
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const RDReportOptions* written : cases) {
            SCOPED_TRACE(kindName(kind));
            // The copy is what gets stored, so an option lost in copying would also fail the
            // comparison with the original.
            RDReportOptions source(*written);
            Bytes bytes = writeRecords(kind, nullptr, [&](CSRecordArchive& archive) {
                if (uint32_t status = source.store(archive))
                    return status;
                // The sentinel follows directly, so finding it after load shows that load stopped
                // at the end of its own record.
                return writeSentinel(archive);
            });
            // Read into options that differ everywhere, so nothing passes
            // by having been there already.
            RDReportOptions read = *written == changed ? RDReportOptions() : changed;
            auto archive = readerOf(kind, nullptr, bytes);
            ASSERT_EQ(read.load(*archive), Status::Ok);
            EXPECT_TRUE(read == *written);
            expectSentinel(*archive);
        }
    }
}

TEST_F(ReportTest, ReportOptionsWriteANegativeDateTimeConversionAsZero)
{
    RDReportOptions options;
    // Memory keeps -1, as the getter shows next; only the stored form turns into 0. A round trip
    // therefore does not preserve negative values.
    options.setConvertDateTimeType(-1);
    EXPECT_EQ(options.getConvertDateTimeType(), -1);
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) { return options.store(archive); });
    RDReportOptions read;
    ASSERT_EQ(loadInto(read, bytes), Status::Ok);
    EXPECT_EQ(read.getConvertDateTimeType(), 0);
}

TEST_F(ReportTest, AnOlderShortRecordLoadsWithTheDefaultsOfItsMissingOptions)
{
    // Fields 1 to 14 with a one-byte field 2: 27 bytes of content.
    const std::vector<int16_t> rest = {1, 0, 0, 2, 1, 3, 0, 4, 1, 1, 0, 0};
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr,
        [&](CSRecordArchive& archive) { return writeRawOptions(archive, 0x700, 0, 1, rest); });
    {
        auto archive = readerOf(ArchiveKind::plain, nullptr, bytes);
        uint16_t version = 0x700;
        uint32_t length = 0;
        ASSERT_EQ(archive->findRecord(RDReportOptions::RecordTag, version, 103, length), Status::Ok);
        // Field 1 takes 2 bytes, field 2 takes 1 and the twelve values in rest take 24, which
        // makes 27. This confirms the hand-written layout before the loads below depend on it.
        EXPECT_EQ(length, 27u);
    }
    for (uint16_t verify : {0, 1}) {
        SCOPED_TRACE(verify);
        std::vector<int16_t> fields = rest;
        // Index 11 is field 14, verifyOnEveryPrint, the last field this record holds.
        fields[11] = static_cast<int16_t>(verify);
        Bytes record = writeRecords(ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) { return writeRawOptions(archive, 0x700, 0, 1, fields); });
        // Starting from non-default values makes the three outcomes for a missing option visible:
        // reset to 0, derived from another field, or left as it was.
        RDReportOptions read = distinctOptions();
        read.respectKeepGroupTogetherOnFirstPage = 1;
        ASSERT_EQ(loadInto(read, record), Status::Ok);
        EXPECT_EQ(read.useIndexForSpeed, 0);
        EXPECT_EQ(read.getConvertDateTimeType(), 1);
        EXPECT_EQ(read.convertNullFieldToDefault, 1);
        EXPECT_EQ(read.zoomMode, 2);
        EXPECT_EQ(read.option7, 3);
        EXPECT_EQ(read.option9, 4);
        EXPECT_EQ(read.verifyOnEveryPrint, verify);
        // It held 1 before the load, so a missing field 15 resets it rather than leaving it alone.
        EXPECT_EQ(read.convertOtherNullsToDefault, 0);
        // With field 16 missing, the option follows verifyOnEveryPrint from the same record: 0
        // gives 0 and 1 gives 1.
        EXPECT_EQ(read.verifyStoredProceduresOnFirstRefresh, verify);
        EXPECT_EQ(read.option16, 0);
        // Unlike the other missing options, this one keeps the value it had before the load.
        EXPECT_EQ(read.respectKeepGroupTogetherOnFirstPage, 1);
    }
}

TEST_F(ReportTest, EachOptionalTrailingOptionIsReadWhileTheRecordHoldsIt)
{
    // 12 fields after field 2 are required; up to four more may follow.
    const std::vector<int16_t> required = {0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0};
    struct Case {
        std::vector<int16_t> trailing;
        uint16_t otherNulls;
        uint16_t storedProcedures;
        uint16_t option16;
        uint16_t respect;
    };
    // Trailing values are taken in order: otherNulls, storedProcedures, option16, respect. For
    // example {0, 1, 5} gives 0, 1 and 5 and leaves respect at its preset 1. With {1} alone,
    // storedProcedures is 0 because the last required field, verifyOnEveryPrint, is 0.
    const Case cases[] = {
        {{}, 0, 0, 0, 1},
        {{1}, 1, 0, 0, 1},
        {{1, 1}, 1, 1, 0, 1},
        {{0, 1, 5}, 0, 1, 5, 1},
        {{1, 0, 6, 0}, 1, 0, 6, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.trailing.size());
        std::vector<int16_t> fields = required;
        fields.insert(fields.end(), entry.trailing.begin(), entry.trailing.end());
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) { return writeRawOptions(archive, 0x700, 1, 2, fields); });
        RDReportOptions read;
        // The starting default is 0, so presetting 1 tells a kept value from one that was read;
        // only the last case, which stores a 0, clears it.
        read.respectKeepGroupTogetherOnFirstPage = 1;
        ASSERT_EQ(loadInto(read, bytes), Status::Ok);
        EXPECT_EQ(read.convertOtherNullsToDefault, entry.otherNulls);
        EXPECT_EQ(read.verifyStoredProceduresOnFirstRefresh, entry.storedProcedures);
        EXPECT_EQ(read.option16, entry.option16);
        EXPECT_EQ(read.respectKeepGroupTogetherOnFirstPage, entry.respect);
    }
}

TEST_F(ReportTest, TheSecondCopyOfThePrintEngineMessagesOptionDecides)
{
    struct Case {
        int16_t first;
        int16_t second;
    };
    for (const Case& entry : {Case{0, 1}, Case{1, 0}}) {
        // The option is stored twice, in fields 4 and 5. Giving them opposite values in both
        // orders rules out the first copy, as well as any and/or of the two.
        const std::vector<int16_t> fields = {0, entry.first, entry.second, 1, 0, 0, 1, 0, 0, 0, 1, 1};
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr,
            [&](CSRecordArchive& archive) { return writeRawOptions(archive, 0x700, 1, 2, fields); });
        RDReportOptions read;
        ASSERT_EQ(loadInto(read, bytes), Status::Ok);
        EXPECT_EQ(read.getMorePrintEngineErrorMessages(), static_cast<uint16_t>(entry.second));
    }
}

TEST_F(ReportTest, ReportOptionsRecordFailuresAreStatuses)
{
    const std::vector<int16_t> full = {0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1};
    struct Case {
        const char* what;
        std::function<uint32_t(CSRecordArchive&)> write;
        uint32_t status;
    };
    // Each case spoils one thing only. The first keeps all fourteen fields and raises just the
    // version, from 0x700 to 0x701.
    const Case cases[] = {
        {"newer version", [&](CSRecordArchive& a) { return writeRawOptions(a, 0x701, 1, 2, full); }, Status::BadVersion},
        {"absent before the definition's end",
            [](CSRecordArchive& a) {
                // The stop record is the only one in the archive, so the search for the options
                // record ends there.
                if (uint32_t status = a.beginRecord(RDReportOptions::StopTag, 0x700, 0))
                    return status;
                return a.endRecord();
            },
            Status::TslvRecordNotFound},
        {"cut after five fields",
            [&](CSRecordArchive& a) {
                // The first field, field 2 and three more make five, while load needs fourteen.
                return writeRawOptions(a, 0x700, 1, 2, std::vector<int16_t>(full.begin(), full.begin() + 3));
            },
            Status::ReadPastEndOfTslvRecord},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, entry.write);
        RDReportOptions read;
        EXPECT_EQ(loadInto(read, bytes), entry.status);
    }
}

// Carries the data to fillDefaults, which receives only the object to fill. It is null outside a
// DesignerDefaultsScope.
const RDReportOptions::DesignerDefaults* g_defaults = nullptr;

void fillDefaults(RDReportOptions::DesignerDefaults& defaults)
{
    defaults = *g_defaults;
}

// Installs a defaults source for the length of a block and puts the previous one back, even when
// an assertion leaves the test early. Keep only one scope alive at a time, since g_defaults holds
// a single pointer. The defaults passed in must outlive the scope.
class DesignerDefaultsScope {
public:
    explicit DesignerDefaultsScope(const RDReportOptions::DesignerDefaults* defaults)
    {
        // The pointer is set before the source is installed and cleared after it is replaced, so
        // fillDefaults is not installed by this scope while the pointer is null.
        g_defaults = defaults;
        m_previous = RDReportOptions::setDesignerDefaultsSource(defaults ? fillDefaults : nullptr);
    }
    ~DesignerDefaultsScope()
    {
        RDReportOptions::setDesignerDefaultsSource(m_previous);
        g_defaults = nullptr;
    }

private:
    RDReportOptions::DesignerDefaultsSource m_previous;
};

TEST_F(ReportTest, DesignerDefaultsSetOnlyTheOptionsOfTheGroupsThatAreAvailable)
{
    RDReportOptions::DesignerDefaults database;
    database.hasDatabaseOptions = true;
    database.useIndexForSpeed = 0;
    database.convertDatabaseNullToDefault = 1;
    database.caseSensitiveSQLData = 1;
    database.doAsyncQuery = 1;
    database.browseDistinct = 0;
    database.verifyOnFirstRefresh = 0;
    database.convertOtherNullsToDefault = 1;
    database.verifyStoredProceduresOnFirstRefresh = 1;
    RDReportOptions::DesignerDefaults view;
    view.hasReportViewOptions = true;
    view.zoom = 0;
    view.groupTree = 0;
    // Neither group flag is set, so a source that is present but offers no group must change
    // nothing.
    RDReportOptions::DesignerDefaults neither;

    struct Case {
        const char* what;
        const RDReportOptions::DesignerDefaults* defaults;
        bool databaseApplied;
        bool viewApplied;
    };
    const Case cases[] = {
        {"no source", nullptr, false, false},
        {"no group available", &neither, false, false},
        {"database options", &database, true, false},
        {"view options", &view, false, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        DesignerDefaultsScope scope(entry.defaults);
        RDReportOptions options;
        // These three values differ from the starting defaults, so a change made by
        // applyDesignerDefaults can be told from a value that was simply left alone.
        options.setConvertDateTimeType(0);
        options.enableSelectDistinctRecords = 1;
        options.morePrintEngineErrorMessages = 0;
        options.applyDesignerDefaults();
        EXPECT_EQ(options.useIndexForSpeed, entry.databaseApplied ? 0 : 1);
        // The database defaults above name no date-time conversion, yet applying that group
        // replaces the 0 with 2.
        EXPECT_EQ(options.getConvertDateTimeType(), entry.databaseApplied ? 2 : 0);
        EXPECT_EQ(options.convertNullFieldToDefault, entry.databaseApplied ? 1 : 0);
        EXPECT_EQ(options.caseSensitiveSQLData, entry.databaseApplied ? 1 : 0);
        EXPECT_EQ(options.enableAsyncQuery, entry.databaseApplied ? 1 : 0);
        EXPECT_EQ(options.browseDistinct, entry.databaseApplied ? 0 : 1);
        // This option is fed by verifyOnFirstRefresh, despite the different name.
        EXPECT_EQ(options.verifyOnEveryPrint, entry.databaseApplied ? 0 : 1);
        EXPECT_EQ(options.convertOtherNullsToDefault, entry.databaseApplied ? 1 : 0);
        EXPECT_EQ(options.verifyStoredProceduresOnFirstRefresh, entry.databaseApplied ? 1 : 0);
        EXPECT_EQ(options.zoomMode, entry.viewApplied ? RDReportOptions::ZoomFullSize : RDReportOptions::ZoomFitWidth);
        EXPECT_EQ(options.createGroupTree, entry.viewApplied ? 0 : 1);
        // Options without a designer default keep their values.
        EXPECT_EQ(options.enableSelectDistinctRecords, 1);
        EXPECT_EQ(options.morePrintEngineErrorMessages, 0);
    }
}

TEST_F(ReportTest, TheViewZoomIsTurnedRoundAtBothEnds)
{
    struct Case {
        uint16_t viewZoom;
        uint16_t zoomMode;
    };
    // Values 0 to 2 map to 2 minus the value, so 0 and 2 swap and 1 stays. 3 lies outside that
    // range and passes through unchanged.
    const Case cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 3}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.viewZoom);
        RDReportOptions::DesignerDefaults defaults;
        defaults.hasReportViewOptions = true;
        defaults.zoom = entry.viewZoom;
        DesignerDefaultsScope scope(&defaults);
        RDReportOptions options;
        options.applyDesignerDefaults();
        EXPECT_EQ(options.getZoomMode(), entry.zoomMode);
    }
}

} // namespace
