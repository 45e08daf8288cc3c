/*
 * Edits a chart's colour conditions on private copies, so the chart stays untouched until commit
 * hands it a new list. A caller runs start once, which collects the offered fields, clones the
 * conditions on them and selects the last row; the row, value and priority methods then work on
 * the selection. The field index, value type and browsed values are shared state that takeField
 * sets, and parsing and checking of typed text depend on it. Showing a row therefore goes through
 * showRow, which brings that state in line with the row's field. Methods that can refuse input
 * return false, most with a message for the user.
 */
#include "designer/format/VChtColorFmtDialogModel.h"

#include "analysis/chart/ChartHighlightingItemList.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "data/values/ValueBuffers.h"
#include "designer/format/HighlightingListText.h"
#include "designer/format/ValueEntryMessage.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/HighlightingValue.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/AfxStrings.h"
#include "report/definition/RDReportDefinition.h"
#include "widgets/edits/CSFloatEdit.h"
#include "widgets/edits/CSIntegerEdit.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// The value type for which the report's case-sensitivity setting is passed on to a new value; for
// other types the flag is false.
constexpr int32_t chartStringType = 11;

// The bounds the whole-number types take when typed.
bool chartNumberBounds(int32_t valueType, long long& low, long long& high)
{
    // Types 2 and 3 have the full 16-bit ranges, while type 4 stops one short of the 32-bit limits
    // at both ends and type 5 one short of the unsigned maximum. The bounds are long long because
    // type 5 exceeds a signed 32-bit number.
    switch (valueType) {
    case 2:
        low = -32768;
        high = 32767;
        return true;
    case 3:
        low = 0;
        high = 65535;
        return true;
    case 4:
        low = -2147483647;
        high = 2147483646;
        return true;
    case 5:
        low = 0;
        high = 4294967294LL;
        return true;
    default:
        return false;
    }
}

} // namespace

// The chart is held by reference and the grid by plain pointer, so both must outlive the model.
// Nothing is read from either before start.
VChtColorFmtDialogModel::VChtColorFmtDialogModel(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid)
    : m_chart(chart), m_valueGrid(valueGrid)
{
}

VChtColorFmtDialogModel::~VChtColorFmtDialogModel() = default;

CString VChtColorFmtDialogModel::getText(int32_t index) const
{
    // An index of -1 or one past the end gives an empty text, so callers need not check a list
    // selection first.
    return index >= 0 && index < getCount() ? m_fields[static_cast<size_t>(index)]->getFormulaName() : CString();
}

RDFieldDefinitionInterface* VChtColorFmtDialogModel::getField(int32_t index) const
{
    return index >= 0 && index < getCount() ? m_fields[static_cast<size_t>(index)] : nullptr;
}

void VChtColorFmtDialogModel::addField(RDFieldDefinition* field)
{
    if (!field)
        return;
    // Fields count as the same when their formula names match without regard to case, even if they
    // are different objects. The first one added keeps its place, which matters because entry 0 is
    // the default field.
    const CString name = field->getFormulaName();
    const bool listed = std::any_of(m_fields.begin(), m_fields.end(),
        [&name](const RDFieldDefinition* other) { return other->getFormulaName().CompareNoCase(name) == 0; });
    if (!listed)
        m_fields.push_back(field);
}

RDFieldDefinition* VChtColorFmtDialogModel::offeredSummaryField(const RDStandardValueGridDefinition& grid,
    bool grouped)
{
    RDFieldDefinition* summary = grid.getSummaryField(0);
    // Values plotted as they are, or a grid without a grouping, chart the
    // summarized field's own values.
    const auto* detail = dynamic_cast<const RDDetailValueGridDefinition*>(&grid);
    const bool plotted = detail && detail->getSummarizeFlag(0) != 0;
    const auto* made = dynamic_cast<const RDSummaryFieldDefinitionBase*>(summary);
    // With a grouping field and values not plotted as they are, the summary itself is returned; so
    // is a null summary, which the caller rules out beforehand.
    if (made && made->getSummarizedField() && (!grouped || plotted))
        return made->getSummarizedField();
    return summary;
}

uint32_t VChtColorFmtDialogModel::start()
{
    if (m_valueGrid) {
        const uint32_t kind = m_valueGrid->getKind();
        m_gridWithoutFields =
            kind != RDValueGridDefinitionBase::DetailKind && kind != RDValueGridDefinitionBase::GroupKind;
        const auto* grid = dynamic_cast<const RDStandardValueGridDefinition*>(m_valueGrid);
        if (grid && !m_gridWithoutFields) {
            // With two or more groups the second one's condition field is offered, with one group
            // the first one's: a grid of three groups uses index 1. It stays null without groups,
            // and addField ignores null.
            RDFieldDefinition* grouping = grid->getGroupCount() > 1 ? grid->getGroupConditionField(1)
                : grid->getGroupCount() > 0                         ? grid->getGroupConditionField(0)
                                                                    : nullptr;
            addField(grouping);
            if (grid->getSummaryCount() <= 1 && grid->getGroupCount() == 1 && grid->getSummaryField(0))
                addField(offeredSummaryField(*grid, grouping != nullptr));
            RDReportDefinition* definition = m_chart.getReportDefinition();
            auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
            // Without a grouping field the report's own fields are offered instead: database
            // fields first, then formulas, then running totals. A database field must also be in
            // use somewhere, whereas the other two kinds need no use count.
            if (!grouping && manager) {
                for (const int32_t kind : {RDFieldDefinitionInterface::DatabaseKind,
                         RDFieldDefinitionInterface::FormulaKind, RDFieldDefinitionInterface::RunningTotalKind}) {
                    for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
                        RDFieldDefinition* field = manager->getField(kind, i);
                        if (field && field->getUseKind() == RDFieldDefinitionInterface::ReportFormula
                            && (!field->isDatabaseField() || field->getUseCount() > 0))
                            addField(field);
                    }
                }
            }
        }
    }
    const ChartHighlightingItemList& conditions = m_chart.getHighlightingItems();
    for (int32_t i = 0; i < conditions.getSize(); ++i) {
        const auto* condition = dynamic_cast<const ChartHighlightingItem*>(conditions.item(i));
        const RDFieldDefinitionInterface* field = condition ? condition->getChartField() : nullptr;
        if (!field)
            continue;
        // Conditions are matched to the offered fields by name, as in addField. One on a field
        // that is not offered gets no row, and so is not in the list that commit builds.
        const CString name = field->getFormulaName();
        const bool shown = std::any_of(m_fields.begin(), m_fields.end(),
            [&name](const RDFieldDefinition* listed) { return listed->getFormulaName().CompareNoCase(name) == 0; });
        if (!shown)
            continue;
        // The clone belongs to m_rows from here on, so edits never reach the chart's own
        // condition. A failed clone ends start at once, before a field or row is chosen.
        auto* copy = dynamic_cast<ChartHighlightingItem*>(condition->clone());
        if (!copy)
            return Status::MemoryFull;
        m_rows.emplace_back(copy);
    }
    if (m_fields.empty()) {
        m_fieldIndex = -1;
        m_valueType = NoValueType;
    } else {
        // Field 0 is taken even when rows exist, so the editor has a valid field if there is no
        // row or the row's field is not found. showRow below may then switch to another field.
        takeField(0);
    }
    // Without rows this gives -1, for which getRow returns null and showRow does nothing.
    m_selected = getRowCount() - 1;
    showRow();
    return 0;
}

ChartHighlightingItem* VChtColorFmtDialogModel::getRow(int32_t index) const
{
    return index >= 0 && index < getRowCount() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

CString VChtColorFmtDialogModel::getRowText(int32_t index) const
{
    const ChartHighlightingItem* row = getRow(index);
    return row ? HighlightingListText(*row) : CString();
}

void VChtColorFmtDialogModel::showRow()
{
    const ChartHighlightingItem* row = getSelectedRow();
    if (!row)
        return;
    RDFieldDefinitionInterface* field = nullptr;
    // The model passes itself as the list to search. When the row's field is not found, the
    // current field and value type stay as they were.
    const int32_t index = row->findSubjectInList(*this, field);
    if (index >= 0)
        takeField(index);
}

// The index is not checked here, so callers must pass one within m_fields.
void VChtColorFmtDialogModel::takeField(int32_t index)
{
    m_fieldIndex = index;
    RDFieldDefinition* field = m_fields[static_cast<size_t>(index)];
    m_valueType = field->getValueType();
    // Moving between rows on the same field keeps the values already read and does not query the
    // data again.
    if (field == m_browsedField)
        return;
    m_browsedField = field;
    FieldValueBrowseRequest request;
    request.definition = m_chart.getReportDefinition();
    request.field = field;
    request.valuesOnly = true;
    // The data engine reads only the fields something uses.
    field->addUse();
    (void)BrowseFieldValuesFor(request);
    // The use lasts just for the browse. start offers database fields by their use count, so a use
    // left behind would make an unused field look used.
    field->releaseUse();
    // The old values are replaced whatever the browse returned, so the lists cannot show another
    // field's values. If none came back, areValueListsInUse turns false and the edits are used.
    m_browsed = std::move(request.values);
    ++m_browseCount;
}

bool VChtColorFmtDialogModel::pickValue(bool second, int32_t index)
{
    ChartHighlightingItem* row = getSelectedRow();
    if (!row || index < 0 || index >= static_cast<int32_t>(m_browsed.size()))
        return false;
    const BrowsedFieldValue& picked = m_browsed[static_cast<size_t>(index)];
    // An entry without bytes, or of another type than the field's, cannot be turned into a value
    // for this condition, so the row keeps what it has.
    if (picked.bytes.empty() || picked.valueType != m_valueType)
        return false;
    const RDReportDefinition* definition = m_chart.getReportDefinition();
    const bool caseSensitive = m_valueType == chartStringType && definition && definition->isCaseSensitiveSQLData();
    HighlightingValue* value = createHighlightingValue(m_valueType, picked.bytes.data(), caseSensitive, false);
    if (!value)
        return false;
    if (second)
        row->setSecondValue(value);
    else
        row->setFirstValue(value);
    return true;
}

void VChtColorFmtDialogModel::selectRow(int32_t index)
{
    // An index out of range leaves the selection alone, so a list reporting no selection does not
    // clear it.
    if (index >= 0 && index < getRowCount()) {
        m_selected = index;
        showRow();
    }
}

bool VChtColorFmtDialogModel::raise()
{
    if (!canRaise())
        return false;
    // Only the pointers change places and the selection follows the moved row. The same condition
    // stays selected, so its field need not be taken again.
    std::swap(m_rows[static_cast<size_t>(m_selected)], m_rows[static_cast<size_t>(m_selected - 1)]);
    --m_selected;
    return true;
}

bool VChtColorFmtDialogModel::lower()
{
    if (!canLower())
        return false;
    std::swap(m_rows[static_cast<size_t>(m_selected)], m_rows[static_cast<size_t>(m_selected + 1)]);
    ++m_selected;
    return true;
}

bool VChtColorFmtDialogModel::drop(int32_t from, int32_t to)
{
    if (from < 0 || from >= getRowCount() || to < 0 || to >= getRowCount() || from == to)
        return false;
    std::unique_ptr<ChartHighlightingItem> moved = std::move(m_rows[static_cast<size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    // The row lands directly below the target in both directions, as the erase has already shifted
    // later rows up by one. With A B C D, dropping 0 on 2 gives B C A D, and dropping 3 on 1 gives
    // A B D C. The place is never 0, so the top is reached with raise.
    const int32_t place = from < to ? to : to + 1;
    m_rows.insert(m_rows.begin() + place, std::move(moved));
    m_selected = place;
    // The dropped row need not be the one selected before, so the editor's field is brought in
    // line with it.
    showRow();
    return true;
}

int16_t VChtColorFmtDialogModel::isValidValueChar(int32_t valueType, WCHAR ch)
{
    switch (valueType) {
    case 2:
    case 4:
        return CSIntegerEdit::isValidChar(ch, TRUE);
    case 3:
    case 5:
        return CSIntegerEdit::isValidChar(ch, FALSE);
    case 6:
        return CSFloatEdit::isValidChar(ch, TRUE, TRUE);
    default:
        return 1;
    }
}

CString VChtColorFmtDialogModel::filterTypedNumber(int32_t valueType, const CString& text)
{
    // A lone minus sign passes through even for unsigned types; checkTypedNumber then rejects it
    // with a message, as it holds no digits.
    if (text.IsEmpty() || text == CString(u"-"))
        return text;
    std::u16string kept;
    for (const char16_t c : std::u16string_view(text.GetString()))
        if (isValidValueChar(valueType, c))
            kept.push_back(c);
    return CString(kept.c_str());
}

CString VChtColorFmtDialogModel::checkTypedNumber(int32_t valueType, const CString& text)
{
    long long low = 0;
    long long high = 0;
    if (!chartNumberBounds(valueType, low, high))
        return CString();
    const std::string digits = text.ToUtf8();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long number = digits.empty() ? 0 : std::strtoll(digits.c_str(), &end, 10);
    CString message;
    // The whole text must be one number. In "1-2" strtoll stops at the second character, so the
    // end is not reached and the integer message results; empty text ends here too, with end still
    // null.
    if (digits.empty() || !end || *end != '\0' || errno == ERANGE) {
        message.LoadString(valueType == 5 ? EnterPositiveIntegerMessage : EnterIntegerMessage);
        return message;
    }
    // For type 2, "40000" parses but exceeds 32767, so the message names -32768 and 32767. An
    // empty message means the number passed.
    if (number < low || number > high)
        AfxFormatString2(message, EnterIntegerBetweenMessage, CString::FromUtf8(std::to_string(low)).GetString(),
            CString::FromUtf8(std::to_string(high)).GetString());
    return message;
}

bool VChtColorFmtDialogModel::readValue(const CString& text, std::unique_ptr<HighlightingValue>& value,
    CString& message) const
{
    // Without a chosen field nothing is parsed and the call fails with a message. On success the
    // message is left untouched.
    const RDFieldDefinition* field = m_fieldIndex >= 0 ? m_fields[static_cast<size_t>(m_fieldIndex)] : nullptr;
    uint16_t success = 0;
    void* raw = field ? ParseFieldValueTextChecked(field, text, &success) : nullptr;
    if (raw && success) {
        const RDReportDefinition* definition = m_chart.getReportDefinition();
        const bool caseSensitive =
            m_valueType == chartStringType && definition && definition->isCaseSensitiveSQLData();
        value.reset(createHighlightingValue(m_valueType, raw, caseSensitive, false));
    }
    // The parsed buffer is released on both outcomes, and not before the value has been made from
    // it.
    if (raw)
        FreeValueBuffer(raw);
    if (!value)
        message = ValueEntryMessageText(m_valueType);
    return value != nullptr;
}

bool VChtColorFmtDialogModel::typeValue(bool second, const CString& text, CString& message)
{
    ChartHighlightingItem* row = getSelectedRow();
    if (!row)
        return false;
    // The order matters: the check sees the text after filtering, and the row is changed last, so
    // a refusal at any step keeps its old value.
    const CString filtered = filterTypedNumber(m_valueType, text);
    message = checkTypedNumber(m_valueType, filtered);
    if (!message.IsEmpty())
        return false;
    std::unique_ptr<HighlightingValue> value;
    if (!readValue(filtered, value, message))
        return false;
    if (second)
        row->setSecondValue(value.release());
    else
        row->setFirstValue(value.release());
    return true;
}

bool VChtColorFmtDialogModel::chooseField(int32_t index, const CString& firstText, CString& message)
{
    if (index < 0 || index >= getCount())
        return false;
    takeField(index);
    ChartHighlightingItem* row = getSelectedRow();
    if (!row)
        return true;
    // The field, operator and second value change before the text is read, so a false return does
    // not undo them. The operator goes back to 0 because the count of operators depends on the
    // field's type.
    row->setChartField(m_fields[static_cast<size_t>(index)]);
    row->operatorCode = 0;
    row->setSecondValue(nullptr);
    std::unique_ptr<HighlightingValue> value;
    if (!readValue(firstText, value, message))
        return false;
    row->setFirstValue(value.release());
    return true;
}

void VChtColorFmtDialogModel::setOperator(int32_t operatorCode)
{
    // The limit follows the field's type: with value type 8 only codes 0 and 1 are taken,
    // otherwise 0 to 7. Other codes are ignored.
    if (ChartHighlightingItem* row = getSelectedRow(); row && operatorCode >= 0 && operatorCode < getOperatorCount())
        row->operatorCode = operatorCode;
}

void VChtColorFmtDialogModel::setColour(uint32_t colour)
{
    if (ChartHighlightingItem* row = getSelectedRow())
        row->riserColour = colour;
}

bool VChtColorFmtDialogModel::newCondition(const CString& firstText, uint32_t colour, CString& message)
{
    if (m_fields.empty())
        return false;
    // Must come before the text is read, because filtering uses m_valueType and parsing uses
    // m_fieldIndex.
    takeField(0);
    std::unique_ptr<HighlightingValue> value;
    if (!readValue(filterTypedNumber(m_valueType, firstText), value, message))
        return false;
    // The condition is built once its value has been read, so a refused text leaves the rows and
    // the selection unchanged.
    auto made = std::make_unique<ChartHighlightingItem>(m_fields[0]);
    made->setFirstValue(value.release());
    made->operatorCode = 0;
    made->riserColour = colour;
    m_rows.push_back(std::move(made));
    m_selected = getRowCount() - 1;
    return true;
}

void VChtColorFmtDialogModel::removeCondition()
{
    if (!getSelectedRow())
        return;
    m_rows.erase(m_rows.begin() + m_selected);
    // The last remaining row becomes selected, not the neighbour: removing row 0 of three selects
    // row 1. After the last removal the selection is -1.
    m_selected = getRowCount() - 1;
    showRow();
}

bool VChtColorFmtDialogModel::commit()
{
    if (m_gridWithoutFields)
        return true;
    ChartHighlightingItemList copies;
    bool made = true;
    for (const std::unique_ptr<ChartHighlightingItem>& row : m_rows) {
        auto* copy = dynamic_cast<ChartHighlightingItem*>(row->clone());
        if (!copy || !copies.add(copy)) {
            // A copy the list did not accept is still owned here; deleting null after a failed
            // clone does nothing.
            delete copy;
            made = false;
            break;
        }
        // Operators 6 and 7 are the ranges. A range given as 10 and 5 becomes 5 and 10 in the
        // copy, while the dialog's own row keeps the order given. With either value absent nothing
        // is compared.
        const bool range = copy->operatorCode == 6 || copy->operatorCode == 7;
        if (range && copy->getFirstValue() && copy->getSecondValue()
            && copy->getSecondValue()->isLessThan(*copy->getFirstValue()))
            copy->swapValues();
    }
    // The chart keeps copies of its own; the list destroys these.
    if (made)
        m_chart.setHighlightingItems(&copies);
    // After a failure the chart has not been touched and the rows are still intact, so the user's
    // edits are not lost.
    return made;
}
