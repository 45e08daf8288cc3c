/*
 * Copies, compares and serialises the option set of a report and overlays the designer's defaults
 * on it. The defaults come through one process-wide callback, which applyDesignerDefaults asks
 * anew at each call. store and load share a fixed field order with no per-field tags, so the two
 * sequences must change together. A new option also has to be added to copyValues and operator==,
 * since both name the members by hand.
 */
#include "report/definition/RDReportOptions.h"

#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNCREATE(RDReportOptions, CSObject)

namespace {

// Shared by all RDReportOptions objects; while it is null, applyDesignerDefaults changes nothing.
RDReportOptions::DesignerDefaultsSource g_defaultsSource = nullptr;

// The view counts its zoom the other way round at the two ends.
uint16_t zoomModeFromView(uint16_t zoom)
{
    // View value 0 becomes 2 (ZoomFullSize) and view value 2 becomes 0 (ZoomFitPage); 1 and
    // anything else pass through unchanged, without a range check.
    if (zoom == 0)
        return RDReportOptions::ZoomFullSize;
    if (zoom == 2)
        return RDReportOptions::ZoomFitPage;
    return zoom;
}

// The archive takes signed shorts, so the cast only reinterprets the 16 bits; readFlag casts back
// and yields the same value, even above 32767.
uint32_t writeFlag(CSRecordArchive& archive, uint16_t value)
{
    return archive.writeShort(static_cast<int16_t>(value));
}

uint32_t readFlag(CSRecordArchive& archive, uint16_t& value)
{
    // Reading into a local first leaves the option untouched when the read fails.
    int16_t read = 0;
    if (uint32_t status = archive.readShort(read))
        return status;
    value = static_cast<uint16_t>(read);
    return 0;
}

} // namespace

// Returning the previous source lets a caller install its own for a while and put the old one back
// afterwards.
RDReportOptions::DesignerDefaultsSource RDReportOptions::setDesignerDefaultsSource(DesignerDefaultsSource source)
{
    DesignerDefaultsSource previous = g_defaultsSource;
    g_defaultsSource = source;
    return previous;
}

// The copy constructor, the assignment and resetToDefaults all go through here, so an option left
// out would silently survive a reset and be lost in a copy.
void RDReportOptions::copyValues(const RDReportOptions& other)
{
    useIndexForSpeed = other.useIndexForSpeed;
    convertDateTimeType = other.convertDateTimeType;
    convertNullFieldToDefault = other.convertNullFieldToDefault;
    morePrintEngineErrorMessages = other.morePrintEngineErrorMessages;
    zoomMode = other.zoomMode;
    caseSensitiveSQLData = other.caseSensitiveSQLData;
    option7 = other.option7;
    createGroupTree = other.createGroupTree;
    option9 = other.option9;
    enableAsyncQuery = other.enableAsyncQuery;
    enableSelectDistinctRecords = other.enableSelectDistinctRecords;
    browseDistinct = other.browseDistinct;
    verifyOnEveryPrint = other.verifyOnEveryPrint;
    convertOtherNullsToDefault = other.convertOtherNullsToDefault;
    verifyStoredProceduresOnFirstRefresh = other.verifyStoredProceduresOnFirstRefresh;
    option16 = other.option16;
    respectKeepGroupTogetherOnFirstPage = other.respectKeepGroupTogetherOnFirstPage;
}

bool RDReportOptions::operator==(const RDReportOptions& other) const
{
    return useIndexForSpeed == other.useIndexForSpeed && convertDateTimeType == other.convertDateTimeType
        && convertNullFieldToDefault == other.convertNullFieldToDefault
        && morePrintEngineErrorMessages == other.morePrintEngineErrorMessages
        && zoomMode == other.zoomMode && caseSensitiveSQLData == other.caseSensitiveSQLData
        && option7 == other.option7 && createGroupTree == other.createGroupTree
        && option9 == other.option9 && enableAsyncQuery == other.enableAsyncQuery
        && enableSelectDistinctRecords == other.enableSelectDistinctRecords
        && browseDistinct == other.browseDistinct && verifyOnEveryPrint == other.verifyOnEveryPrint
        && convertOtherNullsToDefault == other.convertOtherNullsToDefault
        && verifyStoredProceduresOnFirstRefresh == other.verifyStoredProceduresOnFirstRefresh
        && option16 == other.option16
        && respectKeepGroupTogetherOnFirstPage == other.respectKeepGroupTogetherOnFirstPage;
}

void RDReportOptions::applyDesignerDefaults()
{
    // Both group flags start false, so with no source, or one that fills in nothing, neither block
    // below runs.
    DesignerDefaults defaults;
    if (g_defaultsSource)
        g_defaultsSource(defaults);
    if (defaults.hasDatabaseOptions) {
        useIndexForSpeed = defaults.useIndexForSpeed;
        // The designer's group has no value for this option, so it is set to date-time whenever
        // the database group is available.
        convertDateTimeType = DateTimeToDateTime;
        convertNullFieldToDefault = defaults.convertDatabaseNullToDefault;
        caseSensitiveSQLData = defaults.caseSensitiveSQLData;
        enableAsyncQuery = defaults.doAsyncQuery;
        browseDistinct = defaults.browseDistinct;
        verifyOnEveryPrint = defaults.verifyOnFirstRefresh;
        convertOtherNullsToDefault = defaults.convertOtherNullsToDefault;
        verifyStoredProceduresOnFirstRefresh = defaults.verifyStoredProceduresOnFirstRefresh;
    }
    if (defaults.hasReportViewOptions) {
        zoomMode = zoomModeFromView(defaults.zoom);
        createGroupTree = defaults.groupTree;
    }
}

// Each failing write returns at once with its status, and the record is then left without its
// endRecord.
uint32_t RDReportOptions::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4))
        return status;
    // The print-engine messages option is written twice; readers take the
    // second copy.
    const uint16_t flags[] = {convertNullFieldToDefault, morePrintEngineErrorMessages,
        morePrintEngineErrorMessages, zoomMode, caseSensitiveSQLData, option7, createGroupTree, option9,
        enableAsyncQuery, enableSelectDistinctRecords, browseDistinct, verifyOnEveryPrint,
        convertOtherNullsToDefault, verifyStoredProceduresOnFirstRefresh, option16,
        respectKeepGroupTogetherOnFirstPage};
    // The first two options are written apart from the array because the second is a packed word,
    // not a short, and has to sit between them.
    if (uint32_t status = writeFlag(archive, useIndexForSpeed))
        return status;
    // A negative value cannot be packed and goes out as 0.
    if (uint32_t status = archive.writePackedWord(static_cast<int32_t>(convertDateTimeType)))
        return status;
    for (uint16_t flag : flags) {
        if (uint32_t status = writeFlag(archive, flag))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDReportOptions::load(CSRecordArchive& archive)
{
    // Passed in as the newest version this reader understands; findRecord gives up at StopTag, so
    // the search does not run on past the definition's end.
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, StopTag, length))
        return status;
    if (uint32_t status = readFlag(archive, useIndexForSpeed))
        return status;
    uint16_t dateTimeType = 0;
    if (uint32_t status = archive.readPackedWord(dateTimeType))
        return status;
    convertDateTimeType = dateTimeType;
    // The repeated pointer consumes both stored copies of the messages option, the second
    // overwriting the first; dropping one would shift every later option by one short. A failure
    // part way keeps the options already read.
    uint16_t* const required[] = {&convertNullFieldToDefault, &morePrintEngineErrorMessages,
        &morePrintEngineErrorMessages, &zoomMode, &caseSensitiveSQLData, &option7, &createGroupTree,
        &option9, &enableAsyncQuery, &enableSelectDistinctRecords, &browseDistinct, &verifyOnEveryPrint};
    for (uint16_t* member : required) {
        if (uint32_t status = readFlag(archive, *member))
            return status;
    }
    // Older files end the record earlier; each missing option takes the
    // value its reader would have had.
    convertOtherNullsToDefault = 0;
    // Must come after the required options are read, because it copies the value just loaded: a
    // record that ends after verifyOnEveryPrint = 1 also gets 1 here.
    verifyStoredProceduresOnFirstRefresh = verifyOnEveryPrint;
    option16 = 0;
    uint16_t* const optional[] = {&convertOtherNullsToDefault, &verifyStoredProceduresOnFirstRefresh,
        &option16, &respectKeepGroupTogetherOnFirstPage};
    // The order matters, since a shorter record can only lack options from the end; one that stops
    // after two of these keeps option16 at the 0 set above.
    for (uint16_t* member : optional) {
        if (archive.bytesLeftInRecord() == 0)
            break;
        if (uint32_t status = readFlag(archive, *member))
            return status;
    }
    // Passes over whatever follows the known options, so the archive is left behind the record.
    return archive.skipRestOfRecord();
}
