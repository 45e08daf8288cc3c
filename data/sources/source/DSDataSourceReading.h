#pragma once
// What a reading data source asks of the report it reads and of the layers
// around it, one interface each, so that the passes themselves know
// nothing of the query engine, the formula interpreter or the totaller:
//
// - DSDataSourceRowset: the rows of the running database query, one at a
//   time, each value by the index of its field in the reading layout.
// - DSDataSourceReading: the report's side of a read: the record layout,
//   whether there is a database at all (dummy values otherwise), opening
//   the query, the formulas evaluated per record (recurring formulas,
//   record, view-time and group selection, the per-record conditions, the
//   alerts), the processing limits and where saved batches go.
// - DSDataSourceTotaller: the totaller the accepted records are fed to.
//   The totals layer installs the maker (InstallDataSourceTotaller there);
//   without one a data source reads with no totaller.
#include "data/values/DataValueTypes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CSFileBase;
class CSStatusSink;
class DSDataSource;
class DSMemoValCollection;
class DSReadingLimits;
class DSRecord;
class DSRecurringRecord;
class DSReportState;
class DSTempStreamMgr;
class DSTotalsAccess;
class BurstingFieldRangeTree;
class RDBurstingFieldList;
class FLFormulaVariableState;
class SRRecordSortInfo;
class RDFieldDefinition;
class RDReportAlert;


// One field of a record part: its number (its value-present bit), where
// its value lies and how wide its place is, and its internal value type.
struct DSReadingField {
    uint16_t fieldNumber = 0;
    uint32_t offset = 0;
    uint32_t width = 0;
    int32_t valueType = DSValueType::String;
    RDFieldDefinition* definition = nullptr;
    // The field's own value length (none: as wide as its place): a string
    // field longer than 512 bytes keeps at most 512 of them in `width` and
    // spills its longer texts.
    uint32_t valueLength = 0;
};

// The record parts of a read: the database record (at least 4 bytes, its
// last 4 the record's index) and the recurring formula record, each with
// the value-present bits at its start.
struct DSReadingLayout {
    uint32_t databaseRecordLength = 4;
    uint32_t formulaRecordLength = 0;
    std::vector<DSReadingField> databaseFields;
    std::vector<DSReadingField> formulaFields;
    // The fields the constant record keeps from the database.
    uint32_t constantDatabaseRecordLength = 0;
    // The memo and BLOB fields of the database part.
    uint16_t databaseMemoCount() const;
};

// One value a rowset or a formula hands over: null, a text (UTF-16, for
// strings and memos) or the bytes of the value's raw form.
struct DSRowValue {
    bool isNull = true;
    bool isText = false;
    std::u16string text;
    std::vector<uint8_t> bytes;

    static DSRowValue null() { return {}; }
    static DSRowValue ofText(std::u16string value);
    static DSRowValue ofBytes(std::vector<uint8_t> value);
};

// One value a rowset lends rather than copies, valid until the rowset
// moves or reads it again: not lent (getValue gives it), null, a text
// (`count` UTF-16 units at `units`, or `count` ASCII bytes at `ascii`, one
// unit each) or the raw form of a fixed-width value (its `count` bytes in
// `raw`).
struct DSLentValue {
    enum class Kind { Unlent, Null, Units, Ascii, Raw };
    Kind kind = Kind::Unlent;
    const char16_t* units = nullptr;
    const uint8_t* ascii = nullptr;
    size_t count = 0;
    uint8_t raw[8] = {};
};

class DSDataSourceRowset {
public:
    virtual ~DSDataSourceRowset() = default;
    // To the next row (the first on the first call); `atEnd` when none.
    [[nodiscard]] virtual uint32_t moveNext(bool& atEnd) = 0;
    // The current row's value of the layout's database field `index`.
    [[nodiscard]] virtual uint32_t getValue(size_t index, DSRowValue& value) = 0;
    // The current row's values of the layout's fields lent in `values`,
    // one a field in the layout's order, each the value getValue would
    // give: one call for the row. A value of kind Unlent, and any field past
    // the values, is read through getValue; none is lent by default.
    [[nodiscard]] virtual uint32_t lendValues(std::vector<DSLentValue>& values)
    {
        values.clear();
        return 0;
    }
    // The current row's values of `fields` (the layout's database fields,
    // one a value, in order) but its memos and BLOBs, each placed in
    // `buffer` as DSDataSource::placeValue places the value getValue gives,
    // in the fields' order: each lent value as placeLentValue places it,
    // every other one read through getValue into `spare`. Long texts go
    // into `memos`. By default the values lendValues lends, then getValue.
    [[nodiscard]] virtual uint32_t placeRowValues(const std::vector<DSReadingField>& fields,
        std::vector<uint8_t>& buffer, DSMemoValCollection& memos, DSRowValue& spare);
    // How many rows the query expects (0: not known).
    virtual uint32_t getMaximumRecordsExpected() { return 0; }
    // Stops a running step; the next moveNext answers 14597.
    virtual void cancel() {}

protected:
    // Field `index` not lent: read through getValue into `spare` and placed.
    [[nodiscard]] uint32_t placeReadValue(size_t index, const DSReadingField& field, std::vector<uint8_t>& buffer,
        DSMemoValCollection& memos, DSRowValue& spare);
};

// The limits the query-processing controller of the data interface sets:
// saved records and records read (0: none), and whether passing them is an
// error rather than the quiet end of the read.
struct DSProcessingLimits {
    uint32_t savedRecords = 0;
    uint32_t recordsRead = 0;
    bool errorMode = false;
};

class DSDataSourceReading {
public:
    virtual ~DSDataSourceReading() = default;

    virtual const DSReadingLayout& getLayout() = 0;
    // The report has no database to read: records are dummy values.
    virtual bool usesDummyValues() { return false; }
    // Whether the server applies the record selection, the whole of it or
    // a part (its records a superset the data source selects from).
    virtual bool isSelectionPushedToServer() { return false; }
    virtual bool isSelectionPartlyOnServer() { return false; }
    // Whether the query's records come sorted as the report sorts them.
    virtual bool isSortedOnServer() { return false; }
    // Opens the query (with the data source's records to come in the
    // layout's order); none when nothing is requested.
    [[nodiscard]] virtual uint32_t openQuery(std::unique_ptr<DSDataSourceRowset>& rowset) = 0;
    // After the last row; the rowset is released by the data source.
    virtual void closeQuery() {}
    // The pass ended: the data interface closes its connections when the
    // database option "CloseConnectionAfterFirstPass" asks it to.
    virtual void closeConnectionsAfterFirstPass() {}
    // Whether the data interface is there at all (29729 otherwise).
    virtual bool hasDataInterface() { return true; }

    // The values of the recurring formulas of `record`, by the layout's
    // formula fields (an empty list: none). 29736 is the data source's.
    [[nodiscard]] virtual uint32_t evaluateRecurringFormulas(DSRecurringRecord& record,
        std::vector<DSRowValue>& values)
    {
        (void)record;
        values.clear();
        return 0;
    }
    // The same values with each fixed-width one lent in `lent` (one a
    // formula field), placed as placeLentValue places it: a value of kind
    // Unlent is the one in `values`. By default every value is in `values`.
    [[nodiscard]] virtual uint32_t lendRecurringFormulas(DSRecurringRecord& record, std::vector<DSLentValue>& lent,
        std::vector<DSRowValue>& values)
    {
        lent.clear();
        return evaluateRecurringFormulas(record, values);
    }
    // The value of the print-time formula `formula` on `record` (its
    // fields, the parameters, the variables of the formula state in use);
    // a null value for a result of no form in the formula's type. 14596
    // from a reading that evaluates no formulas.
    [[nodiscard]] virtual uint32_t evaluatePrintTimeFormula(RDFieldDefinition& formula, DSRecurringRecord& record,
        DSRowValue& value)
    {
        (void)formula;
        (void)record;
        value = DSRowValue::null();
        return ReportError(Status::NotSupported);
    }
    // The record selection; `local` is the data source's decision that the
    // selection is evaluated here rather than by the server.
    [[nodiscard]] virtual uint32_t evaluateRecordSelection(DSRecurringRecord& record, bool local, bool& passes)
    {
        (void)record;
        (void)local;
        passes = true;
        return 0;
    }
    // The view-time selection (none when the report has none). It rejects
    // records as they are read, unless it is kept for when the records are
    // viewed: then only readRecord applies it.
    virtual bool hasViewTimeSelection() { return false; }
    virtual bool appliesViewTimeSelectionWhenViewed() { return false; }
    [[nodiscard]] virtual uint32_t evaluateViewTimeSelection(DSRecord& record, bool& passes)
    {
        (void)record;
        passes = true;
        return 0;
    }
    [[nodiscard]] virtual uint32_t evaluateGroupSelection(DSRecord& record, bool& passes)
    {
        (void)record;
        passes = true;
        return 0;
    }
    // The values of the per-record conditions' formulas on `record`.
    [[nodiscard]] virtual uint32_t evaluateRecordConditions(DSRecurringRecord& record, std::vector<double>& values)
    {
        (void)record;
        values.clear();
        return 0;
    }
    // The alerts checked on each record, and an alert's condition and
    // message on the current record (`hasMessage` false: the default).
    virtual std::vector<RDReportAlert*> getRecordAlerts() { return {}; }
    // The alerts checked once per group of `level` after the pass (0: the
    // whole report), on the group's first record.
    virtual std::vector<RDReportAlert*> getGroupAlerts(uint16_t level)
    {
        (void)level;
        return {};
    }
    [[nodiscard]] virtual uint32_t evaluateAlert(RDReportAlert* alert, DSRecurringRecord& record, bool& triggered,
        bool& hasMessage, CString& message)
    {
        (void)alert;
        (void)record;
        triggered = false;
        hasMessage = false;
        message = CString();
        return 0;
    }

    virtual DSProcessingLimits getProcessingLimits() { return {}; }
    // The document's reading limits (time and record limits, statistics).
    virtual DSReadingLimits* getReadingLimits() { return nullptr; }
    // Where the batches of the saved records go.
    virtual DSTempStreamMgr* getTempStreamManager() = 0;
    // The report changed: formulas and layout are taken from the report
    // state again before the next read.
    virtual void reportChanged() {}
    // The data source took `state` as its report state: a reading that
    // reads the report through one follows it.
    virtual void useReportState(DSReportState& state) { (void)state; }
    // Appends the SQL statements the query would send, in order; a reading
    // without a database query appends none.
    [[nodiscard]] virtual uint32_t getSqlStatements(std::vector<CString>& statements)
    {
        (void)statements;
        return 0;
    }
    // The formula state the formulas' variables keep their values in while
    // the records are read: the data source's own, saved with its data
    // (none: the reading keeps them itself).
    virtual void useFormulaState(FLFormulaVariableState* state) { (void)state; }
    // The keys saved records are sorted by when their sort no longer holds;
    // none: the report state's.
    virtual const SRRecordSortInfo* getSortInfo() { return nullptr; }
    // The report's bursting fields, whose values the saved records are
    // indexed by; none or an empty list: the report uses no bursting index.
    virtual const RDBurstingFieldList* getBurstingFields() { return nullptr; }
    // Puts the record selection's conditions into `tree` as field ranges
    // (setRoot or buildFromFormula); `built` false when the selection has
    // none to give.
    [[nodiscard]] virtual uint32_t buildSelectionRanges(BurstingFieldRangeTree& tree, bool& built)
    {
        (void)tree;
        built = false;
        return 0;
    }
};

// What the totaller built: its group tree's nodes, the summary values they
// hold, the bytes of its saved form, and whether it was built while the
// records were read.
struct DSGroupTreeStatistics {
    uint32_t nodes = 0;
    uint32_t summaryValues = 0;
    uint32_t bytes = 0;
    bool builtWhileReading = false;
};

class DSDataSourceTotaller {
public:
    virtual ~DSDataSourceTotaller() = default;
    [[nodiscard]] virtual uint32_t accumulateRecord(DSRecord& record) = 0;
    [[nodiscard]] virtual uint32_t finishPass(CSStatusSink* sink) = 0;
    // Forgets what the failed pass accumulated.
    virtual void discardWorkingState() = 0;
    // Whether the group of the record at `position` is complete at
    // `level`: a record of a following group at that level was fed.
    virtual bool isGroupComplete(uint16_t level, uint32_t position) = 0;
    // The outermost level (1 the first group) at which the fed record at
    // `position` starts a group; 0 when it starts none.
    virtual uint16_t getGroupStartLevel(uint32_t position)
    {
        (void)position;
        return 0;
    }
    // Whether the records are read in an output order of the totaller's
    // own: a finished pass sorted its groups by their summaries or kept
    // only some of them, so that the pages walk the groups in their new
    // order and leave out the records of the groups dropped.
    virtual bool reordersRecords() { return false; }
    // The fed position of the record at output `position`, and the
    // outermost level (1 the first group) at which it starts a group there,
    // 0 when it starts none; `kept` false at or past the last record that
    // output keeps. Without reordering the output position is the fed one.
    [[nodiscard]] virtual uint32_t locateOutputRecord(uint32_t position, uint32_t& number, uint16_t& startLevel,
        bool& kept)
    {
        number = position;
        startLevel = getGroupStartLevel(position);
        kept = true;
        return 0;
    }
    // The number of group levels (0: the report alone).
    virtual uint16_t getGroupLevelCount() { return 0; }
    // The positions of the first records of the groups of `level`, in
    // order; level 0 is the whole report, one group from the first record.
    virtual std::vector<uint32_t> getGroupStarts(uint16_t level)
    {
        (void)level;
        return {};
    }
    // Appends the totals' saved form (deflated, without the cipher) at the
    // end of `target`; where it went in `start` and `length`. 14596 for a
    // totaller that keeps no saved form.
    [[nodiscard]] virtual uint32_t storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length)
    {
        (void)target;
        start = 0;
        length = 0;
        return 14596;
    }
    virtual DSGroupTreeStatistics getGroupTreeStatistics() const { return {}; }
    // Its totals as the data source hands them out; none when it has no
    // such view.
    virtual DSTotalsAccess* getTotalsAccess() { return nullptr; }
    // Hands each summary result of the group of `level` (0: the report)
    // holding output position `position` to `write`, with its summary
    // field; the first failure. A totaller that keeps no summaries in
    // memory calls nothing and answers 0.
    using SummaryWriter = std::function<uint32_t(RDFieldDefinition* summary, const void* bytes)>;
    [[nodiscard]] virtual uint32_t putGroupSummaries(uint16_t level, uint32_t position, const SummaryWriter& write)
    {
        (void)level;
        (void)position;
        (void)write;
        return 0;
    }
};

// Makes the totaller of `dataSource`; a status (none made: no totaller).
using DSDataSourceTotallerMaker = uint32_t (*)(DSDataSource& dataSource,
    std::unique_ptr<DSDataSourceTotaller>& made);
// Returns the previous maker.
DSDataSourceTotallerMaker SetDSDataSourceTotallerMaker(DSDataSourceTotallerMaker maker);
DSDataSourceTotallerMaker GetDSDataSourceTotallerMaker();

// Builds a data source's totaller from its saved form: `length` bytes at
// `start` of `stream`, or with `oldForm` the whole stream in the older
// imploded form. The totals layer installs it beside the maker.
using DSDataSourceTotallerLoader = uint32_t (*)(DSDataSource& dataSource, CSFileBase& stream, uint32_t start,
    uint32_t length, bool oldForm, std::unique_ptr<DSDataSourceTotaller>& made);
// Returns the previous loader.
DSDataSourceTotallerLoader SetDSDataSourceTotallerLoader(DSDataSourceTotallerLoader loader);
DSDataSourceTotallerLoader GetDSDataSourceTotallerLoader();
