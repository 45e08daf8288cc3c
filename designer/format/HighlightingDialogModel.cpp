/*
 * Holds the state behind the highlighting editor: the subjects a condition may test, working
 * copies of the conditions, the selected row and the text of its two values. start() lists the
 * subjects and clones the conditions, and the editing calls then act on the selected row. Where
 * the selection or the row's item changes, showCondition() reads the value type, texts and browsed
 * values anew. Typed text is kept unchecked at first and parsed by validateValue(). accept()
 * checks what is pending and clones the rows into a result list, which takeResult() hands over.
 */
#include "designer/format/HighlightingDialogModel.h"

#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/gridobject/RDGridObject.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/OlapLevelMembers.h"
#include "designer/format/HighlightingListText.h"
#include "designer/format/ValueEntryMessage.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>
#include <new>

namespace {

// Value type numbers as getValueType() gives them. The ones named here need handling of their own:
// booleans limit the comparisons, integers are read as the number type, and the string and
// date-time types bound what accepts a typed value.
constexpr int32_t highlightingBooleanType = 8;
constexpr int32_t highlightingNumberType = 6;
constexpr int32_t highlightingStringType = 11;
constexpr int32_t highlightingDateTimeType = 15;

bool isMemoField(const RDFieldDefinitionInterface* field)
{
    // Without a field the type is taken as -1, so a missing field does not count as a memo and
    // "this field" is still listed for it.
    const int32_t type = field ? field->getValueType() : -1;
    return type == RDFieldDefinitionInterface::TransientMemoType
        || type == RDFieldDefinitionInterface::PersistentMemoType;
}

// A member name longer than this is cut, as the value lists cut a text.
constexpr int32_t MaxMemberTextLength = 8192;

// A group's alias; as the grid reads a group without one, its field's
// formula name stands in.
CString gridGroupAlias(const RDGridGroup& group)
{
    if (!group.getAlias().IsEmpty())
        return group.getAlias();
    // The alias can still come out empty, when the group has no condition or its condition no
    // field; fillSubjects() leaves such a group out.
    const RDGridGroupCondition* condition = group.getCondition();
    return condition && condition->getField() ? condition->getField()->getFormulaName() : CString();
}

// The attributes and copies of the values of `from`.
void copyHighlightingAttributes(HighlightingItem& to, const HighlightingItem& from)
{
    to.operatorCode = from.operatorCode;
    to.borderKind = from.borderKind;
    to.fontColour = from.fontColour;
    to.backgroundColour = from.backgroundColour;
    to.fontStyle = from.fontStyle;
    // Each item needs its own value objects, so they are cloned. A value missing in `from` leaves
    // the one `to` was built with.
    if (from.getFirstValue())
        to.setFirstValue(from.getFirstValue()->clone());
    if (from.getSecondValue())
        to.setSecondValue(from.getSecondValue()->clone());
}

} // namespace

// Subjects and rows stay empty until start() is called. The object must be the very one placed in
// the report, because findGrid() recognises it by its address.
HighlightingDialogModel::HighlightingDialogModel(RDFieldObject& object, const HighlightingItemList& conditions)
    : m_object(object), m_conditions(conditions)
{
}

HighlightingDialogModel::~HighlightingDialogModel()
{
    // Gives back the holds taken in addSubject() and makeCondition(). Subjects without a field,
    // such as "this field", took none.
    for (const Subject& subject : m_subjects)
        if (subject.field)
            subject.field->releaseHold();
    deleteResult();
}

void HighlightingDialogModel::deleteResult()
{
    // There is nothing to delete once takeResult() has handed the list over, as it leaves m_result
    // null.
    if (!m_result)
        return;
    // The conditions are deleted one by one before the list, as accept() also does with a list it
    // has to give up.
    for (int32_t i = 0; i < m_result->getSize(); ++i)
        delete m_result->item(i);
    delete m_result;
    m_result = nullptr;
}

CString HighlightingDialogModel::getText(int32_t index) const
{
    // An index out of range gives an empty text, so the -1 that getSubjectIndex() returns without
    // a selected row can be passed in.
    return index >= 0 && index < getCount() ? m_subjects[static_cast<size_t>(index)].text : CString();
}

RDFieldDefinitionInterface* HighlightingDialogModel::getField(int32_t index) const
{
    return index >= 0 && index < getCount() ? m_subjects[static_cast<size_t>(index)].field : nullptr;
}

void HighlightingDialogModel::addSubject(Subject::Kind kind, const CString& text, RDFieldDefinitionInterface* field)
{
    // The hold keeps the field alive as long as the subject is listed; the destructor releases it.
    if (field)
        field->addHold();
    m_subjects.push_back({kind, text, field});
}

bool HighlightingDialogModel::passesSubjectFilter(const RDFieldDefinitionInterface& field)
{
    // A parameter that may take several values or a range is refused whatever its type.
    if (const RDFieldDefinition* definition = const_cast<RDFieldDefinitionInterface&>(field).asFieldDefinition();
        definition && field.isParameterField()
        && (definition->allowsMultipleValues() || definition->allowsRangeValues()))
        return false;
    // Together these tests let through the types 0 to 11 and 15. validateValue() refuses the same
    // gap, 12 to 14, so the two must be changed together.
    const int32_t type = field.getValueType();
    return (type >= 0 && type <= 7) || type == highlightingBooleanType || type == 9 || type == 10
        || type == highlightingStringType || type == highlightingDateTimeType;
}

// The fields come back without a hold; whoever lists one as a subject takes it. Their order, by
// kind and then by the manager's index, is also the order of the subject list.
std::vector<RDFieldDefinitionInterface*> HighlightingDialogModel::otherFieldCandidates() const
{
    std::vector<RDFieldDefinitionInterface*> fields;
    // Reads m_definition, so start() must have set it; without a definition or a manager of this
    // class the result is empty.
    auto* manager = m_definition ? dynamic_cast<RDFieldManager*>(m_definition->getFieldManager()) : nullptr;
    if (!manager)
        return fields;
    for (const int32_t kind : {RDFieldDefinitionInterface::DatabaseKind, RDFieldDefinitionInterface::FormulaKind,
             RDFieldDefinitionInterface::RunningTotalKind, RDFieldDefinitionInterface::SQLExpressionKind}) {
        for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
            RDFieldDefinition* field = manager->getField(kind, i);
            // The formulas the report makes for itself (group orders, the
            // selections) are no subjects.
            const bool own = field && field->getUseKind() == RDFieldDefinitionInterface::ReportFormula
                && !field->getFormulaName().IsEmpty() && field->getFormulaName() != CString(u"@");
            if (own && passesSubjectFilter(*field))
                fields.push_back(field);
        }
    }
    return fields;
}

// Tells where the field object sits in a cross-tab or OLAP grid. Role 1 is a row heading and role
// 2 a column heading, with `level` the index of the grouping; role 0 is a summary in a cell. When
// no grid contains the object the result is null and both outputs keep the caller's values.
const RDGridObjectDefinition* HighlightingDialogModel::findGrid(RDReportDefinition& definition, int32_t& role,
    int32_t& level) const
{
    std::vector<RDReportObject*> grids;
    for (int32_t i = 0; i < definition.getCrossTabObjectCount(); ++i)
        grids.push_back(definition.getCrossTabObjectAt(i));
    for (int32_t i = 0; i < definition.getOlapGridObjectCount(); ++i)
        grids.push_back(definition.getOlapGridObjectAt(i));
    for (RDReportObject* object : grids) {
        auto* grid = dynamic_cast<RDGridObject*>(object);
        const RDGridObjectDefinition* gridDefinition = grid ? grid->getDefinition() : nullptr;
        if (!gridDefinition)
            continue;
        // Headings are compared by address, and the search ends at the first grid that holds the
        // object.
        for (int32_t i = 0; i < gridDefinition->getRowGroupingCount(); ++i)
            if (gridDefinition->getRowGrouping(i)->getHeading() == &m_object) {
                role = 1;
                level = i;
                return gridDefinition;
            }
        for (int32_t i = 0; i < gridDefinition->getColumnGroupingCount(); ++i)
            if (gridDefinition->getColumnGrouping(i)->getHeading() == &m_object) {
                role = 2;
                level = i;
                return gridDefinition;
            }
        for (int32_t i = 0; i < gridDefinition->getCellCount(); ++i)
            if (const RDGridCell* cell = gridDefinition->getCellAt(i); cell && cell->containsSummaryObject(&m_object)) {
                role = 0;
                level = 0;
                return gridDefinition;
            }
    }
    return nullptr;
}

// Builds the list in one of two forms. Inside a grid it offers group names, plus "this field" for
// a cell, and no "Other Fields" entry. Elsewhere it offers "this field", the candidate fields and
// "Other Fields" last.
uint32_t HighlightingDialogModel::fillSubjects(RDReportDefinition* definition)
{
    RDFieldDefinitionInterface* own = m_object.getFieldDefinition();
    CString thisField;
    thisField.LoadString(ThisFieldText);
    int32_t role = 0;
    int32_t level = 0;
    m_grid = definition ? findGrid(*definition, role, level) : nullptr;
    // A memo's own value is never offered as a subject, here or outside a grid.
    if (m_grid) {
        if (role == 0 && !isMemoField(own))
            addSubject(Subject::ThisField, thisField, nullptr);
        auto addGroup = [this](RDGridGroup* group) {
            const CString alias = gridGroupAlias(*group);
            if (!alias.IsEmpty())
                addSubject(Subject::Group, alias, group->getCondition() ? group->getCondition()->getField() : nullptr);
        };
        // A cell may test the groups of both directions. A heading may test only its own
        // direction, down to its own level: the heading of row grouping 1 among three gets row
        // groupings 0 and 1 and no column grouping.
        if (role != 2)
            for (int32_t i = 0; i < m_grid->getRowGroupingCount() && (role == 0 || i <= level); ++i)
                addGroup(m_grid->getRowGrouping(i));
        if (role != 1)
            for (int32_t i = 0; i < m_grid->getColumnGroupingCount() && (role == 0 || i <= level); ++i)
                addGroup(m_grid->getColumnGrouping(i));
        if (role != 0) {
            // This `own` is the heading's group and hides the field of the same name above.
            const RDGridGroup* own = role == 1 ? static_cast<const RDGridGroup*>(m_grid->getRowGrouping(level))
                                               : static_cast<const RDGridGroup*>(m_grid->getColumnGrouping(level));
            const CString alias = gridGroupAlias(*own);
            // The search runs to the end, so with equal aliases the last one wins. That is the
            // heading's own group, which was added last.
            for (int32_t i = 0; i < getCount(); ++i)
                if (m_subjects[static_cast<size_t>(i)].text == alias)
                    m_defaultSubject = i;
        }
        return 0;
    }
    // "This field" has to be the first entry, as makeCondition() refers to it by index 0.
    if (!isMemoField(own))
        addSubject(Subject::ThisField, thisField, nullptr);
    for (RDFieldDefinitionInterface* field : otherFieldCandidates()) {
        // A database field is listed only when something uses it, the other kinds always. The
        // unused ones can still be reached through "Other Fields", which offers the full candidate
        // list.
        const bool inUse = !field->isDatabaseField() || field->getUseCount() > 0;
        if (field != own && inUse)
            addSubject(Subject::Field, field->getLongName(), field);
    }
    // This entry must stay last: makeCondition() inserts a newly chosen field just before the end
    // of the list.
    CString other;
    other.LoadString(OtherFieldsText);
    addSubject(Subject::OtherFields, other, nullptr);
    return 0;
}

uint32_t HighlightingDialogModel::start(RDReportDefinition* definition)
{
    // Set before the subjects are filled, because otherFieldCandidates() reads it.
    m_definition = definition;
    if (const uint32_t status = fillSubjects(definition))
        return status;
    for (int32_t i = 0; i < m_conditions.getSize(); ++i) {
        // The rows are clones, so edits leave the caller's conditions alone. A null entry in the
        // list ends the start with the same status as a clone that fails.
        HighlightingItem* copy = m_conditions.item(i) ? m_conditions.item(i)->clone() : nullptr;
        if (!copy)
            return Status::MemoryFull;
        m_rows.emplace_back(copy);
    }
    // The last condition is selected first; with no conditions this is -1, for which getRow()
    // answers null.
    m_selected = getRowCount() - 1;
    showCondition();
    return 0;
}

HighlightingItem* HighlightingDialogModel::getRow(int32_t index) const
{
    return index >= 0 && index < getRowCount() ? m_rows[static_cast<size_t>(index)].get() : nullptr;
}

CString HighlightingDialogModel::getRowText(int32_t index) const
{
    const HighlightingItem* row = getRow(index);
    return row ? HighlightingListText(*row) : CString();
}

int32_t HighlightingDialogModel::getSubjectIndex() const
{
    // The item itself looks for its subject, with this model as the list; the field it reports is
    // not needed here. Without a selected row the index is -1.
    const HighlightingItem* row = getSelectedRow();
    RDFieldDefinitionInterface* field = nullptr;
    return row ? row->findSubjectInList(*this, field) : -1;
}

bool HighlightingDialogModel::isRangeOperator() const
{
    const HighlightingItem* row = getSelectedRow();
    // Codes 6 and 7 are the comparisons that need the second value.
    return row && (row->operatorCode == 6 || row->operatorCode == 7);
}

int32_t HighlightingDialogModel::subjectValueType(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return NoValueType;
    const Subject& subject = m_subjects[static_cast<size_t>(index)];
    switch (subject.kind) {
    case Subject::ThisField: {
        const RDFieldDefinitionInterface* own = m_object.getFieldDefinition();
        return own ? own->getValueType() : NoValueType;
    }
    case Subject::Group: {
        int32_t valueType = NoValueType;
        // The grid is asked first for the type of the group's name; the type of the group's field
        // counts only when the grid does not know the name.
        if (m_grid && m_grid->findGroupByName(subject.text, valueType))
            return valueType;
        return subject.field ? subject.field->getValueType() : NoValueType;
    }
    case Subject::Field:
        return subject.field ? subject.field->getValueType() : NoValueType;
    default:
        return NoValueType;
    }
}

// Builds a condition of the class that fits the subject at `index`, taking over the attributes and
// values of `old` if given. The caller owns the result. Null means a bad index, no field chosen or
// no memory, and leaves the rows unchanged.
HighlightingItem* HighlightingDialogModel::makeCondition(int32_t index, const HighlightingItem* old,
    const FieldChooser& chooser)
{
    if (index < 0 || index >= getCount())
        return nullptr;
    // "Other Fields" is no subject itself: the chooser's answer replaces `index`. A missing
    // chooser or a null answer makes no condition.
    if (m_subjects[static_cast<size_t>(index)].kind == Subject::OtherFields) {
        RDFieldDefinitionInterface* chosen = chooser ? chooser(otherFieldCandidates()) : nullptr;
        if (!chosen)
            return nullptr;
        if (chosen == m_object.getFieldDefinition()) {
            index = 0;
        } else {
            const CString name = chosen->getLongName();
            // The chosen field is looked up by its long name, the text the list shows, so a field
            // already listed is not added twice.
            auto found = std::find_if(m_subjects.begin(), m_subjects.end(),
                [&name](const Subject& subject) { return subject.text == name; });
            if (found == m_subjects.end()) {
                // This insertion bypasses addSubject(), so the hold is taken here. With "Other
                // Fields" at index 4 the new field gets 4 and "Other Fields" moves to 5; the
                // earlier subjects keep their indexes.
                chosen->addHold();
                found = m_subjects.insert(m_subjects.end() - 1, Subject{Subject::Field, name, chosen});
            }
            index = static_cast<int32_t>(found - m_subjects.begin());
        }
    }
    // Taken only now, since the insertion above may move the vector's storage and would leave an
    // earlier reference dangling.
    const Subject& subject = m_subjects[static_cast<size_t>(index)];
    std::unique_ptr<HighlightingItem> made;
    switch (subject.kind) {
    case Subject::ThisField:
        made.reset(new (std::nothrow) CurrentFieldHighlightingItem());
        break;
    case Subject::Field:
        made.reset(new (std::nothrow) FieldHighlightingItem(subject.field));
        break;
    case Subject::Group:
        made.reset(new (std::nothrow) GroupNameHighlightingItem(subject.text));
        break;
    default:
        return nullptr;
    }
    if (!made)
        return nullptr;
    if (old)
        copyHighlightingAttributes(*made, *old);
    const int32_t valueType = subjectValueType(index);
    // The copied values still have the old subject's type and must be brought to the new one.
    made->convertValuesTo(valueType);
    // A boolean subject knows only the comparisons 0 and 1. A range comparison, 6, carried over
    // from a number falls back to 0, while 1 is kept.
    if (valueType == highlightingBooleanType && made->operatorCode >= 2)
        made->operatorCode = 0;
    return made.release();
}

RDFieldDefinitionInterface* HighlightingDialogModel::subjectField(int32_t index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    const Subject& subject = m_subjects[static_cast<size_t>(index)];
    // The entry for "this field" stores no field pointer, so the field is taken from the object.
    return subject.kind == Subject::ThisField ? m_object.getFieldDefinition() : subject.field;
}

void HighlightingDialogModel::browseValues(RDFieldDefinitionInterface* field)
{
    // The values are read again only when the field changes, so moving between conditions on one
    // field costs no new browse.
    if (field == m_browsedField)
        return;
    m_browsedField = field;
    m_browsed.clear();
    // The count marks a new set of values, even an empty one, so that a holder of the old set can
    // tell that it is out of date.
    ++m_browseCount;
    if (field && field->isOlapGenerationField()) {
        browseOlapMembers(*field);
        return;
    }
    // A null field or one of another class ends here with no values, the list having been cleared
    // above.
    auto* definition = dynamic_cast<RDFieldDefinition*>(field);
    if (!definition)
        return;
    FieldValueBrowseRequest request;
    request.definition = m_definition;
    request.field = definition;
    request.valuesOnly = true;
    // The data engine reads only the fields something uses.
    definition->addUse();
    (void)BrowseFieldValuesFor(request);
    // Balances addUse(), so browsing leaves the field's use count as it was; fillSubjects()
    // decides by that count.
    definition->releaseUse();
    // The status of the browse is dropped and whatever values the request holds are taken.
    m_browsed = std::move(request.values);
}

// Looks for the row or column grouping that shows this field's level, then lists the names of the
// members on that level. Any failure leaves the browsed values empty.
void HighlightingDialogModel::browseOlapMembers(const RDFieldDefinitionInterface& field)
{
    IUnknown* object = nullptr;
    int32_t level = 0;
    // Generic because row and column groupings are different classes; the casts below pass null
    // for a grouping of another kind. Once an object is found, later groupings are skipped.
    const auto showsLevel = [&field, &object, &level](const auto* group) {
        const RDOlapGenerationFieldDefinition* generation = group ? group->getGenerationField() : nullptr;
        if (object || !generation || static_cast<const RDFieldDefinitionInterface*>(generation) != &field)
            return;
        group->getDimensionObject(object);
        level = generation->getGeneration();
    };
    for (int32_t i = 0; m_grid && i < m_grid->getRowGroupingCount(); ++i)
        showsLevel(dynamic_cast<const RDOlapGridRow*>(m_grid->getRowGrouping(i)));
    for (int32_t i = 0; m_grid && i < m_grid->getColumnGroupingCount(); ++i)
        showsLevel(dynamic_cast<const RDOlapGridColumn*>(m_grid->getColumnGrouping(i)));
    // Takes charge of the reference obtained above, so it is released on the early return as well.
    const ComPtr<IUnknown> dimension = ComPtr<IUnknown>::adopt(object);
    std::vector<CString> names;
    if (!dimension.get() || GetOlapLevelMemberNames(dimension.get(), level, names) != Status::Ok) {
        // Member names are only an aid to entry, so the error is cleared and not passed on.
        ClearCurrentError();
        return;
    }
    try {
        for (const CString& name : names) {
            BrowsedFieldValue value;
            value.valueType = field.getValueType();
            value.text = name.GetLength() > MaxMemberTextLength ? name.Left(MaxMemberTextLength) : name;
            const auto* units = reinterpret_cast<const uint8_t*>(static_cast<const char16_t*>(value.text));
            // The bytes are the UTF-16 text with its terminating null: "ab" gives (2 + 1) * 2 = 6
            // bytes. They are read from value.text after the cut, so both hold the same text.
            value.bytes.assign(units, units + (value.text.GetLength() + 1) * sizeof(char16_t));
            m_browsed.push_back(std::move(value));
        }
    } catch (const std::bad_alloc&) {
        // A list cut short by lack of memory is dropped whole.
        m_browsed.clear();
    }
}

// Must follow a change of the selected row or of its item, since the texts, the value type and the
// browsed values belong to that one condition.
void HighlightingDialogModel::showCondition()
{
    // The texts below come from stored values, so nothing is pending any more. A check still due
    // is forgotten here, which is why selectRow() validates before calling this.
    m_firstValid = true;
    m_secondValid = true;
    const HighlightingItem* row = getSelectedRow();
    // With no row selected the default subject stands in, here and for the value type below.
    browseValues(subjectField(row ? getSubjectIndex() : m_defaultSubject));
    if (!row) {
        m_valueType = subjectValueType(m_defaultSubject);
        m_firstText.Empty();
        m_secondText.Empty();
        return;
    }
    m_valueType = subjectValueType(getSubjectIndex());
    m_firstText = row->getFirstValue() ? row->getFirstValue()->getDisplayText() : CString();
    m_secondText = row->getSecondValue() ? row->getSecondValue()->getDisplayText() : CString();
}

bool HighlightingDialogModel::newCondition(uint32_t fontColour, uint32_t background, const FieldChooser& chooser)
{
    // A temporary that only carries the colours and starting values into makeCondition(), which
    // converts the values to the default subject's type and picks the final class.
    CurrentFieldHighlightingItem start;
    start.convertValuesTo(highlightingBooleanType);
    start.fontColour = fontColour;
    start.backgroundColour = background;
    std::unique_ptr<HighlightingItem> made(makeCondition(m_defaultSubject, &start, chooser));
    if (!made)
        return false;
    // The new condition goes to the end of the order and becomes the selected one.
    m_rows.push_back(std::move(made));
    m_selected = getRowCount() - 1;
    showCondition();
    return true;
}

void HighlightingDialogModel::removeCondition()
{
    if (!getSelectedRow())
        return;
    m_rows.erase(m_rows.begin() + m_selected);
    // The last remaining row is selected, whichever was removed; -1 when none is left.
    m_selected = getRowCount() - 1;
    showCondition();
}

bool HighlightingDialogModel::raise()
{
    if (!canRaise())
        return false;
    // Only the pointers change places and the selection follows the condition. As the same
    // condition stays selected, its texts and pending checks still hold, and showCondition() is
    // not called.
    std::swap(m_rows[static_cast<size_t>(m_selected)], m_rows[static_cast<size_t>(m_selected - 1)]);
    --m_selected;
    return true;
}

bool HighlightingDialogModel::lower()
{
    if (!canLower())
        return false;
    std::swap(m_rows[static_cast<size_t>(m_selected)], m_rows[static_cast<size_t>(m_selected + 1)]);
    ++m_selected;
    return true;
}

bool HighlightingDialogModel::drop(int32_t from, int32_t to)
{
    if (from < 0 || from >= getRowCount() || to < 0 || to >= getRowCount() || from == to)
        return false;
    std::unique_ptr<HighlightingItem> moved = std::move(m_rows[static_cast<size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    // The row lands just after the one it was dropped on, in either direction. In A B C D, A
    // dropped on C gives place 2 and B C A D; D dropped on B also gives place 2 and A B D C.
    // Erasing first shifts the target down by one only when it lay below. The result is at least
    // 1, so only raise() brings a row to the top.
    const int32_t place = from < to ? to : to + 1;
    m_rows.insert(m_rows.begin() + place, std::move(moved));
    m_selected = place;
    showCondition();
    return true;
}

// True means the current row was not removed, even if `index` was out of range or already
// selected. False means its typed value could not be read: that condition is removed, and the last
// remaining row is selected in place of `index`.
bool HighlightingDialogModel::selectRow(int32_t index)
{
    if (index == m_selected || index < 0 || index >= getRowCount())
        return true;
    for (const bool second : {false, true}) {
        if (!isValueValid(second) && !validateValue(second)) {
            removeCondition();
            return false;
        }
    }
    m_selected = index;
    showCondition();
    return true;
}

bool HighlightingDialogModel::chooseSubject(int32_t index, const FieldChooser& chooser)
{
    HighlightingItem* old = getSelectedRow();
    if (!old)
        return false;
    // The replacement is completed before the row is touched, as `old` points to the item that the
    // assignment below deletes.
    std::unique_ptr<HighlightingItem> made(makeCondition(index, old, chooser));
    if (!made) {
        // Puts the editor's values back to those of the unchanged condition.
        showCondition();
        return false;
    }
    m_rows[static_cast<size_t>(m_selected)] = std::move(made);
    showCondition();
    return true;
}

// Like the setters that follow, this ignores a code out of range, such as -1, and does nothing
// when no row is selected.
void HighlightingDialogModel::setOperator(int32_t operatorCode)
{
    if (HighlightingItem* row = getSelectedRow(); row && operatorCode >= 0 && operatorCode < getOperatorCount())
        row->operatorCode = operatorCode;
}

void HighlightingDialogModel::setBorder(int32_t border)
{
    if (HighlightingItem* row = getSelectedRow(); row && border >= 0 && border <= 8)
        row->borderKind = border;
}

void HighlightingDialogModel::setFontStyle(int32_t style)
{
    if (HighlightingItem* row = getSelectedRow(); row && style >= 0 && style <= 4)
        row->fontStyle = style;
}

void HighlightingDialogModel::setFontColour(uint32_t colour)
{
    if (HighlightingItem* row = getSelectedRow())
        row->fontColour = colour;
}

void HighlightingDialogModel::setBackground(uint32_t colour)
{
    if (HighlightingItem* row = getSelectedRow())
        row->backgroundColour = colour;
}

// Called with raw text. The row gets it at once as a text value, and the flag marks it as
// unchecked until validateValue() replaces it with a value of the subject's type.
void HighlightingDialogModel::typeValue(bool second, const CString& text)
{
    HighlightingItem* row = getSelectedRow();
    if (!row)
        return;
    (second ? m_secondText : m_firstText) = text;
    (second ? m_secondValid : m_firstValid) = false;
    HighlightingValue* value = MakeHighlightingText(text);
    if (second)
        row->setSecondValue(value);
    else
        row->setFirstValue(value);
}

// Parses the kept text into a value of the subject's type. On failure the row and the flag stay as
// they are, so a pending value remains pending. Without a selected row there is nothing to check
// and the result is true.
bool HighlightingDialogModel::validateValue(bool second)
{
    HighlightingItem* row = getSelectedRow();
    if (!row)
        return true;
    const CString& text = second ? m_secondText : m_firstText;
    // The integers are read as numbers; the memos, pictures and the like
    // take no value.
    const int32_t readType = m_valueType >= 0 && m_valueType <= 5 ? highlightingNumberType : m_valueType;
    // Refuses types 12 to 14 and those above 15 before any parsing.
    const bool refused = m_valueType > highlightingStringType && m_valueType != highlightingDateTimeType;
    uint16_t success = 0;
    // Only the reading uses the number type: for a subject of type 3 the text is parsed as type 6,
    // but the value is created as type 3.
    void* raw = refused ? nullptr : ParseValueTextChecked(readType, text, &success);
    HighlightingValue* value = raw && success ? createHighlightingValue(m_valueType, raw, false, true) : nullptr;
    // Freed whether or not parsing and creation succeeded, so this must come before the return on
    // failure.
    if (raw)
        FreeValueBuffer(raw);
    if (!value)
        return false;
    if (second)
        row->setSecondValue(value);
    else
        row->setFirstValue(value);
    (second ? m_secondText : m_firstText) = value->getDisplayText();
    (second ? m_secondValid : m_firstValid) = true;
    return true;
}

// Checks the first value before the second, so when both are unreadable the first is reported.
// `invalidSecond` is written only on failure. Unlike selectRow(), this keeps the condition, so
// that the entry can be corrected.
bool HighlightingDialogModel::resolvePendingValues(bool& invalidSecond)
{
    for (const bool second : {false, true}) {
        if (!isValueValid(second) && !validateValue(second)) {
            invalidSecond = second;
            return false;
        }
    }
    return true;
}

CString HighlightingDialogModel::getValueMessage() const
{
    return ValueEntryMessageText(m_valueType);
}

bool HighlightingDialogModel::accept(bool& invalidSecond)
{
    // `invalidSecond` is set only by this return; a false from lack of memory further down leaves
    // it untouched.
    if (!resolvePendingValues(invalidSecond))
        return false;
    // Frees the list of an earlier accept() that was never taken.
    deleteResult();
    auto* list = new (std::nothrow) HighlightingItemList();
    if (!list)
        return false;
    // Copies: the rows stay the dialog's, shown until its window goes.
    for (const std::unique_ptr<HighlightingItem>& row : m_rows) {
        HighlightingItem* copy = row->clone();
        // A copy that could not be added is not in the list and is deleted on its own; then the
        // listed copies go, and the list last.
        if (!copy || !list->add(copy)) {
            delete copy;
            for (int32_t i = 0; i < list->getSize(); ++i)
                delete list->item(i);
            delete list;
            return false;
        }
    }
    // Set only when every row has been copied, so a partial list is never handed out.
    m_result = list;
    return true;
}

HighlightingItemList* HighlightingDialogModel::takeResult()
{
    // Ownership passes to the caller, conditions included, and the destructor no longer deletes
    // them. A second call, or one without a successful accept(), gives null.
    HighlightingItemList* result = m_result;
    m_result = nullptr;
    return result;
}
