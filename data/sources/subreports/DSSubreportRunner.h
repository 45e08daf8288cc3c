#pragma once
// Running the subreports of a data source ahead of formatting: an export,
// or any run over the whole report, needs each subreport's data read for
// every set of link values the parent's records give. The data source's
// runSubreports walks the report's sections, runs at once the subreports
// that do not depend on the parent's records and files the others by the
// level they print at (report and group headers open, footers close,
// details); then it walks the parent's records, positioning a data context
// where each subreport would print, and runs each filed subreport there:
// its data source for the current link values is found, or made, and read
// completely.
//
// The run context is the host's side of the run: the parameter values
// given for each document, the setting up of a data source the run made
// (its data set and what it reads), and formatting, which the data layer
// cannot do itself.
#include <cstdint>

class DSDataContext;
class DSDataSource;
class DSDataSourceParameters;
class DSEngineDataSourceManager;
class RDReportDocument;
class RDReportObject;
class RDSubreportObject;

class DSSubreportRunContext {
public:
    virtual ~DSSubreportRunContext() = default;
    // The parameter values given for `document` (the main report's or a
    // subreport's document); none when none were given.
    virtual const DSDataSourceParameters* getParameterSource(RDReportDocument* document) = 0;
    // A data source the run made for a subreport: it is set up in its data
    // set, checked for changes of its report and given what it reads. A
    // status.
    [[nodiscard]] virtual uint32_t prepareDataSource(DSEngineDataSourceManager& manager, DSDataSource& dataSource)
        = 0;
    // Whether the formatting of `dataSource`'s document is complete (its
    // page count final). By default never.
    virtual bool isFormattingComplete(DSDataSource& dataSource)
    {
        (void)dataSource;
        return false;
    }
    // Formats `dataSource`'s document to its last page, which runs every
    // subreport on the way. By default there is no formatting: 14596.
    [[nodiscard]] virtual uint32_t formatToLastPage(DSDataSource& dataSource);
    // A subreport's data source is ready for the current link values:
    // `read` when this run read it. For the host's counts; by default
    // nothing.
    virtual void subreportRan(const RDSubreportObject& subreport, DSDataSource& dataSource, bool read)
    {
        (void)subreport;
        (void)dataSource;
        (void)read;
    }
};

class DSSubreportRunner {
public:
    // The failures of the run, each carrying its cause.
    static constexpr uint32_t RunFailed = 31638;
    static constexpr uint32_t ParametersFailed = 31639;
    static constexpr uint32_t SubreportRunFailed = 31640;

    // Whether `object` depends on the parent's records: a subreport with
    // linked fields, or one that the parent's values may hide.
    static bool isRecordDependent(const RDReportObject& object);
    // Whether the subreport can run only by formatting: some object of it
    // assigns shared variables while printing.
    static bool needsFormattingToRun(const RDReportObject& object);
    // Whether the subreport brought its own data with the report file.
    static bool hasOwnData(const RDSubreportObject& subreport);

    // The subreport object's run for the parent context's current record:
    // its data source for the current link values, found or (with
    // `allRecords`) made, read completely and given `number` as its parent
    // number. With `allRecords` clear a data source that is missing or not
    // ready clears `wantMore`. Objects that are not subreports set
    // `wantMore` and do nothing. 31640 with the cause; 14597 when the read
    // was cancelled.
    [[nodiscard]] static uint32_t runSubreportForRecord(RDReportObject& object, DSSubreportRunContext& context,
        DSDataContext& parent, uint16_t& wantMore, bool allRecords, uint16_t number);
    // The subreport's data source for the link values of the parent's
    // current record (made when missing with `create`); it becomes a child
    // of the parent's data source. 31639 with the cause; 14596 without the
    // subreport's document or its data engine.
    [[nodiscard]] static uint32_t findSubreportDataSource(RDSubreportObject& subreport,
        DSSubreportRunContext& context, DSDataContext& parent, DSDataSource*& dataSource, bool create);
    // The run context's values for the subreport's document with the link
    // values of the parent's current record put in (a null value where the
    // record has none). 31639 with the cause.
    [[nodiscard]] static uint32_t buildSubreportParameters(DSSubreportRunContext& context, DSDataContext& parent,
        RDSubreportObject& subreport, DSDataSourceParameters& parameters);
    // Formats the data source's document to its end, which runs every
    // subreport (with `allRecords`); with `allRecords` clear it only clears
    // `wantMore`. Nothing when the formatting is complete already. 31638
    // with the cause.
    [[nodiscard]] static uint32_t runSubreportsByFormatting(DSSubreportRunContext& context, DSDataSource& dataSource,
        uint16_t& wantMore, bool allRecords);
};
