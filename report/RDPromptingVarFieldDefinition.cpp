/*
 * Numbers parameter fields from a process-wide counter and moves their definitions to and from
 * record 122. Writing goes through store to storeRecord, which emits the base field data first and
 * then the parameter's own members in a fixed order. Reading goes through loadParameterRecord to
 * readRecord, which follows the same order, accepts records that end early and adjusts some
 * members once the record is closed. The browse field travels both as a reference and as a name;
 * resolveReferences belongs after loading and replaces the name with the formula name of the field
 * it finds.
 */
#include "report/RDPromptingVarFieldDefinition.h"

#include "foundation/CSRecordArchive.h"
#include "report/RDFieldDefinitionReference.h"
#include "report/RDFieldManager.h"
#include "report/RecordFormat.h"

#include <atomic>

IMPLEMENT_DYNAMIC(RDPromptingVarFieldDefinition, RDFieldDefinition)

namespace {

// Shared by the whole process, hence atomic. fetch_add returns the value before the increment, so
// unless an id has raised the counter the first default-constructed parameter gets 1252 and the
// second 1253.
std::atomic<uint16_t> g_nextParameterId{RDPromptingVarFieldDefinition::FirstParameterId};

// Value forms that are read in the newer form (a four-byte size).
constexpr uint16_t LongValueSizeVersion = 0x701;

// The whole mask has to match, ignoring case: "PASSWORD" and "*" count, "**" does not.
bool isPasswordMask(const CString& mask)
{
    return mask.CompareNoCase(u"Password") == 0 || mask.CompareNoCase(u"*") == 0;
}

// The stored size of a non-null value of `type`; 0 for types without a form.
uint32_t valueSize(int32_t type, const RDPromptingVarFieldDefinition::Value& value)
{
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
    // The extra one keeps an empty string apart from a null: text of length 0 gives size 1, while
    // a null is stored as size 0. Text of length 3 gives 4.
    case RDFieldDefinition::StringType:
        return static_cast<uint32_t>(value.text.GetLength()) + 1;
    default:
        return 0;
    }
}

// Writes a size and then, unless it is 0, the value in the width of its type. The cases must stay
// in step with valueSize and readValue, or whatever follows the value would be read from the wrong
// place.
uint32_t writeValue(CSRecordArchive& archive, int32_t type, const RDPromptingVarFieldDefinition::Value& value)
{
    // A null, or a type that valueSize does not know, is stored as a bare size 0 and comes back
    // from readValue as a null.
    const uint32_t size = value.isNull ? 0 : valueSize(type, value);
    // The size takes four bytes here in every case, which ties RecordVersion to 0x701 or above:
    // for a lower version readRecord expects a two-byte size.
    if (uint32_t status = archive.writeDword(size))
        return status;
    if (!size)
        return 0;
    switch (type) {
    case 0:
        return archive.writeChar(static_cast<int8_t>(value.integer));
    case 1:
        return archive.writeByte(static_cast<uint8_t>(value.integer));
    case 2:
    case RDFieldDefinition::BooleanType:
        return archive.writeShort(static_cast<int16_t>(value.integer));
    case 3:
        return archive.writeWord(static_cast<uint16_t>(value.integer));
    case 5:
        // Held as a signed integer but stored unsigned: -1 goes out as 4294967295, and readValue
        // casts it back to -1.
        return archive.writeDword(static_cast<uint32_t>(value.integer));
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        return archive.writeDouble(value.number);
    case RDFieldDefinition::DateTimeType:
        // Date part first, then time part, four bytes each, which makes up the 8 that valueSize
        // reports.
        if (uint32_t status = archive.writeLong(value.integer))
            return status;
        return archive.writeLong(value.timePart);
    case RDFieldDefinition::StringType:
        return archive.writeString(value.text);
    default:
        // Type 4, dates and times end up here, each stored as one signed four-byte integer.
        return archive.writeLong(value.integer);
    }
}

uint32_t readValue(CSRecordArchive& archive, int32_t type, bool longSize, RDPromptingVarFieldDefinition::Value& value)
{
    value = {};
    uint32_t size = 0;
    if (longSize) {
        if (uint32_t status = archive.readDword(size))
            return status;
    } else {
        uint16_t shortSize = 0;
        if (uint32_t status = archive.readWord(shortSize))
            return status;
        size = shortSize;
    }
    // The size only tells null from non-null; what is read next depends on the type. Since the
    // value was just reset, a string type yields 0 + 1 here and passes, and only a type without a
    // form yields 0.
    if (!size || valueSize(type, value) == 0)
        return 0;
    value.isNull = false;
    uint32_t status = 0;
    switch (type) {
    // Reading into a variable of the stored width first gives the right extension to 32 bits: the
    // byte 0xFF becomes -1 for type 0 and 255 for type 1.
    case 0: {
        int8_t read = 0;
        status = archive.readChar(read);
        value.integer = read;
        break;
    }
    case 1: {
        uint8_t read = 0;
        status = archive.readByte(read);
        value.integer = read;
        break;
    }
    case 2:
    case RDFieldDefinition::BooleanType: {
        int16_t read = 0;
        status = archive.readShort(read);
        value.integer = read;
        break;
    }
    case 3: {
        uint16_t read = 0;
        status = archive.readWord(read);
        value.integer = read;
        break;
    }
    case 5: {
        uint32_t read = 0;
        status = archive.readDword(read);
        value.integer = static_cast<int32_t>(read);
        break;
    }
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        status = archive.readDouble(value.number);
        break;
    case RDFieldDefinition::DateTimeType:
        status = archive.readLong(value.integer);
        if (!status)
            status = archive.readLong(value.timePart);
        break;
    case RDFieldDefinition::StringType:
        status = archive.readString(value.text);
        break;
    default:
        status = archive.readLong(value.integer);
        break;
    }
    return status;
}

// Turns a failure of record 122 into its own code with the failure as cause.
uint32_t recordFailure(uint32_t status)
{
    return status ? ReportError(RDPromptingVarFieldDefinition::RecordFailed, status) : 0;
}

} // namespace

// Takes an id from the counter at once, even if loadParameterRecord later replaces it with the
// stored number, so the ids in use can have gaps.
RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* manager)
    : RDFieldDefinition(manager), m_number(g_nextParameterId.fetch_add(1))
{
}

// Takes the number as given and leaves the counter alone. A caller whose number lies at or above
// the counter also has to call raiseParameterIdCounter if that number must not be handed out
// again.
RDPromptingVarFieldDefinition::RDPromptingVarFieldDefinition(RDFieldManager* manager, const CString& name,
    uint16_t number, int32_t valueType)
    : RDFieldDefinition(manager), m_number(number)
{
    setName(name);
    m_creationName = name;
    setValueType(valueType);
}

uint16_t RDPromptingVarFieldDefinition::peekNextParameterId()
{
    return g_nextParameterId.load();
}

// Moves the counter up but not down: with the counter at 1252, id 1300 makes it 1301, while id
// 1000 changes nothing.
void RDPromptingVarFieldDefinition::raiseParameterIdCounter(uint16_t id)
{
    const uint16_t wanted = static_cast<uint16_t>(id + 1);
    uint16_t current = g_nextParameterId.load();
    // A failed exchange reloads `current`, so the empty loop tests again against what another
    // thread has put there and stops once the counter is high enough.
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

void RDPromptingVarFieldDefinition::setDiscreteOrRangeKind(int16_t discrete, int16_t range, int16_t discreteAndRange)
{
    m_discrete = discreteAndRange ? int16_t(0) : discrete;
    m_range = discreteAndRange ? int16_t(1) : range;
    m_discreteAndRange = discreteAndRange;
}

void RDPromptingVarFieldDefinition::setGrouping(int16_t placeInGroup, uint16_t groupNumber, int16_t exclusiveGroup)
{
    m_placeInGroup = placeInGroup;
    m_groupNumber = groupNumber;
    m_exclusiveGroup = exclusiveGroup;
}

void RDPromptingVarFieldDefinition::setPicklistSort(uint32_t method, int16_t sortOnDescription)
{
    m_sortMethod = method;
    m_sortOnDescription = sortOnDescription;
}

// The two vectors grow here and are emptied together in clearDefaultValues, which is what keeps
// each description at the index of its value.
void RDPromptingVarFieldDefinition::addDefaultValue(const Value& value, const CString& description)
{
    m_defaultValues.push_back(value);
    m_descriptions.push_back(description);
}

void RDPromptingVarFieldDefinition::clearDefaultValues()
{
    m_defaultValues.clear();
    m_descriptions.clear();
}

const RDFieldDefinition* RDPromptingVarFieldDefinition::storedBrowseField() const
{
    const RDFieldManager* manager = getFieldManager();
    if (!manager || m_browseFieldName.IsEmpty())
        return nullptr;
    for (int32_t kind = 0; kind < KindCount; ++kind) {
        for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
            const RDFieldDefinition* field = manager->getField(kind, i);
            // The first field with a matching formula name decides. If it is neither used nor held
            // the result is null at once, without trying later fields or kinds.
            if (field->getFormulaName() == m_browseFieldName)
                return field->getUseCount() > 0 || field->getHoldCount() > 0 ? field : nullptr;
        }
    }
    return nullptr;
}

// The order of the writes is the layout that readRecord expects. A member added anywhere but at
// the end would shift what it finds in records already stored. The first failing write returns its
// own code, which store then wraps.
uint32_t RDPromptingVarFieldDefinition::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 4))
        return status;
    if (uint32_t status = RDFieldDefinition::store(archive))
        return status;
    if (uint32_t status = archive.writeWord(m_number))
        return status;
    if (uint32_t status = archive.writeString(m_promptText))
        return status;
    if (uint32_t status = archive.writeShort(m_linkCreated))
        return status;
    // Even when storedBrowseField yields null and no field is referred to, the browse field name
    // itself is still written as the last item of the record.
    if (uint32_t status = RDFieldManager::storeReference(storedBrowseField(), archive))
        return status;
    const int32_t type = getValueType();
    if (uint32_t status = archive.writePackedWord(type))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(m_defaultValues.size())))
        return status;
    for (const Value& value : m_defaultValues) {
        if (uint32_t status = writeValue(archive, type, value))
            return status;
    }
    if (uint32_t status = archive.writeShort(m_rangeLimitEnabled))
        return status;
    // Maximum goes before minimum, the reverse of the argument order of setRangeLimit; readRecord
    // reads them in this order too.
    for (double limit : {m_maximum, m_minimum}) {
        if (uint32_t status = archive.writeDouble(limit))
            return status;
    }
    if (uint32_t status = archive.writeString(m_editMask))
        return status;
    for (int32_t limit : m_limits) {
        if (uint32_t status = archive.writeLong(limit))
            return status;
    }
    if (uint32_t status = archive.writePackedWord(m_parameterType))
        return status;
    for (int16_t word : {m_nullValueEnabled, m_editingDisallowed, m_multipleValues, m_discrete, m_range,
             m_placeInGroup}) {
        if (uint32_t status = archive.writeShort(word))
            return status;
    }
    if (uint32_t status = archive.writeWord(m_groupNumber))
        return status;
    if (uint32_t status = archive.writeShort(m_exclusiveGroup))
        return status;
    if (uint32_t status = archive.writeString(m_creationName))
        return status;
    if (uint32_t status = archive.writeShort(m_discreteAndRange))
        return status;
    if (uint32_t status = archive.writePackedWord(m_vendorCode))
        return status;
    if (uint32_t status = archive.writeShort(m_showDescriptionOnly))
        return status;
    if (uint32_t status = archive.writePackedWord(m_sortMethod))
        return status;
    if (uint32_t status = archive.writeShort(m_sortOnDescription))
        return status;
    // The descriptions carry no count of their own, since readRecord reuses the count of the
    // values. A missing description is therefore written as empty text to keep the two numbers
    // equal.
    for (size_t i = 0; i < m_defaultValues.size(); ++i) {
        if (uint32_t status = archive.writeString(i < m_descriptions.size() ? m_descriptions[i] : CString()))
            return status;
    }
    if (uint32_t status = archive.writePackedWord(m_secondOptionWord))
        return status;
    if (uint32_t status = archive.writeString(m_browseFieldName))
        return status;
    return archive.endRecord();
}

uint32_t RDPromptingVarFieldDefinition::store(CSRecordArchive& archive)
{
    return recordFailure(storeRecord(archive));
}

// Fills the members as it goes, so a failure midway leaves the object partly loaded. The default
// values and descriptions are the exception: they wait in local vectors and replace the old ones
// only after the record has been closed.
uint32_t RDPromptingVarFieldDefinition::readRecord(CSRecordArchive& archive, uint16_t version,
    RDFieldDefinitionReferenceList& pending)
{
    uint32_t inner = 0;
    if (uint32_t status = RDFieldDefinition::loadRecord(archive, inner))
        return status;
    // Serves records that end before the creation name; a stored one overwrites it further down.
    m_creationName = getName();
    if (uint32_t status = archive.readWord(m_number))
        return status;
    // Moves the counter past the loaded number at once, so that a parameter created later does not
    // receive the same one.
    raiseParameterIdCounter(m_number);
    if (uint32_t status = archive.readString(m_promptText))
        return status;
    if (uint32_t status = archive.readShort(m_linkCreated))
        return status;
    // The reference is only queued here; resolveReferences turns it into a browse field name
    // later.
    if (uint32_t status = RDFieldManager::loadFieldDefinitionReference(pending, archive, inner, this))
        return status;
    uint16_t type = 0;
    if (uint32_t status = archive.readPackedWord(type))
        return status;
    setValueType(type);
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    std::vector<Value> values(count);
    for (Value& value : values) {
        if (uint32_t status = readValue(archive, type, version >= LongValueSizeVersion, value))
            return status;
    }
    if (uint32_t status = archive.readShort(m_rangeLimitEnabled))
        return status;
    if (uint32_t status = archive.readDouble(m_maximum))
        return status;
    if (uint32_t status = archive.readDouble(m_minimum))
        return status;
    if (uint32_t status = archive.readString(m_editMask))
        return status;
    // A Boolean keeps no numeric range, whatever the record held. The bounds still had to be read
    // first, because they take up their place in the record either way.
    if (type == BooleanType) {
        m_minimum = 0;
        m_maximum = 0;
    }

    // From here on the record may end. Each test guards one group, and members of an absent group
    // keep what the object already held, which is their defaults in a new parameter. A group that
    // has begun must be complete, because no test stands between its reads.
    auto more = [&archive] { return archive.bytesLeftInRecord() > 0; };
    if (more()) {
        for (int32_t& limit : m_limits) {
            if (uint32_t status = archive.readLong(limit))
                return status;
        }
    }
    if (more()) {
        if (uint32_t status = archive.readPackedWord(m_parameterType))
            return status;
        // Type 1 is folded into type 2 on reading, so storing the parameter again writes 2.
        if (m_parameterType == QueryParameter)
            m_parameterType = StoredProcedureParameter;
        if (uint32_t status = archive.readShort(m_nullValueEnabled))
            return status;
    }
    if (more()) {
        if (uint32_t status = archive.readShort(m_editingDisallowed))
            return status;
    }
    if (more()) {
        for (int16_t* word : {&m_multipleValues, &m_discrete, &m_range}) {
            if (uint32_t status = archive.readShort(*word))
                return status;
        }
    }
    if (more()) {
        if (uint32_t status = archive.readShort(m_placeInGroup))
            return status;
        if (uint32_t status = archive.readWord(m_groupNumber))
            return status;
    }
    if (more()) {
        if (uint32_t status = archive.readShort(m_exclusiveGroup))
            return status;
    }
    if (more()) {
        if (uint32_t status = archive.readString(m_creationName))
            return status;
    }
    if (more()) {
        int16_t both = 0;
        if (uint32_t status = archive.readShort(both))
            return status;
        // Goes through the setter so that the flags read earlier are brought into line: stored
        // discrete 1 and range 0 with `both` set to 1 end up as 0 and 1.
        setDiscreteOrRangeKind(m_discrete, m_range, both);
    }
    if (more()) {
        if (uint32_t status = archive.readPackedWord(m_vendorCode))
            return status;
    }
    if (more()) {
        if (uint32_t status = archive.readShort(m_showDescriptionOnly))
            return status;
        if (uint32_t status = archive.readPackedWord(m_sortMethod))
            return status;
        if (uint32_t status = archive.readShort(m_sortOnDescription))
            return status;
    }
    // Sized by the value count beforehand, so the loop that pairs both vectors can index every
    // entry. With a count of 3 and a record that ends after one description, the other two stay
    // empty.
    std::vector<CString> descriptions(count);
    for (CString& description : descriptions) {
        if (!more())
            break;
        if (uint32_t status = archive.readString(description))
            return status;
    }
    if (more()) {
        if (uint32_t status = archive.readPackedWord(m_secondOptionWord))
            return status;
    }
    if (more()) {
        if (uint32_t status = archive.readString(m_browseFieldName))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;

    // Has to follow the reads, because it overrides both a stored flag and the member's default of
    // 1. A new parameter whose record holds no type is a report parameter and gets 0 as well.
    if (m_parameterType == ReportParameter)
        m_nullValueEnabled = 0;
    // Goes by the stored count, before the Boolean pair below is added, so a Boolean stored
    // without values gets 0 here although it ends up with two.
    if (count < 2)
        m_editingDisallowed = 0;
    // Loading replaces the default values of an object that already had some instead of appending
    // to them.
    clearDefaultValues();
    for (uint16_t i = 0; i < count; ++i)
        addDefaultValue(values[i], descriptions[i]);
    // A Boolean stored without default values is offered both: non-null integers 0 and 1, in that
    // order, with empty descriptions.
    if (type == BooleanType && count == 0) {
        for (int32_t truth : {0, 1}) {
            Value value;
            value.isNull = false;
            value.integer = truth;
            addDefaultValue(value, CString());
        }
    }
    // Report parameters keep a password mask; for the other types it is dropped. The test relies
    // on the parameter type having been read by now.
    if (m_parameterType != ReportParameter && isPasswordMask(m_editMask))
        m_editMask = CString();
    return 0;
}

uint32_t RDPromptingVarFieldDefinition::loadParameterRecord(CSRecordArchive& archive, RDFieldManager* manager,
    RDFieldDefinitionReferenceList& pending)
{
    // Needed beyond the reading itself: resolveReferences looks the browse field up through this
    // manager.
    setFieldManager(manager);
    // A missing or newer record keeps its own code.
    uint16_t version = NewestReadableVersion;
    uint32_t length = 0;
    // `version` goes in as the newest readable one and comes back as that of the record, which
    // readRecord needs to tell two-byte from four-byte value sizes.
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

// Looks at the first reference only. An empty list or a reference without an index counts as
// success and keeps the name read from the record; otherwise the field's current formula name
// takes its place.
uint32_t RDPromptingVarFieldDefinition::resolveReferences(const RDFieldDefinitionReferenceList& references)
{
    if (references.getSize() == 0)
        return 0;
    const RDFieldDefinitionReference* reference = references.reference(0);
    if (reference->getIndex() == RDFieldManager::NoIndex)
        return 0;
    RDFieldManager* manager = getFieldManager();
    RDFieldDefinition* field = manager ? manager->getFieldDefinition(reference->getKind(), reference->getIndex()) : nullptr;
    // A parameter without a field manager ends here too, since nothing can be looked up.
    if (!field)
        return ReportError(Status::BadVersion);
    m_browseFieldName = field->getFormulaName();
    return 0;
}
