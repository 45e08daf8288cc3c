#pragma once
// The rowset a report's query opened, and the reading of its records one at
// a time in the query's order. The holder keeps the engine's rowset for as
// long as the records are read; nothing but the current record is held.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <memory>

class DBProcessingDone;

class DBRowset : public CSObject {
    DECLARE_DYNAMIC(DBRowset)
public:
    DBRowset() = default;
    DBRowset(const DBRowset&) = delete;
    DBRowset& operator=(const DBRowset&) = delete;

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
    // Stops the reading; the next moveNext answers 14597.
    [[nodiscard]] uint32_t cancel();
    // Back to before the first record.
    [[nodiscard]] uint32_t rewind();

private:
    ComPtr<IQERowset> m_rowset;
    ComPtr<IQERecordCursor> m_cursor;
    std::shared_ptr<DBProcessingDone> m_done;
    int32_t m_valueCount = 0;
};
