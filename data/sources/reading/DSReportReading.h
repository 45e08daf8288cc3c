#pragma once
// The reading of a report's records as its report state lays them out: the
// database fields the state placed in the recurring database record (their
// numbers, offsets, widths and types), its record length, the rows of the
// query over those fields on the report's data interface, and the batches
// of the saved records in the definition's temporary streams.
// The recurring formulas are evaluated on each record read, in the order
// the state gave them (each after the formulas it reads), and so are the
// record selection the server does not apply in whole and the alerts'
// conditions and messages.
#include "data/sources/source/DSDataSourceReading.h"

#include <functional>
#include <memory>

class DBDataInterface;
class DBDatabaseQuery;
class DSReportState;
class DSReportReadingFormulas;
class RDFieldDefinitionInterface;

// The recurring database fields of `state` (neither constant nor without a
// definition) and its record length, and its recurring formulas at their
// places in the recurring formula record; 14596 without a laid-out state.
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
    ~DSReportReading() override;

    const DSReadingLayout& getLayout() override;
    bool usesDummyValues() override { return m_data == nullptr; }
    bool isSelectionPushedToServer() override { return m_selectionOnServer; }
    bool hasDataInterface() override { return m_data != nullptr; }
    [[nodiscard]] uint32_t openQuery(std::unique_ptr<DSDataSourceRowset>& rowset) override;
    [[nodiscard]] uint32_t evaluateRecurringFormulas(DSRecurringRecord& record,
        std::vector<DSRowValue>& values) override;
    [[nodiscard]] uint32_t lendRecurringFormulas(DSRecurringRecord& record, std::vector<DSLentValue>& lent,
        std::vector<DSRowValue>& values) override;
    // With the recurring formulas' formula state, so that the values the
    // print-time formulas give variables stay with the data source.
    [[nodiscard]] uint32_t evaluatePrintTimeFormula(RDFieldDefinition& formula, DSRecurringRecord& record,
        DSRowValue& value) override;
    [[nodiscard]] uint32_t evaluateRecordSelection(DSRecurringRecord& record, bool local, bool& passes) override;
    // The definition's view-time and group selections, each on `record`
    // (its own values, a saved record's as much as the current one's).
    bool hasViewTimeSelection() override;
    [[nodiscard]] uint32_t evaluateViewTimeSelection(DSRecord& record, bool& passes) override;
    [[nodiscard]] uint32_t evaluateGroupSelection(DSRecord& record, bool& passes) override;
    // The report's enabled record-level alerts that have a condition.
    std::vector<RDReportAlert*> getRecordAlerts() override;
    // The enabled alerts of group level `level` (0: the report) that have
    // a condition.
    std::vector<RDReportAlert*> getGroupAlerts(uint16_t level) override;
    [[nodiscard]] uint32_t evaluateAlert(RDReportAlert* alert, DSRecurringRecord& record, bool& triggered,
        bool& hasMessage, CString& message) override;
    DSTempStreamMgr* getTempStreamManager() override { return m_streams; }
    // The definition's bursting fields; none when it has none or the
    // setting turns bursting indexes off.
    const RDBurstingFieldList* getBurstingFields() override;
    // The ranges of the definition's record selection, as the query's
    // selection would give them; not built without a selection or when the
    // setting turns bursting indexes off.
    [[nodiscard]] uint32_t buildSelectionRanges(BurstingFieldRangeTree& tree, bool& built) override;
    // The statements of the query openQuery runs, configured alike.
    [[nodiscard]] uint32_t getSqlStatements(std::vector<CString>& statements) override;
    // The layout is taken from the state again (after a check), and the
    // formulas' code with it.
    void refreshLayout();
    void reportChanged() override { refreshLayout(); }
    // Reads the report through `state` from now on, its layout and
    // formulas taken from it anew.
    void useReportState(DSReportState& state) override;
    // One reference on `state` while the reading holds it; the formulas
    // made from now on keep their variables there.
    void useFormulaState(FLFormulaVariableState* state) override;
    // The engine's SQL of the last query opened (empty before one).
    const CString& getLastSqlText() const { return m_lastSql; }
    // The fields a listing of the report's tables reads, each with its
    // definition, when the report reads no database field itself: the
    // query is the report's all the same (its selection, sorts and links).
    void setListedFields(std::vector<DSReadingField> fields) { m_listedFields = std::move(fields); }
    const std::vector<DSReadingField>& getListedFields() const { return m_listedFields; }

private:
    [[nodiscard]] uint32_t ensureFormulas();
    // A boolean formula on `record`.
    // The definition's selection formula of `kind`; none when it has none
    // or its text is empty.
    RDFieldDefinitionInterface* selectionFormula(uint32_t kind) const;
    // Replaces `tree` (the parsed ranges of `selection`) by the installed
    // reader's ranges of its compiled form when those are strictly tighter
    // (CompiledSelectionRanges.h), as the record selection sent to the
    // server does.
    [[nodiscard]] uint32_t takeTighterCompiledRanges(BurstingFieldRangeTree& tree,
        RDFieldDefinitionInterface* selection);
    [[nodiscard]] uint32_t evaluateCondition(RDFieldDefinitionInterface& formula, DSRecord& record,
        bool& result);

    DSReportState* m_state;
    DBDataInterface* m_data;
    DSTempStreamMgr* m_streams;
    QueryConfiguration m_configure;
    DSReadingLayout m_layout;
    bool m_layoutBuilt = false;
    // Made at the first evaluation.
    std::unique_ptr<DSReportReadingFormulas> m_formulas;
    FLFormulaVariableState* m_formulaState = nullptr;
    bool m_evaluatingPrintTime = false;
    // Until a query says otherwise the server applies no selection.
    bool m_selectionOnServer = false;
    CString m_lastSql;
    std::vector<DSReadingField> m_listedFields;
};
