#pragma once
// Reads the distinct values of one field from the report's database for
// the value browsers: a DataValueItem per value, ordered by value as the
// report compares values, after a PromptingVariableDataValueItem per
// parameter field that may stand for a value of the field. Reading stops
// at the record limit, at the time limit, or when the user presses Escape
// in the given window (its key messages are taken from the queue every
// 500 ms of reading, the first time 500 ms after the start).
#include "designer/experts/FieldBrowseLimits.h"

#include <cstddef>
#include <cstdint>

class CSObArray;
class CWnd;
class RDFieldDefinition;
class RDFieldManager;

class FieldValueCollector {
public:
    // Milliseconds since some fixed moment.
    using Clock = uint64_t (*)();
    // How often the window's keys are looked at while reading.
    static constexpr uint64_t EscapeCheckMs = 500;
    // The values of one browse hold at most this many bytes (copies and
    // texts); reading stops there, keeping what it has.
    static constexpr size_t MaxValueBytes = size_t{64} << 20;
    // The longest parameter reference text.
    static constexpr int MaxReferenceLength = 255;

    // `manager` must outlive the collector; `window` may be none (no
    // Escape is looked for).
    FieldValueCollector(RDFieldManager& manager, CWnd* window);

    void setLimits(const FieldBrowseLimits& limits) { m_limits = limits; }
    void setClock(Clock clock) { m_clock = clock; }
    // The texts of a list dialog: dates in their default form.
    void setForListDialog(bool forListDialog) { m_forListDialog = forListDialog; }
    // Parameter references first; with `allKinds` also parameters of
    // several values or of ranges.
    void setParameters(bool include, bool allKinds);
    // Whether the database is asked for distinct rows (it is by default).
    void setDistinctRows(bool distinct) { m_distinctRows = distinct; }

    // Empties `values` (deleting its items) and fills it: 0 when it was
    // read (a stop on time or Escape included), and for a memo field, which
    // has one empty entry. A field that is not a database field, a formula
    // or an SQL expression is 14596 with nothing; a formula or a blob is
    // 14596 with the parameter references only (its values are not in the
    // database). The database's failure ends it, a read failure with no
    // values kept; 14594 when an item cannot be made.
    [[nodiscard]] uint32_t collect(RDFieldDefinition& field, CSObArray& values);

    // The records the last collection read, nulls and repeats included.
    uint32_t getRecordsRead() const { return m_recordsRead; }
    // Whether it stopped on the time limit or on Escape.
    bool wasStopped() const { return m_stopped; }

private:
    uint32_t addParameterReferences(const RDFieldDefinition& field, CSObArray& values);
    uint32_t readDatabase(const RDFieldDefinition& field, CSObArray& values);
    // The time limit has passed, or Escape was pressed.
    bool shouldStop(uint64_t start, uint64_t& lastKeyCheck);
    bool escapePressed();

    RDFieldManager& m_manager;
    CWnd* m_window;
    FieldBrowseLimits m_limits;
    Clock m_clock;
    bool m_forListDialog = false;
    bool m_includeParameters = false;
    bool m_allParameterKinds = false;
    bool m_distinctRows = true;
    uint32_t m_recordsRead = 0;
    bool m_stopped = false;
};
