/*
 * Keeps a custom function's formula together with its descriptive properties and two views of its
 * arguments: the metadata list in m_properties, ordered by position, and m_argumentMap, searched
 * by name and type. A compilation's function info arrives in storeClassResults; setFunctionInfo
 * then has reconcileArguments carry descriptions and defaults over to the new arguments and write
 * them back to the properties. Setting properties goes the other way and refreshes the map. The
 * info is compiled on demand and dropped with the code. Records written by store are read back in
 * the same field order by loadCustomFunctionRecordDeferred.
 */
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/manager/RDFieldManager.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(FLCustomFunctionArgMetaData, CSObject)
IMPLEMENT_DYNAMIC(FLCustomFunctionArgMetaDataList, CSObjectArray)
IMPLEMENT_DYNAMIC(RDCustomFunctionFieldDefinition, RDFormulaFieldDefinitionBase)

FLCustomFunctionArgMetaData::FLCustomFunctionArgMetaData(const CString& description,
    const CSStringArray& defaultValues)
    : description(description), defaultValues(defaultValues)
{
}

FLCustomFunctionArgMetaData::~FLCustomFunctionArgMetaData()
{
    defaultValues.removeAll();
}

bool FLCustomFunctionArgMetaDataList::append(const CString& description, const CSStringArray& defaultValues)
{
    // The entry belongs to the list once add succeeds; until then it is deleted here, so a false
    // return leaves nothing behind.
    auto* entry = new (std::nothrow) FLCustomFunctionArgMetaData(description, defaultValues);
    if (!entry || !add(entry)) {
        delete entry;
        return false;
    }
    return true;
}

bool FLCustomFunctionArgMetaDataList::copyEntries(const FLCustomFunctionArgMetaDataList& other)
{
    // Without this test deleteAll would empty the very list about to be copied.
    if (&other == this)
        return true;
    deleteAll();
    for (int32_t i = 0; i < other.getSize(); ++i) {
        if (!append(other.entry(i)->description, other.entry(i)->defaultValues))
            return false;
    }
    return true;
}

bool CustomFunctionProperties::copyFrom(const CustomFunctionProperties& other)
{
    if (&other == this)
        return true;
    repositoryIndex = other.repositoryIndex;
    repositoryIndexValue = other.repositoryIndexValue;
    exposedInExperts = other.exposedInExperts;
    fromRepository = other.fromRepository;
    category = other.category;
    author = other.author;
    synopsis = other.synopsis;
    helpText = other.helpText;
    repositoryStateFlag = other.repositoryStateFlag;
    return arguments.copyEntries(other.arguments);
}

bool CustomFunctionProperties::operator==(const CustomFunctionProperties& other) const
{
    // Equal sizes let the loop index both lists with one counter. Arguments are compared by
    // position, so the same ones in another order count as different.
    if (arguments.getSize() != other.arguments.getSize())
        return false;
    for (int32_t i = 0; i < arguments.getSize(); ++i) {
        const FLCustomFunctionArgMetaData* mine = arguments.entry(i);
        const FLCustomFunctionArgMetaData* theirs = other.arguments.entry(i);
        if (mine->description != theirs->description || !SameDefaultValues(mine->defaultValues, theirs->defaultValues))
            return false;
    }
    return author == other.author && repositoryIndexValue == other.repositoryIndexValue
        && helpText == other.helpText && category == other.category && synopsis == other.synopsis
        && fromRepository == other.fromRepository && exposedInExperts == other.exposedInExperts
        && repositoryIndex == other.repositoryIndex && repositoryStateFlag == other.repositoryStateFlag;
}

RDCustomFunctionFieldDefinition::RDCustomFunctionFieldDefinition() : RDCustomFunctionFieldDefinition(nullptr, CString())
{
}

RDCustomFunctionFieldDefinition::RDCustomFunctionFieldDefinition(RDFieldManager* manager, const CString& name)
    : RDFormulaFieldDefinitionBase(manager, name, CustomFunction)
{
}

RDCustomFunctionFieldDefinition::~RDCustomFunctionFieldDefinition() = default;

uint32_t RDCustomFunctionFieldDefinition::CreateCustomFunctionFromRecord(CSRecordArchive& archive,
    RDFieldManager* manager, RDCustomFunctionFieldDefinition*& function, RDFieldDefinitionReferenceList& references)
{
    return ReadNewFieldDefinitionDeferred(function, references, [&](RDCustomFunctionFieldDefinition& made) {
        return made.loadCustomFunctionRecordDeferred(archive, manager, references);
    });
}

RDCustomFunctionFieldDefinition* RDCustomFunctionFieldDefinition::DuplicateCustomFunction(
    RDCustomFunctionFieldDefinition* function)
{
    RDFieldManager* manager = function ? function->getFieldManager() : nullptr;
    if (!manager)
        return nullptr;
    RDCustomFunctionFieldDefinition* copy = nullptr;
    // When the manager answers with the function itself there is nothing to copy. After a failure
    // the result is whatever the manager left in copy, null if it set nothing.
    if (manager->createCustomFunctionField(function->getName(), copy) != 0 || copy == function)
        return copy;
    // The text goes in before the properties because setProperties asks for the function info,
    // which can start a compile, and that compile has to see the copied text. The map copied
    // afterwards replaces what the rebuild produced.
    copy->setFormulaText(function->getFormulaText(), function->getSyntax());
    copy->setProperties(function->getProperties());
    (void)copy->m_argumentMap.copyEntries(function->m_argumentMap);
    copy->setStoredFunctionInfo(CloneCustomFunctionInfo(function->getStoredFunctionInfo()));
    return copy;
}

void RDCustomFunctionFieldDefinition::update(CSObject* sender, int32_t hint, void* data)
{
    RDFormulaFieldDefinitionBase::update(sender, hint, data);
    if (hint != TextChangedHint || !refersTo(sender))
        return;
    if (!static_cast<RDFieldDefinition*>(sender)->isCustomFunctionField())
        return;
    if (RDFieldManager* manager = getFieldManager(); manager && manager->isCompilationSuspended())
        return;
    // Passes the change along a chain of calls: when A calls B and B calls C, a new text in C
    // reaches B, which tells its dependents, A among them.
    notifyDependents(TextChangedHint, nullptr);
}

void RDCustomFunctionFieldDefinition::invalidateCode()
{
    RDFormulaFieldDefinitionBase::invalidateCode();
    // The info describes the code just dropped. Clearing it makes the next getFunctionInfo try a
    // compile; the stored info stays as the fallback of getEffectiveFunctionInfo.
    setFunctionInfo(nullptr);
}

void RDCustomFunctionFieldDefinition::storeClassResults(FormulaCompilation& compilation)
{
    if (!compilation.customFunctionInfo)
        return;
    // A whole copy: calls are checked against the defaults, and string
    // results sized by the return declaration.
    try {
        setFunctionInfo(new FLCustomFunctionInfo(*compilation.customFunctionInfo));
    } catch (const std::bad_alloc&) {
        // Reached when memory runs out in the copy or in the reconciling that follows it. The
        // function is left without info, so a later getFunctionInfo can try again.
        setFunctionInfo(nullptr);
    }
}

const FLCustomFunctionInfo* RDCustomFunctionFieldDefinition::getFunctionInfo()
{
    RDFieldManager* manager = getFieldManager();
    // A suspended manager would only drop the code again.
    if (!m_functionInfo && manager && !manager->isCompilationSuspended())
        (void)compile();
    // Null when the compile failed or could not be run. The object stays owned here and ends with
    // the next setFunctionInfo, so callers must not keep the pointer across an invalidation.
    return m_functionInfo.get();
}

const FLCustomFunctionInfo* RDCustomFunctionFieldDefinition::getEffectiveFunctionInfo()
{
    const FLCustomFunctionInfo* info = getFunctionInfo();
    return info ? info : m_storedFunctionInfo.get();
}

void RDCustomFunctionFieldDefinition::setFunctionInfo(FLCustomFunctionInfo* info)
{
    // Takes ownership, and has to come before the reconciling: that ends in rebuildArgumentMap,
    // which calls getFunctionInfo and would start another compile if the new info were not in
    // place yet.
    m_functionInfo.reset(info);
    if (info)
        reconcileArguments(*info);
}

void RDCustomFunctionFieldDefinition::setStoredFunctionInfo(FLCustomFunctionInfo* info)
{
    m_storedFunctionInfo.reset(info);
}

void RDCustomFunctionFieldDefinition::setProperties(const CustomFunctionProperties& properties)
{
    (void)m_properties.copyFrom(properties);
    rebuildArgumentMap();
}

void RDCustomFunctionFieldDefinition::setArguments(const FLCustomFunctionArgMetaDataList& arguments)
{
    (void)m_properties.arguments.copyEntries(arguments);
    rebuildArgumentMap();
}

void RDCustomFunctionFieldDefinition::rebuildArgumentMap()
{
    const FLCustomFunctionInfo* info = getFunctionInfo();
    if (!info)
        return;
    const bool wasEmpty = m_argumentMap.getSize() == 0;
    const CSStringArray none;
    for (int32_t i = 0; i < info->getNArguments(); ++i) {
        // Metadata pairs with arguments by position; an argument beyond the end of the list gets
        // an empty description and no defaults.
        const FLCustomFunctionArgMetaData* meta =
            i < m_properties.arguments.getSize() ? m_properties.arguments.entry(i) : nullptr;
        const CString& name = info->getArgumentName(i);
        const int32_t type = info->getArgumentType(i);
        const int32_t slot = wasEmpty ? -1 : m_argumentMap.find(name, type);
        // An argument that a filled map does not know ends the refresh; entries handled so far are
        // new, the others remain as they were.
        if (!wasEmpty && slot < 0)
            break;
        auto* entry = new (std::nothrow) FLCustomFunctionArgMapInfo(static_cast<uint16_t>(i), name, type,
            meta ? meta->description : CString(), meta ? meta->defaultValues : none);
        if (!entry)
            return;
        if (wasEmpty) {
            if (!m_argumentMap.add(entry)) {
                delete entry;
                return;
            }
            continue;
        }
        // The replacement already exists at this point, so a failed allocation above leaves the
        // old entry in its slot.
        delete m_argumentMap.getAt(slot);
        m_argumentMap.setAt(slot, entry);
    }
}

// Finds the description and defaults of each new argument in one of three ways: from the entry of
// the same name and type, from the old argument at its position after a rename, or by position
// from the properties while the map is still empty. With a and b replaced by a and c, all of one
// type, a keeps its entry and c at position 1 inherits from b, because b is gone.
void RDCustomFunctionFieldDefinition::reconcileArguments(const FLCustomFunctionInfo& info)
{
    if (!getFieldManager())
        return;
    // A copy is needed because the positions are wiped next, while the rename test still has to
    // ask which argument stood where.
    FLCustomFunctionArgMapInfoList old;
    if (!old.copyEntries(m_argumentMap))
        return;
    const bool wasEmpty = m_argumentMap.getSize() == 0;
    // Unplaced marks an entry as not yet claimed. It keeps two arguments from taking the same
    // entry and shows at the end which entries have lost their argument.
    for (int32_t i = 0; i < m_argumentMap.getSize(); ++i)
        m_argumentMap.entry(i)->position = FLCustomFunctionArgMapInfo::Unplaced;

    const int32_t count = info.getNArguments();
    const CSStringArray none;
    FLCustomFunctionArgMetaDataList chosen;
    for (int32_t i = 0; i < count; ++i) {
        const CString& name = info.getArgumentName(i);
        const int32_t type = info.getArgumentType(i);
        const auto position = static_cast<uint16_t>(i);
        FLCustomFunctionArgMapInfo* same = nullptr;
        for (int32_t j = 0; j < m_argumentMap.getSize() && !same; ++j) {
            FLCustomFunctionArgMapInfo* entry = m_argumentMap.entry(j);
            if (entry->position == FLCustomFunctionArgMapInfo::Unplaced && entry->type == type && entry->name == name)
                same = entry;
        }
        if (same) {
            same->position = position;
            if (!chosen.append(same->description, same->defaultValues))
                return;
            continue;
        }
        const FLCustomFunctionArgMetaData* taken = nullptr;
        const FLCustomFunctionArgMapInfo* renamed = nullptr;
        if (wasEmpty) {
            // With an empty map there are no names to go by, only positions. Unequal counts would
            // pair texts with the wrong arguments, so the new entries then start empty.
            if (count == m_properties.arguments.getSize())
                taken = m_properties.arguments.entry(i);
        } else if (const int32_t at = old.findPosition(position); at >= 0) {
            const FLCustomFunctionArgMapInfo* previous = old.entry(at);
            // The old name must be absent from the new arguments. If it only moved, it still has
            // its own entry, and the newcomer in its place must not take over its texts.
            if (previous->type == type && info.findArgument(previous->name, previous->type) < 0)
                renamed = previous;
        }
        const CString description = taken ? taken->description : renamed ? renamed->description : CString();
        const CSStringArray& values = taken ? taken->defaultValues : renamed ? renamed->defaultValues : none;
        auto* entry = new (std::nothrow) FLCustomFunctionArgMapInfo(position, name, type, description, values);
        if (!entry || !m_argumentMap.add(entry)) {
            delete entry;
            return;
        }
        if (!chosen.append(description, values))
            return;
    }
    // Entries of arguments that are gone would pair nothing.
    for (int32_t j = m_argumentMap.getSize() - 1; j >= 0; --j) {
        if (m_argumentMap.entry(j)->position == FLCustomFunctionArgMapInfo::Unplaced)
            m_argumentMap.deleteAt(j);
    }
    // The metadata now stands in the new argument order. An early return above skips this step and
    // leaves the properties as they were.
    setArguments(chosen);
}

uint32_t RDCustomFunctionFieldDefinition::store(CSRecordArchive& archive)
{
    const CustomFunctionProperties& p = m_properties;
    // The count is stored as a word, so it stops at 65535; both loops below use the capped value,
    // so descriptions and defaults agree with it.
    const auto count = static_cast<uint16_t>(std::min<int32_t>(p.arguments.getSize(), 0xFFFF));
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeFormulaBaseRecord(archive))
        return status;
    if (uint32_t status = archive.writeString(p.repositoryIndex))
        return status;
    if (uint32_t status = archive.writeLong(p.repositoryIndexValue))
        return status;
    if (uint32_t status = archive.writeShort(p.exposedInExperts))
        return status;
    if (uint32_t status = archive.writeShort(p.fromRepository))
        return status;
    // The reserved text is written empty.
    for (const char16_t* text : {p.category.GetString(), p.author.GetString(), u"", p.synopsis.GetString(),
             p.helpText.GetString()}) {
        if (uint32_t status = archive.writeString(text))
            return status;
    }
    if (uint32_t status = archive.writeWord(count))
        return status;
    for (uint16_t i = 0; i < count; ++i) {
        if (uint32_t status = archive.writeString(p.arguments.entry(i)->description))
            return status;
    }
    if (uint32_t status = archive.writeShort(p.repositoryStateFlag))
        return status;
    // Defaults follow the flag in a second pass instead of standing beside each description,
    // because the reader treats flag and defaults as optional tails of the record.
    for (uint16_t i = 0; i < count; ++i) {
        const CSStringArray& values = p.arguments.entry(i)->defaultValues;
        const auto valueCount = static_cast<uint16_t>(std::min<int32_t>(values.getSize(), 0xFFFF));
        // An argument without defaults still writes its 0, since the reader expects one count per
        // argument.
        if (uint32_t status = archive.writeWord(valueCount))
            return status;
        for (uint16_t v = 0; v < valueCount; ++v) {
            if (uint32_t status = archive.writeString(values.getAt(v)))
                return status;
        }
    }
    return archive.endRecord();
}

uint32_t RDCustomFunctionFieldDefinition::loadCustomFunctionRecord(CSRecordArchive& archive, RDFieldManager* manager)
{
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = loadRecord(archive, inner))
        return status;
    return archive.endRecordRead();
}

uint32_t RDCustomFunctionFieldDefinition::loadCustomFunctionRecordDeferred(CSRecordArchive& archive,
    RDFieldManager* manager, RDFieldDefinitionReferenceList& references)
{
    setFieldManager(manager);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t inner = 0;
    if (uint32_t status = loadRecordDeferred(archive, inner, references))
        return status;
    // The properties are read into this local first, so a failure midway leaves the current ones
    // untouched, though the formula part has been loaded by then.
    CustomFunctionProperties read;
    // A record that ends with the formula part is accepted and resets the properties to their
    // initial values.
    if (archive.bytesLeftInRecord() == 0) {
        setProperties(read);
        return archive.endRecordRead();
    }
    CString reserved;
    uint16_t count = 0;
    // From here status is carried along: after the first failure the later reads are skipped and
    // that status is returned.
    uint32_t status = archive.readString(read.repositoryIndex);
    if (!status)
        status = archive.readLong(read.repositoryIndexValue);
    if (!status)
        status = archive.readShort(read.exposedInExperts);
    if (!status)
        status = archive.readShort(read.fromRepository);
    // Same order as in store. The reserved text is read to move past it and then dropped.
    for (CString* text : {&read.category, &read.author, &reserved, &read.synopsis, &read.helpText}) {
        if (!status)
            status = archive.readString(*text);
    }
    if (!status)
        status = archive.readWord(count);
    const CSStringArray none;
    for (uint16_t i = 0; i < count && !status; ++i) {
        CString description;
        status = archive.readString(description);
        if (!status && !read.arguments.append(description, none))
            status = ReportError(Status::MemoryFull);
    }
    if (status)
        return status;
    // The record may end after the descriptions, in which case the flag keeps its initial value;
    // likewise it may end after the flag, leaving the arguments without defaults.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t flagStatus = archive.readShort(read.repositoryStateFlag))
            return flagStatus;
    }
    if (archive.bytesLeftInRecord() > 0) {
        for (uint16_t i = 0; i < count; ++i) {
            uint16_t valueCount = 0;
            if (uint32_t countStatus = archive.readWord(valueCount))
                return countStatus;
            CSStringArray& values = read.arguments.entry(i)->defaultValues;
            values.removeAll();
            for (uint16_t v = 0; v < valueCount; ++v) {
                CString value;
                if (uint32_t valueStatus = archive.readString(value))
                    return valueStatus;
                if (!values.add(value))
                    return ReportError(Status::MemoryFull);
            }
        }
    }
    // This rebuilds the argument map and may thereby compile the function, so it comes after the
    // formula part has been loaded.
    setProperties(read);
    return archive.endRecordRead();
}

uint32_t RDCustomFunctionFieldDefinition::serialize(CSArchive&)
{
    // This method and the two below leave the archive untouched; the stored form of a custom
    // function is the record written by store.
    return ReportError(Status::NotSupported);
}

uint32_t RDCustomFunctionFieldDefinition::writeIdentity(CSArchive&) const
{
    return ReportError(Status::NotSupported);
}

uint32_t RDCustomFunctionFieldDefinition::storeDescription(CSRecordArchive&) const
{
    return ReportError(Status::NotSupported);
}
