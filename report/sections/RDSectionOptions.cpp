/*
 * Keeps the formatting options of a report area or section, reads and writes them in several
 * stored forms, and works out the values in force for given data. RDSectionOptionsInstance holds
 * plain values; RDSectionOptions adds twelve formula slots, whose index ties together the name
 * table, the stored order and the evaluation. The templates walkValues and walkFormulas fix the
 * field order for reading and writing alike, values first and formulas after them.
 * computeEffective evaluates the filled slots over a copy of the design values and notes what
 * changed. Area and section options can also be merged into one union object and split again, each
 * slot belonging to one of the two levels.
 */
#include "report/sections/RDSectionOptions.h"

#include "foundation/containers/CSStringArray.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/HResult.h"
#include "report/formulas/ConditionFormulaEvaluators.h"
#include "report/formulas/FormulaDefaultValue.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

#include <iterator>
#include <memory>
#include <new>
#include <vector>

IMPLEMENT_DYNCREATE(RDSectionOptionsInstance, CSObject)
IMPLEMENT_DYNCREATE(RDSectionOptions, RDSectionOptionsInstance)
IMPLEMENT_DYNCREATE(RDAreaSectionUnionOptions, RDSectionOptions)

namespace {

// The field names of the twelve slots' formulas; slot 10 has none.
constexpr const char16_t* kFormulaNames[RDSectionOptions::FormulaCount] = {u"Section_Visibility", u"Show_Area",
    u"New_Page_Before", u"New_Page_After", u"Keep_Area_Or_Section_Together", u"Suppress_Blank_Section",
    u"Reset_Page_N_After", u"Print_At_Bottom_Of_Page", u"Underlay_Section", u"Section_Back_Color", nullptr,
    u"Css_Class_Text"};

// Drops the top byte of a colour read from storage, so 0x01123456 becomes 0x00123456. The NoColour
// marker is passed through whole, because a masked marker might no longer compare equal to
// NoColour.
uint32_t clearColourTop(uint32_t colour)
{
    return colour == RDSectionOptionsInstance::NoColour ? colour : (colour & 0x00FFFFFF);
}

// A new formula like the given one in the same field manager, its result
// type kept where the kind can copy itself (else the same text and syntax);
// the formula itself when it has no manager to make one in.
RDFieldDefinitionInterface* duplicateFormula(RDFieldDefinitionInterface* formula)
{
    // A null formula stays null, so an empty slot is copied as an empty slot. A formula without a
    // manager is returned itself, which means that source and copy then share one object.
    if (!formula || !formula->getFieldManagerInterface())
        return formula;
    if (RDFieldDefinitionInterface* like = formula->duplicateFormula())
        return like;
    RDFieldDefinitionInterface* copy = nullptr;
    // The copy keeps the name and use kind of the source. If creation fails the result is null,
    // and copyFormulasFrom then leaves that slot empty without reporting a status.
    if (formula->getFieldManagerInterface()->createFormulaField(formula->getName(), copy, formula->getUseKind()) != 0)
        return nullptr;
    copy->setFormulaText(formula->getFormulaText(), formula->getSyntax());
    return copy;
}

// How far a stored form of the values goes: the oldest legacy form ends
// after the background colour, the next one after free-form placement.
enum class ValuesThrough { BackColour, FreeFormPlacement, All };

// The option values in their stored order, for every form: the record and
// the snapshot write them all; a record of an older writer ends early
// (from the minimum page footer on, each field is read while bytes remain).
template <typename Io>
uint32_t walkValues(Io& io, RDSectionOptionsInstance& options, ValuesThrough through = ValuesThrough::All)
{
    if constexpr (Io::record) {
        if (uint32_t status = io.packedWord(options.areaPairKind))
            return status;
    } else {
        // A 16-bit value, widened with its sign.
        int16_t kind = static_cast<int16_t>(options.areaPairKind);
        if (uint32_t status = io.field(kind))
            return status;
        // `kind` is only a local copy, so reading has to put it back: a stored 0xFFFF returns as
        // 0xFFFFFFFF, a stored 3 as 3. Writing sends the low 16 bits and leaves the member alone.
        if constexpr (Io::reads)
            options.areaPairKind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    }
    // The order of this list is the stored layout. Moving or inserting a flag would shift every
    // later field of records and snapshots that already exist.
    for (int16_t* flag : {&options.isHeader, &options.isSectionOptions, &options.visible, &options.showArea,
             &options.newPageBefore, &options.newPageAfter, &options.keepTogether, &options.suppressBlankSection,
             &options.resetPageNumberAfter, &options.printAtBottomOfPage, &options.underlaySection}) {
        if (uint32_t status = io.field(*flag))
            return status;
    }
    if (uint32_t status = io.field(options.backColour))
        return status;
    // Only a reader normalises the colour; a writer stores the member as it stands.
    if constexpr (Io::reads)
        options.backColour = clearColourTop(options.backColour);
    if (through == ValuesThrough::BackColour)
        return 0;
    if (uint32_t status = io.field(options.freeFormPlacement))
        return status;
    if (through == ValuesThrough::FreeFormPlacement)
        return 0;
    // When the bytes run out the walk ends with success and the remaining members keep what they
    // held before. That is why readRecord sets two of them to zero before it calls this.
    if (!io.more())
        return 0;
    if (uint32_t status = io.field(options.reserveMinimumPageFooter))
        return status;
    if (!io.more())
        return 0;
    if (uint32_t status = io.field(options.numericOption))
        return status;
    if (!io.more())
        return 0;
    if (uint32_t status = io.field(options.cssClass))
        return status;
    // Each flag has its own check, so a record that ends after spareFlag1 is still valid and
    // leaves spareFlag2 and relativePositions unchanged.
    for (int16_t* flag : {&options.spareFlag1, &options.spareFlag2, &options.relativePositions}) {
        if (!io.more())
            return 0;
        if (uint32_t status = io.field(*flag))
            return status;
    }
    return 0;
}

// The twelve formula slots after the values: in the record by name (a
// formula read takes its slot's field name; older writers stop before the
// last two), in the snapshot by identity behind a word (1 when present).
template <typename Io> uint32_t walkFormulas(Io& io, RDSectionOptions& options, RDFieldManagerInterface* manager)
{
    for (int32_t slot = 0; slot < RDSectionOptions::FormulaCount; ++slot) {
        RDFieldDefinitionInterface* formula = options.getFormulaAt(slot);
        RDFieldDefinitionInterface* read = nullptr;
        if constexpr (Io::record) {
            if constexpr (!Io::reads) {
                if (uint32_t status = RDFieldManagerInterface::storeReference(formula, io.archive))
                    return status;
                // A writer is done with the slot here; what follows the branch changes the slot
                // and is for readers only.
                continue;
            }
            // Slots 10 and 11 may be absent. Leaving the loop then keeps whatever those two slots
            // already hold, since setFormulaAt is not reached for them.
            if (slot >= 10 && !io.more())
                break;
            if (uint32_t status = RDFieldManagerInterface::loadReference(io.archive, read))
                return status;
        } else {
            // The word is written from the slot's state but overwritten by a reader, so the test
            // further down goes by the stored value and not by what the slot held before.
            uint16_t present = formula ? 1 : 0;
            if (uint32_t status = io.field(present))
                return status;
            if constexpr (!Io::reads) {
                if (uint32_t status = present ? RDFieldManagerInterface::storeIdentity(formula, io.archive) : 0)
                    return status;
                continue;
            }
            if (present) {
                // The manager is used in this branch alone, which is why the record forms and the
                // writers can pass null for it.
                if (uint32_t status = RDFieldManagerInterface::loadIdentity(manager, io.archive, read))
                    return status;
            }
        }
        // Here a field of another kind is treated like an absent one and the slot is emptied; the
        // legacy load in serialize reports an error instead.
        formula = RDFieldDefinitionInterface::ofKind(read, RDFieldDefinitionInterface::FormulaKind);
        options.setFormulaAt(slot, formula);
        // A record read gives the formula its slot's fixed name, whatever it was called before. A
        // snapshot read leaves the name alone, and slot 10 is skipped because its table entry is
        // null.
        if (Io::record && formula && kFormulaNames[slot])
            formula->setName(kFormulaNames[slot]);
    }
    return 0;
}

} // namespace

// Derives the starting layout from the three codes. Kind 1 with header 0 and section 0 gets
// newPageAfter, keepTogether and printAtBottomOfPage set to 1; kind 2 with header 1 and section 0
// gets only newPageBefore. With section 1 the four derived flags come out as 0 except
// keepTogether, which is 1 for every kind.
RDSectionOptionsInstance::RDSectionOptionsInstance(uint32_t kind, int16_t header, int16_t section)
    : areaPairKind(kind), isHeader(header), isSectionOptions(section),
      newPageBefore(kind == 2 && header == 1 && section == 0 ? 1 : 0),
      newPageAfter((kind == 1 || kind == 2) && header == 0 && section == 0 ? 1 : 0),
      keepTogether(kind == 1 || section == 1 ? 1 : 0),
      printAtBottomOfPage(kind == 1 && header == 0 && section == 0 ? 1 : 0)
{
}

// Goes through the assignment, so the use count and the delete flag are not taken over: a copy
// starts with no users of its own from the source.
RDSectionOptionsInstance::RDSectionOptionsInstance(const RDSectionOptionsInstance& other) : CSObject()
{
    *this = other;
}

// Copies the option values, the lock flags and changedMask, but neither m_useCount nor
// m_deleteWhenUnused, which belong to the object and not to its options. A new option member has
// to be added here too, or copies and effective options will lack it.
RDSectionOptionsInstance& RDSectionOptionsInstance::operator=(const RDSectionOptionsInstance& other)
{
    if (this == &other)
        return *this;
    areaPairKind = other.areaPairKind;
    isHeader = other.isHeader;
    isSectionOptions = other.isSectionOptions;
    visible = other.visible;
    showArea = other.showArea;
    newPageBefore = other.newPageBefore;
    newPageAfter = other.newPageAfter;
    keepTogether = other.keepTogether;
    suppressBlankSection = other.suppressBlankSection;
    resetPageNumberAfter = other.resetPageNumberAfter;
    printAtBottomOfPage = other.printAtBottomOfPage;
    underlaySection = other.underlaySection;
    backColour = other.backColour;
    numericOption = other.numericOption;
    freeFormPlacement = other.freeFormPlacement;
    reserveMinimumPageFooter = other.reserveMinimumPageFooter;
    readOnly = other.readOnly;
    areaReadOnly = other.areaReadOnly;
    placementFlag = other.placementFlag;
    spareFlag1 = other.spareFlag1;
    spareFlag2 = other.spareFlag2;
    relativePositions = other.relativePositions;
    changedMask = other.changedMask;
    cssClass = other.cssClass;
    return *this;
}

void RDSectionOptionsInstance::addUse()
{
    m_useCount.fetch_add(1);
}

// fetch_sub returns the count before the subtraction, so 1 means that the last user has just left.
// The object deletes itself only if m_deleteWhenUnused is set, so it must then have been created
// with new, and the caller must not touch it afterwards.
void RDSectionOptionsInstance::releaseUse()
{
    if (m_useCount.fetch_sub(1) == 1 && m_deleteWhenUnused)
        delete this;
}

// The callers pass true where an option needs a section and false where they test for an area;
// this implementation gives the same answer to both.
bool RDSectionOptionsInstance::appliesToSection(bool) const
{
    return isSectionOptions == 1;
}

// Looks at areaReadOnly alone, as canSetShowArea does, where the other checks ask isLocked.
// readOnly by itself therefore does not stop a change of visibility.
bool RDSectionOptionsInstance::canSetVisible() const
{
    return areaReadOnly == 0;
}

bool RDSectionOptionsInstance::canSetShowArea() const
{
    return areaPairKind != PageKind && !appliesToSection(false) && areaReadOnly == 0;
}

// Page areas and the report header area itself are refused. A section inside the report header is
// not: with isHeader 1 and isSectionOptions 1, reportHeaderArea is false and only the lock
// decides.
bool RDSectionOptionsInstance::canSetNewPageBefore() const
{
    const bool section = appliesToSection(false);
    const bool reportHeaderArea = areaPairKind == ReportKind && isHeader != 0 && !section;
    return areaPairKind != PageKind && !reportHeaderArea && !isLocked();
}

// The counterpart of canSetNewPageBefore: here the report footer area is the one refused, while
// its sections are allowed unless locked.
bool RDSectionOptionsInstance::canSetNewPageAfter() const
{
    const bool section = appliesToSection(false);
    const bool reportFooterArea = areaPairKind == ReportKind && isHeader == 0 && !section;
    return areaPairKind != PageKind && !reportFooterArea && !isLocked();
}

bool RDSectionOptionsInstance::canSetKeepTogether() const
{
    return areaPairKind != PageKind && !isLocked();
}

bool RDSectionOptionsInstance::canSetSuppressBlankSection() const
{
    return appliesToSection(true) && !isLocked();
}

bool RDSectionOptionsInstance::canSetResetPageNumberAfter() const
{
    return !isLocked();
}

bool RDSectionOptionsInstance::canSetPrintAtBottomOfPage() const
{
    return areaPairKind != PageKind && !isLocked();
}

bool RDSectionOptionsInstance::canSetUnderlaySection() const
{
    return appliesToSection(true) && !isLocked();
}

bool RDSectionOptionsInstance::canSetBackColour() const
{
    return appliesToSection(true) && !isLocked();
}

bool RDSectionOptionsInstance::canSetAreaExtraOption() const
{
    return !appliesToSection(false) && !isLocked();
}

bool RDSectionOptionsInstance::canSetFreeFormPlacement() const
{
    return appliesToSection(true) && !isLocked();
}

bool RDSectionOptionsInstance::canSetRelativePositions() const
{
    return appliesToSection(true) && !isLocked();
}

bool RDSectionOptionsInstance::canSetSectionExtraOption2() const
{
    return appliesToSection(true) && !isLocked();
}

// All conditions must hold together: the page pair, its footer, the area rather than a section of
// it, and no lock.
bool RDSectionOptionsInstance::canSetReserveMinimumPageFooter() const
{
    return areaPairKind == PageKind && isHeader == 0 && !appliesToSection(false) && !isLocked();
}

// The CSS class goes out as its index in pageStrings, narrowed to 16 bits, so a reader needs the
// same list in the same order. changedMask follows it, which for effective options is the mask
// computeEffective worked out.
uint32_t RDSectionOptionsInstance::writePageRecord(CSRecordArchive& archive, const CSStringArray& pageStrings) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, PageRecordVersion, 2))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(pageStrings.indexOf(cssClass))))
        return status;
    if (uint32_t status = archive.writeDword(changedMask))
        return status;
    return archive.endRecord();
}

uint32_t RDSectionOptionsInstance::store(CSRecordArchive& archive)
{
    return storeValues(archive);
}

// Separate from store so that RDSectionOptions::store can nest this record inside its own without
// coming back to itself. serializeValues, writeValues and readValues are split off for the same
// use.
uint32_t RDSectionOptionsInstance::storeValues(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = walkValues(io, *this))
        return status;
    return archive.endRecord();
}

uint32_t RDSectionOptionsInstance::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // An older record leaves these two at their defaults.
    reserveMinimumPageFooter = 0;
    numericOption = 0;
    RecordFieldReader io{archive};
    if (uint32_t status = walkValues(io, *this))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSectionOptionsInstance::serialize(CSArchive& archive)
{
    return serializeValues(archive);
}

uint32_t RDSectionOptionsInstance::serializeValues(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, 0x501, version))
        return status;
    LegacyFieldReader io{archive};
    // The version decides where the walk stops: 0x501 includes freeFormPlacement, any other
    // accepted version ends at the background colour. Members after that point keep their present
    // values.
    return walkValues(io, *this, version == 0x501 ? ValuesThrough::FreeFormPlacement : ValuesThrough::BackColour);
}

uint32_t RDSectionOptionsInstance::writeOptionValues(CSArchive& archive)
{
    return writeValues(archive);
}

// Plain values refer to no formulas, so the manager is not needed here; the override in
// RDSectionOptions uses it.
uint32_t RDSectionOptionsInstance::readOptionValues(CSArchive& archive, RDFieldManagerInterface*)
{
    return readValues(archive);
}

uint32_t RDSectionOptionsInstance::writeValues(CSArchive& archive)
{
    LegacyFieldWriter io{archive};
    return walkValues(io, *this);
}

uint32_t RDSectionOptionsInstance::readValues(CSArchive& archive)
{
    LegacyFieldReader io{archive};
    return walkValues(io, *this);
}

// With m_deleteWhenUnused at 0, releaseUse never deletes this object, so whoever created it stays
// responsible for its lifetime.
RDSectionOptions::RDSectionOptions(uint32_t kind, int16_t header, int16_t section, int16_t areaReadOnlyFlag)
    : RDSectionOptionsInstance(kind, header, section)
{
    areaReadOnly = areaReadOnlyFlag;
    m_deleteWhenUnused = 0;
}

// The caller chooses whether the copy deletes itself after its last use. Formulas are duplicated,
// so the copy has slots of its own to release.
RDSectionOptions::RDSectionOptions(const RDSectionOptions& other, bool deleteWhenUnused)
    : RDSectionOptionsInstance(other)
{
    m_deleteWhenUnused = deleteWhenUnused ? 1 : 0;
    copyFormulasFrom(other);
}

RDSectionOptions::~RDSectionOptions()
{
    releaseFormulas();
}

// The check for self-assignment matters for the formulas: without it each slot would be replaced
// by a duplicate of itself. The delete flag of the target is left as it was.
RDSectionOptions& RDSectionOptions::operator=(const RDSectionOptions& other)
{
    if (this == &other)
        return *this;
    RDSectionOptionsInstance::operator=(other);
    copyFormulasFrom(other);
    return *this;
}

void RDSectionOptions::copyFormulasFrom(const RDSectionOptions& other)
{
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        setFormulaAt(slot, duplicateFormula(other.m_formulas[slot]));
}

void RDSectionOptions::releaseFormulas()
{
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        setFormulaAt(slot, nullptr);
}

// Maps a public formula id to its slot by its distance from PrintedFormula, so the ids must run in
// slot order. An id outside the range gives -1, which the getter answers with null and the setter
// ignores.
int32_t RDSectionOptions::slotOfId(int32_t id)
{
    if (id < PrintedFormula || id > BackColourFormula)
        return -1;
    return id - PrintedFormula;
}

RDFieldDefinitionInterface* RDSectionOptions::getConditionFormula(int32_t id) const
{
    int32_t slot = slotOfId(id);
    return slot < 0 ? nullptr : m_formulas[slot];
}

void RDSectionOptions::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    int32_t slot = slotOfId(id);
    if (slot >= 0)
        setFormulaAt(slot, formula);
}

RDFieldDefinitionInterface* RDSectionOptions::getFormulaAt(int32_t slot) const
{
    return slot >= 0 && slot < FormulaCount ? m_formulas[slot] : nullptr;
}

// The slots are filled and emptied through here, so that AssignFieldDefinitionRef sees both the
// old and the new formula with this object as the holder. The exception is update, which clears
// them directly. An index out of range is ignored.
void RDSectionOptions::setFormulaAt(int32_t slot, RDFieldDefinitionInterface* formula)
{
    if (slot < 0 || slot >= FormulaCount)
        return;
    AssignFieldDefinitionRef(m_formulas[slot], formula, this, 0);
}

// Counts a formula even if its text is empty, unlike hasFormulaText. Such a slot is enough to make
// computeEffective run its evaluation.
bool RDSectionOptions::hasFormulas() const
{
    for (RDFieldDefinitionInterface* formula : m_formulas) {
        if (formula)
            return true;
    }
    return false;
}

bool RDSectionOptions::hasFormulaText(int32_t id) const
{
    RDFieldDefinitionInterface* formula = getConditionFormula(id);
    return formula && !formula->getFormulaText().IsEmpty();
}

// The answer holds for all data only if no formula text can override the flag. With flag 0 and a
// formula text, both this and isCertainlyOn return false, meaning that the value is known only
// after evaluation.
bool RDSectionOptions::isCertainlyOff(int16_t flag, int32_t id) const
{
    return flag == 0 && !hasFormulaText(id);
}

bool RDSectionOptions::isCertainlyOn(int16_t flag, int32_t id) const
{
    return flag == 1 && !hasFormulaText(id);
}

// On hint 2 every slot that holds the sender is emptied, as the same formula may sit in more than
// one. The pointers are cleared directly and not through setFormulaAt, and the base class is told
// afterwards in any case.
void RDSectionOptions::update(CSObject* sender, int32_t hint, void* data)
{
    if (hint == 2) {
        for (RDFieldDefinitionInterface*& formula : m_formulas) {
            if (formula == sender)
                formula = nullptr;
        }
    }
    RDSectionOptionsInstance::update(sender, hint, data);
}

// The outer record encloses the complete values record and then the formula references; readRecord
// has to go through them in the same order.
uint32_t RDSectionOptions::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    if (uint32_t status = storeValues(archive))
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = walkFormulas(io, *this, nullptr))
        return status;
    return archive.endRecord();
}

uint32_t RDSectionOptions::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    // The qualified call reads the nested values record; an unqualified one would start this
    // method again.
    if (uint32_t status = RDSectionOptionsInstance::readRecord(archive))
        return status;
    RecordFieldReader io{archive};
    if (uint32_t status = walkFormulas(io, *this, nullptr))
        return status;
    return archive.endRecordRead();
}

uint32_t RDSectionOptions::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeValues(archive))
        return status;
    // A second version stands between the values and the formulas. It has to be consumed even
    // though it selects nothing here, or the first object would be read from the wrong position.
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    // This form holds only the first ten formulas, so slots 10 and 11 are left as they were.
    for (int32_t slot = 0; slot < 10; ++slot) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readObjectSafe(nullptr, object))
            return status;
        auto* formula = RDFieldDefinitionInterface::ofKind(dynamic_cast<RDFieldDefinitionInterface*>(object),
            RDFieldDefinitionInterface::FormulaKind);
        // A null object is a valid empty slot. An object that is no formula is discarded and ends
        // the load with BadVersion; the slots filled before it stay filled.
        if (object && !formula) {
            archive.discardWrongObject(object);
            return ReportError(Status::BadVersion);
        }
        setFormulaAt(slot, formula);
        if (formula)
            formula->setName(kFormulaNames[slot]);
    }
    return 0;
}

uint32_t RDSectionOptions::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = writeValues(archive))
        return status;
    LegacyFieldWriter io{archive};
    return walkFormulas(io, *this, nullptr);
}

uint32_t RDSectionOptions::readOptionValues(CSArchive& archive, RDFieldManagerInterface* manager)
{
    if (uint32_t status = readValues(archive))
        return status;
    LegacyFieldReader io{archive};
    return walkFormulas(io, *this, manager);
}

namespace {

// The slots of the twelve formulas, in the formula table's order.
enum FormulaSlot : int32_t {
    // The values start at 0 and serve as indexes into kFormulaNames, m_formulas and
    // BooleanOptions::values. The nine booleans must stay first, because computeEffective and
    // getDefaultValue recognise them by `slot <= UnderlaySlot`.
    SuppressSlot,
    HideSlot,
    NewPageBeforeSlot,
    NewPageAfterSlot,
    KeepTogetherSlot,
    SuppressBlankSlot,
    ResetPageNumberSlot,
    PrintAtBottomSlot,
    UnderlaySlot,
    BackColourSlot,
    NumericOptionSlot,
    CssClassSlot,
};

// The boolean options in slot order from the suppress value to underlay;
// the first two hold the suppress and hide values, the negations of
// `visible` and `showArea`, which is what their formulas compute.
struct BooleanOptions {
    std::array<int16_t, 9> values;

    // The initialisers must follow the slot order. An option set with visible 1 and showArea 0
    // gives values[0] = 0 and values[1] = 1.
    explicit BooleanOptions(const RDSectionOptionsInstance& options)
        : values{static_cast<int16_t>(options.visible == 0), static_cast<int16_t>(options.showArea == 0),
              options.newPageBefore, options.newPageAfter, options.keepTogether, options.suppressBlankSection,
              options.resetPageNumberAfter, options.printAtBottomOfPage, options.underlaySection}
    {
    }

    // Undoes the negation of the constructor, so a suppress value of 1 is stored as visible 0. Any
    // nonzero result counts as true for these two.
    void storeInto(RDSectionOptionsInstance& options) const
    {
        options.setVisible(values[SuppressSlot] ? 0 : 1);
        options.setShowArea(values[HideSlot] ? 0 : 1);
        options.setNewPageBefore(values[NewPageBeforeSlot]);
        options.setNewPageAfter(values[NewPageAfterSlot]);
        options.setKeepTogether(values[KeepTogetherSlot]);
        options.setSuppressBlankSection(values[SuppressBlankSlot]);
        options.setResetPageNumberAfter(values[ResetPageNumberSlot]);
        options.setPrintAtBottomOfPage(values[PrintAtBottomSlot]);
        options.setUnderlaySection(values[UnderlaySlot]);
    }
};

// Sets one bit for each compared option whose effective value differs from the design value, and
// returns 0 if none does. If only visible went from 1 to 0, the mask is VisibleChanged alone.
uint32_t changedOptions(const RDSectionOptionsInstance& effective, const RDSectionOptionsInstance& design)
{
    using Instance = RDSectionOptionsInstance;
    uint32_t mask = 0;
    const auto mark = [&mask](bool differs, uint32_t bit) { mask |= differs ? bit : 0; };
    mark(effective.visible != design.visible, Instance::VisibleChanged);
    mark(effective.newPageBefore != design.newPageBefore, Instance::NewPageBeforeChanged);
    mark(effective.newPageAfter != design.newPageAfter, Instance::NewPageAfterChanged);
    mark(effective.keepTogether != design.keepTogether, Instance::KeepTogetherChanged);
    mark(effective.suppressBlankSection != design.suppressBlankSection, Instance::SuppressBlankChanged);
    mark(effective.resetPageNumberAfter != design.resetPageNumberAfter, Instance::ResetPageNumberChanged);
    mark(effective.printAtBottomOfPage != design.printAtBottomOfPage, Instance::PrintAtBottomChanged);
    mark(effective.underlaySection != design.underlaySection, Instance::UnderlayChanged);
    mark(effective.backColour != design.backColour, Instance::BackColourChanged);
    mark(effective.numericOption != design.numericOption, Instance::NumericOptionChanged);
    mark(effective.cssClass != design.cssClass, Instance::CssClassChanged);
    mark(effective.relativePositions != design.relativePositions, Instance::RelativePositionsChanged);
    return mask;
}

// The design value a formula of the options reads as its default, made for
// one evaluation; the formula services use it during the call only.
class OptionDefault final : public FormulaDefaultValue {
public:
    // Takes the bytes at once, so the source value need not outlive the constructor. Reference
    // counting does nothing because the object lives on the stack of computeEffective; a pointer
    // kept beyond the evaluation would dangle.
    explicit OptionDefault(const FormulaValue& value) : m_bytes(FormulaValueBytes(value)) {}
    void addRef() override {}
    void release() override {}
    uint32_t getValue(std::vector<uint8_t>& bytes) const override
    {
        if (m_bytes.empty())
            return ReportError(Status::NotSupported);
        bytes = m_bytes;
        return 0;
    }

private:
    // Empty when the value gave no bytes, which getValue reports as NotSupported.
    std::vector<uint8_t> m_bytes;
};

// The section-level slots and the area-level ones (the numeric option and
// the CSS class count with the area).
constexpr FormulaSlot kSectionLevelSlots[] = {SuppressSlot, SuppressBlankSlot, KeepTogetherSlot, UnderlaySlot,
    BackColourSlot};
// Together the two lists name each of the twelve slots once, so splitUnionOptions leaves every
// formula on exactly one side. A new slot must go into one of them.
constexpr FormulaSlot kAreaLevelSlots[] = {HideSlot, NewPageBeforeSlot, NewPageAfterSlot, ResetPageNumberSlot,
    PrintAtBottomSlot, NumericOptionSlot, CssClassSlot};

} // namespace

// Gives the design value in the form a formula works with. Suppress and hide are negated, so
// visible 1 reads as false in slot 0, and numbers are multiplied by 100, so a numericOption of 5
// becomes 500. A slot outside the table yields an empty value.
FormulaValue RDSectionOptions::getDefaultValue(int32_t slot) const
{
    if (slot >= SuppressSlot && slot <= UnderlaySlot)
        return FormulaValue::ofBoolean(BooleanOptions(*this).values[slot] != 0);
    switch (slot) {
    case BackColourSlot:
        return FormulaValue::ofNumber(static_cast<double>(backColour) * 100);
    case NumericOptionSlot:
        return FormulaValue::ofNumber(static_cast<double>(numericOption) * 100);
    case CssClassSlot:
        return FormulaValue::ofText(cssClass);
    default:
        return FormulaValue();
    }
}

// Yields either these design options themselves or a newly allocated instance, so a caller must
// not change the result or assume that it is a separate object. On failure `result` stays null and
// the status is returned.
uint32_t RDSectionOptions::computeEffective(FormulaDataSource* context, RDSectionOptionsInstance*& result) const
{
    result = nullptr;
    if (!context || !hasFormulas()) {
        result = const_cast<RDSectionOptions*>(this);
        return 0;
    }
    // Copies only the base part: the new object has the values but no formula slots. Until release
    // is called, the unique_ptr frees it on every early return.
    std::unique_ptr<RDSectionOptionsInstance> effective(new (std::nothrow) RDSectionOptionsInstance(*this));
    if (!effective)
        return ReportError(Status::MemoryFull);
    // The evaluation works on values of its own: the suppress and hide
    // values are negated here, never in these design options.
    BooleanOptions booleans(*this);
    uint32_t colour = backColour;
    int32_t numeric = numericOption;
    CString css = cssClass;
    // A slot without a formula is skipped and so keeps its design value. The first slot that fails
    // to evaluate or convert ends the whole computation.
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        const RDFieldDefinitionInterface* formula = m_formulas[slot];
        if (!formula)
            continue;
        OptionDefault defaultValue(getDefaultValue(slot));
        FormulaValue value;
        uint32_t status = GetFormulaServices().evaluateFormula(*formula, context, &defaultValue, 0, 0, value);
        if (status)
            return status;
        // The slot decides the type its result is converted to. The converters also receive the
        // default value, and write into the local variables, so a failed conversion never reaches
        // the design options.
        if (slot <= UnderlaySlot) {
            uint16_t flag = 0;
            status = ConditionResultAsFlag(*formula, value, &defaultValue, flag);
            booleans.values[slot] = static_cast<int16_t>(flag);
        } else if (slot == BackColourSlot) {
            status = ConditionResultAsDword(*formula, value, &defaultValue, colour);
        } else if (slot == NumericOptionSlot) {
            status = ConditionResultAsLong(*formula, value, &defaultValue, numeric);
        } else {
            status = ConditionResultAsString(*formula, value, &defaultValue, css);
        }
        if (status)
            return status;
    }
    booleans.storeInto(*effective);
    effective->setBackColour(colour);
    effective->setNumericOption(numeric);
    effective->setCssClass(css);
    // Must come after all the setters, since it compares the finished values. It also replaces the
    // mask that was copied along with the design options.
    effective->changedMask = changedOptions(*effective, *this);
    result = effective.release();
    return 0;
}

// Hands over all twelve slots in order, the empty ones included.
void RDSectionOptions::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas) const
{
    for (RDFieldDefinitionInterface* formula : m_formulas)
        VisitFieldDefinition(formula, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

// Starts as a full copy of the area's options and lays the section-level values and formulas of
// the section over it. Page breaks, page number reset, numeric option, CSS class and the lock
// flags therefore remain the area's.
RDAreaSectionUnionOptions::RDAreaSectionUnionOptions(const RDSectionOptions& areaOptions,
    const RDSectionOptions& sectionOptions)
    : RDSectionOptions(areaOptions)
{
    visible = sectionOptions.visible;
    suppressBlankSection = sectionOptions.suppressBlankSection;
    keepTogether = sectionOptions.keepTogether;
    underlaySection = sectionOptions.underlaySection;
    backColour = sectionOptions.backColour;
    // The section's formulas are duplicated, so the union can be edited without touching them. An
    // empty slot in the section also clears the one copied from the area.
    for (FormulaSlot slot : kSectionLevelSlots)
        setFormulaAt(slot, duplicateFormula(sectionOptions.getFormulaAt(slot)));
    freeFormPlacement = sectionOptions.freeFormPlacement;
    relativePositions = sectionOptions.isRelativePositions() ? 1 : 0;
}

void splitUnionOptions(const RDAreaSectionUnionOptions& unionOptions, RDSectionOptions& areaOptions,
    RDSectionOptions& sectionOptions)
{
    // Both sides first receive everything, with duplicated formulas of their own; the steps below
    // then reset on each side what belongs to the other.
    areaOptions = unionOptions;
    sectionOptions = unionOptions;

    // The area gets neutral values for the section-level options, as they now live in the section.
    // If the union has visible 0, the area ends with 1 and the section keeps 0, so the state is
    // not applied twice.
    areaOptions.isSectionOptions = 0;
    areaOptions.setVisible(1);
    areaOptions.setSuppressBlankSection(0);
    areaOptions.setKeepTogether(0);
    areaOptions.setUnderlaySection(0);
    areaOptions.setBackColour(RDSectionOptionsInstance::NoColour);
    areaOptions.setRelativePositions(0);
    for (FormulaSlot slot : kSectionLevelSlots)
        areaOptions.setFormulaAt(slot, nullptr);

    // The reverse for the section: the area-level options go back to neutral and their formulas
    // are dropped, so a page break set in the union remains with the area only.
    sectionOptions.isSectionOptions = 1;
    sectionOptions.setShowArea(1);
    sectionOptions.setNewPageBefore(0);
    sectionOptions.setNewPageAfter(0);
    sectionOptions.setResetPageNumberAfter(0);
    sectionOptions.setPrintAtBottomOfPage(0);
    sectionOptions.setNumericOption(0);
    sectionOptions.setCssClass(CString());
    for (FormulaSlot slot : kAreaLevelSlots)
        sectionOptions.setFormulaAt(slot, nullptr);
}

// Moves the options from source to target. Without the check for the same object, the final reset
// would wipe out the values that were to be kept.
void transferPageBreakAfterOptions(RDSectionOptions& target, RDSectionOptions& source)
{
    if (&target == &source)
        return;
    target.setNewPageAfter(source.newPageAfter);
    target.setResetPageNumberAfter(source.resetPageNumberAfter);
    for (FormulaSlot slot : {NewPageAfterSlot, ResetPageNumberSlot}) {
        // The formula itself moves, without being duplicated. The target takes it before the
        // source lets go, so it always has a holder during the move.
        target.setFormulaAt(slot, source.getFormulaAt(slot));
        source.setFormulaAt(slot, nullptr);
    }
    source.setNewPageAfter(0);
    source.setResetPageNumberAfter(0);
}

// Compares without regard to case and returns the position in this list, which is not the slot
// number: "PrintAtBottomOfPage" gives 1, while its slot is 7. `kind` is left unchanged for an
// unknown name.
HRESULT SectionConditionFormulaKindFromName(const CString& name, int32_t& kind)
{
    static constexpr const char16_t* kNames[] = {u"Suppress", u"PrintAtBottomOfPage", u"NewPageAfter",
        u"NewPageBefore", u"KeepTogether", u"SuppressIfBlank", u"ResetPageNumberAfter", u"UnderlaySection",
        u"BackColor", u"ShowArea"};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kNames)); ++i) {
        if (name.CompareNoCase(kNames[i]) == 0) {
            kind = i;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

uint32_t saveSectionOptions(RDSectionOptions& options, CSMemFile& file)
{
    CSArchive archive(&file, CArchive::store, 4096);
    if (uint32_t status = options.writeOptionValues(archive))
        return status;
    // The archive buffers its output, so closing it is what brings the last bytes into the file,
    // and its status is part of the result.
    return RecordFormat::closeArchive(archive);
}

// Reads back what saveSectionOptions wrote, from the file's current position; nothing here rewinds
// it. The caller owns the returned object, and gets null if memory or any part of the read fails.
RDSectionOptions* restoreSectionOptions(CSMemFile& file, RDFieldManagerInterface* manager)
{
    CSArchive archive(&file, CArchive::load, 4096);
    // The zero arguments are placeholders: the codes and flags derived from them are overwritten
    // by the stored values.
    std::unique_ptr<RDSectionOptions> options(new (std::nothrow) RDSectionOptions(0, 0, 0, 0));
    if (!options || options->readOptionValues(archive, manager) != 0)
        return nullptr;
    return options.release();
}
