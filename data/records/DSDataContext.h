#pragma once
// A data context: the window through which formulas, formatting, export
// and totalling look at one data source's records in print order. It holds
// the previous, the current and the next record (the next one read ahead,
// so that the end of a group is known on the record that ends it), the
// position of the current record and the number of group starts seen, the
// running totals of the formatter that walks it, and a list of the fonts
// available, built on first use.
//
// DSDataContextInterface is what totalling and the section formulas ask of
// any context; DSDataContext is the context over a reading data source,
// which makes one for its own reading and lets the formatter and the
// export routing make theirs. Contexts are counted: the last release of a
// counted one deletes it.
//
// Field values are asked by which record: 0 the previous, 1 the current, 2
// the next. A parameter field answers the parameter's first value, any
// other field known before reading its value in the data source's constant
// record, a running total its value so far, every other field its value in
// the chosen record.
#include "data/records/DSRecurringRecord.h"
#include "data/sources/source/DSSpecialFieldSlot.h"
#include "data/values/DSDataValue.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CSStatusSink;
class DSCachedDataValue;
class DSDataContextInterface;
class DSDataSource;
class DSFieldDataValue;
class DSPrintValueSnapshot;
class FLFormulaState;
class RDFieldDefinition;
class RDFieldManagerInterface;
class RDSection;

// One value a caller names for a value list, and the values found for it:
// a parameter's discrete values (or the two limits of each range), else the
// field's one value of the current record (none: null). The values are the
// item's own.
struct DSNamedValue {
    CString name;
    std::vector<std::unique_ptr<DSCachedDataValue>> values;
};

// Where groups start and end at a record: the outermost level (1 is the
// first group) that starts or ends there.
struct DSRecordGroupMarks {
    bool groupStart = false;
    uint16_t groupStartLevel = 0;
    bool groupEnd = false;
    uint16_t groupEndLevel = 0;
    bool operator==(const DSRecordGroupMarks&) const = default;
};

// The running totals a context feeds record by record; the totals layer
// implements it. Holders take a use each.
class DSContextRunningTotals {
public:
    virtual ~DSContextRunningTotals() = default;
    virtual void addContextUse() = 0;
    virtual void releaseContextUse() = 0;
    // The running total's value so far, made for the asker with one use,
    // the asker's; `currentRecord` is false when the value is asked for the
    // previous record. None while there is none.
    [[nodiscard]] virtual uint32_t getRunningTotalValue(
        const RDFieldDefinition* runningTotal, bool currentRecord, DSCachedDataValue*& value)
        = 0;
    // Folds the context's current record in.
    [[nodiscard]] virtual uint32_t accumulateRecord(DSDataContextInterface& context) = 0;
};

class DSDataContextInterface : public CSObject {
public:
    ~DSDataContextInterface() override = default;

    void addReference() { ++m_references; }
    // One reference less; the last deletes the context.
    void releaseReference();
    uint32_t getReferenceCount() const { return m_references; }

    // The record the context stands on; none past the end.
    virtual DSRecord* getCurrentRecord() = 0;
    // The record before it; none on the first record.
    virtual DSRecord* getPreviousRecord() = 0;
    // No record before the current one.
    virtual bool isFirstRecord() const = 0;
    // No record after the current one.
    virtual bool isLastRecord() const = 0;
    // Moves to the next record; a status.
    [[nodiscard]] virtual uint32_t readNextRecord() = 0;
    virtual DSRecordGroupMarks getGroupMarks() const = 0;
    // Brings a formula evaluated while printing up to date for the current
    // record, so that the record answers its value; a status.
    [[nodiscard]] virtual uint32_t evaluateFormula(RDFieldDefinition* formula) = 0;
    // A second context over the same records standing where this one
    // stands, for reading ahead without moving this one. 14594.
    [[nodiscard]] virtual uint32_t openAtCurrentPosition(std::unique_ptr<DSDataContextInterface>& made) = 0;

protected:
    DSDataContextInterface() = default;

private:
    uint32_t m_references = 0;
};

// A record as a context holds it: the record, where it lies among the
// data source's records, whether it lies past the end, its group marks and
// whether it was read ahead.
class DSContextRecord : public DSRecurringRecord {
public:
    static constexpr uint32_t NoIndex = 0xFFFFFFFFu;

    explicit DSContextRecord(DSRecordDataSource* dataSource)
        : DSRecurringRecord(dataSource)
    {
    }

    uint32_t getIndex() const { return m_index; }
    void setIndex(uint32_t index) { m_index = index; }
    bool isPastEnd() const { return m_pastEnd; }
    void setPastEnd(bool pastEnd) { m_pastEnd = pastEnd; }
    const DSRecordGroupMarks& getMarks() const { return m_marks; }
    DSRecordGroupMarks& marks() { return m_marks; }
    bool isReadAhead() const { return m_readAhead; }
    void setReadAhead(bool readAhead) { m_readAhead = readAhead; }

private:
    uint32_t m_index = NoIndex;
    bool m_pastEnd = false;
    bool m_readAhead = false;
    DSRecordGroupMarks m_marks;
};

// The marks of the previous, the current and the next record, and the
// position and group counter that go with them: where a context stood, to
// stand there again.
struct DSRecordMark {
    uint32_t index = DSContextRecord::NoIndex;
    DSRecordGroupMarks groups;
    bool operator==(const DSRecordMark&) const = default;
};

struct DSRecordMarks {
    DSRecordMark previous;
    DSRecordMark current;
    DSRecordMark next;
    uint32_t position = 0;
    uint32_t groupCounter = 0;
};

// No record anywhere, position and counter 0.
void ClearRecordMarks(DSRecordMarks& marks);

// The fonts a report may use: one item per face name, from the fonts
// installed (fontconfig through the drawing layer), optionally only the
// fixed-pitch ones. A face found twice keeps its TrueType form, or the
// higher font type.
class RDFontEnumeration : public CSObject {
public:
    static constexpr uint32_t ItemKind = 0x28000000u;
    // The font types of the enumeration.
    static constexpr uint32_t RasterType = 1;
    static constexpr uint32_t DeviceType = 2;
    static constexpr uint32_t TrueTypeType = 4;
    // Fonts of this character set are skipped.
    static constexpr uint8_t MacCharacterSet = 77;

    struct Item {
        uint32_t kind = ItemKind;
        CString faceName;
        uint8_t pitchAndFamily = 0;
        uint32_t fontType = 0;
        uint32_t reserved[3] = { 0, 0, 0 };
    };

    explicit RDFontEnumeration(bool fixedPitchOnly)
        : m_fixedPitchOnly(fixedPitchOnly ? 1 : 0)
    {
    }

    // Enumerates the installed fonts; 14594, or 14596 when no device
    // context can be had.
    [[nodiscard]] uint32_t build();
    // Adds one font as the enumeration reports it, applying the rules
    // above.
    void addFont(const CString& faceName, uint8_t pitchAndFamily, uint8_t characterSet, uint32_t fontType);
    // Fills the name map from the items.
    void finish();

    bool isFixedPitchOnly() const { return m_fixedPitchOnly != 0; }
    int32_t getCount() const { return static_cast<int32_t>(m_items.size()); }
    const Item& getItem(int32_t index) const { return *m_items[static_cast<size_t>(index)]; }
    // By face name (case as enumerated); none.
    const Item* find(const CString& faceName) const;

    void addUse() { ++m_useCount; }
    void releaseUse();

private:
    uint16_t m_fixedPitchOnly;
    uint16_t m_reserved = 0;
    std::vector<std::unique_ptr<Item>> m_items;
    std::map<CString, Item*> m_byName;
    uint32_t m_useCount = 0;
};

class DSDataContext : public DSDataContextInterface {
public:
    // The failures of the context's operations (each wraps its cause).
    struct Codes {
        static constexpr uint32_t FieldValueFailed = 29889;
        static constexpr uint32_t MoveFailed = 29890;
        static constexpr uint32_t ReadNextFailed = 29891;
        static constexpr uint32_t PageNumberFailed = 29894;
        static constexpr uint32_t GroupNumberFailed = 29895;
        static constexpr uint32_t RecordNumberFailed = 29896;
        static constexpr uint32_t PageValuesFailed = 29901;
        static constexpr uint32_t CompareFailed = 29902;
        static constexpr uint32_t ValueListFailed = 31639;
    };
    // Which record a value is asked of.
    static constexpr int32_t PreviousRecord = 0;
    static constexpr int32_t CurrentRecord = 1;
    static constexpr int32_t NextRecord = 2;
    // The page texts, by their string numbers.
    static constexpr uint32_t PageOfCountText = 17552;
    static constexpr uint32_t PageText = 17560;

    // Everything 0.
    DSDataContext();
    // On `dataSource` (may be none), standing nowhere.
    explicit DSDataContext(DSDataSource* dataSource);
    // Standing on `current` with `previous` and `next` (each may be none).
    DSDataContext(std::shared_ptr<DSContextRecord> current, DSDataSource* dataSource,
        std::shared_ptr<DSContextRecord> previous, std::shared_ptr<DSContextRecord> next);
    // Releases the records, the running totals, the data source and the
    // font list.
    ~DSDataContext() override;
    DSDataContext(const DSDataContext&) = delete;
    DSDataContext& operator=(const DSDataContext&) = delete;

    // ---- the data source ----
    DSDataSource* getDataSource() const { return m_dataSource; }
    // Binds the context to `dataSource` (none: unbound), dropping its
    // records.
    void setDataSource(DSDataSource* dataSource);
    FLFormulaState* getFormulaState() const;
    uint32_t getUniqueId() const;
    int32_t getParameterCount() const;

    // ---- the records ----
    DSRecord* getCurrentRecord() override { return m_current.get(); }
    DSRecord* getPreviousRecord() override { return m_previous.get(); }
    DSContextRecord* getCurrent() const { return m_current.get(); }
    DSContextRecord* getPrevious() const { return m_previous.get(); }
    DSContextRecord* getNext() const { return m_next.get(); }
    void setCurrentRecord(std::shared_ptr<DSContextRecord> record) { m_current = std::move(record); }
    void setPreviousRecord(std::shared_ptr<DSContextRecord> record) { m_previous = std::move(record); }
    void setNextRecord(std::shared_ptr<DSContextRecord> record) { m_next = std::move(record); }
    // Lets go of the three records (before the records they were read
    // from go).
    void releaseRecords();
    bool isFirstRecord() const override { return !m_previous; }
    bool isLastRecord() const override { return !m_next || m_next->isPastEnd(); }
    // Standing past the last record.
    bool isAtEnd() const { return !m_current || m_current->isPastEnd(); }
    uint32_t getRecordPosition() const { return m_position; }
    uint32_t getGroupCounter() const { return m_groupCounter; }
    // The current record's index; NoIndex without one.
    uint32_t getRecordNumber() const { return m_current ? m_current->getIndex() : DSContextRecord::NoIndex; }
    // The outermost level the current record starts a group at, else the
    // detail level of the data source; -1 without record.
    int32_t getCurrentGroupLevel() const;
    DSRecordGroupMarks getGroupMarks() const override;
    void setGroupMarks(const DSRecordGroupMarks& marks);
    // The current record opens and closes every group (the page loop's end
    // of data).
    void markAllGroups(uint16_t levels);

    // ---- moving ----
    // Stands where `marks` say: reads the previous record (when marked),
    // the current one and the next one (the end of the current group when
    // look-ahead skips a group at a level within the window). Unless
    // `dontUpdateTotaller`, the data source takes the context's print-time
    // state. 29890.
    [[nodiscard]] uint32_t moveToRecord(const DSRecordMarks& marks, CSStatusSink* sink, bool applyGroupSelection,
        bool useLookAhead, uint16_t lookAheadLevel, bool dontUpdateTotaller);
    // The next record becomes the current one and a new next record is
    // read. 29891.
    [[nodiscard]] uint32_t readNextRecord(CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel);
    // Without look-ahead and sink.
    [[nodiscard]] uint32_t readNextRecord() override { return readNextRecord(nullptr, false, 0); }
    // As readNextRecord, reading the new next record into the old previous
    // record object when nothing else holds it.
    [[nodiscard]] uint32_t readNextRecordIntoPrevious(CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel);
    // The same after evaluating the print-time formulas on the current
    // record.
    [[nodiscard]] uint32_t readNextRecordReusing(CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel);
    // Fills `marks` from the records held.
    void getRecordMarks(DSRecordMarks& marks) const;
    // No record source, or its source halted or cancelled: the page loop
    // moves no further.
    bool cannotMove() const;
    // Only `count` records from record `first` on exist for the context (a
    // drill-down's group among its master's records): a read at or past
    // the window's end stands past the end. Indices stay the data
    // source's.
    void setRecordWindow(uint32_t first, uint32_t count);
    uint32_t getWindowFirst() const { return m_windowFirst; }
    // One past the window's last record; NoIndex without a window.
    uint32_t getWindowEnd() const { return m_windowEnd; }

    // ---- values ----
    // The value of `field` in the record `which` chooses (see above); none
    // (status 0) when there is none. A lent value (the record's or the
    // constant record's), except a running total or parameter's: made for
    // the caller with one use, the caller's (`owned`), which the caller
    // releases once. 29889.
    [[nodiscard]] uint32_t getFieldValue(
        RDFieldDefinition* field, DSFieldDataValue*& value, int32_t which, bool& owned);
    // The values of `field`: a parameter's discrete values (or the two
    // limits of each range), else the one value of getFieldValue; each made
    // for the caller alone with one use, the caller's. 29889.
    [[nodiscard]] uint32_t getFieldValues(
        RDFieldDefinition* field, std::vector<DSCachedDataValue*>& values, int32_t which);
    // Both absent, or both present and equal. 29902.
    [[nodiscard]] uint32_t isSameAsPrevious(RDFieldDefinition* field, bool& same);
    // For each name of `items` (a formula name without braces), the field
    // `fields` finds under it and its values as getFieldValues gives them,
    // appended to `list`. 31639 with the cause; with cause 14596 for a name
    // no field answers to.
    [[nodiscard]] uint32_t createValueList(
        const std::vector<CString>& items, const RDFieldManagerInterface& fields, std::vector<DSNamedValue>& list);
    // The value of `field` in `record` (none: the current record).
    [[nodiscard]] uint32_t getRecordValue(RDFieldDefinition* field, DSFieldDataValue*& value, DSRecord* record);
    [[nodiscard]] uint32_t evaluateFormula(RDFieldDefinition* formula) override;
    // Clears the current record's early print-time values and lets the
    // report state evaluate the formulas it lists for `section` on it.
    // 29737.
    [[nodiscard]] uint32_t evaluateFormulaList(const RDSection* section);
    [[nodiscard]] uint32_t openAtCurrentPosition(std::unique_ptr<DSDataContextInterface>& made) override;

    // ---- special values on the current record ----
    // Record number (kind 6, 29896), page number (kind 7, 29894), group
    // number (kind 8, 29895); a special field the report does not use is
    // skipped.
    [[nodiscard]] uint32_t setRecordNumberValue(uint32_t number);
    [[nodiscard]] uint32_t setPageNumberValue(uint32_t number);
    [[nodiscard]] uint32_t setGroupNumberValue(uint32_t number);
    // The page count (kind 9) with the page number, then the page text
    // (kind 17): "Page 3 of 7", or "Page 3" when the count is not known
    // (-1). 29901.
    [[nodiscard]] uint32_t setPageValues(int32_t pageCount, uint32_t pageNumber);
    // The page text as setPageValues writes it.
    static CString makePageText(int32_t pageCount, uint32_t pageNumber);

    // ---- grids ----
    // The grid the data source's totals computed for the cross-tab
    // `gridObject` in the group holding the current record (none, status 0,
    // without a record, without totals or for a cross-tab no level totals);
    // 14596 without a data source or for an object that is no report
    // object.
    [[nodiscard]] uint32_t getCrossTabGrid(CSObject* gridObject, CSObject*& grid);
    // The chart or map values of `analysisObject` by its grid kind (0 to 2
    // the data source's value grid, 3 the grid manager's; any other 14596).
    // They are not built yet: 14596 and none.
    [[nodiscard]] uint32_t getChartValues(int32_t gridKind, CSObject* analysisObject, CSObject*& values);

    // ---- groups, through the data source's totals ----
    // The first and the last record of the group of `level` that holds the
    // record at `index`; the index itself without totals.
    uint32_t getGroupStartRecord(uint16_t level, uint32_t index);
    uint32_t getGroupEndRecord(uint16_t level, uint32_t index);
    // The records of the current record's group of `level`; 0.
    uint32_t getGroupRecordCount(uint16_t level);
    // The group marks of the record at `index` by the data source's
    // totals: the outermost level a group starts and ends at there.
    DSRecordGroupMarks deriveGroupMarks(uint32_t index);

    // ---- the running totals ----
    DSContextRunningTotals* getRunningTotaller() const { return m_runningTotals; }
    // Counted replacement.
    void setRunningTotaller(DSContextRunningTotals* totals);
    // Hands the context to the running totals; 0 without.
    [[nodiscard]] uint32_t updateRunningTotaller();

    // ---- the fonts ----
    // Built on first use; none when the fonts cannot be enumerated.
    RDFontEnumeration* getFontList(bool fixedPitchOnly = false);

    // ---- the print-time state ----
    // A copy of the current record's print-time values, and putting one
    // back. 14594; 14596 without record.
    [[nodiscard]] uint32_t getRecordSnapshot(std::unique_ptr<DSPrintValueSnapshot>& snapshot);
    [[nodiscard]] uint32_t restoreRecordSnapshot(const DSPrintValueSnapshot& snapshot);

    // ---- flags ----
    uint16_t getContextFlag() const { return m_contextFlag; }
    void setContextFlag(uint16_t flag) { m_contextFlag = flag; }
    // While the page loop places sections other than details: values are
    // not compared with the previous record for duplicates then.
    bool isInHeaderPass() const { return m_headerPass != 0; }
    void setHeaderPass(bool value) { m_headerPass = value ? 1 : 0; }
    bool isFirstRecordOfPage() const { return m_firstRecordOfPage != 0; }
    void setFirstRecordOfPage(bool value) { m_firstRecordOfPage = value ? 1 : 0; }
    bool isRepeatingHeaders() const { return m_repeatingHeaders != 0; }
    void setRepeatingHeaders(bool value) { m_repeatingHeaders = value ? 1 : 0; }
    uint16_t getAlternateContent() const { return m_alternateContent; }
    void setAlternateContent(uint16_t value) { m_alternateContent = value; }

private:
    // The special variable kinds (RDSpecialVarFieldDefinition::KindCount).
    static constexpr std::size_t SpecialFieldKinds = 21;

    // getFieldValue's answers for a parameter, a field known before
    // reading and a running total, apart from the records' reads that
    // most calls are.
    [[nodiscard]] uint32_t parameterFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool& owned);
    [[nodiscard]] uint32_t constantFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value);
    [[nodiscard]] uint32_t runningTotalValue(RDFieldDefinition* field, DSFieldDataValue*& value, int32_t which,
        bool& owned);

    // A new record bound to the data source; none when memory runs out.
    std::shared_ptr<DSContextRecord> makeRecord() const;
    // Reads the record at `index` (forward from it, or backward) into
    // `record`; sets its index and past-end flag.
    [[nodiscard]] uint32_t readInto(
        DSContextRecord& record, uint32_t index, CSStatusSink* sink, bool applyGroupSelection, bool forward);
    // Stores special value `kind` on the current record.
    [[nodiscard]] uint32_t setSpecialValue(uint32_t kind, const void* bytes);
    // Stores `field`'s value, found in use, on the current record.
    [[nodiscard]] uint32_t storeSpecialValue(RDFieldDefinition* field, const void* bytes);
    // A special value of four bytes; `failure` wraps what went wrong.
    [[nodiscard]] uint32_t setNumberValue(uint32_t kind, uint32_t number, uint32_t failure);
    // Whether `record` starts a group within the look-ahead window.
    static bool skipsGroup(const DSContextRecord& record, uint16_t lookAheadLevel);
    // The current record's group end from the next one.
    void updateGroupEnd();
    [[nodiscard]] uint32_t readNext(
        CSStatusSink* sink, bool useLookAhead, uint16_t lookAheadLevel, std::shared_ptr<DSContextRecord> reuse);
    // The number of group levels of the data source's totals.
    uint16_t groupLevelCount();
    // The first record and the record count of the group of `level` that
    // holds the record at `index`; false without totals for it.
    bool groupRange(uint16_t level, uint32_t index, uint32_t& first, uint32_t& count);

    // The group of each level that deriveGroupMarks found last, kept while
    // the totals' groups change count stays: the records of one group ask
    // for its range one after the other. A count of 0: none kept.
    struct KnownGroup {
        uint32_t first = 0;
        uint32_t count = 0;
        bool holds(uint32_t index) const { return count != 0 && index >= first && index - first < count; }
    };
    static constexpr size_t GroupLevelSlots = 26;
    bool m_groupsKnown = false;
    uint64_t m_groupsChanges = 0;
    uint16_t m_knownLevels = 0;
    std::array<KnownGroup, GroupLevelSlots> m_knownGroups{};

    std::shared_ptr<DSContextRecord> m_previous;
    std::shared_ptr<DSContextRecord> m_current;
    std::shared_ptr<DSContextRecord> m_next;
    uint32_t m_position = 0;
    uint32_t m_groupCounter = 0;
    uint32_t m_windowFirst = 0;
    uint32_t m_windowEnd = DSContextRecord::NoIndex;
    DSDataSource* m_dataSource = nullptr;
    DSContextRunningTotals* m_runningTotals = nullptr;
    uint16_t m_contextFlag = 0;
    uint16_t m_headerPass = 0;
    uint16_t m_firstRecordOfPage = 0;
    uint16_t m_repeatingHeaders = 0;
    uint16_t m_alternateContent = 0;
    // Where each kind's special field was last found, for the values set
    // on every record.
    std::array<DSSpecialFieldSlot, SpecialFieldKinds> m_specialFieldSlots{};
    RDFontEnumeration* m_fontList = nullptr;
};
