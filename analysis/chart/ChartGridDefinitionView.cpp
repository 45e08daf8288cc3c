/*
 * Lets the standard value grid of a chart or map be read through the DSValueGridDefinitionView
 * interface. InstallChartGridDefinitionView registers `makeChartView`, which builds a view for an
 * analysis object with such a grid and returns null for other objects. The view copies nothing: it
 * refers to the object, its style and its grid and reads them at each call, so they must outlive
 * it. For highlighting, `testHighlighting` looks up the item and `matches` applies its operator to
 * the results of `compareTo`.
 */
#include "analysis/chart/ChartGridDefinitionView.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "analysis/chart/ChartHighlightingItemList.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/chartgrids/DSDetailValueGridTotaller.h"

#include <cstring>
#include <string_view>

namespace {

// A numeric value in hundredths, as highlighting constants keep numbers.
bool hundredths(const void* value, int32_t type, double& number)
{
    // Number and Currency values are taken as they are, already in hundredths, while integers are
    // multiplied by 100: an Int16 of 12 becomes 1200 and can be compared with a constant of 1200.
    // Other types are refused.
    switch (type) {
    case DSValueType::Number:
    case DSValueType::Currency:
        // Copied bytewise, as are the 32-bit integers below, so the value need not be aligned for
        // its type.
        std::memcpy(&number, value, sizeof number);
        return true;
    case DSValueType::Int8: number = *static_cast<const int8_t*>(value) * 100.0; return true;
    case DSValueType::UInt8: number = *static_cast<const uint8_t*>(value) * 100.0; return true;
    case DSValueType::Int16: number = *static_cast<const int16_t*>(value) * 100.0; return true;
    case DSValueType::UInt16: number = *static_cast<const uint16_t*>(value) * 100.0; return true;
    case DSValueType::Int32: {
        int32_t wide = 0;
        std::memcpy(&wide, value, 4);
        number = wide * 100.0;
        return true;
    }
    case DSValueType::UInt32: {
        uint32_t wide = 0;
        std::memcpy(&wide, value, 4);
        number = wide * 100.0;
        return true;
    }
    default: return false;
    }
}

// Below, equal to or above the constant: -1, 0, 1; false when the value
// cannot be compared with it.
bool compareTo(const HighlightingValue* constant, const void* value, int32_t type, int& order)
{
    double number = 0;
    const auto* whole = dynamic_cast<const HighlightingNumberValue*>(constant);
    const auto* amount = dynamic_cast<const HighlightingCurrencyValue*>(constant);
    // A null constant fails all the casts here and ends in false, so an item without a constant
    // needs no test by the caller.
    if ((whole || amount) && hundredths(value, type, number)) {
        const double limit = whole ? whole->number : amount->number;
        order = number < limit ? -1 : number > limit ? 1 : 0;
        return true;
    }
    const auto* textual = dynamic_cast<const HighlightingStringValue*>(constant);
    if (textual && type == DSValueType::String) {
        // The value is read up to its terminating zero and compared by code units, so case counts
        // and no locale is applied.
        const std::u16string_view text(static_cast<const char16_t*>(value));
        const int compared = text.compare(textual->text.view());
        order = compared < 0 ? -1 : compared > 0 ? 1 : 0;
        return true;
    }
    return false;
}

bool matches(const ChartHighlightingItem& item, const void* value, int32_t type)
{
    int first = 0;
    // A null or incomparable value matches no operator, not even 1, "not equal".
    if (!value || !compareTo(item.getFirstValue(), value, type, first))
        return false;
    int second = 0;
    // Only operators 6 and 7 use the second constant. Both ends belong to the range: with
    // constants 1000 and 2000, an integer 10 becomes 1000, giving `first` 0 and `second` -1, so
    // operator 6 matches; 25 becomes 2500, `second` is 1, and operator 7 matches.
    const bool between = item.operatorCode >= 6 && compareTo(item.getSecondValue(), value, type, second)
                         && first >= 0 && second <= 0;
    switch (item.operatorCode) {
    case 0: return first == 0;
    case 1: return first != 0;
    case 2: return first < 0;
    case 3: return first <= 0;
    case 4: return first > 0;
    case 5: return first >= 0;
    case 6: return between;
    case 7: return !between;
    default: return false;
    }
}

class ChartGridDefinitionView final : public DSValueGridDefinitionView {
public:
    // A chart's style (none for a map) gives the highlighting.
    ChartGridDefinitionView(const RDAnalysisObject& object, const RDChartStyle* style,
        const RDStandardValueGridDefinition& grid)
        : m_object(object), m_style(style), m_grid(grid),
          m_detail(dynamic_cast<const RDDetailValueGridDefinition*>(&grid))
    {
    }

    uint32_t getKind() const override { return m_grid.getKind(); }
    // Charts and maps are the analysis objects: one that is no chart is a map.
    bool isMap() const override { return dynamic_cast<const RDChartObject*>(&m_object) == nullptr; }
    uint16_t getGroupLevel() const override { return m_grid.getLevel(); }
    // Decides how the fields are read: the values become the records' own fields and the record
    // field replaces the groupings as the condition.
    bool isOneRowPerRecord() const override { return m_detail && m_detail->getForEachRecord() != 0; }
    bool hasGrandTotal() const override { return m_grid.getForAllRecords() != 0; }
    uint16_t getValueFieldCount() const override { return static_cast<uint16_t>(m_grid.getSummaryCount()); }
    RDFieldDefinition* getValueField(uint16_t index) const override
    {
        RDFieldDefinition* field = m_grid.getSummaryField(index);
        // A chart of each record plots the records' own values.
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(field);
        // Here the summary is only a wrapper for the field it summarizes, so that field is handed
        // out. A field that is no summary is returned as it is.
        if (isOneRowPerRecord() && summary)
            return summary->getSummarizedField();
        return field;
    }
    // Named from the summary itself even for a chart of each record, where `getValueField` gives
    // the summarized field.
    CString getValueName(uint16_t index) const override
    {
        const RDFieldDefinition* field = m_grid.getSummaryField(index);
        if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
            return summary->getSummaryName(RDSummaryFieldDefinition::LongNameForm, false);
        return field ? field->getFormulaName() : CString();
    }
    uint16_t getConditionFieldCount() const override
    {
        // The record field is the only possible condition here, so the count is 1 or 0 and
        // `getConditionField` answers index 0 alone.
        if (isOneRowPerRecord())
            return m_detail->getRecordField() ? 1 : 0;
        return static_cast<uint16_t>(m_grid.getGroupCount());
    }
    RDFieldDefinition* getConditionField(uint16_t index) const override
    {
        if (isOneRowPerRecord())
            return index == 0 ? dynamic_cast<RDFieldDefinition*>(m_detail->getRecordField()) : nullptr;
        return m_grid.getGroupConditionField(index);
    }
    CString getOthersName(uint16_t index) const override
    {
        const RDGroupOptions* options = m_grid.getGroupOptions(index);
        return options ? options->getSpecifiedOthersName() : CString();
    }
    uint16_t getHighlightingCount() const override
    {
        // A map has no style and therefore no highlighting.
        return m_style ? static_cast<uint16_t>(m_style->getHighlightingItemCount()) : 0;
    }
    RDFieldDefinition* getHighlightingField(uint16_t item) const override
    {
        const ChartHighlightingItem* found = itemAt(item);
        RDFieldDefinitionInterface* field = found ? found->getChartField() : nullptr;
        // An item without a field of its own tests the first value field.
        return field ? dynamic_cast<RDFieldDefinition*>(field) : getValueField(0);
    }
    uint32_t testHighlighting(uint16_t item, const void* value, int32_t valueType) const override
    {
        const ChartHighlightingItem* found = itemAt(item);
        if (!found || !matches(*found, value, valueType))
            return NoColour;
        const uint32_t colour = found->riserColour;
        // A colour carrying the default or no-colour flag is not a real colour, so a matching item
        // then answers as if it had not matched.
        return colour & (HighlightingItem::DefaultColour | HighlightingItem::NoColour) ? NoColour : colour;
    }
    uint16_t getFilterConditionCount() const override { return 0; }
    uint32_t isInSpecifiedGroups(uint16_t, DSRecord&, bool& inGroups) const override
    {
        // With no filter conditions reported above, every record belongs to the groups.
        inGroups = true;
        return Status::Ok;
    }
    // Fills the description for a detail grid; for another grid it returns false and leaves the
    // description untouched. The lists are appended to, so entries already in them stay.
    bool describeDetailTotals(DSDetailTotallerInfo::Description& description) const override
    {
        if (!m_detail)
            return false;
        description.object = const_cast<RDAnalysisObject*>(&m_object);
        // Fields that are not summaries are skipped, so a position in `summaries` may be lower
        // than the field's index in the grid.
        for (int32_t i = 0; i < m_grid.getSummaryCount(); ++i)
            if (auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(m_grid.getSummaryField(i)))
                description.summaries.push_back(summary);
        for (int32_t i = 0; i < m_grid.getGroupCount(); ++i)
            description.groupings.push_back(m_grid.getGroupOptions(i));
        // Goes through all group slots, not just those in use, and joins their sort fields into
        // one list in group order.
        for (int32_t group = 0; group < RDDetailValueGridDefinition::MaxGroups; ++group) {
            const RDSortFieldList& sorts = m_detail->getSortFields(group);
            for (int32_t i = 0; i < sorts.getSize(); ++i)
                description.sortFields.push_back(sorts.field(i));
        }
        return true;
    }

private:
    const ChartHighlightingItem* itemAt(uint16_t item) const
    {
        // Checks the index for both highlighting methods, and a missing style gives null in the
        // same way.
        if (!m_style || item >= m_style->getHighlightingItemCount())
            return nullptr;
        return m_style->getHighlightingItems().item(item);
    }

    const RDAnalysisObject& m_object;
    const RDChartStyle* m_style;
    const RDStandardValueGridDefinition& m_grid;
    // Null when the grid is not a detail grid, which turns off the answers that depend on one row
    // per record.
    const RDDetailValueGridDefinition* m_detail;
};

std::unique_ptr<DSValueGridDefinitionView> makeChartView(const CSObject& object)
{
    // The chart cast is kept apart because only a chart has a style to pass on; any other analysis
    // object gets a view without one.
    const auto* chart = dynamic_cast<const RDChartObject*>(&object);
    const RDAnalysisObject* analysis = chart;
    if (!analysis)
        analysis = dynamic_cast<const RDAnalysisObject*>(&object);
    const auto* grid = analysis
        ? dynamic_cast<const RDStandardValueGridDefinition*>(analysis->getValueGridDefinition())
        : nullptr;
    // Objects that are not analysis objects and grids of another kind both end here, and no view
    // is made.
    if (!grid)
        return nullptr;
    return std::make_unique<ChartGridDefinitionView>(*analysis, chart ? chart->getStyle() : nullptr, *grid);
}

} // namespace

// Installs the detail totaller along with the view maker, and passes on what the setter returns.
DSValueGridDefinitionViewMaker InstallChartGridDefinitionView()
{
    InstallDSDetailValueGridTotaller();
    return SetDSValueGridDefinitionViewMaker(&makeChartView);
}
