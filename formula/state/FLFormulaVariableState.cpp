/*
 * Keeps formula values in reference-counted slots, so that several states can point at one slot
 * until one of them writes. share and releaseAt are the two ways a slot enters or leaves a state,
 * and they keep the value list, the map by variable, the variable's dependants and the reference
 * count in step; getVarValueForWrite alone swaps a slot in place. Lookups of a shared variable
 * climb through the owners first, so setOwner decides where such a value lives. Both load paths
 * fill a fresh state through adoptSlot and adoptLibraryState and hand it out only once all reading
 * has succeeded.
 */
#include "formula/state/FLFormulaVariableState.h"

#include "formula/state/FLFormulaStateOwner.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/containers/CSArrayOperations.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>
#include <optional>

IMPLEMENT_DYNAMIC(FLFormulaVariableState, FLFormulaState)

namespace {

// A report family is a few levels deep; a chain that loops stops here.
constexpr int32_t MaxParentSteps = 64;

// Tests usage only: it does not look at whether the variable is local, so create filters locals
// out itself before asking. Data source and formula interface states end in the default case and
// take everything they are asked about.
bool takenByKind(int32_t kind, const FLFormulaVariable& variable)
{
    switch (kind) {
    case FLStateKind::Reading:
        return variable.getUsedBeforeReading() != 0 || variable.getUsedWhileReading() != 0;
    case FLStateKind::Printing:
        return variable.getUsedWhilePrinting() != 0;
    case FLStateKind::SharedOnly:
        return variable.isShared();
    default:
        return true;
    }
}

bool hasPathSeparator(const CString& name)
{
    return name.Find(u'/') >= 0 || name.Find(u'\\') >= 0;
}

// Deletes a counted object nobody holds yet.
template <typename Counted> void discard(Counted* object)
{
    // A new object has a count of 0, so it is raised to 1 first and release then brings it back to
    // 0, which deletes it. Null passes through, which lets callers hand in the result of a failed
    // nothrow new.
    if (object) {
        object->addRef();
        object->release();
    }
}

// The state's destructor is protected, so the default deleter of unique_ptr would not compile
// here. Going through the count also means an early return from create or a load gives back every
// slot gathered so far.
struct StateDeleter {
    void operator()(FLFormulaVariableState* state) const { discard(state); }
};
using StatePointer = std::unique_ptr<FLFormulaVariableState, StateDeleter>;

uint32_t damaged()
{
    return ReportError(Status::InvalidTlvRecord);
}

// Whether `count` items of at least `minimumBytes` each can be in what is
// left of an older archive: counts are checked before anything is made for
// them. An archive that cannot tell what is left leaves it to the
// foundation's own check.
uint32_t checkLegacyCount(const CSArchive& archive, uint32_t count, uint32_t minimumBytes)
{
    const std::optional<ULONGLONG> remaining = archive.bytesRemaining();
    if (!remaining)
        return CSCheckArchiveCount(archive, count > 0x7FFFFFFF ? -1 : static_cast<int32_t>(count), minimumBytes);
    // The product is formed in 64 bits so that a large count cannot wrap round to a small one:
    // 0x40000000 items of 4 bytes give 0x100000000, where 32 bits would give 0. With 12 bytes
    // left, 3 items of 4 bytes pass and 4 are refused.
    return static_cast<ULONGLONG>(count) * minimumBytes <= *remaining ? 0 : damaged();
}

struct StoredLibraryState {
    CString name;
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// A library state as both archive forms hold it: its name, the size as a
// dword and that many bytes, read through an adapter of
// report/fields/ArchiveFieldIo.h. `fits` (size) answers 0 when so many
// bytes can follow. 14563 for an empty name or one that names a folder.
template <typename Io, typename Fits>
uint32_t readLibraryStateFields(Io& io, const Fits& fits, StoredLibraryState& stored)
{
    uint32_t status = io.field(stored.name);
    status = status ? status : io.field(stored.size);
    if (status)
        return status;
    if (stored.name.IsEmpty() || hasPathSeparator(stored.name))
        return damaged();
    // Asked after the name and size have been read, so what is left is what the bytes themselves
    // can use, and before the buffer is made, so that a size beyond it is refused without an
    // allocation.
    if (uint32_t failed = fits(stored.size))
        return failed;
    // A size of 0 still asks for one byte; a null buffer therefore means only that memory ran out.
    stored.bytes.reset(new (std::nothrow) uint8_t[stored.size ? stored.size : 1]);
    if (!stored.bytes)
        return ReportError(Status::MemoryFull);
    for (uint32_t i = 0; i < stored.size; ++i) {
        if (uint32_t failed = io.field(stored.bytes[i]))
            return failed;
    }
    return 0;
}

} // namespace

FLFormulaVariableState::FLFormulaVariableState(int32_t kind) : FLFormulaState(kind) {}

FLFormulaVariableState::~FLFormulaVariableState()
{
    // Each slot's variable still lists this state as a dependant and each slot counts its
    // reference; without this the variables would go on notifying a deleted state.
    clearValues();
}

FLFormulaVariableState* FLFormulaVariableState::from(FLFormulaState* state)
{
    if (!state || !state->IsKindOf(RUNTIME_CLASS(FLFormulaVariableState)))
        return nullptr;
    return static_cast<FLFormulaVariableState*>(state);
}

FLFormulaVariableState* FLFormulaVariableState::getParentState() const
{
    if (!m_owner)
        return nullptr;
    FLFormulaVariableState* parent = from(m_owner->getParentFormulaState());
    // An owner whose parent leads back to this very state counts as having no parent, which ends
    // the climb in holderOf at once. Longer loops are stopped there by the step limit.
    return parent != this ? parent : nullptr;
}

FLFormulaVariableState* FLFormulaVariableState::holderOf(const FLFormulaVariable* variable)
{
    FLFormulaVariableState* state = this;
    // Only shared variables climb; any other variable is held by the state that was asked. A state
    // without an owner has no parent, so it holds its shared variables itself.
    if (!variable->isShared())
        return state;
    for (int32_t step = 0; step < MaxParentSteps; ++step) {
        FLFormulaVariableState* parent = state->getParentState();
        if (!parent)
            break;
        state = parent;
    }
    return state;
}

// Either all four parts are done or none: each failing step undoes the ones before it, and the
// reference is taken last. On false the value's count is therefore unchanged, and a caller that
// has just made it must discard it. False also comes back for a variable that already has a slot,
// so callers that report it as memory shortage look the variable up first.
bool FLFormulaVariableState::share(FLFormulaVarValue* value)
{
    if (!value || m_slots.contains(value->getVariable()) || !m_values.add(value))
        return false;
    // The map allocates a node and reports failure by throwing, unlike the list, whose add answers
    // false. The value was appended, so the undo takes off the last entry.
    try {
        m_slots.emplace(value->getVariable(), value);
    } catch (const std::bad_alloc&) {
        m_values.removeAt(m_values.getSize() - 1);
        return false;
    }
    if (!value->getVariable()->addDependent(this)) {
        m_slots.erase(value->getVariable());
        m_values.removeAt(m_values.getSize() - 1);
        return false;
    }
    value->addRef();
    return true;
}

// The value is released last because its variable is still needed for the map and the dependants,
// and this state's reference may be the one that keeps the value alive.
void FLFormulaVariableState::releaseAt(int32_t index)
{
    FLFormulaVarValue* value = m_values.valueAt(index);
    m_values.removeAt(index);
    m_slots.erase(value->getVariable());
    value->getVariable()->removeDependent(this);
    value->release();
}

// The answer is owned by the holder and carries no extra reference for the caller; resetVariable
// or clearValues on the holder may delete it.
FLFormulaVarValue* FLFormulaVariableState::getVarValue(FLFormulaVariable* variable)
{
    FLFormulaVariableState* holder = holderOf(variable);
    if (FLFormulaVarValue* found = holder->findVarValue(variable))
        return found;
    auto* value = new (std::nothrow) FLFormulaVarValue(variable);
    if (!value || !holder->share(value)) {
        discard(value);
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    return value;
}

FLFormulaVarValue* FLFormulaVariableState::getVarValueForWrite(FLFormulaVariable* variable)
{
    FLFormulaVarValue* value = getVarValue(variable);
    // A count of 1 is the holder's own reference, so the slot can be written in place. With two
    // states on one slot the count is 2: the copy goes to the holder with a count of 1, and the
    // old slot stays with the other state, also at 1.
    if (!value || value->getReferenceCount() <= 1)
        return value;
    FLFormulaVarValue* copy = value->deepCopy();
    if (!copy) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    // The copy takes the shared slot's place in its holder; the variable
    // already knows the holder.
    FLFormulaVariableState* holder = holderOf(variable);
    holder->m_values.setAt(holder->m_values.find(value), copy);
    // List and map must name the same object, so both are changed together. The key is already in
    // the map, so this assignment adds no node and cannot fail for lack of memory.
    holder->m_slots[variable] = copy;
    copy->addRef();
    value->release();
    return copy;
}

// Unlike getVarValueForWrite this does not copy the old contents of a slot held elsewhere, since
// copyFrom replaces them straight away. It also stays in this state and does not climb to a
// parent, even for a shared variable. It reports nothing itself; the caller turns null into an
// error.
FLFormulaVarValue* FLFormulaVariableState::ownSlotForWrite(FLFormulaVariable* variable)
{
    FLFormulaVarValue* own = findVarValue(variable);
    if (own && own->getReferenceCount() > 1) {
        resetVariable(variable);
        own = nullptr;
    }
    if (own)
        return own;
    auto* made = new (std::nothrow) FLFormulaVarValue(variable);
    if (!made || !share(made)) {
        discard(made);
        return nullptr;
    }
    return made;
}

FLFormulaVarValue* FLFormulaVariableState::findVarValue(const FLFormulaVariable* variable) const
{
    const auto found = m_slots.find(variable);
    return found == m_slots.end() ? nullptr : found->second;
}

FLFormulaVarValue* FLFormulaVariableState::findHeldVarValue(const FLFormulaVariable* variable)
{
    return holderOf(variable)->findVarValue(variable);
}

void FLFormulaVariableState::resetVariable(FLFormulaVariable* variable)
{
    // share refuses null, so the list holds no null entry that the search for a missing slot could
    // match.
    const int32_t index = m_values.find(findVarValue(variable));
    if (index >= 0)
        releaseAt(index);
}

void FLFormulaVariableState::clearValues()
{
    // Taken from the end, so that no index still to be visited shifts. The size is read afresh on
    // each pass.
    while (!m_values.isEmpty())
        releaseAt(m_values.getSize() - 1);
}

bool FLFormulaVariableState::hasValuesFor(const FLFormulaVariableSet* variables) const
{
    // This test comes first, so a state without slots answers false even for an empty list of
    // variables, while a state with slots answers true for one.
    if (m_values.isEmpty())
        return false;
    if (!variables)
        return true;
    for (int32_t i = 0; i < variables->getSize(); ++i) {
        if (!findVarValue(variables->variableAt(i)))
            return false;
    }
    return true;
}

uint32_t FLFormulaVariableState::setUFLStates(const FLUFLStateList& list)
{
    return m_libraryStates.holdAllOf(list) ? 0 : ReportError(Status::MemoryFull);
}

bool FLFormulaVariableState::equals(const FLFormulaVariableState& other) const
{
    if (getKind() != other.getKind() || m_values.getSize() != other.m_values.getSize())
        return false;
    // One direction is enough: sizes are equal and a variable has one slot per state at most, so
    // when each slot here finds its partner, none in the other state is left over. The order of
    // slots does not count, and library states are not compared.
    for (int32_t i = 0; i < m_values.getSize(); ++i) {
        const FLFormulaVarValue* mine = m_values.valueAt(i);
        const FLFormulaVarValue* theirs = other.findVarValue(mine->getVariable());
        if (!theirs || !mine->equals(*theirs))
            return false;
    }
    return true;
}

FLFormulaVariableState* FLFormulaVariableState::create(FLFormulaVariableState& source, int32_t kind,
    const FLFormulaVariableSet* variables)
{
    StatePointer state(new (std::nothrow) FLFormulaVariableState(kind));
    if (!state) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    // Must be set before getParentState is asked below, which finds the parent through the owner.
    state->m_owner = source.m_owner;
    bool made = true;
    if (variables) {
        // With a list, neither kind nor local scope is checked: whatever the source itself holds
        // is shared, and a listed variable without a slot there is passed over without making one.
        for (int32_t i = 0; made && i < variables->getSize(); ++i) {
            if (FLFormulaVarValue* value = source.findVarValue(variables->variableAt(i)))
                made = state->share(value);
        }
    } else {
        for (int32_t i = 0; made && i < source.m_values.getSize(); ++i) {
            FLFormulaVarValue* value = source.m_values.valueAt(i);
            const FLFormulaVariable& variable = *value->getVariable();
            if (!variable.isLocal() && takenByKind(kind, variable))
                made = state->share(value);
        }
        FLFormulaVariableState* parent = kind == FLStateKind::Printing ? state->getParentState() : nullptr;
        for (int32_t i = 0; made && parent && i < parent->m_values.getSize(); ++i) {
            FLFormulaVarValue* value = parent->m_values.valueAt(i);
            // The source may already have supplied a slot for this variable, and that one wins.
            // The lookup is also needed because share would answer false for the second slot, and
            // the whole call would end as if memory had run out.
            if (value->getVariable()->isShared() && !state->findVarValue(value->getVariable()))
                made = state->share(value);
        }
    }
    if (made && kind != FLStateKind::SharedOnly)
        made = state->m_libraryStates.holdAllOf(source.m_libraryStates);
    if (!made) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    // The state leaves with a count of 0; the caller has to take the first reference.
    return state.release();
}

// Not rolled back on failure: slots replaced before the error keep their new values, and those
// dropped at the start stay dropped.
uint32_t FLFormulaVariableState::copyFrom(const FLFormulaVariableState* source)
{
    if (source == this)
        return 0;
    if (!source) {
        clearValues();
        m_libraryStates.releaseAll();
        return 0;
    }
    const int32_t sourceKind = source->getKind();
    // What is dropped first depends on what the source can supply. A printing source clears just
    // the slots used while printing, so values used only for reading survive; a shared-only source
    // clears nothing and replaces what it brings; other kinds clear everything.
    if (sourceKind == FLStateKind::Printing) {
        // Runs downwards because releaseAt closes the gap: removing index 2 moves the old index 3
        // to 2, which has been visited already.
        for (int32_t i = m_values.getSize() - 1; i >= 0; --i) {
            if (m_values.valueAt(i)->getVariable()->getUsedWhilePrinting() != 0)
                releaseAt(i);
        }
    } else if (sourceKind != FLStateKind::SharedOnly) {
        clearValues();
    }
    FLFormulaVariableState* parent = getParentState();
    for (int32_t i = 0; i < source->m_values.getSize(); ++i) {
        const FLFormulaVarValue* value = source->m_values.valueAt(i);
        FLFormulaVariable* variable = value->getVariable();
        std::unique_ptr<FLVarValueBlock> block;
        const FLVarValueBlock* stored = nullptr;
        if (uint32_t status = value->storedBlock(block, stored))
            return status;
        // When storedBlock had to make a block, it is already ours and can be moved into the
        // target. Otherwise stored points at the source's own block, which has to be copied so
        // that the two states do not end up with one block.
        if (stored && !block) {
            block = stored->copy();
            if (!block)
                return ReportError(Status::MemoryFull);
        }
        // A slot of this state (or of the parent) shared with the source is
        // made private before its value is replaced.
        FLFormulaVarValue* target = variable->isShared() && parent ? parent->getVarValueForWrite(variable)
                                                                  : ownSlotForWrite(variable);
        if (!target)
            return ReportError(Status::MemoryFull);
        target->takeValue(std::move(block), value->getCount());
    }
    if (sourceKind != FLStateKind::SharedOnly)
        return setUFLStates(source->m_libraryStates);
    return 0;
}

void FLFormulaVariableState::update(CSObject*, int32_t hint, void*)
{
    // The sender is not looked at, so slots of other variables go too. The variable must still be
    // usable when it sends this hint, since releaseAt calls removeDependent on it.
    if (hint == VariableDestroyedHint)
        clearValues();
}

uint32_t FLFormulaVariableState::storeRecords(CSRecordArchive& archive, const FLFormulaVariableManager& manager) const
{
    // The head record comes before the slots, so their number is worked out in advance. It must
    // follow the same test as the writing loop below: load reads exactly this many slot records,
    // and with 5 slots of which 2 have no index, both must arrive at 3.
    uint16_t slots = 0;
    for (int32_t i = 0; i < m_values.getSize(); ++i)
        slots += manager.indexOfVariable(m_values.valueAt(i)->getVariable(), true) >= 0 ? 1 : 0;
    if (uint32_t status = archive.beginRecord(HeadTag, HeadVersion, 1))
        return status;
    uint32_t status = archive.writePackedWord(getKind());
    status = status ? status : archive.writeWord(slots);
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_libraryStates.getSize()));
    status = status ? status : archive.writeShort(1);
    status = status ? status : archive.endRecord();
    if (status)
        return status;
    for (int32_t i = 0; i < m_values.getSize(); ++i) {
        const FLFormulaVarValue* value = m_values.valueAt(i);
        const int32_t index = manager.indexOfVariable(value->getVariable(), true);
        if (index < 0)
            continue;
        if (!FLVarValueBlock::holdsValueType(value->getVariable()->getValueType()))
            return ReportError(Status::NotSupported);
        std::unique_ptr<FLVarValueBlock> made;
        const FLVarValueBlock* block = nullptr;
        if (uint32_t failed = value->storedBlock(made, block))
            return failed;
        // A slot without a block is still written, with size 0 and its count, so that the variable
        // has a slot again after loading. The size field is a word, hence the limit.
        const uint32_t size = block ? block->getStoredSize() : 0;
        if (size > 0xFFFF)
            return ReportError(Status::NotSupported);
        status = archive.beginRecord(SlotTag, SlotVersion, 4);
        status = status ? status : archive.writeShort(static_cast<int16_t>(index));
        status = status ? status : archive.writeWord(static_cast<uint16_t>(size));
        status = status ? status : archive.writeWord(value->getCount());
        // Reads as: on an earlier error or without a block keep the status, else store the block.
        // An empty slot thus goes straight on to endRecord.
        status = status || !block ? status : block->store(archive);
        status = status ? status : archive.endRecord();
        if (status)
            return status;
    }
    for (int32_t i = 0; i < m_libraryStates.getSize(); ++i) {
        const FLUFLState* library = m_libraryStates.stateAt(i);
        status = archive.beginRecord(LibraryStateTag, HeadVersion, 4);
        status = status ? status : archive.writeString(library->getLibraryName());
        status = status ? status : archive.writeDword(library->getStateSize());
        for (uint32_t b = 0; !status && b < library->getStateSize(); ++b)
            status = archive.writeByte(library->getStateBytes()[b]);
        status = status ? status : archive.endRecord();
        if (status)
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, HeadVersion, 1))
        return status;
    return archive.endRecord();
}

// The new state has no references and no owner. Until setOwner is called it has no parent, so
// lookups of shared variables stay within it.
uint32_t FLFormulaVariableState::load(CSRecordArchive& archive, FLFormulaVariableManager& manager,
    FLFormulaVariableState*& state, bool& valuesDropped)
{
    state = nullptr;
    valuesDropped = false;
    uint16_t version = HeadVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(HeadTag, version, StopTag, length))
        return status;
    uint16_t kind = 0;
    uint16_t slots = 0;
    uint16_t libraries = 0;
    int16_t flag = 0;
    uint32_t status = archive.readPackedWord(kind);
    status = status ? status : archive.readWord(slots);
    status = status ? status : archive.readWord(libraries);
    // The flag is optional at the end of the head record; when it is absent, flag keeps its 0,
    // which the test below treats the same as a stored 0.
    if (!status && archive.bytesLeftInRecord() > 0)
        status = archive.readShort(flag);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    // The kind is unsigned here, so one upper bound is enough to admit just 0 to 4.
    if (kind > FLStateKind::FormulaInterface)
        return damaged();
    StatePointer made(new (std::nothrow) FLFormulaVariableState(kind));
    if (!made)
        return ReportError(Status::MemoryFull);

    // A state written before the flag word kept its slots in an order that
    // cannot be matched with a manager holding locals as well.
    bool nonLocal = false;
    bool local = false;
    bool printingAndReading = false;
    // Passes false where the slot code passes true, because this scan has to see local variables
    // as well.
    for (int32_t i = 0; i < manager.countVariables(false); ++i) {
        const FLFormulaVariable* variable = manager.variableAt(i, false);
        (variable->isLocal() ? local : nonLocal) = true;
        printingAndReading = printingAndReading
            || (variable->getUsedWhilePrinting() != 0
                && (variable->getUsedBeforeReading() != 0 || variable->getUsedWhileReading() != 0));
    }
    // All three conditions are needed: with flag 1, or with a manager that has only locals or only
    // non-locals, the slots are read. When they are skipped the library states are skipped too,
    // and the caller gets an empty state of the stored kind with status 0.
    if (flag == 0 && nonLocal && local) {
        valuesDropped = printingAndReading;
    } else {
        for (uint16_t i = 0; i < slots; ++i) {
            if (uint32_t failed = made->readSlot(archive, manager))
                return failed;
        }
        for (uint16_t i = 0; i < libraries; ++i) {
            if (uint32_t failed = made->readLibraryState(archive))
                return failed;
        }
    }
    version = HeadVersion;
    if (uint32_t failed = archive.findRecord(EndTag, version, StopTag, length))
        return failed;
    if (uint32_t failed = archive.endRecordRead())
        return failed;
    // Handed over only after the end record has been read; on each earlier return the caller's
    // pointer stays null and the partly filled state is deleted.
    state = made.release();
    return 0;
}

uint32_t FLFormulaVariableState::readSlot(CSRecordArchive& archive, FLFormulaVariableManager& manager)
{
    uint16_t version = SlotVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(SlotTag, version, EndTag, length))
        return status;
    int16_t index = 0;
    uint16_t size = 0;
    uint16_t count = 0;
    uint32_t status = archive.readShort(index);
    status = status ? status : archive.readWord(size);
    status = status ? status : archive.readWord(count);
    if (status)
        return status;
    FLFormulaVariable* variable = manager.variableAt(index, true);
    // A second slot for the same variable is refused here, which keeps the rule of one slot per
    // variable and leaves shortage of memory as the reason share can fail in adoptSlot.
    if (!variable || findVarValue(variable))
        return damaged();
    const FLValueType type = variable->getValueType();
    std::unique_ptr<FLVarValueBlock> block;
    // The size stored must be exactly what the type and count call for, and a single value must
    // have count 0. With size 0 no block is made and the slot is adopted empty.
    if (size > 0) {
        // Every entry takes at least one byte of the record: a count beyond
        // what is left is damage, found before anything is made for it.
        if (!FLVarValueBlock::holdsValueType(type) || (!IsArrayValueType(type) && count != 0)
            || FLVarValueBlock::storedSizeOf(type, count) != size || count > archive.bytesLeftInRecord())
            return damaged();
        block = FLVarValueBlock::make(type, count);
        if (!block)
            return ReportError(Status::MemoryFull);
        if (uint32_t failed = block->read(archive))
            return failed;
    }
    if (uint32_t failed = archive.endRecordRead())
        return failed;
    // For a single value without a block the stored count has not been checked, so it is replaced
    // by 0 and not passed on.
    return adoptSlot(variable, std::move(block), IsArrayValueType(type) ? count : 0);
}

uint32_t FLFormulaVariableState::adoptSlot(FLFormulaVariable* variable, std::unique_ptr<FLVarValueBlock> block,
    uint16_t count)
{
    auto* value = new (std::nothrow) FLFormulaVarValue(variable);
    if (!value)
        return ReportError(Status::MemoryFull);
    // The value takes over the block before it is shared, so a failing share frees both through
    // the one discard.
    value->takeValue(std::move(block), count);
    if (!share(value)) {
        discard(value);
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t FLFormulaVariableState::readLibraryState(CSRecordArchive& archive)
{
    uint16_t version = HeadVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(LibraryStateTag, version, EndTag, length))
        return status;
    RecordFieldReader reader{archive};
    StoredLibraryState stored;
    // The archive is captured by reference and asked when fits is called, so the bytes of the name
    // and the size field are already off the count.
    const auto fits = [&archive](uint32_t size) { return size > archive.bytesLeftInRecord() ? damaged() : 0; };
    if (uint32_t status = readLibraryStateFields(reader, fits, stored))
        return status;
    if (uint32_t failed = archive.endRecordRead())
        return failed;
    return adoptLibraryState(stored.name, stored.bytes.get(), stored.size);
}

uint32_t FLFormulaVariableState::adoptLibraryState(const CString& name, const uint8_t* bytes, uint32_t size)
{
    auto* library = new (std::nothrow) FLUFLState(name);
    if (!library)
        return ReportError(Status::MemoryFull);
    // hold comes after this step, so a library state whose bytes could not be set never enters the
    // list; until hold succeeds the object has no holder and must be discarded on failure.
    if (uint32_t failed = library->setStateBytes(bytes, size)) {
        discard(library);
        return failed;
    }
    if (!m_libraryStates.hold(library)) {
        discard(library);
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t FLFormulaVariableState::loadLegacy(CSArchive& archive, FLFormulaVariableManager& manager,
    FLFormulaVariableState*& state)
{
    state = nullptr;
    if (uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive, LegacyLibraryVersion, version))
        return status;
    uint16_t kind = 0;
    uint16_t slots = 0;
    uint32_t status = archive.readWordSafe(kind);
    status = status ? status : archive.readWordSafe(slots);
    if (status)
        return status;
    if (kind > FLStateKind::FormulaInterface)
        return damaged();
    // A slot is at least its index and count.
    if (uint32_t failed = checkLegacyCount(archive, slots, 4))
        return failed;
    StatePointer made(new (std::nothrow) FLFormulaVariableState(kind));
    if (!made)
        return ReportError(Status::MemoryFull);
    for (uint16_t i = 0; i < slots; ++i) {
        if (uint32_t failed = made->readLegacySlot(archive, manager))
            return failed;
    }
    // A version 0x500 state ends after its slots. Reading a count there would take two bytes from
    // whatever follows in the archive.
    if (version >= LegacyLibraryVersion) {
        uint16_t libraries = 0;
        if (uint32_t failed = archive.readWordSafe(libraries))
            return failed;
        // A library state is at least a name and its size.
        if (uint32_t failed = checkLegacyCount(archive, libraries, 5))
            return failed;
        for (uint16_t i = 0; i < libraries; ++i) {
            if (uint32_t failed = made->readLegacyLibraryState(archive))
                return failed;
        }
    }
    state = made.release();
    return 0;
}

uint32_t FLFormulaVariableState::readLegacySlot(CSArchive& archive, FLFormulaVariableManager& manager)
{
    int16_t index = 0;
    uint16_t count = 0;
    uint32_t status = archive.readShortSafe(index);
    status = status ? status : archive.readWordSafe(count);
    if (status)
        return status;
    FLFormulaVariable* variable = manager.variableAt(index, true);
    if (!variable || findVarValue(variable))
        return damaged();
    const FLValueType type = variable->getValueType();
    if (!FLVarValueBlock::holdsValueType(type) || (!IsArrayValueType(type) && count != 0))
        return damaged();
    // This form stores no block size to compare with the count, so the bytes left are the only
    // bound before the block is made. Each entry is taken as at least one byte.
    if (uint32_t failed = checkLegacyCount(archive, count, 1))
        return failed;
    // Made for a count of 0 too, unlike readSlot, which makes no block for size 0: here nothing
    // marks a slot as empty, and readLegacy always runs.
    std::unique_ptr<FLVarValueBlock> block = FLVarValueBlock::make(type, count);
    if (!block)
        return ReportError(Status::MemoryFull);
    if (uint32_t failed = block->readLegacy(archive))
        return failed;
    // Read into a local first: the order in which arguments are evaluated is not fixed, so in the
    // call itself the block could already have been moved from when its count is asked.
    const uint16_t entries = block->getCount();
    return adoptSlot(variable, std::move(block), entries);
}

uint32_t FLFormulaVariableState::readLegacyLibraryState(CSArchive& archive)
{
    LegacyFieldReader reader{archive};
    StoredLibraryState stored;
    const auto fits = [&archive](uint32_t size) { return checkLegacyCount(archive, size, 1); };
    if (uint32_t status = readLibraryStateFields(reader, fits, stored))
        return status;
    return adoptLibraryState(stored.name, stored.bytes.get(), stored.size);
}

FLFormulaState* CreateFormulaState(int32_t kind)
{
    // Null is returned without reporting an error, and the kind is taken as given; the range check
    // is in the load paths.
    return new (std::nothrow) FLFormulaVariableState(kind);
}
