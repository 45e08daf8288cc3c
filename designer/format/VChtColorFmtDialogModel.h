#pragma once
// What the chart colour format dialog edits, apart from its window: the
// chart fields its "Value of:" list offers (from the chart's value grid),
// copies of the chart's colour conditions on those fields in priority
// order, typed values with the whole-number checks of their field's type,
// the priority moves, and OK, which checks every row before it gives the
// chart copies of them.
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/objects/ChartHighlightingItem.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDChartStyle;
class RDFieldDefinition;
class RDReportDefinition;
class RDStandardValueGridDefinition;
class RDValueGridDefinitionBase;

class VChtColorFmtDialogModel : public HighlightingSubjectList {
public:
    static constexpr UINT EnterIntegerMessage = 61712;
    static constexpr UINT EnterIntegerBetweenMessage = 61716;
    static constexpr UINT EnterPositiveIntegerMessage = 61719;
    static constexpr int32_t NoValueType = 255;

    // `valueGrid` describes the chart's data as its expert has it; none
    // offers no field.
    VChtColorFmtDialogModel(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid);
    ~VChtColorFmtDialogModel() override;
    VChtColorFmtDialogModel(const VChtColorFmtDialogModel&) = delete;
    VChtColorFmtDialogModel& operator=(const VChtColorFmtDialogModel&) = delete;

    // Fills the fields and copies the chart's conditions on them, the last
    // one selected; 14594 when a copy cannot be made.
    [[nodiscard]] uint32_t start();

    // ---- the "Value of:" list ----
    int32_t getCount() const override { return static_cast<int32_t>(m_fields.size()); }
    CString getText(int32_t index) const override;
    RDFieldDefinitionInterface* getField(int32_t index) const override;
    // The grid is a cross-tab or OLAP grid: no field is offered.
    bool isGridWithoutFields() const { return m_gridWithoutFields; }

    // ---- rows ----
    int32_t getRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    ChartHighlightingItem* getRow(int32_t index) const;
    ChartHighlightingItem* getSelectedRow() const { return getRow(m_selected); }
    int32_t getSelected() const { return m_selected; }
    void selectRow(int32_t index);
    CString getRowText(int32_t index) const;
    bool isEditorEnabled() const { return !m_rows.empty(); }
    bool isNewEnabled() const { return !m_fields.empty(); }
    bool canRaise() const { return m_selected > 0 && m_selected < getRowCount(); }
    bool canLower() const { return m_selected >= 0 && m_selected + 1 < getRowCount(); }
    bool raise();
    bool lower();
    bool drop(int32_t from, int32_t to);

    // ---- the editor ----
    int32_t getFieldIndex() const { return m_fieldIndex; }
    int32_t getValueType() const { return m_valueType; }
    // 2 for a boolean field, else 8.
    int32_t getOperatorCount() const { return m_valueType == 8 ? 2 : 8; }
    // The field chosen in "Value of:"; with a row selected its condition
    // takes it, operator 0, the first value read from `firstText` and no
    // second value. False (the message in `message`) when that text does
    // not read.
    bool chooseField(int32_t index, const CString& firstText, CString& message);
    void setOperator(int32_t operatorCode);
    void setColour(uint32_t colour);
    // A condition of field 0 with `colour`, its first value read from
    // `firstText`, added last and selected; false (the message set) when
    // the text does not read, and then nothing is added.
    bool newCondition(const CString& firstText, uint32_t colour, CString& message);
    void removeCondition();

    // ---- values ----
    // Whether a typed unit may stay in a value of `valueType`, wherever it
    // stands: for the whole numbers 2 to 5 the integer characters (the
    // minus sign for the signed 2 and 4), for the number 6 those and the
    // user's decimal separator; for every other type any unit.
    static int16_t isValidValueChar(int32_t valueType, WCHAR ch);
    // The typed text without the units isValidValueChar refuses; an empty
    // text and a lone minus sign stay as they are.
    static CString filterTypedNumber(int32_t valueType, const CString& text);
    // The whole-number check of value types 2 to 5: "Enter an integer.",
    // "Enter a positive integer." or the range message; empty when the
    // text passes (and for the other types).
    static CString checkTypedNumber(int32_t valueType, const CString& text);
    // A typed value for the selected condition: filtered, checked and
    // read; false with the message when it does not pass, the condition
    // keeping its value.
    bool typeValue(bool second, const CString& text, CString& message);

    // ---- the value lists ----
    // The values the browser read for the chosen field, in its order; while
    // there are any the value fields are the drop-down lists.
    const std::vector<BrowsedFieldValue>& getBrowsedValues() const { return m_browsed; }
    bool areValueListsInUse() const { return !m_browsed.empty(); }
    // Counts the browses, so that a window refills its lists only after one.
    uint32_t getBrowseCount() const { return m_browseCount; }
    // The browsed value `index` taken as read as the selected condition's
    // first or second value; false without a row or such a value.
    bool pickValue(bool second, int32_t index);

    // OK: every row is copied first (a range given in order); only when
    // all are made does the chart take them. A chart on a cross-tab or
    // OLAP grid keeps its conditions. False when a copy cannot be made.
    bool commit();

private:
    void addField(RDFieldDefinition* field);
    // The summary of a one-summary, one-group grid, or the field it
    // summarizes when the values are plotted as they are or there is no
    // grouping field.
    static RDFieldDefinition* offeredSummaryField(const RDStandardValueGridDefinition& grid, bool grouped);
    bool readValue(const CString& text, std::unique_ptr<HighlightingValue>& value, CString& message) const;
    void showRow();
    // The field of entry `index` chosen: its value type, and its values
    // browsed when it is another field than the last one browsed.
    void takeField(int32_t index);

    RDChartStyle& m_chart;
    const RDValueGridDefinitionBase* m_valueGrid;
    bool m_gridWithoutFields = false;
    std::vector<RDFieldDefinition*> m_fields;
    std::vector<std::unique_ptr<ChartHighlightingItem>> m_rows;
    int32_t m_selected = -1;
    int32_t m_fieldIndex = -1;
    int32_t m_valueType = NoValueType;
    const RDFieldDefinition* m_browsedField = nullptr;
    std::vector<BrowsedFieldValue> m_browsed;
    uint32_t m_browseCount = 0;
};
