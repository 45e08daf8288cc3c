#pragma once
// The reading of a report's records as its report state lays them out: the
// database fields the state placed in the recurring database record (their
// numbers, offsets, widths and types), its record length, the rows of the
// query over those fields on the report's data interface, and the batches
// of the saved records in the definition's temporary streams.
//
// Until formulas are evaluated per record here, a record selection is read
// only when the server applies the whole of it: a selection the server
// takes only in part refuses the read (14596) rather than give more records
// than the report selects.
#include "data/sources/DSDataSourceReading.h"

#include <functional>

class DBDataInterface;
class DBDatabaseQuery;
class DSReportState;

// The recurring database fields of `state` (neither constant nor without a
// definition) and its record length; 14596 without a laid-out state.
[[nodiscard]] uint32_t BuildReadingLayout(DSReportState& state, DSReadingLayout& layout);

class DSReportReading : public DSDataSourceReading {
public:
    // What the query needs beyond its result fields (links, a restriction
    // of the server's selection); none: nothing.
    using QueryConfiguration = std::function<uint32_t(DBDatabaseQuery& query, bool& selectionOnServer)>;

    // `state`, `data` and `streams` must outlive the reading; `data` none:
    // the report has no database, and its records are dummy values.
    DSReportReading(DSReportState& state, DBDataInterface* data, DSTempStreamMgr* streams,
        QueryConfiguration configure = nullptr);

    const DSReadingLayout& getLayout() override;
    bool usesDummyValues() override { return m_data == nullptr; }
    bool isSelectionPushedToServer() override { return m_selectionOnServer; }
    bool hasDataInterface() override { return m_data != nullptr; }
    [[nodiscard]] uint32_t openQuery(std::unique_ptr<DSDataSourceRowset>& rowset) override;
    [[nodiscard]] uint32_t evaluateRecordSelection(DSRecurringRecord& record, bool local, bool& passes) override;
    DSTempStreamMgr* getTempStreamManager() override { return m_streams; }
    // The layout is taken from the state again (after a check).
    void refreshLayout() { m_layoutBuilt = false; }

private:
    DSReportState& m_state;
    DBDataInterface* m_data;
    DSTempStreamMgr* m_streams;
    QueryConfiguration m_configure;
    DSReadingLayout m_layout;
    bool m_layoutBuilt = false;
    // Until a query says otherwise the server applies no selection.
    bool m_selectionOnServer = false;
};
