/*
 * Keeps a parameter field, with its prompt, default values, limits, grouping and sort options, and
 * moves it through a record, a legacy form and a flat identity form. The walk templates serve both
 * directions: Io decides whether a field is read or written, so one sequence of calls fixes the
 * layout for both. The lists of default values and descriptions run in parallel and must stay
 * equally long. Parameters draw 16-bit ids from one shared counter, and each loader raises it past
 * the id it reads. Loaders gather the values in a local list and put them in place at the end.
 */
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDParameterPicklist.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

#include <atomic>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDPromptingVarFieldDefinition, RDFieldDefinition)

namespace {

// The id that the next new parameter takes, shared by all reports in the process. It is atomic, so
// two threads that make parameters at once get different ids.
std::atomic<uint16_t> g_nextParameterId{RDPromptingVarFieldDefinition::FirstParameterId};

// Value forms that are read in the newer form (a four-byte size).
constexpr uint16_t LongValueSizeVersion = 0x701;

// The stored size of a non-null value of `type`; 0 for types without a form.
uint32_t valueSize(int32_t type, const RDPromptingVarFieldDefinition::Value& value)
{
    // A string counts one more than its length, so an empty string has size 1 and stays distinct
    // from null, which is written as size 0.
    switch (type) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
    case RDFieldDefinition::BooleanType:
        return 2;
    case 4:
    case 5:
    case RDFieldDefinition::DateType:
    case RDFieldDefinition::TimeType:
        return 4;
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
    case RDFieldDefinition::DateTimeType:
        return 8;
    case RDFieldDefinition::StringType:
        return static_cast<uint32_t>(value.text.GetLength()) + 1;
    default:
        return 0;
    }
}

// A value's fields by type, the same in both archives and both directions
// (writers are given a const value, readers the value to fill).
template <typename Narrow, typename Io, typename Integer> uint32_t walkInteger(Io& io, Integer& integer)
{
    // Integers are held in 32 bits whatever their stored width, so a narrow copy passes through
    // io. Reading widens it by the sign of Narrow: a byte 0xFF becomes -1 as int8_t and 255 as
    // uint8_t.
    Narrow narrow = static_cast<Narrow>(integer);
    const uint32_t status = io.field(narrow);
    if constexpr (Io::reads)
        integer = static_cast<int32_t>(narrow);
    return status;
}

template <typename Io, typename Value> uint32_t walkValueFields(Io& io, int32_t type, Value& value)
{
    switch (type) {
    case 0:
        return walkInteger<int8_t>(io, value.integer);
    case 1:
        return walkInteger<uint8_t>(io, value.integer);
    case 2:
    case RDFieldDefinition::BooleanType:
        return walkInteger<int16_t>(io, value.integer);
    case 3:
        return walkInteger<uint16_t>(io, value.integer);
    case 5:
        return walkInteger<uint32_t>(io, value.integer);
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        return io.field(value.number);
    case RDFieldDefinition::DateTimeType:
        // The day goes first and the time second. The two together make up the 8 bytes that
        // valueSize gives for this type.
        if (uint32_t status = io.field(value.integer))
            return status;
        return io.field(value.timePart);
    case RDFieldDefinition::StringType:
        return io.field(value.text);
    default:
        return io.field(value.integer);
    }
}

uint32_t writeValue(CSRecordArchive& archive, int32_t type, const RDPromptingVarFieldDefinition::Value& value)
{
    // A null value, and a value of a type without a stored form, is written as a zero size with
    // nothing after it.
    const uint32_t size = value.isNull ? 0 : valueSize(type, value);
    if (uint32_t status = archive.writeDword(size))
        return status;
    RecordFieldWriter io{archive};
    return size ? walkValueFields(io, type, value) : 0;
}

uint32_t readValue(CSRecordArchive& archive, int32_t type, bool longSize, RDPromptingVarFieldDefinition::Value& value)
{
    value = {};
    uint32_t size = 0;
    // Only the width of the size word differs between the two forms; the fields after it are the
    // same.
    if (longSize) {
        if (uint32_t status = archive.readDword(size))
            return status;
    } else {
        uint16_t shortSize = 0;
        if (uint32_t status = archive.readWord(shortSize))
            return status;
        size = shortSize;
    }
    // The value is still empty here, so valueSize depends on the type alone, and a string gives 1.
    // The size itself only tells null from not null; how much is read follows from the type.
    if (!size || valueSize(type, value) == 0)
        return 0;
    value.isNull = false;
    RecordFieldReader io{archive};
    return walkValueFields(io, type, value);
}

// The legacy value form: a 16-bit size (0 for null), then the value.
uint32_t writeLegacyValue(CSArchive& archive, int32_t type, const RDPromptingVarFieldDefinition::Value& value)
{
    const uint32_t size = value.isNull ? 0 : valueSize(type, value);
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(size)))
        return status;
    LegacyFieldWriter io{archive};
    return size ? walkValueFields(io, type, value) : 0;
}

uint32_t readLegacyValue(CSArchive& archive, int32_t type, RDPromptingVarFieldDefinition::Value& value)
{
    value = {};
    uint16_t size = 0;
    if (uint32_t status = archive.readWordSafe(size))
        return status;
    // The same rule as in readValue: a zero size or a type without a form leaves the value null.
    if (!size || valueSize(type, value) == 0)
        return 0;
    value.isNull = false;
    LegacyFieldReader io{archive};
    return walkValueFields(io, type, value);
}

// Runs the groups of a record's fields in order, each only while the
// record holds more (an older writer stopped before it; a writer always
// has more); the first failure.
template <typename Io, typename... Groups> uint32_t walkWhileMore(Io& io, Groups&&... groups)
{
    // The fold stops at the first group that finds no more data or fails. A record that ends early
    // is no error: the result is 0 and the members of the groups left out keep what they had.
    uint32_t status = 0;
    (void)((io.more() && (status = groups()) == 0) && ...);
    return status;
}

// Turns a failure of record 122, the legacy form or the identity into its
// own code with the failure as cause.
uint32_t recordFailure(uint32_t status)
{
    // Zero passes through, so the result of a whole read or write can be wrapped without testing
    // it first.
    return status ? ReportError(RDPromptingVarFieldDefinition::RecordFailed, status) : 0;
}

uint16_t takeParameterId()
{
    // fetch_add returns the count before the addition, so the first parameter gets
    // FirstParameterId itself.
    return g_nextParameterId.fetch_add(1);
}

} // namespace

template <typename Io, typename Self, typename Values, typename BrowseReference>
uint32_t RDPromptingVarFieldDefinition::walkRecordHead(Io& io, Self& self, uint32_t& type, Values& values,
    BrowseReference&& browseReference, bool longValueSizes)
{
    if (uint32_t status = io.field(self.m_number))
        return status;
    // Raised as soon as the id is known, so a parameter made later does not draw the same one,
    // even if the rest of this read fails.
    if constexpr (Io::reads)
        raiseParameterIdCounter(self.m_number);
    if (uint32_t status = io.field(self.m_promptText))
        return status;
    if (uint32_t status = io.field(self.m_linkCreated))
        return status;
    // The caller supplies this step because the directions differ: the writer stores a reference
    // to the field, while the reader puts one on the pending list.
    if (uint32_t status = browseReference())
        return status;
    if (uint32_t status = io.packedWord(type))
        return status;
    // The base's setter is named on purpose: this class's own would clear the default values and
    // the browse field name and refuse a type without a length.
    if constexpr (Io::reads)
        self.RDFieldDefinition::setValueType(static_cast<uint16_t>(type));
    uint16_t count = static_cast<uint16_t>(values.size());
    if (uint32_t status = io.field(count))
        return status;
    // A reader makes the room here, so the loop below runs as often as the count just read.
    if constexpr (Io::reads)
        values.resize(count);
    for (auto& value : values) {
        uint32_t status = 0;
        // longValueSizes matters to readers alone, since writeValue always writes a four-byte
        // size.
        if constexpr (Io::reads)
            status = readValue(io.archive, static_cast<int32_t>(type), longValueSizes, value);
        else
            status = writeValue(io.archive, static_cast<int32_t>(type), value);
        if (status)
            return status;
    }
    return 0;
}

template <typename Io, typename Self, typename WithLimits>
uint32_t RDPromptingVarFieldDefinition::walkLimitOptions(Io& io, Self& self, WithLimits&& withLimits)
{
    if (uint32_t status = io.field(self.m_rangeLimitEnabled))
        return status;
    // The maximum comes before the minimum. The record, legacy and identity forms all pass through
    // here, so swapping them would change all three.
    for (auto* limit : {&self.m_maximum, &self.m_minimum}) {
        if (uint32_t status = io.field(*limit))
            return status;
    }
    if (uint32_t status = io.field(self.m_editMask))
        return status;
    // Asked only at this point, because the record walk answers with io.more(), which depends on
    // how far the record has been read.
    if (!withLimits())
        return 0;
    for (auto& limit : self.m_limits) {
        if (uint32_t status = io.field(limit))
            return status;
    }
    return 0;
}

template <typename Io, typename Self, typename Descriptions>
uint32_t RDPromptingVarFieldDefinition::walkRecordOptions(Io& io, Self& self, Descriptions& descriptions, size_t count)
{
    if (uint32_t status = walkLimitOptions(io, self, [&io] { return io.more(); }))
        return status;
    // Fields of one group, in order; the first failure.
    const auto fields = [&io](auto*... members) {
        // There is no test for more data between the members, so a group counts as stored whole or
        // not at all.
        uint32_t status = 0;
        (void)(((status = io.field(*members)) == 0) && ...);
        return status;
    };
    return walkWhileMore(io,
        [&] {
            if (uint32_t status = io.packedWord(self.m_parameterType))
                return status;
            if constexpr (Io::reads) {
                // A query parameter read from a record is a stored procedure parameter from here
                // on, as it is in loadLegacy.
                if (self.m_parameterType == QueryParameter)
                    self.m_parameterType = StoredProcedureParameter;
            }
            // A reader gives a report parameter no null value, so that is
            // what is written for one: the record then reads back and
            // stores again alike.
            int16_t nullValueEnabled =
                !Io::reads && self.m_parameterType == ReportParameter ? 0 : self.m_nullValueEnabled;
            const uint32_t status = io.field(nullValueEnabled);
            if constexpr (Io::reads)
                self.m_nullValueEnabled = nullValueEnabled;
            return status;
        },
        [&] { return io.field(self.m_editingDisallowed); },
        [&] { return fields(&self.m_multipleValues, &self.m_discrete, &self.m_range); },
        [&] { return fields(&self.m_placeInGroup, &self.m_groupNumber); },
        [&] { return io.field(self.m_exclusiveGroup); }, [&] { return io.field(self.m_creationName); },
        [&] {
            int16_t both = self.m_discreteAndRange;
            const uint32_t status = io.field(both);
            // The combined flag sits in a later group than the two flags it overrides, so only now
            // can all three be settled: if it is set, discrete becomes 0 and range 1. A record
            // that ends earlier keeps the two as they were read.
            if constexpr (Io::reads)
                self.setDiscreteOrRangeKind(self.m_discrete, self.m_range, both);
            return status;
        },
        [&] { return io.packedWord(self.m_vendorCode); },
        [&] {
            if (uint32_t status = io.field(self.m_showDescriptionOnly))
                return status;
            if (uint32_t status = io.packedWord(self.m_sortMethod))
                return status;
            return io.field(self.m_sortOnDescription);
        },
        [&] {
            // One description per default value, each only while the
            // record holds more.
            for (size_t i = 0; i < count && io.more(); ++i) {
                uint32_t status = 0;
                // In range when reading, since readRecord sizes the list to count. A writer with
                // fewer descriptions than values writes empty texts, so the pairing by position
                // holds.
                if constexpr (Io::reads)
                    status = io.field(descriptions[i]);
                else
                    status = io.field(i < descriptions.size() ? descriptions[i] : CString());
                if (status)
                    return status;
            }
            return uint32_t{0};
        },
        [&] { return io.packedWord(self.m_secondOptionWord); }, [&] { return io.field(self.m_browseFieldName); });
}

RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* manager)
    : RDFieldDefinition(manager), m_number(takeParameterId())
{
}

namespace {

// constinit has the slot ready before any dynamic initialiser runs, so one of those may already
// set a maker.
constinit ProxyMakerSlot<RDPromptingVarFieldDefinition::ProxyMaker> parameterFieldProxyMaker;

} // namespace

RDPromptingVarFieldDefinition::ProxyMaker RDPromptingVarFieldDefinition::setProxyMaker(ProxyMaker maker)
{
    return parameterFieldProxyMaker.set(maker);
}

CSProxy* RDPromptingVarFieldDefinition::createProxy()
{
    return parameterFieldProxyMaker.make(this, [this] { return RDFieldDefinition::createProxy(); });
}

// The number is the caller's: it neither comes from the shared counter nor raises it.
RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name,
    uint16_t number, int32_t valueType)
    : RDFieldDefinition(manager), m_number(number)
{
    // The base's setter sends no notice to dependents, which this class's own setName would do.
    RDFieldDefinition::setName(name);
    m_creationName = name;
    // A refused type leaves the string type; its error stays in the chain.
    static_cast<void>(setValueType(valueType));
}

RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name,
    int32_t valueType, const CString& promptText, const std::vector<Value>& defaultValues, int16_t linkCreated,
    const CString& browseFieldName, int16_t editingDisallowed, int16_t multipleValues, int16_t discrete, int16_t range,
    int16_t discreteAndRange, int16_t placeInGroup, uint16_t groupNumber, int16_t exclusiveGroup,
    int16_t rangeLimitEnabled, double minimum, double maximum, const CString& editMask, const int32_t (&limits)[8],
    uint32_t parameterType, int16_t nullValueEnabled, const std::vector<CString>* descriptions,
    int16_t showDescriptionOnly, uint32_t sortMethod, int16_t sortOnDescription, uint16_t olapUseCount)
    : RDFieldDefinition(manager), m_number(takeParameterId())
{
    RDFieldDefinition::setName(name);
    m_creationName = name;
    // The type first: a change of type clears the values and browse field.
    static_cast<void>(setValueType(valueType));
    m_promptText = promptText;
    m_linkCreated = linkCreated;
    m_browseFieldName = browseFieldName;
    m_editingDisallowed = editingDisallowed;
    m_multipleValues = multipleValues;
    // Goes through the setter because a set combined flag has to overrule the other two.
    setDiscreteOrRangeKind(discrete, range, discreteAndRange);
    m_placeInGroup = placeInGroup;
    m_groupNumber = groupNumber;
    m_exclusiveGroup = exclusiveGroup;
    m_rangeLimitEnabled = rangeLimitEnabled;
    m_minimum = minimum;
    m_maximum = maximum;
    m_editMask = editMask;
    setLimits(limits);
    m_parameterType = parameterType;
    m_nullValueEnabled = nullValueEnabled;
    m_showDescriptionOnly = showDescriptionOnly;
    // Only recorded here. The values below stay in the order given; setPicklistSortMethod is what
    // sorts them.
    m_sortMethod = sortMethod;
    m_sortOnDescription = sortOnDescription;
    m_olapUseCount = olapUseCount;
    // A missing or shorter list of descriptions is allowed, and the values beyond it get empty
    // texts. Running out of memory ends the loop and keeps the values added so far.
    for (size_t i = 0; i < defaultValues.size(); ++i) {
        const bool described = descriptions && i < descriptions->size();
        if (addDefaultValue(defaultValues[i], described ? (*descriptions)[i] : CString()))
            break;
    }
}

RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(const RDPromptingVarFieldDefinition& other,
    RDFieldManager* manager)
    : RDFieldDefinition(manager), m_number(takeParameterId())
{
    RDFieldDefinition::setName(other.getName());
    // Set before the options are copied, because copyOptionsFrom carries over the values but not
    // the type by which they are read.
    RDFieldDefinition::setValueType(other.getValueType());
    setValueLength(other.getValueLength());
    setDisplayText(other.getOwnDisplayText());
    // Copying the options takes the other's id; a copy is a new parameter.
    const uint16_t id = m_number;
    copyOptionsFrom(other);
    m_number = id;
}

uint32_t RDPromptingVarFieldDefinition::writeValueLegacy(CSArchive& archive, int32_t type, const Value& value)
{
    return writeLegacyValue(archive, type, value);
}

uint32_t RDPromptingVarFieldDefinition::readValueLegacy(CSArchive& archive, int32_t type, Value& value)
{
    return readLegacyValue(archive, type, value);
}

uint32_t RDPromptingVarFieldDefinition::writeValueRecord(CSRecordArchive& archive, int32_t type, const Value& value)
{
    return writeValue(archive, type, value);
}

uint32_t RDPromptingVarFieldDefinition::readValueRecord(CSRecordArchive& archive, int32_t type, bool longSize,
    Value& value)
{
    return readValue(archive, type, longSize, value);
}

// Has to know the same types as valueSize. Only strings differ, getting a default length here
// instead of that of their text. Zero marks a type that setValueType and readIdentityFields
// refuse.
uint32_t RDPromptingVarFieldDefinition::getValueTypeLength(int32_t type)
{
    switch (type) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
    case BooleanType:
        return 2;
    case 4:
    case 5:
    case DateType:
    case TimeType:
        return 4;
    case NumberType:
    case CurrencyType:
    case DateTimeType:
        return 8;
    case StringType:
        return DefaultValueLength;
    default:
        return 0;
    }
}

bool RDPromptingVarFieldDefinition::isPasswordMask(const CString& mask)
{
    // A match has effects elsewhere: storeRecord leaves out the default values, and setEditMask
    // allows only a single discrete value.
    return mask.CompareNoCase(u"Password") == 0 || mask.CompareNoCase(u"*") == 0;
}

void RDPromptingVarFieldDefinition::notifyOptionChanged()
{
    notifyDependents(PromptingOptionChangedHint, nullptr);
}

void RDPromptingVarFieldDefinition::setName(const CString& name)
{
    if (name == getName())
        return;
    RDFieldDefinition::setName(name);
    notifyDependents(DescriptionChangedHint, nullptr);
}

CString RDPromptingVarFieldDefinition::getDisplayText() const
{
    // The stored text is kept only when it differs from the name, so the
    // name without "?" needs no storing to be answered again.
    CString text = RDFieldDefinition::getDisplayText();
    // A parameter "?Region" without a text of its own is shown as "Region". A text that differs
    // from the short name is returned whole, even if it begins with "?".
    if (text == getShortName() && text.GetLength() > 0 && text[0] == u'?')
        return text.Mid(1);
    return text;
}

uint32_t RDPromptingVarFieldDefinition::setValueType(int32_t type)
{
    const int32_t old = getValueType();
    if (type == old)
        return 0;
    // A value fills the members that belong to its type, so the old values would mean nothing
    // under the new one. Setting the same type again returns above and keeps them.
    clearDefaultValues();
    m_browseFieldName.Empty();
    const uint32_t length = getValueTypeLength(type);
    if (!length)
        return ReportError(ValueTypeRefused);
    setValueLength(length);
    if (type == BooleanType) {
        // A boolean parameter takes one discrete value. The flags are assigned directly, so
        // dependents get no option notice.
        m_multipleValues = 0;
        m_discrete = 1;
        m_range = 0;
        m_discreteAndRange = 0;
    } else if (old == BooleanType) {
        // Leaving the boolean type puts the grouping back to no group, number 0 and exclusive.
        m_placeInGroup = 0;
        m_groupNumber = 0;
        m_exclusiveGroup = 1;
    }
    RDFieldDefinition::setValueType(type);
    return 0;
}

bool RDPromptingVarFieldDefinition::setEditMask(const CString& mask)
{
    // Strings alone can have a mask, but an empty mask is accepted for every type and leaves the
    // limits as they are.
    if (!mask.IsEmpty()) {
        if (getValueType() != StringType)
            return false;
        // A mask and a numeric range limit exclude each other, so setting the mask switches the
        // limit off.
        m_minimum = 0;
        m_maximum = 0;
        m_rangeLimitEnabled = 0;
        m_showDescriptionOnly = 0;
        if (isPasswordMask(mask)) {
            m_multipleValues = 0;
            setDiscreteOrRangeKind(1, 0, 0);
        }
    }
    m_editMask = mask;
    return true;
}

uint16_t RDPromptingVarFieldDefinition::peekNextParameterId()
{
    // Only a look: another thread may take this id before the caller makes its parameter.
    return g_nextParameterId.load();
}

void RDPromptingVarFieldDefinition::raiseParameterIdCounter(uint16_t id)
{
    const uint16_t wanted = static_cast<uint16_t>(id + 1);
    uint16_t current = g_nextParameterId.load();
    // A failed exchange reloads current and the test is made again, so the counter can rise but
    // not fall. With the counter at 5, id 9 raises it to 10 and id 3 leaves it alone. For id 65535
    // wanted wraps to 0 and nothing changes.
    while (current < wanted && !g_nextParameterId.compare_exchange_weak(current, wanted)) {
    }
}

void RDPromptingVarFieldDefinition::setRangeLimit(int16_t enabled, double minimum, double maximum)
{
    m_rangeLimitEnabled = enabled;
    m_minimum = minimum;
    m_maximum = maximum;
}

void RDPromptingVarFieldDefinition::setLimits(const int32_t (&limits)[8])
{
    for (int32_t i = 0; i < 8; ++i)
        m_limits[i] = limits[i];
}

void RDPromptingVarFieldDefinition::setEnableMultipleValues(int16_t on)
{
    changeOption(m_multipleValues, on);
}

void RDPromptingVarFieldDefinition::setPlaceInGroup(int16_t on)
{
    changeOption(m_placeInGroup, on);
}

void RDPromptingVarFieldDefinition::setGroupNumber(uint16_t number)
{
    changeOption(m_groupNumber, number);
}

void RDPromptingVarFieldDefinition::setExclusiveGroup(int16_t on)
{
    changeOption(m_exclusiveGroup, on);
}

void RDPromptingVarFieldDefinition::setDiscreteOrRangeKind(int16_t discrete, int16_t range, int16_t discreteAndRange)
{
    // The combined flag is kept in one form, range without discrete, so a request for (1, 0, 1) is
    // held as (0, 1, 1). Comparing after this step means that repeating the request sends no
    // second notice.
    const int16_t newDiscrete = discreteAndRange ? int16_t(0) : discrete;
    const int16_t newRange = discreteAndRange ? int16_t(1) : range;
    if (newDiscrete == m_discrete && newRange == m_range && discreteAndRange == m_discreteAndRange)
        return;
    m_discrete = newDiscrete;
    m_range = newRange;
    m_discreteAndRange = discreteAndRange;
    notifyOptionChanged();
}

int32_t RDPromptingVarFieldDefinition::getDiscreteOrRangeKind() const
{
    // Discrete and range can both be set without the combined flag, as after a request for (1, 1,
    // 0), and that means the same. With none of them set the parameter counts as discrete.
    if (m_discreteAndRange || (m_discrete && m_range))
        return DiscreteAndRangeKind;
    return m_range ? RangeKind : DiscreteKind;
}

void RDPromptingVarFieldDefinition::setGrouping(int16_t placeInGroup, uint16_t groupNumber, int16_t exclusiveGroup)
{
    // Assigned directly, so this path sends dependents no option notice.
    m_placeInGroup = placeInGroup;
    m_groupNumber = groupNumber;
    m_exclusiveGroup = exclusiveGroup;
}

void RDPromptingVarFieldDefinition::setPicklistSortMethod(uint32_t method, int16_t sortOnDescription, bool resort)
{
    const bool changed = method != m_sortMethod || sortOnDescription != m_sortOnDescription;
    m_sortMethod = method;
    m_sortOnDescription = sortOnDescription;
    // The new method is recorded in any case; the values move only if the caller asks for it and
    // the setting has in fact changed.
    if (!resort || !changed || m_defaultValues.empty())
        return;
    const RDReportDefinition* report = getReportDefinition();
    // Without a report the texts are compared with case.
    const bool ignoreCase = report && report->getStringCompareMode() == 1;
    // The list is ordered by insertion and merges values with the same text, the later replacing
    // the earlier, so fewer values may come back than went in.
    RDParameterPicklist list(getValueType(), m_sortMethod, m_sortOnDescription != 0, ignoreCase);
    for (size_t i = 0; i < m_defaultValues.size(); ++i)
        list.addValue(m_defaultValues[i], m_descriptions[i]);
    // Only now can the old values go, as the list holds its own copies. Values and descriptions
    // are then put back in pairs.
    clearDefaultValues();
    for (const RDParameterPicklistEntry& entry : list.entries()) {
        if (addDefaultValue(entry.value, entry.description))
            return;
    }
}

void RDPromptingVarFieldDefinition::noteOlapUse()
{
    // An OLAP use is also an ordinary use, so both counts rise together.
    ++m_olapUseCount;
    addUse();
}

void RDPromptingVarFieldDefinition::releaseOlapUse()
{
    // The test keeps the OLAP count from wrapping below zero. The ordinary use is given back
    // either way.
    if (m_olapUseCount > 0)
        --m_olapUseCount;
    releaseUse();
}

uint32_t RDPromptingVarFieldDefinition::addDefaultValue(const Value& value, const CString& description)
{
    try {
        m_defaultValues.push_back(value);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    try {
        m_descriptions.push_back(description);
    } catch (const std::bad_alloc&) {
        // Takes the value out again, since a value without a description would leave the two lists
        // unequal and shift every later pair.
        m_defaultValues.pop_back();
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDPromptingVarFieldDefinition::setDefaultValue(int32_t index, const Value* value)
{
    const size_t count = m_defaultValues.size();
    // An index equal to the count is allowed and appends. With two values held, index 2 adds a
    // third and index 3 is refused.
    if (index < 0 || static_cast<size_t>(index) > count)
        return ReportError(Status::BadVersion);
    if (!value) {
        removeDefaultValue(index);
        return 0;
    }
    if (static_cast<size_t>(index) == count)
        return addDefaultValue(*value, CString());
    // Only the value is replaced; the description at this index stays.
    m_defaultValues[static_cast<size_t>(index)] = *value;
    return 0;
}

void RDPromptingVarFieldDefinition::removeDefaultValue(int32_t index)
{
    // An index out of range is ignored, so setDefaultValue may pass on an index equal to the
    // count.
    if (index < 0 || static_cast<size_t>(index) >= m_defaultValues.size())
        return;
    m_defaultValues.erase(m_defaultValues.begin() + index);
    m_descriptions.erase(m_descriptions.begin() + index);
}

void RDPromptingVarFieldDefinition::clearDefaultValues()
{
    m_defaultValues.clear();
    m_descriptions.clear();
}

// Answers true for a held value that is null as well, so the caller has to look at isNull.
bool RDPromptingVarFieldDefinition::getDefaultValue(int32_t index, Value& value) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_defaultValues.size())
        return false;
    value = m_defaultValues[static_cast<size_t>(index)];
    return true;
}

void RDPromptingVarFieldDefinition::getDefaultValueObject(uint16_t index, const Value*& value) const
{
    // Null stands both for an index past the end and for a null value. Any other pointer leads
    // into the list and holds only until the list changes.
    value = nullptr;
    if (index < m_defaultValues.size() && !m_defaultValues[index].isNull)
        value = &m_defaultValues[index];
}

bool RDPromptingVarFieldDefinition::getValueDescription(int32_t index, CString& text) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_descriptions.size()) {
        // The text is emptied on failure, so no earlier content passes for a description.
        text.Empty();
        return false;
    }
    text = m_descriptions[static_cast<size_t>(index)];
    return true;
}

bool RDPromptingVarFieldDefinition::setValueDescription(int32_t index, const CString& text)
{
    if (index < 0 || static_cast<size_t>(index) >= m_descriptions.size())
        return false;
    m_descriptions[static_cast<size_t>(index)] = text;
    return true;
}

// The value type is not copied. Both parameters should already have the same one, or the copied
// values are read by the wrong type.
void RDPromptingVarFieldDefinition::copyOptionsFrom(const RDPromptingVarFieldDefinition& other)
{
    if (&other == this)
        return;
    // An empty prompt does not overwrite this one's, and the same goes for the browse field name
    // below. The other options are taken as they are.
    if (!other.m_promptText.IsEmpty())
        m_promptText = other.m_promptText;
    m_nullValueEnabled = other.m_nullValueEnabled;
    m_secondOptionWord = other.m_secondOptionWord;
    m_promptingWord = other.m_promptingWord;
    // Takes over the id too, after which both parameters share it; the copy constructor puts its
    // own back.
    m_number = other.m_number;
    m_defaultValues = other.m_defaultValues;
    m_descriptions = other.m_descriptions;
    setEnableMultipleValues(other.m_multipleValues);
    // Goes through the setter, so dependents are told if the kind changes.
    setDiscreteOrRangeKind(other.m_discrete, other.m_range, other.m_discreteAndRange);
    m_rangeLimitEnabled = other.m_rangeLimitEnabled;
    m_minimum = other.m_minimum;
    m_maximum = other.m_maximum;
    m_editMask = other.m_editMask;
    setLimits(other.m_limits);
    m_parameterType = other.m_parameterType;
    m_vendorCode = other.m_vendorCode;
    m_linkCreated = other.m_linkCreated;
    if (!other.m_browseFieldName.IsEmpty())
        m_browseFieldName = other.m_browseFieldName;
    m_editingDisallowed = other.m_editingDisallowed;
    setPlaceInGroup(other.m_placeInGroup);
    setGroupNumber(other.m_groupNumber);
    setExclusiveGroup(other.m_exclusiveGroup);
    m_showDescriptionOnly = other.m_showDescriptionOnly;
    m_sortOnDescription = other.m_sortOnDescription;
    m_sortMethod = other.m_sortMethod;
    m_creationName = other.m_creationName;
    m_olapUseCount = other.m_olapUseCount;
}

const RDFieldDefinition* RDPromptingVarFieldDefinition::storedBrowseField() const
{
    const RDFieldManager* manager = getFieldManager();
    if (!manager || m_browseFieldName.IsEmpty())
        return nullptr;
    // Only the formula name is kept as a member, while the record needs a reference to the field,
    // so the lists of all kinds are searched for it.
    for (int32_t kind = 0; kind < KindCount; ++kind) {
        for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
            const RDFieldDefinition* field = manager->getField(kind, i);
            // The first field of that name ends the search. If nothing uses or holds it, it is
            // treated as no browse field.
            if (field->getFormulaName() == m_browseFieldName)
                return field->getUseCount() > 0 || field->getHoldCount() > 0 ? field : nullptr;
        }
    }
    return nullptr;
}

uint32_t RDPromptingVarFieldDefinition::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4))
        return status;
    // The base's record lies inside this one, so it has to come after beginRecord and before this
    // class's own fields.
    if (uint32_t status = RDFieldDefinition::store(archive))
        return status;
    RecordFieldWriter io{archive};
    uint32_t type = static_cast<uint32_t>(getValueType());
    const auto browseReference = [&] { return RDFieldManager::storeReference(storedBrowseField(), archive); };
    // A password parameter's values never reach the file.
    std::vector<Value> noValues;
    std::vector<CString> noDescriptions;
    const bool secret = isPasswordMask(m_editMask);
    // Both lists give way to empty ones together, so the count is written as 0 and no descriptions
    // follow.
    std::vector<Value>& values = secret ? noValues : m_defaultValues;
    std::vector<CString>& descriptions = secret ? noDescriptions : m_descriptions;
    if (uint32_t status = walkRecordHead(io, *this, type, values, browseReference, false))
        return status;
    // Takes the same count that the head has written, so the descriptions match the values in the
    // record.
    if (uint32_t status = walkRecordOptions(io, *this, descriptions, values.size()))
        return status;
    return archive.endRecord();
}

uint32_t RDPromptingVarFieldDefinition::store(CSRecordArchive& archive)
{
    return recordFailure(storeRecord(archive));
}

uint32_t RDPromptingVarFieldDefinition::readRecord(CSRecordArchive& archive, uint16_t version,
    RDFieldDefinitionReferenceList& pending)
{
    uint32_t inner = 0;
    if (uint32_t status = RDFieldDefinition::loadRecord(archive, inner))
        return status;
    // The creation name belongs to the later option groups, so a record that ends before it is
    // left with the field's name.
    m_creationName = getName();
    RecordFieldReader io{archive};
    uint32_t type = 0;
    // Read into locals, so the default values held are not replaced until the record has been read
    // to its end.
    std::vector<Value> values;
    const auto browseReference = [&] {
        return RDFieldManager::loadFieldDefinitionReference(pending, archive, inner, this);
    };
    // Records from version 0x701 on carry a four-byte value size and older ones a two-byte size.
    // The wrong choice would put every later field out of step.
    if (uint32_t status =
            walkRecordHead(io, *this, type, values, browseReference, version >= LongValueSizeVersion))
        return status;
    const uint16_t count = static_cast<uint16_t>(values.size());
    std::vector<CString> descriptions(count);
    if (uint32_t status = walkRecordOptions(io, *this, descriptions, count))
        return status;
    // A boolean has no range, so whatever limits the record held are dropped.
    if (type == BooleanType) {
        m_minimum = 0;
        m_maximum = 0;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;

    if (m_parameterType == ReportParameter)
        m_nullValueEnabled = 0;
    // With fewer than two default values there is nothing to choose from, so editing is not ruled
    // out.
    if (count < 2)
        m_editingDisallowed = 0;
    clearDefaultValues();
    for (uint16_t i = 0; i < count; ++i)
        addDefaultValue(values[i], descriptions[i]);
    // A boolean parameter stored without values is given both, false first and then true, so that
    // its list is not empty.
    if (type == BooleanType && count == 0) {
        for (int32_t truth : {0, 1}) {
            Value value;
            value.isNull = false;
            value.integer = truth;
            addDefaultValue(value, CString());
        }
    }
    // Only a report parameter keeps a password mask after loading.
    if (m_parameterType != ReportParameter && isPasswordMask(m_editMask))
        m_editMask = CString();
    return 0;
}

uint32_t RDPromptingVarFieldDefinition::loadParameterRecord(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& pending)
{
    setFieldManager(manager);
    // A missing or newer record keeps its own code.
    uint16_t version = NewestReadableVersion;
    uint32_t length = 0;
    // The version goes in as the newest that can be read and comes back as the record's own, by
    // which readRecord picks the size form.
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    return recordFailure(readRecord(archive, version, pending));
}

uint32_t RDPromptingVarFieldDefinition::createParameterFromArchive(CSRecordArchive& archive, RDFieldManager* manager,
    RDPromptingVarFieldDefinition*& parameter, RDFieldDefinitionReferenceList& pending)
{
    return ReadNewFieldDefinitionDeferred(parameter, pending, [&](RDPromptingVarFieldDefinition& made) {
        return made.loadParameterRecord(archive, manager, pending);
    });
}

uint32_t RDPromptingVarFieldDefinition::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    if (references.getSize() == 0)
        return 0;
    // The parameter's record puts one reference on the list, for its browse field, so only the
    // first is looked at.
    const RDFieldDefinitionReference* reference = references.reference(0);
    // No browse field was referenced, so a name read from the record's last option stays.
    if (reference->getIndex() == RDFieldManager::NoIndex)
        return 0;
    RDFieldManager* manager = getFieldManager();
    RDFieldDefinition* field = manager ? manager->getFieldDefinition(reference->getKind(), reference->getIndex()) : nullptr;
    if (!field)
        return ReportError(Status::BadVersion);
    // Replaces the name read from the record, so the parameter follows the field as it is called
    // now.
    m_browseFieldName = field->getFormulaName();
    return 0;
}

uint32_t RDPromptingVarFieldDefinition::serialize(CSArchive& archive)
{
    // Ties this class's oldest version to the common legacy version, so changing only one of them
    // stops the build.
    static_assert(OldestLegacyVersion == RecordFormat::LegacyVersion);
    // A failure of the base already gets the record's code here, which is why RecordFailed is
    // passed on below and not wrapped twice.
    auto loadBase = [&] { return recordFailure(RDFieldDefinition::serialize(archive)); };
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, loadBase, NewestLegacyVersion, version)) {
        // Storing, a version not read and a failure of the base are given as
        // they are; a failure to read the version word is the record's.
        const bool given = status == Status::NotSupported || status == Status::BadVersion || status == RecordFailed;
        return given ? status : recordFailure(status);
    }
    return loadLegacy(archive, version);
}

uint32_t RDPromptingVarFieldDefinition::loadLegacy(CSArchive& archive, uint16_t version)
{
    uint16_t id = 0;
    if (uint32_t status = archive.readWordSafe(id))
        return recordFailure(status);
    m_number = id;
    raiseParameterIdCounter(id);
    if (uint32_t status = archive.readStringSafe(m_promptText))
        return recordFailure(status);
    if (uint32_t status = archive.readShortSafe(m_linkCreated))
        return recordFailure(status);
    CObject* browsed = nullptr;
    if (uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(RDFieldDefinition), browsed))
        return recordFailure(status);
    // The archive holds the browse field as an object, but only its formula name is kept.
    m_browseFieldName = browsed ? static_cast<RDFieldDefinition*>(browsed)->getFormulaName() : CString();
    int16_t type = 0;
    if (uint32_t status = archive.readShortSafe(type))
        return recordFailure(status);
    // The base's setter again, as in the record walk, so that an unusual type is not refused
    // halfway through the read.
    RDFieldDefinition::setValueType(type);
    // Version 0x500 has no count and holds exactly one value; later versions store a count first.
    uint16_t count = 1;
    if (version >= 0x501) {
        if (uint32_t status = archive.readWordSafe(count))
            return recordFailure(status);
    }
    std::vector<Value> values(count);
    for (Value& value : values) {
        if (uint32_t status = readLegacyValue(archive, type, value))
            return recordFailure(status);
    }
    m_editingDisallowed = 0;
    if (version >= 0x502) {
        if (uint32_t status = archive.readShortSafe(m_editingDisallowed))
            return recordFailure(status);
        if (count < 2)
            m_editingDisallowed = 0;
    }
    uint16_t tag = 0;
    if (uint32_t status = archive.readWordSafe(tag))
        return recordFailure(status);
    // This word stands between the values and the limits. Any other number here means that the
    // read is out of step, so it stops.
    if (tag != LegacyLimitsTag)
        return recordFailure(ReportError(Status::BadVersion));
    LegacyFieldReader io{archive};
    // Only the newest version stores the eight limits; for older ones the members keep what they
    // had.
    if (uint32_t status = walkLimitOptions(io, *this, [version] { return version == NewestLegacyVersion; }))
        return recordFailure(status);
    if (type == BooleanType) {
        m_minimum = 0;
        m_maximum = 0;
    }
    // Older versions do not store the kind of parameter, so they count as report parameters.
    m_parameterType = ReportParameter;
    if (version == NewestLegacyVersion) {
        int16_t parameterType = 0;
        if (uint32_t status = archive.readShortSafe(parameterType))
            return recordFailure(status);
        // The cast through 16 unsigned bits avoids sign extension: a stored -1 becomes 65535 and
        // not 4294967295.
        m_parameterType = parameterType == static_cast<int16_t>(QueryParameter)
            ? StoredProcedureParameter
            : static_cast<uint32_t>(static_cast<uint16_t>(parameterType));
        if (uint32_t status = archive.readShortSafe(m_nullValueEnabled))
            return recordFailure(status);
    }
    // Null is ruled out for a report parameter and a password mask for the other kinds, the same
    // outcome as in readRecord.
    if (m_parameterType == ReportParameter)
        m_nullValueEnabled = 0;
    else if (isPasswordMask(m_editMask))
        m_editMask.Empty();
    clearDefaultValues();
    for (const Value& value : values) {
        // This form has no descriptions, so each value gets an empty one to keep the lists equally
        // long.
        if (uint32_t status = addDefaultValue(value, CString()))
            return recordFailure(status);
    }
    return 0;
}

uint32_t RDPromptingVarFieldDefinition::writeIdentity(CSArchive& archive) const
{
    return recordFailure(writeIdentityFields(archive));
}

uint32_t RDPromptingVarFieldDefinition::writeIdentityFields(CSArchive& archive) const
{
    // readIdentityFields begins with the name, so whoever calls createParameterFromIdentity must
    // already have read this first part.
    if (uint32_t status = RDFieldDefinition::writeIdentity(archive))
        return status;
    const int32_t type = getValueType();
    if (uint32_t status = archive.writeStringSafe(getName()))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_number))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_promptText))
        return status;
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(type)))
        return status;
    if (uint32_t status = archive.writeShortSafe(m_linkCreated))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_browseFieldName))
        return status;
    // The type is written a second time; the reader compares the two and refuses the parameter if
    // they differ.
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(type)))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_defaultValues.size())))
        return status;
    for (const Value& value : m_defaultValues) {
        if (uint32_t status = writeLegacyValue(archive, type, value))
            return status;
    }
    if (uint32_t status = archive.writeShortSafe(m_editingDisallowed))
        return status;
    LegacyFieldWriter io{archive};
    // This form always includes the eight limits, and the reader likewise answers true.
    if (uint32_t status = walkLimitOptions(io, *this, [] { return true; }))
        return status;
    // No tags separate these words, so their order must match that in readIdentityFields exactly.
    for (int16_t word : {static_cast<int16_t>(m_parameterType), m_nullValueEnabled, m_multipleValues, m_discrete,
             m_range, m_discreteAndRange, m_placeInGroup}) {
        if (uint32_t status = archive.writeShortSafe(word))
            return status;
    }
    if (uint32_t status = archive.writeWordSafe(m_groupNumber))
        return status;
    if (uint32_t status = archive.writeShortSafe(m_exclusiveGroup))
        return status;
    if (uint32_t status = archive.writeStringSafe(m_creationName))
        return status;
    for (int16_t word : {static_cast<int16_t>(m_vendorCode), m_showDescriptionOnly,
             static_cast<int16_t>(m_sortMethod), m_sortOnDescription}) {
        if (uint32_t status = archive.writeShortSafe(word))
            return status;
    }
    // No count is written here: the reader takes one text for each value it has already read.
    for (size_t i = 0; i < m_defaultValues.size(); ++i) {
        if (uint32_t status = archive.writeStringSafe(m_descriptions[i]))
            return status;
    }
    return 0;
}

uint32_t RDPromptingVarFieldDefinition::createParameterFromIdentity(CSArchive& archive, RDFieldManager* manager,
    RDPromptingVarFieldDefinition*& parameter)
{
    parameter = nullptr;
    // The owning pointer frees the new parameter if the read fails, and the caller's pointer then
    // stays null.
    auto made = std::unique_ptr<RDPromptingVarFieldDefinition>(new (std::nothrow) RDPromptingVarFieldDefinition(manager));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = recordFailure(made->readIdentityFields(archive)))
        return status;
    parameter = made.release();
    return 0;
}

// The mirror of writeIdentityFields.
uint32_t RDPromptingVarFieldDefinition::readIdentityFields(CSArchive& archive)
{
    CString name;
    if (uint32_t status = archive.readStringSafe(name))
        return status;
    RDFieldDefinition::setName(name);
    if (uint32_t status = archive.readWordSafe(m_number))
        return status;
    raiseParameterIdCounter(m_number);
    if (uint32_t status = archive.readStringSafe(m_promptText))
        return status;
    int16_t type = 0;
    if (uint32_t status = archive.readShortSafe(type))
        return status;
    if (uint32_t status = archive.readShortSafe(m_linkCreated))
        return status;
    if (uint32_t status = archive.readStringSafe(m_browseFieldName))
        return status;
    int16_t repeatedType = 0;
    if (uint32_t status = archive.readShortSafe(repeatedType))
        return status;
    // Both checks come before any value is read, because the type decides how many bytes each
    // value takes.
    if (repeatedType != type || getValueTypeLength(type) == 0)
        return ReportError(Status::BadVersion);
    RDFieldDefinition::setValueType(type);
    setValueLength(getValueTypeLength(type));
    uint16_t count = 0;
    if (uint32_t status = archive.readWordSafe(count))
        return status;
    std::vector<Value> values;
    // The list grows only as values are actually read, so a large count takes no memory in
    // advance.
    for (uint16_t i = 0; i < count; ++i) {
        Value value;
        if (uint32_t status = readLegacyValue(archive, type, value))
            return status;
        values.push_back(value);
    }
    if (uint32_t status = archive.readShortSafe(m_editingDisallowed))
        return status;
    LegacyFieldReader io{archive};
    if (uint32_t status = walkLimitOptions(io, *this, [] { return true; }))
        return status;
    int16_t parameterType = 0;
    if (uint32_t status = archive.readShortSafe(parameterType))
        return status;
    // Goes through 16 unsigned bits to avoid sign extension. A query parameter remains one here,
    // unlike in the record and legacy forms.
    m_parameterType = static_cast<uint16_t>(parameterType);
    for (int16_t* word : {&m_nullValueEnabled, &m_multipleValues, &m_discrete, &m_range, &m_discreteAndRange,
             &m_placeInGroup}) {
        if (uint32_t status = archive.readShortSafe(*word))
            return status;
    }
    if (uint32_t status = archive.readWordSafe(m_groupNumber))
        return status;
    if (uint32_t status = archive.readShortSafe(m_exclusiveGroup))
        return status;
    if (uint32_t status = archive.readStringSafe(m_creationName))
        return status;
    // Filled in the order written: vendor code, description option, sort method, sort on
    // description.
    int16_t words[4] = {};
    for (int16_t& word : words) {
        if (uint32_t status = archive.readShortSafe(word))
            return status;
    }
    m_vendorCode = static_cast<uint16_t>(words[0]);
    m_showDescriptionOnly = words[1];
    m_sortMethod = static_cast<uint16_t>(words[2]);
    m_sortOnDescription = words[3];
    clearDefaultValues();
    // The descriptions come last in this form, so values and texts can be paired only now. A
    // failure here leaves a partial list, but the caller then discards the whole parameter.
    for (const Value& value : values) {
        CString description;
        if (uint32_t status = archive.readStringSafe(description))
            return status;
        if (uint32_t status = addDefaultValue(value, description))
            return status;
    }
    return 0;
}

uint32_t RDPromptingVarFieldDefinition::storeDescription(CSRecordArchive& archive) const
{
    if (uint32_t status = beginDescriptionRecord(archive, DescriptionRecordTag))
        return status;
    // Only uses count: a parameter that is merely held gets 0.
    return endDescriptionRecord(archive, getUseCount() > 0 ? 1 : 0);
}
