/*
 * Holds how a report or grid group is formed and sorted, and derives a group name field and an
 * order formula from that. Setters that affect the order store their value, then refresh the
 * formula, which takes effect only when the options are attached and have a field manager and an
 * index. Field slots change through assignReference, which balances uses and dependent
 * registrations; update reacts when a field or the owner goes. The template walkFields fixes one
 * field order for reading and writing records and snapshots, while the older archive forms have
 * their own methods.
 */
#include "report/sections/RDGroupOptions.h"

#include "foundation/object/CSArchive.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/sections/RDAreaPair.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDValueRange.h"
#include "report/records/RecordFormat.h"
#include "report/document/ReportStatus.h"

#include <array>
#include <new>
#include <string>
#include <type_traits>

IMPLEMENT_SERIAL(RDGroupOptions, CSObject, 1)

namespace {

constexpr uint32_t kOthersStringId = 16882;
// serializeByReference writes to these two streams and loadSideStreamWords reads them back, so
// both must go on using the same ids.
constexpr uint16_t kFirstSideStream = 0x50C;
constexpr uint16_t kSecondSideStream = 0x502;

// The position in a table is the condition code that gets stored, so entries must keep their
// places. A further date entry would also shift the time codes of DateTimeType, which start at
// kDateConditions.size().
constexpr std::array<const char16_t*, 7> kBooleanConditions = {u"any change", u"change to Yes", u"change to No",
    u"every Yes", u"every No", u"next is Yes", u"next is No"};
constexpr std::array<const char16_t*, 8> kDateConditions = {u"daily", u"weekly", u"biweekly", u"semimonthly",
    u"monthly", u"quarterly", u"semiannually", u"annually"};
constexpr std::array<const char16_t*, 4> kTimeConditions = {u"by second", u"by minute", u"by hour", u"by AMPM"};

// The number of conditions of a value type (1 for the types without any).
int32_t conditionCount(int32_t valueType)
{
    switch (valueType) {
    case RDFieldDefinitionInterface::BooleanType:
        return static_cast<int32_t>(kBooleanConditions.size());
    case RDFieldDefinitionInterface::DateType:
        return static_cast<int32_t>(kDateConditions.size());
    case RDFieldDefinitionInterface::TimeType:
        return static_cast<int32_t>(kTimeConditions.size());
    // A date-time has the date conditions first and the time conditions after them: 8 + 4 = 12
    // codes, 0 to 11.
    case RDFieldDefinitionInterface::DateTimeType:
        return static_cast<int32_t>(kDateConditions.size() + kTimeConditions.size());
    default:
        return 1;
    }
}

// Gives null for a code out of range, and also for code 0 of a type that has no conditions.
const char16_t* conditionText(int32_t valueType, int32_t condition)
{
    if (condition < 0 || condition >= conditionCount(valueType))
        return nullptr;
    switch (valueType) {
    case RDFieldDefinitionInterface::BooleanType:
        return kBooleanConditions[condition];
    case RDFieldDefinitionInterface::DateType:
        return kDateConditions[condition];
    case RDFieldDefinitionInterface::TimeType:
        return kTimeConditions[condition];
    // Code 7 is "annually", the last date entry; code 8 becomes 8 - 8 = 0, "by second", and code
    // 11 becomes 3, "by AMPM".
    case RDFieldDefinitionInterface::DateTimeType:
        return condition < static_cast<int32_t>(kDateConditions.size())
            ? kDateConditions[condition]
            : kTimeConditions[condition - kDateConditions.size()];
    default:
        return nullptr;
    }
}

// std::to_string yields ASCII digits and perhaps a minus sign, so widening each char to char16_t
// keeps the text intact.
CString number(int32_t value)
{
    std::u16string text;
    std::string digits = std::to_string(value);
    text.assign(digits.begin(), digits.end());
    return CString(text);
}

} // namespace

// The name is loaded on the first call and shared by reference from then on. The literal steps in
// when the string cannot be loaded.
const CString& GetOthersName()
{
    static const CString name = [] {
        CSString text;
        if (!text.loadStringSafe(kOthersStringId))
            text = u"Others";
        return CString(text);
    }();
    return name;
}

// Both others names start out as the default. The field may be null; it goes through
// assignReference so that its use and dependent registration are counted from the start.
RDGroupOptions::RDGroupOptions(RDFieldDefinitionInterface* conditionField, int32_t condition, int32_t sortDirection)
    : m_condition(condition), m_sortDirection(sortDirection), m_specifiedOthersName(GetOthersName()),
      m_topNOthersName(GetOthersName())
{
    assignReference(m_conditionField, conditionField);
}

// A copy shares the source's fields, adding its own uses, but gets its own list of named groups.
// If that list cannot be allocated the copy has none, which validateSpecifiedOrder reports for a
// specified order.
RDGroupOptions::RDGroupOptions(const RDGroupOptions& other) : CSObject(), m_attached(0)
{
    copyValues(other);
    assignReference(m_conditionField, other.m_conditionField);
    assignReference(m_groupNameField, other.m_groupNameField);
    assignReference(m_orderFormulaField, other.m_orderFormulaField);
    assignReference(m_customNameFormula, other.m_customNameFormula);
    assignReference(m_parentField, other.m_parentField);
    assignReference(m_instanceField, other.m_instanceField);
    // The copy observes the same owner; being detached it derives nothing.
    m_owner = other.m_owner;
    if (m_owner)
        m_owner->addDependent(this);
    m_useCustomName = other.m_useCustomName;
    if (other.m_specifiedGroups) {
        m_specifiedGroups.reset(new (std::nothrow) RDValueRangeList);
        if (m_specifiedGroups)
            m_specifiedGroups->copyFrom(*other.m_specifiedGroups);
    }
}

RDGroupOptions::~RDGroupOptions()
{
    // Without a definition fieldManager returns null, so a refresh set off while the fields are
    // being dropped ends at once and makes no new field.
    m_definition = nullptr;
    dropDerived(m_groupNameField);
    dropDerived(m_orderFormulaField);
    dropDerived(m_customNameFormula);
    m_useCustomName = 0;
    if (m_owner) {
        m_owner->removeDependent(this);
        m_owner = nullptr;
    }
    assignReference(m_conditionField, nullptr);
    assignReference(m_parentField, nullptr);
    assignReference(m_instanceField, nullptr);
}

// Copies the plain settings, including the grid identity and the definition. The field references,
// the owner and the named groups are left to the callers because they need bookkeeping, and so are
// m_useCustomName and m_attached.
void RDGroupOptions::copyValues(const RDGroupOptions& other)
{
    m_gridKind = other.m_gridKind;
    m_index = other.m_index;
    m_condition = other.m_condition;
    m_sortDirection = other.m_sortDirection;
    m_specifiedOthersName = other.m_specifiedOthersName;
    m_topNOthersName = other.m_topNOthersName;
    m_topN = other.m_topN;
    m_discardOthers = other.m_discardOthers;
    m_topNWord = other.m_topNWord;
    m_topNPercent = other.m_topNPercent;
    for (int i = 0; i < 3; ++i)
        m_optionWords[i] = other.m_optionWords[i];
    m_definition = other.m_definition;
    m_optionWord = other.m_optionWord;
    m_hierarchicalSorting = other.m_hierarchicalSorting;
    m_sortKeys = other.m_sortKeys;
}

// Assignment does not change m_attached: the target stays attached or detached as it was, and the
// tests below depend on that.
RDGroupOptions& RDGroupOptions::operator=(const RDGroupOptions& other)
{
    if (this == &other)
        return *this;
    copyValues(other);
    assignReference(m_conditionField, other.m_conditionField);
    assignReference(m_parentField, other.m_parentField);
    assignReference(m_instanceField, other.m_instanceField);
    assignReference(m_customNameFormula, other.m_customNameFormula);
    m_useCustomName = other.m_useCustomName;
    // Attached options keep their own name field, order formula and owner when the source has
    // none, so taking over detached settings does not strip a live group. Where the source has
    // them, they replace the target's.
    if (!isAttached() || other.m_groupNameField)
        assignReference(m_groupNameField, other.m_groupNameField);
    if (!isAttached() || other.m_orderFormulaField)
        assignReference(m_orderFormulaField, other.m_orderFormulaField);
    if (!isAttached() || other.m_owner) {
        if (m_owner != other.m_owner) {
            if (m_owner)
                m_owner->removeDependent(this);
            m_owner = other.m_owner;
            if (m_owner)
                m_owner->addDependent(this);
        }
    }
    // The old list goes even when the source has none, so named groups of the former settings
    // cannot linger.
    m_specifiedGroups.reset();
    if (other.m_specifiedGroups) {
        m_specifiedGroups.reset(new (std::nothrow) RDValueRangeList);
        if (m_specifiedGroups)
            m_specifiedGroups->copyFrom(*other.m_specifiedGroups);
    }
    return *this;
}

RDFieldDefinitionInterface* RDGroupOptions::getGroupNameField() const
{
    return m_groupNameField;
}

RDFieldDefinitionInterface* RDGroupOptions::getOrderFormulaField() const
{
    return m_orderFormulaField;
}

RDFieldDefinitionInterface* RDGroupOptions::getCustomNameFormula() const
{
    return m_customNameFormula;
}

// Tells how many of the six field slots hold this field. assignReference decides on registrations
// by this count, so a new slot has to be listed here too, or the count would miss it.
int32_t RDGroupOptions::countHolders(const RDFieldDefinitionInterface* field) const
{
    const RDFieldDefinitionInterface* slots[] = {m_conditionField, m_parentField, m_instanceField, m_groupNameField,
        m_orderFormulaField, m_customNameFormula};
    int32_t count = 0;
    for (const RDFieldDefinitionInterface* slot : slots) {
        if (slot == field)
            ++count;
    }
    return count;
}

// Keeps two rules: one use per slot that holds a field, but one dependent registration per
// distinct field, however many slots share it. If m_parentField and m_instanceField hold the same
// field, it has two uses and one registration; clearing one slot releases a use and leaves the
// registration, and clearing the other ends both. The slot passed in must be one of those
// countHolders looks at.
void RDGroupOptions::assignReference(RDFieldDefinitionInterface*& slot, RDFieldDefinitionInterface* value)
{
    RDFieldDefinitionInterface* old = slot;
    if (old == value)
        return;
    // Both counts are taken before the slot changes. Thus 1 for the old field means this slot is
    // its sole holder, and 0 for the new one means no slot holds it yet.
    int32_t oldHolders = old ? countHolders(old) : 0;
    int32_t newHolders = value ? countHolders(value) : 0;
    if (old) {
        // Unregistering comes before releaseUse, because the field may go away with its last use.
        if (oldHolders == 1)
            old->removeDependent(this);
        old->releaseUse();
    }
    slot = value;
    if (value) {
        if (newHolders == 0)
            value->addDependent(this);
        value->addUse();
    }
}

// Clears a slot whose field was derived for this group. Attached options first send hint 2 to the
// field's dependents, so that they can let go of it; detached ones just give up their use, since
// the field still serves another holder.
void RDGroupOptions::dropDerived(RDFieldDefinitionInterface*& slot)
{
    RDFieldDefinitionInterface* old = slot;
    if (!old)
        return;
    // Told while still in use: the field may go with the last use.
    if (isAttached())
        old->notifyDependents(2, nullptr);
    assignReference(slot, nullptr);
}

// Handles messages from the owner and the held fields. Hint 2 means the sender is going away, so
// its references are dropped; the other hints handled here are passed on to those who depend on
// the group name field.
void RDGroupOptions::update(CSObject* sender, int32_t hint, void* data)
{
    // The second test keeps a null sender from matching an absent owner; the condition field below
    // is tested the same way.
    if (sender == m_owner && m_owner) {
        if (hint == 2) {
            // The link is cut by hand rather than through setOwner(nullptr), which would also drop
            // the derived fields and notify their dependents.
            m_owner->removeDependent(this);
            m_owner = nullptr;
            assignReference(m_conditionField, nullptr);
        } else if (hint == OwnerChangedHint && m_groupNameField) {
            // A changed owner also changes what the group name field stands for, so its dependents
            // are told in turn.
            m_groupNameField->notifyDependents(OwnerChangedHint, nullptr);
        }
        return;
    }
    if (sender == m_conditionField && m_conditionField) {
        if (hint == 2) {
            // Without a condition field there is nothing to group by, so the condition and the
            // derived fields go with it. The slots are cleared through assignReference, without
            // the notice that dropDerived sends.
            assignReference(m_conditionField, nullptr);
            m_condition = 0;
            assignReference(m_groupNameField, nullptr);
            assignReference(m_orderFormulaField, nullptr);
            assignReference(m_customNameFormula, nullptr);
            m_useCustomName = 0;
        } else if (hint == RDFieldDefinitionInterface::ValueTypeChangedHint) {
            // Codes are counted per value type: 3 is "every Yes" for a boolean but "semimonthly"
            // for a date. After a type change the old code would pick an unrelated condition, so
            // it returns to 0.
            m_condition = 0;
            if (isAttached() && m_groupNameField)
                m_groupNameField->notifyDependents(hint, data);
        }
    }
    // Control also gets here after the condition field went, since the same field may sit in the
    // parent or instance slot as well.
    if (hint != 2)
        return;
    RDFieldDefinitionInterface** derived[] = {&m_groupNameField, &m_orderFormulaField, &m_customNameFormula};
    for (RDFieldDefinitionInterface** slot : derived) {
        // Attached options leave a derived slot alone here. dropDerived sends this very hint while
        // the field is still in use and clears the slot itself afterwards.
        if (*slot == sender && !isAttached())
            assignReference(*slot, nullptr);
    }
    if (m_parentField == sender)
        assignReference(m_parentField, nullptr);
    if (m_instanceField == sender)
        assignReference(m_instanceField, nullptr);
}

// Attaching makes or renames the derived fields at once. Detaching leaves them in their slots and
// merely stops further refreshes.
void RDGroupOptions::setAttached(bool attached)
{
    m_attached = attached ? 1 : 0;
    if (attached) {
        refreshGroupNameField();
        refreshOrderFormula();
    }
}

// The identity is set before the refreshes because the field lookup and the formula name are built
// from it. For ReportGroup the index given here does not reach them, as effectiveIndex asks the
// owner instead.
void RDGroupOptions::setGridIdentity(int32_t gridKind, int16_t index, RDReportDefinition* definition, bool attached)
{
    m_gridKind = gridKind;
    m_index = index;
    m_definition = definition;
    m_attached = attached ? 1 : 0;
    if (attached) {
        refreshGroupNameField();
        refreshOrderFormula();
    }
}

void RDGroupOptions::setConditionField(RDFieldDefinitionInterface* field)
{
    RDFieldDefinitionInterface* old = m_conditionField;
    assignReference(m_conditionField, field);
    // The formula text contains the condition field's formula form, so it must be rebuilt after
    // the slot has changed.
    refreshOrderFormula();
    if (isAttached() && old && field && old != field && m_groupNameField) {
        if (old->getValueType() != field->getValueType()) {
            int32_t oldType = old->getValueType();
            // Dependents get the former value type through the data pointer. It points to a local
            // variable, so a receiver may use it during the call but must not keep it.
            m_groupNameField->notifyDependents(RDFieldDefinitionInterface::ValueTypeChangedHint, &oldType);
        }
        m_groupNameField->notifyDependents(RDFieldDefinitionInterface::DescriptionChangedHint, nullptr);
    }
    // Hierarchical sorting was chosen for the former field and does not carry over to another one.
    // Setting the same field again keeps it.
    if (old != field)
        m_hierarchicalSorting = 0;
}

void RDGroupOptions::setCondition(int32_t condition)
{
    m_condition = condition;
    refreshOrderFormula();
}

// Named groups belong to the specified order. Switching to another direction deletes them and
// resets their others name, so coming back to the specified order starts with an empty list.
void RDGroupOptions::setSortDirection(int32_t direction)
{
    m_sortDirection = direction;
    if (direction != SpecifiedOrder) {
        m_specifiedGroups.reset();
        m_specifiedOthersName = GetOthersName();
    }
    refreshOrderFormula();
}

// Copies the caller's list, so later changes to it have no effect here. A null or empty list means
// no named groups and resets the others name; the sort direction is not changed in either case.
void RDGroupOptions::setValueRangeList(const RDValueRangeList* list)
{
    m_specifiedGroups.reset();
    if (!list || list->getCount() == 0) {
        m_specifiedOthersName = GetOthersName();
    } else {
        m_specifiedGroups.reset(new (std::nothrow) RDValueRangeList);
        if (m_specifiedGroups)
            m_specifiedGroups->copyFrom(*list);
    }
    refreshOrderFormula();
}

// An empty name stands for the default, so this setter does not leave the others group without a
// caption.
void RDGroupOptions::setSpecifiedOthersName(const CString& name)
{
    m_specifiedOthersName = name.IsEmpty() ? GetOthersName() : name;
}

// A count and a percentage exclude each other: this setter clears the percentage, and
// setGroupSortPercent clears the count. With a count of 0 the limit is off and its others name
// returns to the default.
void RDGroupOptions::setGroupSortOptions(int16_t topN, int16_t discardOthers, int16_t topNWord)
{
    m_topNPercent = 0.0;
    m_topN = topN;
    m_discardOthers = discardOthers;
    m_topNWord = topNWord;
    if (topN == 0)
        m_topNOthersName = GetOthersName();
}

void RDGroupOptions::setGroupSortPercent(double percent, int16_t discardOthers, int16_t topNWord)
{
    m_topNPercent = percent;
    m_discardOthers = discardOthers;
    m_topNWord = topNWord;
    m_topN = 0;
    // An exact comparison is enough, as 0.0 is the stored mark for no percentage and not a
    // computed result.
    if (percent == 0.0)
        m_topNOthersName = GetOthersName();
}

// A newly set name field also receives the current custom name formula, so it makes no difference
// which of the two is set first.
void RDGroupOptions::setGroupNameField(RDFieldDefinitionInterface* field)
{
    if (!field) {
        dropDerived(m_groupNameField);
        return;
    }
    assignReference(m_groupNameField, field);
    field->setCustomNameFormula(getCustomNameFormula());
}

void RDGroupOptions::setOrderFormulaField(RDFieldDefinitionInterface* field)
{
    if (!field)
        dropDerived(m_orderFormulaField);
    else
        assignReference(m_orderFormulaField, field);
}

// After the slot has changed, the name field is given whatever the slot now holds, null included,
// so that it does not go on using a formula that was dropped.
void RDGroupOptions::setCustomNameFormula(RDFieldDefinitionInterface* formula)
{
    if (!formula)
        dropDerived(m_customNameFormula);
    else
        assignReference(m_customNameFormula, formula);
    if (RDFieldDefinitionInterface* nameField = getGroupNameField())
        nameField->setCustomNameFormula(getCustomNameFormula());
}

void RDGroupOptions::setParentField(RDFieldDefinitionInterface* field)
{
    assignReference(m_parentField, field);
}

void RDGroupOptions::setInstanceField(RDFieldDefinitionInterface* field)
{
    assignReference(m_instanceField, field);
}

// Passing the current owner again is useful: the registration is left alone, but definition and
// index are read anew and the derived fields refreshed, for instance after the group has moved.
void RDGroupOptions::setOwner(RDGroupAreaPair* owner)
{
    if (m_owner != owner) {
        if (m_owner)
            m_owner->removeDependent(this);
        m_owner = owner;
        if (owner)
            owner->addDependent(this);
    }
    if (!owner) {
        // Grid groups take their index from m_index and not from an owner, so losing the owner
        // leaves their derived fields in place.
        if (m_gridKind == ReportGroup) {
            dropDerived(m_groupNameField);
            dropDerived(m_orderFormulaField);
            dropDerived(m_customNameFormula);
        }
        return;
    }
    // The definition must be set before the refreshes, since fieldManager works through it and
    // they would return early without one.
    m_definition = owner->getReportDefinition();
    m_gridKind = ReportGroup;
    m_index = static_cast<int16_t>(owner->getAreaPairCode().getGroupIndex());
    refreshGroupNameField();
    refreshOrderFormula();
}

// Looks at the second word of each pair only; the first word is not compared.
bool RDGroupOptions::isSortKeyIndexUsed(uint32_t value) const
{
    for (int32_t i = 0; i < m_sortKeys.getSize(); ++i) {
        DWORD first = 0;
        DWORD second = 0;
        m_sortKeys.getAt(i, first, second);
        if (second == value)
            return true;
    }
    return false;
}

// The order of the pairs counts: the same pairs in another order are not equal.
bool RDGroupOptions::sortKeysEqual(const CSDWordPairArray& keys) const
{
    if (keys.getSize() != m_sortKeys.getSize())
        return false;
    for (int32_t i = 0; i < keys.getSize(); ++i) {
        DWORD a1 = 0;
        DWORD a2 = 0;
        DWORD b1 = 0;
        DWORD b2 = 0;
        m_sortKeys.getAt(i, a1, a2);
        keys.getAt(i, b1, b2);
        if (a1 != b1 || a2 != b2)
            return false;
    }
    return true;
}

// There is an others group in three cases: the report has a cross-tab for the order formula and
// such a formula exists, the order is specified, or a top N limit is set that does not discard the
// rest. A specified order counts even when it has no named groups yet.
bool RDGroupOptions::hasOthersGroup() const
{
    if (m_definition && m_definition->hasCrossTabForOrderFormula() && m_orderFormulaField)
        return true;
    if (m_sortDirection == SpecifiedOrder)
        return true;
    return (m_topN != 0 || m_topNPercent != 0.0) && m_discardOthers == 0;
}

// Codes the kind of grouping as 0 to 5, with c as 1 when a custom name is used. A specified order
// gives 3, or 4 + c when the others option is 2; a top N that keeps the others gives 4 + c.
// Otherwise a string field gives c and the rest 2 - c, so a date field yields 2 plain and 1 with a
// custom name.
int32_t RDGroupOptions::getGroupingKind() const
{
    bool top = (m_topN != 0 || m_topNPercent != 0.0) && m_discardOthers == 0;
    int32_t c = m_useCustomName ? 1 : 0;
    if (m_sortDirection == SpecifiedOrder) {
        // Options without a list count as others option 2, the same fallback that
        // makeOrderFormulaText uses.
        int32_t others = m_specifiedGroups ? m_specifiedGroups->othersOption : 2;
        return others != 2 ? 3 : 4 + c;
    }
    if (top)
        return 4 + c;
    if (m_conditionField && m_conditionField->getValueType() == RDFieldDefinitionInterface::StringType)
        return c;
    return 2 - c;
}

// Unlike getGroupingKind, this test and the next need an actual list: with a specified order but
// no list, both are false.
bool RDGroupOptions::isSpecifiedOthersTogether() const
{
    return m_sortDirection == SpecifiedOrder && m_specifiedGroups && m_specifiedGroups->othersOption == 1;
}

bool RDGroupOptions::isSpecifiedOthersSeparate() const
{
    return m_sortDirection == SpecifiedOrder && m_specifiedGroups && m_specifiedGroups->othersOption == 2;
}

// Fails just for a specified order with no named group in it. The error carries the group name
// field's formula name, or an empty string when there is no such field.
uint32_t RDGroupOptions::validateSpecifiedOrder() const
{
    if (m_sortDirection != SpecifiedOrder || (m_specifiedGroups && m_specifiedGroups->getCount() > 0))
        return 0;
    RDFieldDefinitionInterface* nameField = getGroupNameField();
    return ReportError(ReportStatus::NoSpecifiedGroups, 0, nameField ? nameField->getFormulaName() : CString());
}

// Builds a chain of conditions that gives each record a number to sort groups by. Two named groups
// with others option 2 yield: null gives 2, the first condition -3, the second -2, the rest 2. The
// first condition that matches wins, so the order of the list matters where conditions overlap.
CString RDGroupOptions::makeOrderFormulaText() const
{
    int32_t others = m_specifiedGroups ? m_specifiedGroups->othersOption : 2;
    // With no field to test, the formula is a constant and puts all records into one place.
    if (!m_conditionField)
        return number(others);
    CString text = u"if IsNull (" + m_conditionField->getFormulaForm() + u")\r\nthen " + number(others) + u"\r\nelse ";
    int32_t count = m_specifiedGroups ? m_specifiedGroups->getCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        // Group i of count gets i - count - 1. For three groups that is -4, -3 and -2, which rises
        // in list order and stays below the others option's 0, 1 or 2.
        text += u"if " + m_specifiedGroups->ranges.range(i)->condition + u"\r\nthen " + number(i - count - 1)
            + u"\r\nelse ";
    }
    text += number(others);
    return text;
}

// True for a record that meets one of the named conditions. Two groups give "if A then TRUE else
// if B then TRUE else FALSE"; without a field or a list just FALSE remains.
CString RDGroupOptions::makeSpecifiedGroupsTestText() const
{
    CString text;
    if (m_conditionField && m_specifiedGroups) {
        for (int32_t i = 0; i < m_specifiedGroups->getCount(); ++i)
            text += u"if " + m_specifiedGroups->ranges.range(i)->condition + u"\r\nthen TRUE\r\nelse ";
    }
    text += u"FALSE";
    return text;
}

// Gives null when there is no field manager, when no formula can be made, or when the text does
// not compile.
RDFieldDefinitionInterface* RDGroupOptions::makeSpecifiedGroupsTestFormula() const
{
    RDFieldManagerInterface* manager = fieldManager();
    if (!manager)
        return nullptr;
    RDFieldDefinitionInterface* formula = manager->newUnnamedFormulaField(RDFieldDefinitionInterface::GroupSelection);
    if (!formula)
        return nullptr;
    CString text = makeSpecifiedGroupsTestText();
    // Text that is already in place is not compiled again.
    if (formula->getFormulaText() != text) {
        formula->setFormulaText(text, 0);
        if (formula->compile() != 0)
            return nullptr;
    }
    return formula;
}

// Renames a field or table inside the conditions of the named groups. The new conditions are
// gathered in a second list, and the current one is replaced after the last range has been added,
// so a failure on the way leaves the old conditions whole.
void RDGroupOptions::rewriteConditions(const CString& oldName, const CString& newName, bool prefixOnly)
{
    if (!m_specifiedGroups)
        return;
    RDValueRangeList rewritten;
    // A fresh list does not know the others option, and copying it back would lose the setting
    // without this line.
    rewritten.othersOption = m_specifiedGroups->othersOption;
    for (int32_t i = 0; i < m_specifiedGroups->getCount(); ++i) {
        const RDValueRange* range = m_specifiedGroups->ranges.range(i);
        if (!rewritten.addRange(range->name,
                RDFieldManagerInterface::renameInFormulaText(range->condition, oldName, newName, prefixOnly)))
            return;
    }
    m_specifiedGroups->copyFrom(rewritten);
    // The order formula repeats the conditions word for word, so it has to follow the rename.
    refreshOrderFormula();
}

void RDGroupOptions::renameInConditions(const CString& oldFormulaName, const CString& newFormulaName)
{
    rewriteConditions(oldFormulaName, newFormulaName, false);
}

// Joins table and field with a dot, so Orders with Total and Sum replaces Orders.Total by
// Orders.Sum.
void RDGroupOptions::renameInConditions(const CString& table, const CString& oldField, const CString& newField)
{
    rewriteConditions(table + u"." + oldField, table + u"." + newField, false);
}

// The dot belongs to the searched text: "Orders." is not the beginning of "OrdersOld.Id", which a
// bare "Orders" would be.
void RDGroupOptions::renameTableInConditions(const CString& oldTable, const CString& newTable)
{
    rewriteConditions(oldTable + u".", newTable + u".", true);
}

RDFieldManagerInterface* RDGroupOptions::fieldManager() const
{
    return m_definition ? m_definition->getFieldManager() : nullptr;
}

// A report group asks its owner for the index each time, so it follows when groups are moved, and
// has no index without an owner. The grid kinds use the stored m_index.
bool RDGroupOptions::effectiveIndex(int16_t& index) const
{
    if (m_gridKind == ReportGroup) {
        if (!m_owner)
            return false;
        index = static_cast<int16_t>(m_owner->getAreaPairCode().getGroupIndex());
        return true;
    }
    index = m_index;
    return true;
}

void RDGroupOptions::refreshGroupNameField()
{
    int16_t index = 0;
    if (!isAttached() || !fieldManager() || !effectiveIndex(index))
        return;
    if (RDFieldDefinitionInterface* nameField = getGroupNameField()) {
        // An existing field is given the new identity instead of being replaced, so those who
        // refer to it keep the same field.
        nameField->setGridIdentity(m_gridKind, static_cast<uint16_t>(index));
        return;
    }
    RDFieldDefinitionInterface* made = nullptr;
    // A failed lookup leaves the slot empty, and the next refresh tries again.
    if (fieldManager()->getGroupNameField(m_gridKind, static_cast<uint16_t>(index), made) == 0)
        setGroupNameField(made);
}

// Brings the order formula's name and text in line with the current settings, creating the formula
// if needed. It does nothing for detached options, so setters may call it at any time.
void RDGroupOptions::refreshOrderFormula()
{
    int16_t index = 0;
    RDFieldManagerInterface* manager = fieldManager();
    if (!isAttached() || !manager || !effectiveIndex(index))
        return;
    // The kind picks the wording and the index is shown from 1: index 0 of a report group gives
    // "Group #1 Order", index 2 of a row group "Row #3 Order".
    const char16_t* format = u"Group #%1d Order";
    if (m_gridKind == ColumnGroup)
        format = u"Column #%1d Order";
    else if (m_gridKind == RowGroup)
        format = u"Row #%1d Order";
    else if (m_gridKind == DetailValueGrid)
        format = u"Detail Value Grid #%1d Order";
    std::array<char16_t, 96> buffer{};
    const MessageArgument arguments[] = {MessageArgument(static_cast<int32_t>(index) + 1)};
    if (!FormatMessageText(buffer.data(), buffer.size(), format, arguments))
        return;
    CString name(buffer.data());
    RDFieldDefinitionInterface* order = getOrderFormulaField();
    if (!order) {
        // A formula that already has this name is taken over; one is created only if the search
        // finds none.
        order = manager->findFormulaField(name);
        if (!order && manager->createFormulaField(name, order, RDFieldDefinitionInterface::GroupOrder) != 0)
            return;
        assignReference(m_orderFormulaField, order);
    } else {
        // The formula is kept and renamed, as the index may have changed since it was made.
        order->setName(name);
    }
    CString text = makeOrderFormulaText();
    // Setters call this often without changing the text, and the comparison spares a compile then.
    // A compile failure is not passed on, and the new text stays set.
    if (text != order->getFormulaText()) {
        order->setFormulaText(text, 0);
        (void)order->compile();
    }
}

// Puts an unfit condition back to 0. The loaders call it after field, condition and direction are
// all in place, because the check needs the three together.
void RDGroupOptions::validateCondition()
{
    int32_t valueType = m_conditionField ? m_conditionField->getValueType() : -1;
    if (!isValidCondition(valueType, m_sortDirection, m_condition))
        m_condition = 0;
}

bool RDGroupOptions::isValidCondition(int32_t valueType, int32_t sortDirection, int32_t condition)
{
    if (condition == 0)
        return true;
    if (condition < 0 || condition >= conditionCount(valueType))
        return false;
    // A boolean's conditions 1 to 6 depend on the sequence of records, so they are valid in the
    // original order alone; for other types the direction does not matter.
    return valueType != RDFieldDefinitionInterface::BooleanType || sortDirection == OriginalOrder;
}

// For a boolean, condition 0 gives an empty name although the table has "any change" for it.
// findCondition accepts both that text and an empty one as 0.
CString RDGroupOptions::getConditionName(int32_t valueType, int32_t condition)
{
    if (valueType == RDFieldDefinitionInterface::BooleanType && condition == 0)
        return CString();
    const char16_t* text = conditionText(valueType, condition);
    return text ? CString(text) : CString();
}

// Compares without regard to case. Empty text counts as found with condition 0; unknown text also
// leaves 0 but returns false, so callers must look at the result to tell the two apart.
bool RDGroupOptions::findCondition(const CString& text, int32_t valueType, int32_t& condition)
{
    condition = 0;
    if (text.IsEmpty())
        return true;
    for (int32_t code = 0; code < conditionCount(valueType); ++code) {
        const char16_t* name = conditionText(valueType, code);
        // The null test matters for types without conditions: the loop runs once for them, and
        // conditionText has no text to compare.
        if (name && text.CompareNoCase(name) == 0) {
            condition = code;
            return true;
        }
    }
    return false;
}

// The values and field slots in their stored order, for both forms: the
// record (references by name; from the third option word on, each group is
// read while bytes remain, as older writers stop early) and the snapshot
// (fields by identity, the named groups inline, the owner by its index).
// `specified` carries the record's flag of named groups, whose records
// follow it.
template <typename Io>
uint32_t RDGroupOptions::walkFields(Io& io, RDGroupAreaPair* owner, RDFieldManagerInterface* manager, int16_t& specified)
{
    // Any kind of field, for the slots that take every kind.
    constexpr int32_t AnyKind = RDFieldDefinitionInterface::NoKind;
    constexpr int32_t FormulaKind = RDFieldDefinitionInterface::FormulaKind;
    // A field slot. In the snapshot a word tells whether the identity
    // follows: 0 for present, except for the custom name formula (1 for
    // present, and its absence leaves the slot as it was).
    auto slot = [&](RDFieldDefinitionInterface*& field, int32_t kind, bool onePresent = false) -> uint32_t {
        RDFieldDefinitionInterface* read = nullptr;
        if constexpr (Io::record) {
            if constexpr (!Io::reads)
                return RDFieldManagerInterface::storeReference(field, io.archive);
            if (uint32_t status = RDFieldManagerInterface::loadReference(io.archive, read))
                return status;
        } else {
            // One expression serves both codings. Usually a field gives (true == false), so 0, and
            // no field gives 1; with onePresent a field gives 1 and no field 0. The reader undoes
            // it with the same comparison.
            uint16_t word = (field != nullptr) == onePresent ? 1 : 0;
            if (uint32_t status = io.field(word))
                return status;
            const bool present = (word != 0) == onePresent;
            if constexpr (!Io::reads)
                return present ? RDFieldManagerInterface::storeIdentity(field, io.archive) : 0;
            if (!present && onePresent)
                return 0;
            if (present) {
                if (uint32_t status = RDFieldManagerInterface::loadIdentity(manager, io.archive, read))
                    return status;
            }
        }
        assignReference(field, kind == AnyKind ? read : RDFieldDefinitionInterface::ofKind(read, kind));
        return 0;
    };

    if (uint32_t status = slot(m_conditionField, AnyKind))
        return status;
    // The record holds the direction twice, the second copy unread.
    using Number = std::conditional_t<Io::record, uint32_t, uint16_t>;
    // The record writes three numbers and the snapshot the first two. On reading, the current
    // values merely fill the array until they are overwritten.
    Number numbers[] = {static_cast<Number>(m_condition), static_cast<Number>(m_sortDirection),
        static_cast<Number>(m_sortDirection)};
    for (size_t i = 0; i < (Io::record ? 3 : 2); ++i) {
        if constexpr (Io::record) {
            if (uint32_t status = io.packedWord(numbers[i]))
                return status;
        } else if (uint32_t status = io.field(numbers[i])) {
            return status;
        }
    }
    // The condition field was read first and the direction just now, so the condition can be
    // checked against both.
    if constexpr (Io::reads) {
        m_condition = static_cast<int32_t>(numbers[0]);
        m_sortDirection = static_cast<int32_t>(numbers[1]);
        validateCondition();
    }
    if constexpr (!Io::record) {
        if (uint32_t status = walkSnapshotGroups(io))
            return status;
    }
    // A record with an empty name gets the default below; a snapshot brings the name back exactly
    // as it was.
    if (uint32_t status = io.field(m_specifiedOthersName))
        return status;
    if constexpr (Io::record && Io::reads) {
        if (m_specifiedOthersName.IsEmpty())
            m_specifiedOthersName = GetOthersName();
    }
    for (auto* value : {&m_topN, &m_discardOthers}) {
        if (uint32_t status = io.field(*value))
            return status;
    }
    if (uint32_t status = io.field(m_topNOthersName))
        return status;
    // A word older writers kept for the sort keys (-1 for none).
    int16_t legacySortWord = -1;
    // Snapshots leave out the group name field and the order formula; a refresh derives them again
    // once the options are attached.
    if constexpr (Io::record) {
        if (uint32_t status = slot(m_groupNameField, RDFieldDefinitionInterface::GroupNameKind))
            return status;
        if (uint32_t status = slot(m_orderFormulaField, FormulaKind))
            return status;
        if (uint32_t status = io.field(legacySortWord))
            return status;
    }
    for (int16_t* word : {&m_optionWords[0], &m_optionWords[1]}) {
        if (uint32_t status = io.field(*word))
            return status;
    }
    if constexpr (Io::record) {
        // When writing, this tells the reader whether a list follows the record; when reading, the
        // stored value replaces it and read acts on it.
        specified = m_specifiedGroups ? 1 : 0;
        if (uint32_t status = io.field(specified))
            return status;
        // The owner is set after the two derived slots have been read, so a refresh finds the
        // stored fields and does not look for new ones.
        if (Io::reads && owner)
            setOwner(owner);
    }
    if (io.more()) {
        if (uint32_t status = io.field(m_optionWords[2]))
            return status;
    }
    if constexpr (!Io::record) {
        if (uint32_t status = walkSnapshotOwner(io))
            return status;
    }
    if (io.more()) {
        if (uint32_t status = io.field(m_optionWord))
            return status;
    }
    if (io.more()) {
        if (uint32_t status = slot(m_customNameFormula, FormulaKind, true))
            return status;
    }
    if (io.more()) {
        if (uint32_t status = io.field(m_hierarchicalSorting))
            return status;
        for (RDFieldDefinitionInterface** field : {&m_parentField, &m_instanceField}) {
            if (uint32_t status = slot(*field, AnyKind))
                return status;
        }
        if constexpr (Io::record && Io::reads) {
            // Hierarchical sorting needs two different fields, parent and instance. If one is
            // missing or both are the same, it is switched off.
            if (!m_parentField || !m_instanceField || m_parentField == m_instanceField)
                m_hierarchicalSorting = 0;
        }
    }
    if (io.more()) {
        Number use = static_cast<Number>(m_useCustomName);
        if constexpr (Io::record) {
            if (uint32_t status = io.packedWord(use))
                return status;
        } else if (uint32_t status = io.field(use)) {
            return status;
        }
        if constexpr (Io::reads) {
            // The test relies on the custom name formula, so its slot has to come earlier in the
            // walk than this word.
            RDFieldDefinitionInterface* custom = getCustomNameFormula();
            // The record keeps the choice only with a custom name to use.
            const bool usable = !Io::record || (custom && !custom->getFormulaText().IsEmpty());
            m_useCustomName = 0;
            if (usable)
                setUseCustomName(static_cast<int32_t>(use));
        }
    }
    if (io.more()) {
        if (uint32_t status = io.field(m_topNPercent))
            return status;
    }
    if (io.more()) {
        using Count = std::conditional_t<Io::record, uint16_t, int16_t>;
        Count count = static_cast<Count>(m_sortKeys.getSize());
        if (uint32_t status = io.field(count))
            return status;
        // The former keys are dropped first, or the pairs read here would be added behind them.
        if constexpr (Io::reads)
            m_sortKeys.setSize(0);
        for (Count i = 0; i < count; ++i) {
            uint32_t first = 0;
            uint32_t second = 0;
            if constexpr (!Io::reads) {
                DWORD keyFirst = 0;
                DWORD keySecond = 0;
                m_sortKeys.getAt(i, keyFirst, keySecond);
                first = keyFirst;
                second = keySecond;
            }
            if (uint32_t status = io.field(first))
                return status;
            if (uint32_t status = io.field(second))
                return status;
            if (Io::reads && !m_sortKeys.addPair(first, second))
                return ReportError(Status::MemoryFull);
        }
    }
    if (io.more()) {
        if (uint32_t status = io.field(m_topNWord))
            return status;
    }
    if constexpr (Io::record && Io::reads) {
        // Turns the single word of older records into one sort key, made of the sort direction and
        // that word. With direction 1 and word 0 the key is (1, 0). Stored keys take precedence,
        // and -1 or a group without a top N limit adds nothing.
        if (m_sortKeys.getSize() == 0 && (m_topN > 0 || m_topNPercent > 0.0) && legacySortWord >= 0)
            m_sortKeys.addPair(static_cast<DWORD>(m_sortDirection), static_cast<DWORD>(legacySortWord));
    }
    return 0;
}

// The snapshot's named groups: their count (short), each name and
// condition, and the others option when there are any.
template <typename Io> uint32_t RDGroupOptions::walkSnapshotGroups(Io& io)
{
    int16_t count = static_cast<int16_t>(m_specifiedGroups ? m_specifiedGroups->getCount() : 0);
    if (uint32_t status = io.field(count))
        return status;
    if constexpr (!Io::reads) {
        for (int16_t i = 0; i < count; ++i) {
            for (CString* text : {&m_specifiedGroups->ranges.range(i)->name, &m_specifiedGroups->ranges.range(i)->condition}) {
                if (uint32_t status = io.field(*text))
                    return status;
            }
        }
        // With no groups the option is not written, and the reader likewise stops after the count;
        // both sides must agree on that or the following fields would shift.
        uint16_t othersOption = count > 0 ? static_cast<uint16_t>(m_specifiedGroups->othersOption) : 0;
        return count > 0 ? io.field(othersOption) : 0;
    }
    m_specifiedGroups.reset();
    // Zero means no named groups, and a negative count is taken the same way.
    if (count <= 0)
        return 0;
    // The list is filled on the side and handed over when complete, so an error midway leaves the
    // options without named groups instead of with half a list.
    std::unique_ptr<RDValueRangeList> list(new (std::nothrow) RDValueRangeList);
    if (!list)
        return ReportError(Status::MemoryFull);
    for (int16_t i = 0; i < count; ++i) {
        CString name;
        CString condition;
        if (uint32_t status = io.field(name))
            return status;
        if (uint32_t status = io.field(condition))
            return status;
        if (!list->addRange(name, condition))
            return ReportError(Status::MemoryFull);
    }
    uint16_t othersOption = 0;
    if (uint32_t status = io.field(othersOption))
        return status;
    list->othersOption = othersOption;
    m_specifiedGroups = std::move(list);
    return 0;
}

// The owner in the snapshot and the by-reference form: a word (1 when there
// is one), then its index among the definition's area pairs.
template <typename Io> uint32_t RDGroupOptions::walkSnapshotOwner(Io& io)
{
    uint16_t present = m_owner ? 1 : 0;
    if (uint32_t status = io.field(present))
        return status;
    if (!present)
        return 0;
    // An owner without a definition to look it up in is written as -1. When reading, this value is
    // just a start that the stored index replaces.
    int16_t pairIndex = static_cast<int16_t>(m_owner && m_definition ? m_definition->getAreaPairIndex(m_owner) : -1);
    if (uint32_t status = io.field(pairIndex))
        return status;
    if constexpr (Io::reads) {
        RDAreaPair* pair = m_definition ? m_definition->getAreaPair(pairIndex) : nullptr;
        // If the index leads to a pair that is not a group, the cast gives null and setOwner
        // clears the owner.
        setOwner(dynamic_cast<RDGroupAreaPair*>(pair));
    }
    return 0;
}

// Writes the options record, then the named groups as records after it and not inside it, and last
// an empty end record. read expects the same sequence.
uint32_t RDGroupOptions::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    RecordFieldWriter io{archive};
    int16_t specified = 0;
    if (uint32_t status = walkFields(io, nullptr, nullptr, specified))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (m_specifiedGroups) {
        if (uint32_t status = m_specifiedGroups->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDGroupOptions::read(CSRecordArchive& archive, RDGroupAreaPair* owner)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // Options that already know their definition keep it; otherwise it comes from the archive, so
    // that it is known before the fields are walked.
    if (!m_definition)
        m_definition = RecordFormat::reportDefinition(archive);
    RecordFieldReader io{archive};
    int16_t specified = 0;
    if (uint32_t status = walkFields(io, owner, nullptr, specified))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    // The flag from the options record decides whether a list is looked for. The list replaces the
    // current one only after it was read completely.
    if (specified) {
        std::unique_ptr<RDValueRangeList> list(new (std::nothrow) RDValueRangeList);
        if (!list)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = list->read(archive))
            return status;
        m_specifiedGroups = std::move(list);
    }
    version = RecordFormat::Version;
    if (uint32_t status = archive.findRecord(EndTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

// Loads the older form, in which objects were stored whole in the archive. The reads must stay in
// this order, since the stream has no tags to find a value by.
uint32_t RDGroupOptions::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive))
        return status;
    RDFieldDefinitionInterface* conditionField = nullptr;
    if (uint32_t status = archive.readObjectOfKindSafe(conditionField))
        return status;
    assignReference(m_conditionField, conditionField);
    int16_t condition = 0;
    int16_t direction = 0;
    uint16_t ignored = 0;
    if (uint32_t status = archive.readShortSafe(condition))
        return status;
    if (uint32_t status = archive.readShortSafe(direction))
        return status;
    // The values are widened from 16 bits and checked only now, when the condition field and
    // direction are both known.
    m_condition = condition;
    m_sortDirection = direction;
    validateCondition();
    if (uint32_t status = archive.readWordSafe(ignored))
        return status;
    RDGroupAreaPair* owner = nullptr;
    if (uint32_t status = archive.readObjectOfKindSafe(owner))
        return status;
    if (owner)
        setOwner(owner);
    // The specified groups belong to these options alone.
    CObject* groups = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, groups))
        return status;
    // The class is checked before the static_cast below, which would not notice a wrong one. An
    // object of another class is given back to the archive for disposal, and the load fails.
    if (groups && !groups->IsKindOf(RUNTIME_CLASS(RDValueRangeList))) {
        archive.discardLoadedObject(groups);
        return ReportError(Status::BadVersion);
    }
    m_specifiedGroups.reset(static_cast<RDValueRangeList*>(groups));
    CString name;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    m_specifiedOthersName = name.IsEmpty() ? GetOthersName() : name;
    if (uint32_t status = archive.readShortSafe(m_topN))
        return status;
    if (uint32_t status = archive.readShortSafe(m_discardOthers))
        return status;
    if (uint32_t status = archive.readStringSafe(m_topNOthersName))
        return status;
    // A field of another kind where a group name or an order formula
    // belongs is damage, as a wrong class would be.
    auto loadFieldOfKind = [&archive](RDFieldDefinitionInterface*& field, int32_t kind) -> uint32_t {
        if (uint32_t status = archive.readObjectOfKindSafe(field))
            return status;
        // No field at all is accepted; the check concerns just the kind of a field that is there.
        if (field && field->getFieldKind() != kind)
            return ReportError(Status::BadVersion);
        return 0;
    };
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = loadFieldOfKind(field, RDFieldDefinitionInterface::GroupNameKind))
        return status;
    assignReference(m_groupNameField, field);
    if (uint32_t status = loadFieldOfKind(field, RDFieldDefinitionInterface::FormulaKind))
        return status;
    assignReference(m_orderFormulaField, field);
    return loadSideStreamWords(archive);
}

// The words that older writers kept in the archive's side streams: one
// ignored word, then the two option words.
uint32_t RDGroupOptions::loadSideStreamWords(CSArchive& archive)
{
    // A stream that is absent is skipped and the option words keep their values. Where it exists,
    // the ignored word must still be consumed, so that the next reader of that stream starts in
    // the right place.
    if (CSArchive* side = archive.getSlipStream(kFirstSideStream)) {
        uint16_t ignored = 0;
        if (uint32_t status = side->readWordSafe(ignored))
            return status;
    }
    if (CSArchive* side = archive.getSlipStream(kSecondSideStream)) {
        if (uint32_t status = side->readShortSafe(m_optionWords[0]))
            return status;
        if (uint32_t status = side->readShortSafe(m_optionWords[1]))
            return status;
    }
    return 0;
}

// Stores or loads the options with fields and owner as references instead of whole objects. The
// two halves must keep to the same sequence, with side stream words last.
uint32_t RDGroupOptions::serializeByReference(CSArchive& archive)
{
    const RDFieldManagerInterface* fields = fieldManager();
    if (archive.IsStoring()) {
        CSArchive* first = archive.getSlipStream(kFirstSideStream);
        CSArchive* second = archive.getSlipStream(kSecondSideStream);
        // Both streams are obtained before the first word is written, so a failure here leaves the
        // main archive untouched.
        if (!first || !second)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
        if (uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(fields, m_conditionField, archive))
            return status;
        if (uint32_t status = archive.writeWordSafe(m_condition))
            return status;
        if (uint32_t status = archive.writeWordSafe(m_sortDirection))
            return status;
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0)))
            return status;
        LegacyFieldWriter io{archive};
        if (uint32_t status = walkSnapshotOwner(io))
            return status;
        // This word is 1 when there is no list and 0 when one follows, the reverse of the owner's
        // word just before it.
        if (!m_specifiedGroups) {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(1)))
                return status;
        } else {
            if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0)))
                return status;
            if (uint32_t status = archive.writeWordSafe(RDValueRangeList::ClassVersion))
                return status;
            if (uint32_t status = m_specifiedGroups->serializeByReference(archive))
                return status;
        }
        if (uint32_t status = archive.writeStringSafe(m_specifiedOthersName))
            return status;
        if (uint32_t status = archive.writeShortSafe(m_topN))
            return status;
        if (uint32_t status = archive.writeShortSafe(m_discardOthers))
            return status;
        if (uint32_t status = archive.writeStringSafe(m_topNOthersName))
            return status;
        if (uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(fields, m_groupNameField, archive))
            return status;
        if (uint32_t status = RDFieldManagerInterface::storeFieldDefinitionRef2(fields, m_orderFormulaField, archive))
            return status;
        if (uint32_t status = first->writeShortSafe(-1))
            return status;
        if (uint32_t status = second->writeShortSafe(m_optionWords[0]))
            return status;
        return second->writeShortSafe(m_optionWords[1]);
    }
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, field, archive))
        return status;
    assignReference(m_conditionField, field);
    uint16_t condition = 0;
    uint16_t direction = 0;
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(condition))
        return status;
    if (uint32_t status = archive.readWordSafe(direction))
        return status;
    m_condition = condition;
    m_sortDirection = direction;
    validateCondition();
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    // The owner is resolved through m_definition, so the caller must have set that before loading
    // in order to get it back.
    LegacyFieldReader io{archive};
    if (uint32_t status = walkSnapshotOwner(io))
        return status;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    m_specifiedGroups.reset();
    // The class version has to be consumed to reach the list, but its value is not examined.
    if (word == 0) {
        uint16_t classVersion = 0;
        if (uint32_t status = archive.readWordSafe(classVersion))
            return status;
        std::unique_ptr<RDValueRangeList> list(new (std::nothrow) RDValueRangeList);
        if (!list)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = list->serializeByReference(archive))
            return status;
        m_specifiedGroups = std::move(list);
    }
    if (uint32_t status = archive.readStringSafe(m_specifiedOthersName))
        return status;
    if (uint32_t status = archive.readShortSafe(m_topN))
        return status;
    if (uint32_t status = archive.readShortSafe(m_discardOthers))
        return status;
    if (uint32_t status = archive.readStringSafe(m_topNOthersName))
        return status;
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, field, archive))
        return status;
    // A field of an unexpected kind is filtered by ofKind here, while serialize fails the load in
    // that case.
    assignReference(m_groupNameField,
        RDFieldDefinitionInterface::ofKind(field, RDFieldDefinitionInterface::GroupNameKind));
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, field, archive))
        return status;
    assignReference(m_orderFormulaField,
        RDFieldDefinitionInterface::ofKind(field, RDFieldDefinitionInterface::FormulaKind));
    return loadSideStreamWords(archive);
}

// The snapshot holds its named groups inline, so the flag that walkFields hands back is of no use
// here or in loadSnapshot.
uint32_t RDGroupOptions::storeSnapshot(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    int16_t specified = 0;
    return walkFields(io, nullptr, nullptr, specified);
}

// The manager turns stored identities back into fields. The owner argument stays null because the
// snapshot finds the owner by its index.
uint32_t RDGroupOptions::loadSnapshot(CSArchive& archive, RDFieldManagerInterface* manager)
{
    LegacyFieldReader io{archive};
    int16_t specified = 0;
    return walkFields(io, nullptr, manager, specified);
}

uint32_t RDGroupOptions::saveToMemory(CSMemFile& file)
{
    CSArchive archive(&file, CArchive::store, 4096);
    // The class goes first, so that loadFromMemory can create an object of the same class, which
    // may be derived from this one.
    if (uint32_t status = archive.writeClassSafe(GetRuntimeClass()))
        return status;
    if (uint32_t status = storeSnapshot(archive))
        return status;
    // The archive buffers its output, so the last bytes may reach the file only on closing; the
    // status of that step is therefore the result of the whole save.
    return RecordFormat::closeArchive(archive);
}

// Gives null on failure without saying why. On success the caller owns the returned options.
RDGroupOptions* RDGroupOptions::loadFromMemory(CSMemFile& file, RDFieldManagerInterface* manager,
    RDReportDefinition* definition)
{
    CSArchive archive(&file, CArchive::load, 4096);
    const CRuntimeClass* runtimeClass = nullptr;
    UINT schema = 0;
    if (archive.readClassSafe(runtimeClass, schema) != 0 || !runtimeClass
        || !runtimeClass->IsDerivedFrom(RUNTIME_CLASS(RDGroupOptions)))
        return nullptr;
    // The object stays with the unique_ptr until the snapshot has been read in full, so the early
    // returns below delete it.
    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    auto* options = dynamic_cast<RDGroupOptions*>(object.get());
    if (!options)
        return nullptr;
    // The definition must be known before loading, because walkSnapshotOwner looks up the owner's
    // index in it.
    options->setReportDefinition(definition);
    if (options->loadSnapshot(archive, manager) != 0)
        return nullptr;
    object.release();
    return options;
}
