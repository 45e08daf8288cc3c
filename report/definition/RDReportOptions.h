#pragma once
// The report-wide options of one report: how database values are converted
// and compared, asynchronous and distinct queries, database verification,
// the zoom previews start with and whether a group tree is made. One object
// is embedded in every report definition, which offers its getters and
// setters to the automation model, the designer and the data engine.
//
// Record 352 holds every option; the last four are optional on reading so
// that files of older versions load.
#include "foundation/object/CSObject.h"

class CSRecordArchive;

class RDReportOptions : public CSObject {
    DECLARE_DYNCREATE(RDReportOptions)
public:
    static constexpr uint16_t RecordTag = 352;
    static constexpr uint16_t RecordVersion = 0x700;
    // The definition's end record: the search for record 352 stops there.
    static constexpr uint16_t StopTag = 103;

    // convertDateTimeType values.
    static constexpr int16_t DateTimeToString = 0;
    static constexpr int16_t DateTimeToDate = 1;
    static constexpr int16_t DateTimeToDateTime = 2;
    // zoomMode values.
    static constexpr uint16_t ZoomFitPage = 0;
    static constexpr uint16_t ZoomFitWidth = 1;
    static constexpr uint16_t ZoomFullSize = 2;

    // What the designer offers as defaults for a new report: its option
    // group "DatabaseOptions" and its report view options. A group that is
    // not available leaves the options it would set as they are.
    struct DesignerDefaults {
        bool hasDatabaseOptions = false;
        // The group's index-speed member, which has no value name.
        uint16_t useIndexForSpeed = 1;
        uint16_t convertDatabaseNullToDefault = 0; // "ConvertDatabaseNullToDefault"
        uint16_t caseSensitiveSQLData = 0;          // "CaseSensitiveSQLData"
        uint16_t doAsyncQuery = 0;                  // "DoAsyncQuery"
        uint16_t browseDistinct = 1;                // "BrowseDistinct"
        uint16_t verifyOnFirstRefresh = 1;          // "VerifyOnFirstRefresh"
        uint16_t convertOtherNullsToDefault = 0;    // "ConvertOtherNullsToDefault"
        uint16_t verifyStoredProceduresOnFirstRefresh = 0; // "VerifyStoredProceduresOnFirstRefresh"

        bool hasReportViewOptions = false;
        // The view's zoom value, which counts 0 for full size and 2 for
        // fitting the page.
        uint16_t zoom = 1;
        uint16_t groupTree = 1;
    };
    // Fills the designer's defaults; the designer installs one at start-up.
    using DesignerDefaultsSource = void (*)(DesignerDefaults& defaults);
    // Installs the source (none: no option group is available); returns the
    // previous one.
    static DesignerDefaultsSource setDesignerDefaultsSource(DesignerDefaultsSource source);

    // Every option at its default.
    RDReportOptions() = default;
    RDReportOptions(const RDReportOptions& other) : CSObject() { copyValues(other); }
    RDReportOptions& operator=(const RDReportOptions& other)
    {
        copyValues(other);
        return *this;
    }
    bool operator==(const RDReportOptions& other) const;

    // Sets the options that have a designer default from the designer's
    // option groups.
    void applyDesignerDefaults();
    // Back to the defaults of construction.
    void resetToDefaults() { *this = RDReportOptions(); }
    // Takes every option of `other`.
    void copyValues(const RDReportOptions& other);

    // Writes record 352.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads record 352 (stop tag 103): 14565 when it is absent, 14598 when
    // it is newer than 0x700.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

    // One getter and setter per option but 7 and 16, which are only carried
    // in the file.
    uint16_t getUseIndexForSpeed() const { return useIndexForSpeed; }
    void setUseIndexForSpeed(uint16_t value) { useIndexForSpeed = value; }
    // A signed 16-bit value kept in 32 bits.
    int16_t getConvertDateTimeType() const { return static_cast<int16_t>(convertDateTimeType); }
    void setConvertDateTimeType(int16_t value)
    {
        convertDateTimeType = static_cast<uint32_t>(static_cast<int32_t>(value));
    }
    uint16_t getConvertNullFieldToDefault() const { return convertNullFieldToDefault; }
    void setConvertNullFieldToDefault(uint16_t value) { convertNullFieldToDefault = value; }
    uint16_t getMorePrintEngineErrorMessages() const { return morePrintEngineErrorMessages; }
    void setMorePrintEngineErrorMessages(uint16_t value) { morePrintEngineErrorMessages = value; }
    uint16_t getZoomMode() const { return zoomMode; }
    void setZoomMode(uint16_t value) { zoomMode = value; }
    uint16_t getCaseSensitiveSQLData() const { return caseSensitiveSQLData; }
    void setCaseSensitiveSQLData(uint16_t value) { caseSensitiveSQLData = value; }
    uint16_t getCreateGroupTree() const { return createGroupTree; }
    void setCreateGroupTree(uint16_t value) { createGroupTree = value; }
    uint16_t getOption9() const { return option9; }
    void setOption9(uint16_t value) { option9 = value; }
    uint16_t getEnableAsyncQuery() const { return enableAsyncQuery; }
    void setEnableAsyncQuery(uint16_t value) { enableAsyncQuery = value; }
    uint16_t getEnableSelectDistinctRecords() const { return enableSelectDistinctRecords; }
    void setEnableSelectDistinctRecords(uint16_t value) { enableSelectDistinctRecords = value; }
    uint16_t getBrowseDistinct() const { return browseDistinct; }
    void setBrowseDistinct(uint16_t value) { browseDistinct = value; }
    uint16_t getVerifyOnEveryPrint() const { return verifyOnEveryPrint; }
    void setVerifyOnEveryPrint(uint16_t value) { verifyOnEveryPrint = value; }
    uint16_t getConvertOtherNullsToDefault() const { return convertOtherNullsToDefault; }
    void setConvertOtherNullsToDefault(uint16_t value) { convertOtherNullsToDefault = value; }
    uint16_t getVerifyStoredProceduresOnFirstRefresh() const { return verifyStoredProceduresOnFirstRefresh; }
    void setVerifyStoredProceduresOnFirstRefresh(uint16_t value) { verifyStoredProceduresOnFirstRefresh = value; }
    uint16_t getRespectKeepGroupTogetherOnFirstPage() const { return respectKeepGroupTogetherOnFirstPage; }
    void setRespectKeepGroupTogetherOnFirstPage(uint16_t value) { respectKeepGroupTogetherOnFirstPage = value; }

    // The options, in declaration order, each 16-bit but the second.
    uint16_t useIndexForSpeed = 1;
    // Values of a signed 16-bit number: 0 to a string, 1 to a date, 2 to a
    // date-time.
    uint32_t convertDateTimeType = DateTimeToDateTime;
    uint16_t convertNullFieldToDefault = 0;
    uint16_t morePrintEngineErrorMessages = 1;
    uint16_t zoomMode = ZoomFitWidth;
    uint16_t caseSensitiveSQLData = 0;
    uint16_t option7 = 0;
    uint16_t createGroupTree = 1;
    uint16_t option9 = 0;
    uint16_t enableAsyncQuery = 0;
    uint16_t enableSelectDistinctRecords = 0;
    uint16_t browseDistinct = 1;
    uint16_t verifyOnEveryPrint = 1;
    uint16_t convertOtherNullsToDefault = 0;
    uint16_t verifyStoredProceduresOnFirstRefresh = 0;
    uint16_t option16 = 0;
    uint16_t respectKeepGroupTogetherOnFirstPage = 0;
};
