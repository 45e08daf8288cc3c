#pragma once
// The query a data source has the engine build and run for a report: the
// result, sort and group fields, links, conditions and parameter values it
// is given, the report's query options, and the rowset it opens, plainly or
// with the values of a saved record bound to it (the linked values of a
// subreport). Opening waits for the engine through the data interface's
// processing controller and can be cancelled through its done flag.
#include "engines/queryengine/IQEQuery.h"
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/collections/CTypedArrays.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DBDataInterface;
class DBDatabaseField;
class DBDatabaseLink;
class DBRowset;
class RDFieldDefinition;
struct SQLClauseOverrides;

class DBDatabaseQuery : public CSObject {
    DECLARE_DYNAMIC(DBDatabaseQuery)
public:
    // The processing option the report's controller value goes to.
    static constexpr LONG ProcessingOptionId = 1;

    // One field of a saved record: its definition and where its value lies
    // in the record buffer.
    struct RecordItem {
        const RDFieldDefinition* field = nullptr;
        uint32_t offset = 0;
    };
    // A condition joining two fields (the second optional) of the query.
    struct LinkedCondition {
        const RDFieldDefinition* firstField = nullptr;
        const RDFieldDefinition* secondField = nullptr;
        bool firstFlag = false;
        bool secondFlag = false;
        LONG number = 0;
        bool thirdFlag = false;
    };

    // `owner` must outlive the query.
    explicit DBDatabaseQuery(DBDataInterface* owner);
    ~DBDatabaseQuery() override;
    DBDatabaseQuery(const DBDatabaseQuery&) = delete;
    DBDatabaseQuery& operator=(const DBDatabaseQuery&) = delete;

    // Opens the report's connections in report order (the logon dialog only
    // without `noLogonDialog`), makes the engine query and copies the
    // report's query options and logon override into it.
    [[nodiscard]] uint32_t prepare(bool noLogonDialog);
    bool isPrepared() const { return static_cast<bool>(m_query); }

    // A field of the report's tables (31811 when the definition names none)
    // appended to the result, group or sort fields; 14596 before prepare.
    [[nodiscard]] uint32_t addResultField(const RDFieldDefinition& field);
    [[nodiscard]] uint32_t addGroupField(const RDFieldDefinition& field);
    [[nodiscard]] uint32_t addSortField(const RDFieldDefinition& field, bool descending);
    // Whether `field` was added as a result field already.
    bool returnsField(const RDFieldDefinition& field) const;
    // A result the database computes per group of the group fields: the
    // aggregate (0 sum, 4 maximum, 5 minimum, 6 count) of the column of
    // `summarized`.
    [[nodiscard]] uint32_t addResultSummary(const RDFieldDefinition& summarized, LONG aggregate);
    // The same for a column the caller already holds.
    [[nodiscard]] uint32_t addResultField(const DBDatabaseField& field);
    [[nodiscard]] uint32_t addLink(const DBDatabaseLink& link);
    [[nodiscard]] uint32_t setOption(LONG option, const VARIANT& value);
    // Gives the engine query the text of each clause `overrides` switches
    // on, in place of its own (QueryOptionFromClause and the others); the
    // engine checks each text when it builds the statement.
    [[nodiscard]] uint32_t setClauseOverrides(const SQLClauseOverrides& overrides);
    [[nodiscard]] uint32_t setDistinct(bool distinct);
    [[nodiscard]] uint32_t addRestriction(IDispatch* restriction);
    [[nodiscard]] uint32_t addLinkedCondition(const LinkedCondition& condition);
    // Hands `values` (one VARIANT of a parameter's current values) to every
    // report table's parameter named `parameterName`, in table order.
    [[nodiscard]] uint32_t setParameterValues(const CString& parameterName, const VARIANT& values);

    void setNoFieldsSwitch(bool set) { m_noFieldsSwitch = set; }
    // True without a query, with the switch set, or when the query has no
    // result fields (or they cannot be had).
    bool hasNoResultFields() const;
    // The engine's SQL texts appended in order; the list is left as it was
    // on failure.
    [[nodiscard]] uint32_t getSqlTexts(CStringArray& texts) const;
    // The same with the bound values written into the text, for a reader.
    [[nodiscard]] uint32_t getSqlTextsWithValues(CStringArray& texts) const;

    // Opens the rowset into `holder`. With `useController` the engine is
    // waited for through the data interface's controller, and a request to
    // stop made through its done flag cancels the rowset: 14597. 31826 when
    // the rowset cannot be opened; a connection that needs its logon again
    // is logged on once more and the open tried once more.
    [[nodiscard]] uint32_t execute(DBRowset& holder, bool scrollable, bool useController);
    // Binds the value of every item that is not a summary field, read from
    // `record` (of `recordSize` bytes; the slot of each must lie inside it,
    // else 31826), then executes. The record must outlive the open.
    [[nodiscard]] uint32_t executeWithRecord(const std::vector<RecordItem>& items, uint8_t* record,
        size_t recordSize, DBRowset& holder, bool scrollable, bool useController);

private:
    enum class FieldList { Result, Group, Sort };
    [[nodiscard]] uint32_t appendField(FieldList list, IDispatch* field, bool descending);
    [[nodiscard]] uint32_t appendDefinition(FieldList list, const RDFieldDefinition& field, bool descending);
    [[nodiscard]] uint32_t copyOptions();
    [[nodiscard]] uint32_t sqlTexts(LONG which, CStringArray& texts) const;
    HRESULT openOnce(LONG options, ComPtr<IQERowset>& rowset);
    [[nodiscard]] uint32_t waitUntilReady(IQERowset* rowset, bool useController);

    DBDataInterface* m_owner;
    ComPtr<IQEQuery> m_query;
    bool m_noLogonDialog = false;
    bool m_noFieldsSwitch = false;
    // The report fields added as result fields, in order.
    std::vector<const RDFieldDefinition*> m_resultDefinitions;
    std::vector<ComPtr<IQEValue>> m_boundValues;
};
