/*
 * Holds the state behind the editing of one parameter's value, or of a group of Boolean
 * parameters, without touching a window. show loads a record into three entries (discrete, range
 * start, range end), the drop items and the values list; setters and add methods change that
 * state, layout derives from it what is visible and enabled, and commit writes it back. An entry
 * has a text and perhaps a chosen drop item, which wins while its index is not negative. show
 * comes first, because the kind, validators and items it sets up steer the other methods.
 */
#include "designer/database/VParameterValuePanel.h"

#include "formatting/dates/DatePatterns.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/strings/MessageFormatter.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>

namespace {

using Field = RDFieldDefinitionInterface;

// Caption for values that are missing, out of order or refused by the record; the next one is the
// caption for texts a mask validator refuses.
constexpr UINT promptCaptionId = 17157;
constexpr UINT insertCaptionId = 17046;
constexpr int32_t pickerSecondsPerDay = 86400;

// Gives an empty string when the message cannot be loaded, so callers need no null check.
CString promptFormatted(UINT id, std::initializer_list<MessageArgument> arguments)
{
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    return text ? CString(text.get()) : CString();
}

bool promptIsDateType(int32_t type)
{
    return type == Field::DateType || type == Field::TimeType || type == Field::DateTimeType;
}

// The date and time numbers of a value of a date or time type.
void promptDateTimeOf(int32_t type, const PromptValue& value, int32_t& date, int32_t& seconds)
{
    // A time value keeps its seconds in integer and has no day. It gets the fixed day 1 January
    // 1998, the same one show and pickerRange use, so that moments of times compare by their
    // seconds alone.
    date = type == Field::TimeType ? DateToDayNumber(1998, 1, 1) : value.integer;
    seconds = type == Field::TimeType ? value.integer : type == Field::DateTimeType ? value.timePart : 0;
}

// The reverse of promptDateTimeOf: integer takes the seconds of a time but the day of a date or
// date-time, and timePart is filled for a date-time only. One hour past midnight gives integer
// 3600 for a time, and timePart 3600 for a date-time.
PromptValue promptValueOfDateTime(int32_t type, int32_t date, int32_t seconds)
{
    PromptValue value;
    value.isNull = false;
    value.integer = type == Field::TimeType ? seconds : date;
    value.timePart = type == Field::DateTimeType ? seconds : 0;
    return value;
}

// Day and seconds as one ordered number.
int64_t promptMoment(int32_t date, int32_t seconds)
{
    // The product needs 64 bits, since a day number above 24855 times 86400 no longer fits in 32.
    // Negative seconds count as midnight. Day 2 at 3600 seconds gives 176400.
    return static_cast<int64_t>(date) * pickerSecondsPerDay + std::max(seconds, 0);
}

} // namespace

// Each entry position gets its own validator here, so later code uses them without a null check;
// show sets their masks for the parameter.
VParameterValuePanel::VParameterValuePanel()
{
    for (auto& validator : m_validators)
        validator = std::make_unique<VMaskValidate>();
}

int32_t VParameterValuePanel::valueType() const
{
    return m_field ? m_field->getValueType() : Field::StringType;
}

// For a Boolean group the exclusive flag decides instead of the multiple values flag: a group that
// is not exclusive may have several true members and so works with the values list.
bool VParameterValuePanel::multiple() const
{
    if (m_kind == Kind::BooleanGroup)
        return m_field->getEnableExclusiveGroup() == 0;
    return m_field && m_field->getEnableMultipleValues() != 0;
}

bool VParameterValuePanel::isDateOrTime() const
{
    return promptIsDateType(valueType());
}

// A string has no format to explain, so it has a message of its own; for other types the text that
// describes the expected format serves for a missing value too.
CString VParameterValuePanel::missingValueText(int32_t valueType)
{
    return valueType == Field::StringType ? PromptString(18050) : invalidValueText(valueType);
}

// Boolean, date and time messages are filled with the texts or patterns in force at the time of
// the call, so the hint matches what the user is expected to type. Types without a case, strings
// among them, give an empty text.
CString VParameterValuePanel::invalidValueText(int32_t valueType)
{
    CString datePicture, timePicture, trueText, falseText;
    switch (valueType) {
    case Field::NumberType: return PromptString(17164);
    case Field::CurrencyType: return PromptString(17163);
    case Field::BooleanType:
        GetBooleanTexts(trueText, falseText);
        return promptFormatted(17162, {trueText, falseText});
    case Field::DateType:
        BuildDatePattern(datePicture, 0, 0, 1, 0);
        return promptFormatted(17165, {datePicture});
    case Field::TimeType:
        BuildTimeFormatPattern(timePicture, 0, 0, 1);
        return promptFormatted(17376, {timePicture});
    case Field::DateTimeType:
        BuildDatePattern(datePicture, 0, 1, 1, 0);
        BuildTimeFormatPattern(timePicture, 0, 1, 1);
        return promptFormatted(17378, {datePicture, timePicture});
    default: return CString();
    }
}

// Resets the lists and the entries, with -1 standing for no selection. The record, the field, the
// bound flags and the pickers are left alone; show sets those itself.
void VParameterValuePanel::clear()
{
    m_values.clear();
    m_dropItems.clear();
    m_valueSelection = -1;
    m_text = {};
    m_dropSelection = {-1, -1, -1};
}

// The order of steps matters: the kind comes first because multiple, layout and the loading depend
// on it, the drop items come before the values that are matched against them, and the pickers are
// joined to the entries last. The record and group pointers are kept and used again by commit, so
// they must stay valid until then.
void VParameterValuePanel::show(DSPromptingVarValue* record, const std::vector<DSPromptingVarValue*>& group,
    int32_t today, int32_t now)
{
    clear();
    m_record = record;
    m_field = record ? record->getFieldDefinition() : nullptr;
    m_group = group;
    m_today = today;
    m_now = now;
    if (!m_field)
        return;
    // Boolean is tested before the range kinds, so a Boolean parameter is shown as truth values
    // whatever its discrete or range setting says.
    const bool boolean = m_field->getValueType() == Field::BooleanType;
    if (boolean && m_field->getPlaceInGroup())
        m_kind = Kind::BooleanGroup;
    else if (boolean)
        m_kind = Kind::Boolean;
    else if (m_field->getDiscreteOrRangeKind() == RDPromptingVarFieldDefinition::DiscreteAndRangeKind)
        m_kind = Kind::DiscreteAndRange;
    else if (m_field->getDiscreteOrRangeKind() == RDPromptingVarFieldDefinition::RangeKind)
        m_kind = Kind::Range;
    else
        m_kind = Kind::Discrete;
    m_startIncluded = m_endIncluded = m_noLowerBound = m_noUpperBound = false;
    const bool procedure = m_field->getParameterType() == RDPromptingVarFieldDefinition::StoredProcedureParameter
        || m_field->getParameterType() == RDPromptingVarFieldDefinition::ConnectionParameter;
    // The null state is taken over only if the parameter comes from a stored procedure or a
    // connection, allows null and has a null record; layout offers the null choice under the first
    // two conditions.
    m_setNull = procedure && m_field->getEnableNullValue() && record->isNullValue();
    for (auto& validator : m_validators)
        ConfigureMaskFromParameter(*validator, *m_field);
    // The same test as in layout: where choosing between defaults and pickers is offered, the
    // panel starts with the defaults.
    m_pickFromDefaults = isDateOrTime() && !m_field->getDisallowEditing() && !m_field->getDefaultValues().empty();
    // The pickers start at today and now, moved into the limits.
    int32_t minimumDate, minimumTime, maximumDate, maximumTime;
    pickerRange(minimumDate, minimumTime, maximumDate, maximumTime);
    const int32_t startDate = valueType() == Field::TimeType ? DateToDayNumber(1998, 1, 1) : today;
    // Day and seconds are clamped as one number, so a lower limit of today at noon moves a start
    // of today at nine to noon and leaves the day. The three positions start from the same moment,
    // split again by division and remainder.
    int64_t moment = std::clamp(promptMoment(startDate, now), promptMoment(minimumDate, minimumTime),
        promptMoment(maximumDate, maximumTime));
    for (int32_t position = 0; position < PositionCount; ++position) {
        m_pickerDate[static_cast<size_t>(position)] = static_cast<int32_t>(moment / pickerSecondsPerDay);
        m_pickerTime[static_cast<size_t>(position)] = static_cast<int32_t>(moment % pickerSecondsPerDay);
    }
    fillDropItems();
    loadValues();
    if (m_kind == Kind::Range || m_kind == Kind::DiscreteAndRange) {
        const PromptValue *start = nullptr, *end = nullptr;
        // Bit 1 includes the end, 2 includes the start, 4 means no upper bound and 8 no lower
        // bound. The value 3, both ends included, stands for a record without a range; 6 would be
        // a range from an included start upward with no end.
        uint8_t flags = 3;
        if (!multiple() && !record->getNthRange(0, start, end, flags))
            flags = 3;
        if (!multiple()) {
            m_endIncluded = (flags & 1) != 0;
            m_startIncluded = (flags & 2) != 0;
            m_noUpperBound = (flags & 4) != 0;
            m_noLowerBound = (flags & 8) != 0;
        } else {
            // With a values list the flags belong to the next range to be added, not to one
            // already stored, so they start with both ends included.
            m_startIncluded = m_endIncluded = true;
        }
    }
    // Runs after the entries are filled: a date or time entry within the limits sets its pickers,
    // and one without a usable value takes the pickers' text instead.
    for (int32_t position = 0; position < PositionCount; ++position)
        entryToPickers(position);
}

// Builds one list shared by the three positions. For a Boolean group an item stands for a member
// parameter, at the same index as in m_group; otherwise an item stands for a default value.
void VParameterValuePanel::fillDropItems()
{
    const int32_t type = valueType();
    if (m_kind == Kind::BooleanGroup) {
        for (size_t i = 0; i < m_group.size(); ++i) {
            const RDPromptingVarFieldDefinition* member = m_group[i]->getFieldDefinition();
            DropItem item;
            item.member = static_cast<int32_t>(i);
            item.shown = member->getPromptText().IsEmpty() ? u"(" + member->getName() + u")" : member->getPromptText();
            // Members with the same prompt text could not be told apart, so both get their name
            // added: two prompts "Include" of parameters a and b become "Include(a)" and
            // "Include(b)".
            for (DropItem& earlier : m_dropItems) {
                if (earlier.shown != item.shown)
                    continue;
                const RDPromptingVarFieldDefinition* other = m_group[static_cast<size_t>(earlier.member)]
                                                                  ->getFieldDefinition();
                earlier.shown += u"(" + other->getName() + u")";
                item.shown += u"(" + member->getName() + u")";
            }
            item.valueText = item.shown;
            m_dropItems.push_back(item);
        }
        return;
    }
    // The value 10 described as "Ten" is shown as "Ten" with descriptions only, as "10 - Ten"
    // normally, and as "10" when the parameter has an edit mask. valueText stays "10" in each
    // case, and that is what gets matched and committed.
    const bool descriptionOnly = m_field->getShowDescriptionOnly() != 0;
    const bool masked = !m_field->getEditMask().IsEmpty();
    for (int32_t i = 0; i < static_cast<int32_t>(m_field->getDefaultValues().size()); ++i) {
        DropItem item;
        m_field->getDefaultValue(i, item.value);
        CString description;
        m_field->getValueDescription(i, description);
        item.valueText = PromptValueText(type, item.value);
        item.showDescription = descriptionOnly;
        if (descriptionOnly)
            item.shown = description;
        else if (!masked && !description.IsEmpty())
            item.shown = item.valueText + u" - " + description;
        else
            item.shown = item.valueText;
        m_dropItems.push_back(item);
    }
    if (m_kind != Kind::Boolean)
        return;
    CString trueText, falseText;
    GetBooleanTexts(trueText, falseText);
    // A Boolean list must offer both truths, so those the defaults lack are appended: no defaults
    // give false then true, and a single default of true gives true then false. Null defaults do
    // not count as offering either.
    for (const int32_t truth : {0, 1}) {
        const bool offered = std::any_of(m_dropItems.begin(), m_dropItems.end(), [truth](const DropItem& item) {
            return !item.value.isNull && (item.value.integer != 0) == (truth != 0);
        });
        if (offered)
            continue;
        DropItem item;
        item.value.isNull = false;
        item.value.integer = truth;
        item.valueText = item.shown = truth ? trueText : falseText;
        m_dropItems.push_back(item);
    }
}

// Puts a stored value, or none for null, into one entry. Without a drop list it becomes the
// entry's text; with one, a missing value selects the first item.
void VParameterValuePanel::loadPosition(int32_t position, const PromptValue* value)
{
    const auto at = static_cast<size_t>(position);
    if (!layout().dropDownMode) {
        m_text[at] = value ? PromptValueText(valueType(), *value) : CString();
        return;
    }
    if (!value) {
        if (!m_dropItems.empty())
            chooseDropItem(position, 0);
        return;
    }
    // Items are matched by their formatted text, the same key that takeValue uses later to get
    // back from text to value.
    const CString text = PromptValueText(valueType(), *value);
    for (size_t i = 0; i < m_dropItems.size(); ++i) {
        if (m_dropItems[i].valueText == text) {
            chooseDropItem(position, static_cast<int32_t>(i));
            return;
        }
    }
    // A stored value that is not among the defaults is appended as an item of its own, so that
    // showing and committing the panel does not replace it with a default.
    DropItem added;
    added.value = *value;
    added.valueText = added.shown = text;
    m_dropItems.push_back(added);
    chooseDropItem(position, static_cast<int32_t>(m_dropItems.size() - 1));
}

// With several values the entries serve as a staging area: each stored value is written into them
// and added through addRange or addDiscrete, as if typed, but with validation off. The failure is
// therefore ignored.
void VParameterValuePanel::loadValues()
{
    Failure ignored;
    if (m_kind == Kind::BooleanGroup) {
        const bool exclusive = !multiple();
        for (size_t i = 0; i < m_group.size(); ++i) {
            const PromptValue* value = m_group[i]->getNthDiscreteValue(0);
            if (!value || value->isNull || value->integer == 0)
                continue;
            // In an exclusive group the first true member is selected and later ones are passed
            // over, since only one can be chosen.
            if (exclusive) {
                if (m_dropSelection[0] < 0)
                    chooseDropItem(DiscretePosition, static_cast<int32_t>(i));
                continue;
            }
            // addDiscrete reads its member from the selection, and the member's index is also its
            // item's index.
            m_dropSelection[0] = static_cast<int32_t>(i);
            (void)addDiscrete(false, ignored);
        }
        if (m_dropSelection[0] < 0 && !m_dropItems.empty())
            chooseDropItem(DiscretePosition, 0);
        return;
    }
    const int32_t type = valueType();
    if (multiple()) {
        const PromptValue *start = nullptr, *end = nullptr;
        uint8_t flags = 0;
        for (int32_t i = 0; m_record->getNthRange(i, start, end, flags); ++i) {
            m_text[StartPosition] = start ? PromptValueText(type, *start) : CString();
            m_text[EndPosition] = end ? PromptValueText(type, *end) : CString();
            // A chosen item would win over the text just written, so the selection must be cleared
            // for the stored value to be read.
            m_dropSelection[StartPosition] = m_dropSelection[EndPosition] = -1;
            m_endIncluded = (flags & 1) != 0;
            m_startIncluded = (flags & 2) != 0;
            m_noUpperBound = (flags & 4) != 0;
            m_noLowerBound = (flags & 8) != 0;
            (void)addRange(false, ignored);
        }
        // The flags still describe the last stored range here and would otherwise carry over to
        // the next range the user adds.
        m_startIncluded = m_endIncluded = true;
        m_noLowerBound = m_noUpperBound = false;
        for (int32_t i = 0; i < m_record->getNumberOfValues(); ++i) {
            if (const PromptValue* value = m_record->getNthDiscreteValue(i)) {
                m_text[DiscretePosition] = PromptValueText(type, *value);
                // Needed for each value: in drop-down mode addDiscrete moves the selection from -1
                // to min(-1 + 1, last), item 0, and the next value would then be read as that
                // item's text.
                m_dropSelection[DiscretePosition] = -1;
                (void)addDiscrete(false, ignored);
            }
        }
        // Empties the staging entries; in drop-down mode they then start on the first item.
        m_text = {};
        m_dropSelection = {-1, -1, -1};
        if (layout().dropDownMode && !m_dropItems.empty())
            for (int32_t position = 0; position < PositionCount; ++position)
                chooseDropItem(position, 0);
        return;
    }
    const PromptValue *start = nullptr, *end = nullptr;
    uint8_t flags = 0;
    const bool ranged = m_record->getNthRange(0, start, end, flags);
    // For a single stored range the discrete entry shows the range's start, so it is not blank
    // when the parameter allows both forms.
    const PromptValue* discrete = ranged ? start : m_record->getNthDiscreteValue(0);
    loadPosition(DiscretePosition, discrete);
    loadPosition(StartPosition, ranged ? start : nullptr);
    loadPosition(EndPosition, ranged ? end : nullptr);
}

// Derived afresh from the state on each call and kept nowhere, so it must be asked again after a
// change. Without a field the default layout is returned.
VParameterValuePanel::Layout VParameterValuePanel::layout() const
{
    Layout shown;
    if (!m_field)
        return shown;
    const int32_t type = valueType();
    const bool d = m_kind != Kind::Range;
    const bool r = m_kind == Kind::Range || m_kind == Kind::DiscreteAndRange;
    const bool m = multiple();
    // Separate from multiple(), which is also true for a group that is not exclusive. The tests on
    // entry text below must not apply to a group, whose entry is a choice of member.
    const bool severalValues = m_field->getEnableMultipleValues() != 0 && m_kind != Kind::BooleanGroup;
    const bool n = m_setNull;
    shown.discrete = d;
    // Booleans use the list even without defaults, because fillDropItems supplies both truths or
    // the group's members.
    shown.dropDownMode = !m_field->getDefaultValues().empty() || type == Field::BooleanType;
    shown.addDiscrete = d && m;
    shown.range = r;
    shown.addRange = r && severalValues;
    shown.values = m;
    shown.separator = d && r;
    const uint32_t parameterType = m_field->getParameterType();
    shown.setNull = (parameterType == RDPromptingVarFieldDefinition::StoredProcedureParameter
                        || parameterType == RDPromptingVarFieldDefinition::ConnectionParameter)
        && m_field->getEnableNullValue() != 0;
    shown.pickFromDefaults = isDateOrTime() && !m_field->getDisallowEditing() && !m_field->getDefaultValues().empty();
    const bool pickers = isDateOrTime() && !m_pickFromDefaults;
    shown.datePicker = pickers && type != Field::TimeType;
    shown.timePicker = pickers && type != Field::DateType;
    shown.discreteEnabled = d && !n;
    shown.addDiscreteEnabled = d && m && !n;
    shown.rangeEnabled = r && !n;
    shown.addRangeEnabled = r && severalValues && !n;
    shown.valuesEnabled = m && !n;
    // Adding needs something to add, but an empty string is a value, so a string's discrete entry
    // may be blank. A range needs text on each bounded side: start "5" with no upper bound is
    // enough, start "5" with a blank bounded end is not.
    if (severalValues && !n) {
        shown.addDiscreteEnabled = shown.addDiscreteEnabled && (type == Field::StringType || !m_text[0].IsEmpty());
        shown.addRangeEnabled = shown.addRangeEnabled && (m_noLowerBound || !m_text[StartPosition].IsEmpty())
            && (m_noUpperBound || !m_text[EndPosition].IsEmpty());
    }
    shown.removeEnabled = shown.valuesEnabled && !m_values.empty() && m_valueSelection >= 0;
    shown.startEnabled = shown.rangeEnabled && !m_noLowerBound;
    shown.endEnabled = shown.rangeEnabled && !m_noUpperBound;
    // Each open-bound choice is disabled while the other is on, so the user cannot open both sides
    // of a range.
    shown.noUpperEnabled = shown.rangeEnabled && !m_noLowerBound;
    shown.noLowerEnabled = shown.rangeEnabled && !m_noUpperBound;
    return shown;
}

// A group is introduced by a general text, since the members' own prompt texts already appear as
// its items.
CString VParameterValuePanel::promptText() const
{
    if (m_kind == Kind::BooleanGroup)
        return PromptString(multiple() ? 17285 : 17284);
    return m_field ? m_field->getPromptText() : CString();
}

CString VParameterValuePanel::discreteLabel() const
{
    return PromptString(m_kind == Kind::BooleanGroup ? 18072 : 18071);
}

CString VParameterValuePanel::valuesHeader() const
{
    switch (m_kind) {
    case Kind::BooleanGroup: return PromptString(18074);
    case Kind::DiscreteAndRange: return PromptString(18086);
    case Kind::Range: return PromptString(18085);
    default: return PromptString(18084);
    }
}

// Returns the text that stands for the value, which can differ from the one on display: an item
// shown by its description still gives its valueText here. For strings with an edit mask the
// mask's prompt characters are trimmed.
CString VParameterValuePanel::positionText(int32_t position) const
{
    const auto at = static_cast<size_t>(position);
    CString text = m_dropSelection[at] >= 0 && m_dropSelection[at] < static_cast<int32_t>(m_dropItems.size())
        ? m_dropItems[static_cast<size_t>(m_dropSelection[at])].valueText
        : m_text[at];
    if (valueType() == Field::StringType && m_field && !m_field->getEditMask().IsEmpty())
        TrimMaskPrompt(text, m_field->getEditMask());
    return text;
}

// Checks a typed entry and may rewrite text into its normal form. A chosen item passes unchecked.
// Text that does not fit the type fails with empty caption and message, giving just the position;
// strings are exempt from that test.
bool VParameterValuePanel::validateText(int32_t position, CString& text, Failure& failure)
{
    const auto at = static_cast<size_t>(position);
    if (m_dropSelection[at] >= 0)
        return true;
    int errorPosition = 0;
    CString message;
    if (!m_validators[at]->validate(text, &errorPosition, &message)) {
        failure = {PromptString(insertCaptionId), message, position, errorPosition};
        return false;
    }
    if (NormaliseValueText(valueType(), text) || valueType() == Field::StringType)
        return true;
    failure = {CString(), CString(), position, -1};
    return false;
}

// Turns an entry's or a list row's text into a value. Matching a default by text comes first,
// giving its stored value without parsing or mask check; group items and null defaults are
// skipped.
bool VParameterValuePanel::takeValue(int32_t position, const CString& text, PromptValue& value, bool validate,
    Failure& failure)
{
    const int32_t type = valueType();
    for (const DropItem& item : m_dropItems) {
        if (item.member < 0 && item.valueText == text && !item.value.isNull) {
            value = item.value;
            return true;
        }
    }
    const bool parsed = PromptValueFromText(type, text, value);
    if (!parsed && type != Field::StringType) {
        failure = {PromptString(promptCaptionId), missingValueText(type), position, -1};
        return false;
    }
    // A string takes the text as it stands even if the conversion reported failure, so an empty
    // string becomes a value and not null.
    if (type == Field::StringType) {
        value.isNull = false;
        value.text = text;
    }
    if (!validate)
        return true;
    int errorPosition = 0;
    CString message;
    if (!m_validators[static_cast<size_t>(position)]->validate(text, &errorPosition, &message)) {
        failure = {PromptString(insertCaptionId), message, position, errorPosition};
        return false;
    }
    return true;
}

// Adds the discrete entry to the values list. A value already there is selected instead of added
// twice, and that counts as success; false means the entry failed validation.
bool VParameterValuePanel::addDiscrete(bool validate, Failure& failure)
{
    if (m_kind == Kind::BooleanGroup) {
        const int32_t chosen = m_dropSelection[0];
        if (chosen < 0 || chosen >= static_cast<int32_t>(m_dropItems.size()))
            return true;
        const DropItem& item = m_dropItems[static_cast<size_t>(chosen)];
        // Members are compared by index and not by text, because commit hands these indices to
        // writeGroup.
        auto held = std::find_if(m_values.begin(), m_values.end(),
                                 [&](const ValueItem& entry) { return entry.member == item.member; });
        if (held == m_values.end()) {
            ValueItem entry;
            entry.text = item.shown;
            entry.member = item.member;
            m_values.push_back(entry);
            held = m_values.end() - 1;
        }
        m_valueSelection = static_cast<int32_t>(held - m_values.begin());
        // Moves on to the next item, so that pressing Add repeatedly takes the items in turn. On
        // the last one it stays: with three items, min(2 + 1, 2) is 2.
        chooseDropItem(DiscretePosition, std::min(chosen + 1, static_cast<int32_t>(m_dropItems.size()) - 1));
        return true;
    }
    CString text = positionText(DiscretePosition);
    if (validate && !validateText(DiscretePosition, text, failure))
        return false;
    // Ranges, kind 1, are left out of the comparison, so a discrete value is matched against
    // discrete ones only.
    auto held = std::find_if(m_values.begin(), m_values.end(),
                             [&](const ValueItem& entry) { return entry.kind == 0 && entry.text == text; });
    if (held == m_values.end()) {
        ValueItem entry;
        entry.text = text;
        entry.dropItem = m_dropSelection[0];
        m_values.push_back(entry);
        held = m_values.end() - 1;
    }
    m_valueSelection = static_cast<int32_t>(held - m_values.begin());
    // A typed entry is cleared for the next value, whereas a date or time keeps its text, which
    // goes with what the pickers show.
    if (layout().dropDownMode) {
        if (!m_dropItems.empty())
            chooseDropItem(DiscretePosition,
                std::min(m_dropSelection[0] + 1, static_cast<int32_t>(m_dropItems.size()) - 1));
    } else if (!isDateOrTime()) {
        m_text[0].Empty();
    }
    return true;
}

CString VParameterValuePanel::cutSide(const CString& text) const
{
    const int32_t characters = text.GetLength();
    // Width is estimated at four units per character against the tab stop, so the end column stays
    // aligned.
    if (4 * characters <= m_tabStop)
        return text;
    // With a tab stop of 80 and 30 characters the excess is 40, so 30 - 4 - 10 = 16 characters are
    // kept. With the three dots that makes 19, or 76 units, which fits.
    const int32_t excess = 4 * characters - m_tabStop;
    // A tab stop narrower than the ellipsis keeps none of the text.
    const int32_t kept = std::max(characters - 4 - excess / 4, 0);
    return text.Left(kept) + u"...";
}

// Square brackets mark an included end, round ones an excluded or open end. From 5 included with
// no upper bound gives "[5", a tab and ")".
CString VParameterValuePanel::rangeText(const RangeRecord& range) const
{
    return CString(range.startIncluded ? u"[" : u"(") + cutSide(range.start) + u"\t" + cutSide(range.end)
        + (range.endIncluded ? u"]" : u")");
}

// Compares by type, not by text: as numbers 9 is not after 10, while as strings "9" is after "10".
// Equal ends are in order, and text that cannot be parsed gives false, leaving its refusal to
// takeValue.
bool VParameterValuePanel::startAfterEnd(const CString& start, const CString& end) const
{
    const int32_t type = valueType();
    PromptValue first, last;
    if (!PromptValueFromText(type, start, first) || !PromptValueFromText(type, end, last))
        return false;
    switch (type) {
    case Field::NumberType:
    case Field::CurrencyType: return first.number > last.number;
    case Field::DateType:
    case Field::TimeType: return first.integer > last.integer;
    case Field::DateTimeType:
        return promptMoment(first.integer, first.timePart) > promptMoment(last.integer, last.timePart);
    case Field::StringType: return first.text.Compare(last.text) > 0;
    default: return false;
    }
}

bool VParameterValuePanel::addRange(bool validate, Failure& failure)
{
    RangeRecord range;
    range.noLowerBound = m_noLowerBound;
    range.noUpperBound = m_noUpperBound;
    // An open side is never marked as included, so records that differ just in a leftover flag
    // there compare as equal.
    range.startIncluded = m_startIncluded && !m_noLowerBound;
    range.endIncluded = m_endIncluded && !m_noUpperBound;
    if (!m_noLowerBound) {
        range.start = positionText(StartPosition);
        if (validate && !validateText(StartPosition, range.start, failure))
            return false;
    }
    if (!m_noUpperBound) {
        range.end = positionText(EndPosition);
        if (validate && !validateText(EndPosition, range.end, failure))
            return false;
    }
    // These checks are for ranges the user enters. Ranges loaded from the record skip them and are
    // kept even if their ends are out of order; commit tests the order again.
    if (validate) {
        for (size_t i = 0; i < m_values.size(); ++i) {
            if (m_values[i].kind == 1 && m_values[i].range == range) {
                m_valueSelection = static_cast<int32_t>(i);
                return true;
            }
        }
        if (!m_noLowerBound && !m_noUpperBound && startAfterEnd(range.start, range.end)) {
            failure = {PromptString(promptCaptionId), PromptString(17240), StartPosition, -1};
            return false;
        }
    }
    const CString shown = rangeText(range);
    // This search by shown text also runs while loading, when the comparison of records above is
    // skipped.
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (m_values[i].text == shown) {
            m_valueSelection = static_cast<int32_t>(i);
            return true;
        }
    }
    ValueItem entry;
    // Kind 1 marks a range, which commitValues stores from the range record; the text serves for
    // display and for finding duplicates.
    entry.kind = 1;
    entry.text = shown;
    entry.range = range;
    m_values.push_back(entry);
    m_valueSelection = static_cast<int32_t>(m_values.size() - 1);
    return true;
}

void VParameterValuePanel::removeValue()
{
    if (m_valueSelection < 0 || m_valueSelection >= static_cast<int32_t>(m_values.size()))
        return;
    m_values.erase(m_values.begin() + m_valueSelection);
    // The selection goes to the row before, so Remove can be pressed again: removing row 2 selects
    // row 1, removing row 0 selects the new row 0, and an emptied list has no selection.
    m_valueSelection = m_values.empty() ? -1 : std::max(m_valueSelection - 1, 0);
}

// Opening the lower side drops its inclusion and closes the upper side's opening. Turning it off
// sets the start to included, whatever it was before.
void VParameterValuePanel::setNoLowerBound(bool on)
{
    m_noLowerBound = on;
    m_startIncluded = !on;
    if (on)
        m_noUpperBound = false;
}

void VParameterValuePanel::setNoUpperBound(bool on)
{
    m_noUpperBound = on;
    m_endIncluded = !on;
    if (on)
        m_noLowerBound = false;
}

// Null excludes any other value, so turning it on discards the entries and the list. Turning it
// off does not bring them back; date and time entries are refilled from the pickers, which kept
// their values.
void VParameterValuePanel::setNullValue(bool on)
{
    m_setNull = on;
    if (on) {
        m_text = {};
        m_dropSelection = {-1, -1, -1};
        m_values.clear();
        m_valueSelection = -1;
        return;
    }
    for (int32_t position = 0; position < PositionCount; ++position)
        entryToPickers(position);
}

void VParameterValuePanel::setEntryText(int32_t position, const CString& text)
{
    const auto at = static_cast<size_t>(position);
    // Text equal to what the chosen item already displays is no edit. Without this test the
    // selection would be lost, and with it the value behind an item shown by its description.
    if (m_dropSelection[at] >= 0 && text == m_text[at])
        return;
    m_text[at] = text;
    m_dropSelection[at] = -1;
    // Typing something ends the null state; emptying an entry does not.
    if (!text.IsEmpty())
        m_setNull = false;
}

void VParameterValuePanel::chooseDropItem(int32_t position, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(m_dropItems.size()))
        return;
    const DropItem& item = m_dropItems[static_cast<size_t>(index)];
    m_dropSelection[static_cast<size_t>(position)] = index;
    // The display text may be a description, which does not convert to the value; the index set
    // above is what leads back to it.
    m_text[static_cast<size_t>(position)] = item.showDescription ? item.shown : item.valueText;
}

// The pickers win over the entry: its text is rewritten, and a chosen item or the null state is
// given up.
void VParameterValuePanel::pickerChanged(int32_t position, int32_t date, int32_t seconds)
{
    const auto at = static_cast<size_t>(position);
    m_pickerDate[at] = date;
    m_pickerTime[at] = seconds;
    m_text[at] = PromptValueText(valueType(), promptValueOfDateTime(valueType(), date, seconds));
    m_dropSelection[at] = -1;
    m_setNull = false;
}

// Gives the moments the pickers may show. Times lie on one fixed day, from 0 to 86399 seconds.
void VParameterValuePanel::pickerRange(int32_t& minimumDate, int32_t& minimumTime, int32_t& maximumDate,
    int32_t& maximumTime) const
{
    const int32_t type = valueType();
    const int32_t timeDay = DateToDayNumber(1998, 1, 1);
    minimumDate = type == Field::TimeType ? timeDay : DateToDayNumber(1753, 1, 1);
    maximumDate = type == Field::TimeType ? timeDay : DateToDayNumber(9999, 12, 31);
    minimumTime = 0;
    maximumTime = pickerSecondsPerDay - 1;
    if (!m_field || !m_field->getEnableRangeLimit())
        return;
    const int32_t* limits = m_field->getLimits();
    // A negative limit is not set and leaves the default. Slots 0 and 1 hold the dates, 2 and 3
    // the times, and 4 to 7 the day and seconds of the lowest and the highest date-time.
    switch (type) {
    case Field::DateType:
        minimumDate = limits[0] >= 0 ? limits[0] : minimumDate;
        maximumDate = limits[1] >= 0 ? limits[1] : maximumDate;
        break;
    case Field::TimeType:
        minimumTime = limits[2] >= 0 ? limits[2] : minimumTime;
        maximumTime = limits[3] >= 0 ? limits[3] : maximumTime;
        break;
    case Field::DateTimeType:
        // The seconds count only if their day is set. Without seconds, a lowest day starts at 0
        // and a highest day runs to 86399, so the whole day is allowed.
        if (limits[4] >= 0) {
            minimumDate = limits[4];
            minimumTime = std::max(limits[5], 0);
        }
        if (limits[6] >= 0) {
            maximumDate = limits[6];
            maximumTime = limits[7] >= 0 ? limits[7] : maximumTime;
        }
        break;
    default: break;
    }
}

// Brings an entry and its pickers together: a value within the limits goes to the pickers, while
// an unreadable or outside one is replaced by the pickers' value. Nothing happens while defaults
// are being picked, as no pickers are shown then.
void VParameterValuePanel::entryToPickers(int32_t position)
{
    if (!isDateOrTime() || m_pickFromDefaults)
        return;
    const auto at = static_cast<size_t>(position);
    const int32_t type = valueType();
    PromptValue value;
    bool found = false;
    if (m_dropSelection[at] >= 0 && m_dropSelection[at] < static_cast<int32_t>(m_dropItems.size())) {
        value = m_dropItems[static_cast<size_t>(m_dropSelection[at])].value;
        found = !value.isNull;
    } else {
        found = PromptValueFromText(type, m_text[at], value);
    }
    int32_t minimumDate, minimumTime, maximumDate, maximumTime;
    pickerRange(minimumDate, minimumTime, maximumDate, maximumTime);
    int32_t date = 0, seconds = 0;
    if (found)
        promptDateTimeOf(type, value, date, seconds);
    const int64_t moment = promptMoment(date, seconds);
    if (found && moment >= promptMoment(minimumDate, minimumTime) && moment <= promptMoment(maximumDate, maximumTime)) {
        // A null parameter leaves the pickers where they are, so they can refill the entries when
        // null is turned off.
        if (!m_setNull) {
            m_pickerDate[at] = date;
            m_pickerTime[at] = seconds;
        }
        return;
    }
    m_text[at] = PromptValueLiteral(type, promptValueOfDateTime(type, m_pickerDate[at], m_pickerTime[at]));
}

void VParameterValuePanel::setPickFromDefaults(bool on)
{
    // Set before the loop below, since entryToPickers returns at once while this flag is on.
    m_pickFromDefaults = on;
    // Going over to the defaults carries the pickers' values into the entries as text, so the
    // moment chosen last is not lost.
    if (on) {
        for (size_t at = 0; at < PositionCount; ++at) {
            m_text[at] = PromptValueText(valueType(), promptValueOfDateTime(valueType(), m_pickerDate[at],
                                                                              m_pickerTime[at]));
            m_dropSelection[at] = -1;
        }
        return;
    }
    for (int32_t position = 0; position < PositionCount; ++position)
        entryToPickers(position);
}

// Converts a range's texts and adds the range to the record. The caller must have cleared the
// record and be ready to restore it, because this only appends.
bool VParameterValuePanel::takeRange(const RangeRecord& range, bool validate, Failure& failure)
{
    PromptValue start, end;
    if (!range.noLowerBound && !takeValue(StartPosition, range.start, start, validate, failure))
        return false;
    if (!range.noUpperBound && !takeValue(EndPosition, range.end, end, validate, failure))
        return false;
    // A range open on both sides has no value to store, and the copying below needs one filled
    // side to copy from.
    if (range.noLowerBound && range.noUpperBound) {
        failure = {PromptString(promptCaptionId), missingValueText(valueType()), StartPosition, -1};
        return false;
    }
    if (!range.noLowerBound && !range.noUpperBound && startAfterEnd(range.start, range.end)) {
        failure = {PromptString(promptCaptionId), PromptString(17240), StartPosition, -1};
        return false;
    }
    // The record takes two values even for a half-open range, so the open side repeats the other.
    // From 5 included upward is stored as 5 and 5 with flags 2 + 4 = 6.
    if (range.noLowerBound)
        start = end;
    if (range.noUpperBound)
        end = start;
    const uint8_t flags = static_cast<uint8_t>((range.endIncluded ? 1 : 0) | (range.startIncluded ? 2 : 0)
        | (range.noUpperBound ? 4 : 0) | (range.noLowerBound ? 8 : 0));
    if (m_record->addRange(&start, &end, flags) != 0) {
        failure = {PromptString(promptCaptionId), PromptString(14594), -1, -1};
        return false;
    }
    return true;
}

// Rebuilds the record from the values list in list order, converting and validating each row
// again. It stops at the first failure with the record partly filled; commit then puts the old
// contents back.
bool VParameterValuePanel::commitValues(Failure& failure)
{
    m_record->clearValues();
    if (m_values.empty()) {
        failure = {PromptString(promptCaptionId), missingValueText(valueType()), DiscretePosition, -1};
        return false;
    }
    for (const ValueItem& entry : m_values) {
        if (entry.kind == 1) {
            if (!takeRange(entry.range, true, failure))
                return false;
            continue;
        }
        PromptValue value;
        if (!takeValue(DiscretePosition, entry.text, value, true, failure))
            return false;
        if (m_record->addValue(&value) != 0) {
            failure = {PromptString(promptCaptionId), PromptString(14594), -1, -1};
            return false;
        }
    }
    return true;
}

// Gives each member its truth value. An exclusive group looks at chosen, any other at trueMembers;
// both hold positions in members. With three members and chosen 1, an exclusive group is written
// as false, true, false.
void VParameterValuePanel::writeGroup(const std::vector<DSPromptingVarValue*>& members, int32_t chosen,
    const std::vector<int32_t>& trueMembers, bool setNull)
{
    if (members.empty())
        return;
    // The first member's flag speaks for the whole group.
    const bool exclusive = members.front()->getFieldDefinition()->getEnableExclusiveGroup() != 0;
    bool anyTrue = false;
    for (size_t i = 0; i < members.size(); ++i) {
        DSPromptingVarValue* member = members[i];
        if (setNull && member->getFieldDefinition()->getEnableNullValue()) {
            (void)member->setValue(nullptr);
            continue;
        }
        PromptValue truth;
        truth.isNull = false;
        truth.integer = exclusive ? static_cast<int32_t>(i) == chosen
                                  : std::find(trueMembers.begin(), trueMembers.end(), static_cast<int32_t>(i))
                != trueMembers.end();
        anyTrue = anyTrue || truth.integer != 0;
        (void)member->setValue(&truth);
    }
    // With chosen at -1 no member came out true, so the first is written again as true.
    if (exclusive && !anyTrue) {
        PromptValue truth;
        truth.isNull = false;
        truth.integer = 1;
        (void)members.front()->setValue(&truth);
    }
}

// Tries the special cases first: nothing shown, a Boolean group, null, and blank entries. What
// remains must convert, or the method returns false.
bool VParameterValuePanel::commit(Failure& failure)
{
    if (!m_record || !m_field)
        return true;
    if (m_kind == Kind::BooleanGroup) {
        std::vector<int32_t> trueMembers;
        for (const ValueItem& entry : m_values)
            trueMembers.push_back(entry.member);
        const int32_t chosen = m_dropSelection[0] >= 0 ? m_dropItems[static_cast<size_t>(m_dropSelection[0])].member
                                                       : -1;
        writeGroup(m_group, chosen, trueMembers, m_setNull);
        return true;
    }
    if (m_setNull && m_field->getEnableNullValue()) {
        (void)m_record->setValue(nullptr);
        return true;
    }
    // Entries left empty give no value: OK then completes the parameter or refuses it.
    const bool rangeEmpty = (m_noLowerBound || positionText(StartPosition).IsEmpty())
        && (m_noUpperBound || positionText(EndPosition).IsEmpty());
    const bool discreteEmpty = positionText(DiscretePosition).IsEmpty();
    // Parameters with a values list are left out, as commitValues refuses an empty list, and so
    // are Booleans, whose text must convert.
    if (!multiple() && m_kind != Kind::Boolean
        && ((m_kind == Kind::Range && rangeEmpty) || (m_kind == Kind::Discrete && discreteEmpty)
            || (m_kind == Kind::DiscreteAndRange && rangeEmpty && discreteEmpty))) {
        m_record->clearValues();
        return true;
    }
    // The record changes only when the whole commit succeeds.
    DSPromptingVarValue before(*m_record);
    bool committed = false;
    if (m_kind == Kind::Boolean) {
        CString text = positionText(DiscretePosition);
        text.TrimLeft();
        text.TrimRight();
        PromptValue value;
        committed = PromptValueFromText(Field::BooleanType, text, value);
        if (!committed)
            failure = {PromptString(promptCaptionId), invalidValueText(Field::BooleanType), DiscretePosition, -1};
        else
            committed = m_record->setValue(&value) == 0;
    } else if (multiple()) {
        committed = commitValues(failure);
    } else if (m_kind == Kind::DiscreteAndRange) {
        // Without a values list the range entries are taken when either holds text, else the discrete entry.
        const bool rangeGiven = !m_text[StartPosition].IsEmpty() || !m_text[EndPosition].IsEmpty();
        if (rangeGiven) {
            RangeRecord range{positionText(StartPosition), positionText(EndPosition), m_startIncluded,
                m_endIncluded, m_noLowerBound, m_noUpperBound};
            // takeRange appends, so the old values must go first or the new range would join them.
            m_record->clearValues();
            committed = takeRange(range, true, failure);
        } else {
            PromptValue value;
            committed = takeValue(DiscretePosition, positionText(DiscretePosition), value, true, failure)
                && m_record->setValue(&value) == 0;
        }
    } else if (m_kind == Kind::Range) {
        RangeRecord range{positionText(StartPosition), positionText(EndPosition), m_startIncluded, m_endIncluded,
            m_noLowerBound, m_noUpperBound};
        m_record->clearValues();
        committed = takeRange(range, true, failure);
    } else {
        PromptValue value;
        committed = takeValue(DiscretePosition, positionText(DiscretePosition), value, true, failure)
            && m_record->setValue(&value) == 0;
    }
    // Undoes a clear or a partly written list, so the caller can show the failure and let the user
    // try again with the stored values intact.
    if (!committed)
        (void)m_record->copyFrom(before);
    return committed;
}
