#pragma once
// The rowset a report's query opened, and the reading of its records one at
// a time in the query's order. The holder keeps the engine's rowset for as
// long as the records are read; nothing but the current record is held.
// Made on a data interface, it keeps that interface's connections marked
// busy for as long as it lives, and binds the data engine's field items to
// the rowset's columns.
#include "database/query/DBColumnBinding.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQERowsetColumns.h"
#include "engines/queryengine/IQETypedRecordCursor.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class DBConnectionsBusy;
class DBDataInterface;
class DBProcessingDone;
class RDFieldDefinition;
class RDSQLExpressionFieldDefinition;
class RDSummaryFieldDefinition;
struct IQECollection;

class DBRowset : public CSObject {
    DECLARE_DYNAMIC(DBRowset)
public:
    // Without an owner nothing is marked busy, and only the columns of
    // server summaries can be found.
    explicit DBRowset(DBDataInterface* owner = nullptr);
    DBRowset(const DBRowset&) = delete;
    DBRowset& operator=(const DBRowset&) = delete;
    // The connections are freed first, then the engine's rowset released.
    ~DBRowset() override;

    DBDataInterface* getOwner() const { return m_owner; }
    bool holdsConnectionsBusy() const { return static_cast<bool>(m_busy); }

    // Takes a reference to `rowset`; 14596 when it cannot be read record by
    // record (the holder stays empty then). With `done`, the data
    // interface's flag, the rowset's statement runs under a
    // DBProcessingCancelScope of it, so that setting it stops a step that
    // runs.
    [[nodiscard]] uint32_t hold(IQERowset* rowset, std::shared_ptr<DBProcessingDone> done = {});
    void release();
    bool isOpen() const { return static_cast<bool>(m_rowset); }
    IQERowset* get() const { return m_rowset.get(); }

    // The number of values each record has (the query's result fields).
    int32_t getValueCount() const { return m_valueCount; }
    // Moves to the next record; `atEnd` when there is none. 14597 once the
    // rowset was cancelled or the done flag was set while it stepped, 14596
    // without a rowset.
    [[nodiscard]] uint32_t moveNext(bool& atEnd);
    // The current record's value `index` (from 0); VT_NULL for a null.
    // The caller clears `value`.
    [[nodiscard]] uint32_t getValue(int32_t index, VARIANT& value) const;
    // The current record's `count` values from `index` lent by the engine
    // (IQETypedRecordCursor) in values[0] onwards, each valid until the next
    // move or read of it; `lent` false, with nothing read, when the engine
    // lends none: getValue gives them.
    [[nodiscard]] uint32_t readTyped(int32_t index, int32_t count, QETypedValue* values, bool& lent) const;
    // The engine's number of records in `count`, a negative one (not known)
    // as 0, and 0 when the engine fails to give one; its failure's status
    // then, 14596 without a rowset.
    [[nodiscard]] uint32_t getRecordCount(int32_t& count) const;
    // Stops the reading; the next moveNext answers 14597.
    [[nodiscard]] uint32_t cancel();
    // Back to before the first record.
    [[nodiscard]] uint32_t rewind();

    // The column that carries `definition`'s values, with a reference:
    // a database field's by its engine field, then its alternate name,
    // then its name; an SQL expression's by its engine field, then its
    // alternate name (the expression's name); a server summary's by its aggregate and the alternate name of
    // the field it summarizes (31825 when no column matches). 14596 with
    // nothing reported for no definition, reported for another kind.
    [[nodiscard]] uint32_t findColumn(const RDFieldDefinition* definition, ComPtr<IQERowsetColumn>& column) const;
    // Binds each item with a definition to its column, in order, replacing
    // the column it held, with the column's nullable flag. An item whose
    // column cannot be found fails the whole binding: every item is
    // unbound again and the status is 31811 naming the field (its formula
    // name), with findColumn's failure as the cause, so that no pass reads
    // a field that silently has no values.
    [[nodiscard]] uint32_t bindColumns(const std::vector<DBColumnBinding*>& items) const;
    // Leaves every item without a column; each keeps its nullable flag.
    static void unbindColumns(const std::vector<DBColumnBinding*>& items);

private:
    [[nodiscard]] uint32_t getColumns(ComPtr<IQECollection>& columns) const;
    [[nodiscard]] uint32_t findDatabaseColumn(const RDFieldDefinition& definition,
        ComPtr<IQERowsetColumn>& column) const;
    [[nodiscard]] uint32_t findExpressionColumn(const RDSQLExpressionFieldDefinition& definition,
        ComPtr<IQERowsetColumn>& column) const;
    [[nodiscard]] uint32_t findSummaryColumn(const RDSummaryFieldDefinition& definition,
        ComPtr<IQERowsetColumn>& column) const;

    DBDataInterface* m_owner = nullptr;
    ComPtr<IQERowset> m_rowset;
    ComPtr<IQERecordCursor> m_cursor;
    // None when the engine's rowset lends no values.
    ComPtr<IQETypedRecordCursor> m_typedCursor;
    std::shared_ptr<DBProcessingDone> m_done;
    // Set by cancel, from any thread: a stop the engine then answers is the
    // host's, not the statement time-out's.
    std::atomic<bool> m_cancelled{false};
    int32_t m_valueCount = 0;
    std::unique_ptr<DBConnectionsBusy> m_busy;
};
