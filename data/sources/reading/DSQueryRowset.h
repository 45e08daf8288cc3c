#pragma once
// The rows of a report's database query as a reading data source reads
// them: the engine query of the data interface with one result column per
// field of the reading layout (in the layout's order), run once, each value
// handed over in the data engine's raw form. Strings and memos come as
// their text, however long; BLOBs as their bytes.
#include "data/sources/source/DSDataSourceReading.h"
#include "database/query/DBRowset.h"
#include "platform/mfc/collections/CTypedArrays.h"

#include <functional>
#include <memory>
#include <vector>

class DBDataInterface;
class DBDatabaseQuery;

class DSQueryRowset final : public DSDataSourceRowset {
public:
    ~DSQueryRowset() override;
    DSQueryRowset(const DSQueryRowset&) = delete;
    DSQueryRowset& operator=(const DSQueryRowset&) = delete;

    // What a caller adds to the query after its result fields (the links,
    // a restriction); a status.
    using Configuration = std::function<uint32_t(DBDatabaseQuery& query)>;

    // Opens the query of `fields` (each with its definition) on `data`,
    // configured by `configure` when given. The query engine's codes; 14596
    // for a field without definition. `data` must outlive the rowset.
    [[nodiscard]] static uint32_t open(DBDataInterface& data, const std::vector<DSReadingField>& fields,
        const Configuration& configure, std::unique_ptr<DSQueryRowset>& made);

    // The engine's SQL statements of the query open would run, in order,
    // without running it; `statements` is left as it was on failure.
    [[nodiscard]] static uint32_t sqlStatements(DBDataInterface& data, const std::vector<DSReadingField>& fields,
        const Configuration& configure, std::vector<CString>& statements);

    [[nodiscard]] uint32_t moveNext(bool& atEnd) override;
    // The engine's record count; 0 when it does not know it.
    uint32_t getMaximumRecordsExpected() override;
    [[nodiscard]] uint32_t getValue(size_t index, DSRowValue& value) override;
    // What the engine lends (SQLite does): texts of string fields as the
    // engine holds them, fixed-width values converted as getValue converts
    // them; any other value is Unlent.
    [[nodiscard]] uint32_t lendValues(std::vector<DSLentValue>& values) override;
    // As the default does, in one walk: each value converted from the
    // engine's lent form and placed where it is read.
    [[nodiscard]] uint32_t placeRowValues(const std::vector<DSReadingField>& fields, std::vector<uint8_t>& buffer,
        DSMemoValCollection& memos, DSRowValue& spare) override;
    void cancel() override;
    // The engine's SQL of the query.
    const CString& getSqlText() const { return m_sql; }
    // Its statements appended to `texts`, with `withValues` the bound values
    // written in, for a reader; `texts` is left as it was on failure.
    [[nodiscard]] uint32_t getSqlTexts(CStringArray& texts, bool withValues) const;
    // The engine's rows themselves, for a reader that prints the engine's
    // values rather than the data engine's.
    DBRowset& getEngineRows() { return m_rowset; }

private:
    DSQueryRowset() = default;
    // The query of `fields` on `data`, configured, ready to run.
    [[nodiscard]] uint32_t build(DBDataInterface& data, const std::vector<DSReadingField>& fields,
        const Configuration& configure);

    // What a field takes of the engine's lent values, worked out once when
    // the query is built: a string field its texts, a fixed-width field of
    // at most eight bytes its values (`size` bytes of `type`), any other
    // field nothing (getValue reads it whole).
    struct LentField {
        enum class Takes { Nothing, Text, Fixed };
        Takes takes = Takes::Nothing;
        int32_t type = 0;
        uint32_t size = 0;
    };

    // What a field of `type` takes.
    [[nodiscard]] static LentField lentFieldOf(int32_t type);
    // The lent `read` of `field` in `value`, which stays Unlent when
    // getValue is to read it.
    [[nodiscard]] static uint32_t convertLent(const LentField& field, QETypedValue& read, DSLentValue& value);

    std::unique_ptr<DBDatabaseQuery> m_query;
    DBRowset m_rowset;
    std::vector<int32_t> m_types;
    std::vector<LentField> m_lentFields;
    // The engine's lent values of the current row, one a field.
    std::vector<QETypedValue> m_typed;
    CString m_sql;
};
