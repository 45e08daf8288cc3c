/*
 * Holds the options of an area or section as plain values and, in the derived class, twelve
 * formula slots that can stand beside them. The values travel in three layouts: tagged records
 * (store and readRecord), a load-only legacy form (serialize), and an unframed sequence
 * (writeOptionValues and readOptionValues). In each layout the values come first and the formulas
 * after them, so the derived methods run the base part before their own. The layouts carry no
 * field names, which makes the order of the reads and writes the format itself. Formula slots are
 * set through setFormulaAt, except when update clears a slot whose formula is going away.
 */
#include "report/RDSectionOptions.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/RDFieldDefinitionInterface.h"
#include "report/RDFieldManagerInterface.h"
#include "report/RDReportDefinition.h"
#include "report/RecordFormat.h"

IMPLEMENT_DYNCREATE(RDSectionOptionsInstance, CSObject)
IMPLEMENT_DYNCREATE(RDSectionOptions, RDSectionOptionsInstance)

namespace {

// The field names of the twelve slots' formulas; slot 10 has none.
constexpr const char16_t* kFormulaNames[RDSectionOptions::FormulaCount] = {u"Section_Visibility", u"Show_Area",
    u"New_Page_Before", u"New_Page_After", u"Keep_Area_Or_Section_Together", u"Suppress_Blank_Section",
    u"Reset_Page_N_After", u"Print_At_Bottom_Of_Page", u"Underlay_Section", u"Section_Back_Color", nullptr,
    u"Css_Class_Text"};

// Keeps the low three bytes of a colour: 0x12345678 becomes 0x00345678. NoColour is tested before
// the mask, so that this marker comes through unchanged.
uint32_t clearColourTop(uint32_t colour)
{
    return colour == RDSectionOptionsInstance::NoColour ? colour : (colour & 0x00FFFFFF);
}

// A new formula with the same text and syntax in the same field manager;
// the formula itself when it has no manager to make one in.
RDFieldDefinitionInterface* duplicateFormula(RDFieldDefinitionInterface* formula)
{
    // Null stays null. A formula without a manager is returned itself, so source and copy then
    // refer to the same object.
    if (!formula || !formula->getFieldManagerInterface())
        return formula;
    RDFieldDefinitionInterface* copy = nullptr;
    // If the manager cannot create the field the result is null, and the copy ends up with an
    // empty slot and no error.
    if (formula->getFieldManagerInterface()->createFormulaField(formula->getName(), copy, formula->getUseKind()) != 0)
        return nullptr;
    copy->setFormulaText(formula->getFormulaText(), formula->getSyntax());
    return copy;
}

} // namespace

// The defaults follow from the three arguments. Kind 1 with header 0 and section 0 starts with
// newPageAfter, keepTogether and printAtBottomOfPage at 1; kind 2 with header 1 and section 0
// starts with newPageBefore alone. With section 1 only keepTogether is set, whatever the kind.
RDSectionOptionsInstance::RDSectionOptionsInstance(uint32_t kind, int16_t header, int16_t section)
    : areaPairKind(kind), isHeader(header), isSectionOptions(section),
      newPageBefore(kind == 2 && header == 1 && section == 0 ? 1 : 0),
      newPageAfter((kind == 1 || kind == 2) && header == 0 && section == 0 ? 1 : 0),
      keepTogether(kind == 1 || section == 1 ? 1 : 0),
      printAtBottomOfPage(kind == 1 && header == 0 && section == 0 ? 1 : 0)
{
}

// The base is built afresh instead of being copied from `other`; the values then come through the
// assignment. Unlike an assignment, a constructed copy starts with numericOption 0.
RDSectionOptionsInstance::RDSectionOptionsInstance(const RDSectionOptionsInstance& other) : CSObject()
{
    *this = other;
    numericOption = 0;
}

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
    // This value is set, not copied: a source with 0 still gives a target with 1.
    freeFormPlacement = 1;
    reserveMinimumPageFooter = other.reserveMinimumPageFooter;
    readOnly = other.readOnly;
    areaReadOnly = other.areaReadOnly;
    spareFlag1 = other.spareFlag1;
    spareFlag2 = other.spareFlag2;
    relativePositions = other.relativePositions;
    changedMask = other.changedMask;
    cssClass = other.cssClass;
    return *this;
}

// The work sits in storeValues so that RDSectionOptions::store can nest this record inside its own
// without calling itself.
uint32_t RDSectionOptionsInstance::store(CSRecordArchive& archive)
{
    return storeValues(archive);
}

uint32_t RDSectionOptionsInstance::storeValues(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writePackedWord(areaPairKind))
        return status;
    // The order of this list is the order in the record. It must stay the same as in readRecord,
    // because the flags are told apart by position only.
    const int16_t flags[] = {isHeader, isSectionOptions, visible, showArea, newPageBefore, newPageAfter, keepTogether,
        suppressBlankSection, resetPageNumberAfter, printAtBottomOfPage, underlaySection};
    for (int16_t flag : flags) {
        if (uint32_t status = archive.writeShort(flag))
            return status;
    }
    if (uint32_t status = archive.writeDword(backColour))
        return status;
    if (uint32_t status = archive.writeShort(freeFormPlacement))
        return status;
    if (uint32_t status = archive.writeShort(reserveMinimumPageFooter))
        return status;
    if (uint32_t status = archive.writeLong(numericOption))
        return status;
    if (uint32_t status = archive.writeString(cssClass))
        return status;
    if (uint32_t status = archive.writeShort(spareFlag1))
        return status;
    if (uint32_t status = archive.writeShort(spareFlag2))
        return status;
    if (uint32_t status = archive.writeShort(relativePositions))
        return status;
    return archive.endRecord();
}

// Reads what storeValues writes. Values are assigned as they arrive, so an error part of the way
// leaves the object with a mixture of new and old ones.
uint32_t RDSectionOptionsInstance::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    uint32_t kind = 0;
    if (uint32_t status = archive.readPackedWord(kind))
        return status;
    areaPairKind = kind;
    int16_t* flags[] = {&isHeader, &isSectionOptions, &visible, &showArea, &newPageBefore, &newPageAfter,
        &keepTogether, &suppressBlankSection, &resetPageNumberAfter, &printAtBottomOfPage, &underlaySection};
    for (int16_t* flag : flags) {
        if (uint32_t status = archive.readShort(*flag))
            return status;
    }
    uint32_t colour = 0;
    if (uint32_t status = archive.readDword(colour))
        return status;
    backColour = clearColourTop(colour);
    if (uint32_t status = archive.readShort(freeFormPlacement))
        return status;
    // The fields from here on may be missing from a shorter record. These two are then 0, while
    // cssClass and the three later flags keep what the object held before.
    reserveMinimumPageFooter = 0;
    numericOption = 0;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readShort(reserveMinimumPageFooter))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readLong(numericOption))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readString(cssClass))
            return status;
    }
    // The check before each flag lets the record end between any two of them: one that ends after
    // spareFlag1 leaves spareFlag2 and relativePositions as they were.
    int16_t* later[] = {&spareFlag1, &spareFlag2, &relativePositions};
    for (int16_t* flag : later) {
        if (archive.bytesLeftInRecord() == 0)
            break;
        if (uint32_t status = archive.readShort(*flag))
            return status;
    }
    // Closing the record comes last, since bytesLeftInRecord has to refer to this record until
    // then.
    return archive.endRecordRead();
}

uint32_t RDSectionOptionsInstance::serialize(CSArchive& archive)
{
    return serializeValues(archive);
}

// Only loads: requireLoading turns an archive opened for storing into an error before anything is
// read.
uint32_t RDSectionOptionsInstance::serializeValues(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::requireLoading(archive))
        return status;
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive, 0x501, version))
        return status;
    int16_t kind = 0;
    if (uint32_t status = archive.readShortSafe(kind))
        return status;
    // The 16-bit kind is widened with its sign, so a stored -1 becomes 0xFFFFFFFF and not
    // 0x0000FFFF.
    areaPairKind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    int16_t* flags[] = {&isHeader, &isSectionOptions, &visible, &showArea, &newPageBefore, &newPageAfter,
        &keepTogether, &suppressBlankSection, &resetPageNumberAfter, &printAtBottomOfPage, &underlaySection};
    for (int16_t* flag : flags) {
        if (uint32_t status = archive.readShortSafe(*flag))
            return status;
    }
    uint32_t colour = 0;
    if (uint32_t status = archive.readDwordSafe(colour))
        return status;
    backColour = clearColourTop(colour);
    // Only version 0x501 has freeFormPlacement at the end. For another accepted version the member
    // keeps its value, and reading on would take bytes of whatever follows.
    if (version == 0x501)
        return archive.readShortSafe(freeFormPlacement);
    return 0;
}

uint32_t RDSectionOptionsInstance::writeOptionValues(CSArchive& archive)
{
    return writeValues(archive);
}

// The manager is not needed for plain values; the derived override uses it to find its formulas.
uint32_t RDSectionOptionsInstance::readOptionValues(CSArchive& archive, RDFieldManagerInterface*)
{
    return readValues(archive);
}

// Writes neither a tag nor a length, so a reader cannot tell where the values end. A field added
// here has to be added to readValues at the same position.
uint32_t RDSectionOptionsInstance::writeValues(CSArchive& archive)
{
    // Only the low 16 bits are kept. With the sign extension in readValues, 0xFFFFFFFF is written
    // as -1 and comes back as 0xFFFFFFFF.
    if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(areaPairKind)))
        return status;
    const int16_t flags[] = {isHeader, isSectionOptions, visible, showArea, newPageBefore, newPageAfter, keepTogether,
        suppressBlankSection, resetPageNumberAfter, printAtBottomOfPage, underlaySection};
    for (int16_t flag : flags) {
        if (uint32_t status = archive.writeShortSafe(flag))
            return status;
    }
    if (uint32_t status = archive.writeDwordSafe(backColour))
        return status;
    if (uint32_t status = archive.writeShortSafe(freeFormPlacement))
        return status;
    if (uint32_t status = archive.writeShortSafe(reserveMinimumPageFooter))
        return status;
    if (uint32_t status = archive.writeLongSafe(numericOption))
        return status;
    if (uint32_t status = archive.writeStringSafe(cssClass))
        return status;
    if (uint32_t status = archive.writeShortSafe(spareFlag1))
        return status;
    if (uint32_t status = archive.writeShortSafe(spareFlag2))
        return status;
    return archive.writeShortSafe(relativePositions);
}

// Expects the full sequence of writeValues. Unlike readRecord it has no optional tail, so input
// that ends early is left to the archive's read calls to report.
uint32_t RDSectionOptionsInstance::readValues(CSArchive& archive)
{
    int16_t kind = 0;
    if (uint32_t status = archive.readShortSafe(kind))
        return status;
    areaPairKind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    int16_t* flags[] = {&isHeader, &isSectionOptions, &visible, &showArea, &newPageBefore, &newPageAfter,
        &keepTogether, &suppressBlankSection, &resetPageNumberAfter, &printAtBottomOfPage, &underlaySection};
    for (int16_t* flag : flags) {
        if (uint32_t status = archive.readShortSafe(*flag))
            return status;
    }
    uint32_t colour = 0;
    if (uint32_t status = archive.readDwordSafe(colour))
        return status;
    backColour = clearColourTop(colour);
    if (uint32_t status = archive.readShortSafe(freeFormPlacement))
        return status;
    if (uint32_t status = archive.readShortSafe(reserveMinimumPageFooter))
        return status;
    if (uint32_t status = archive.readLongSafe(numericOption))
        return status;
    if (uint32_t status = archive.readStringSafe(cssClass))
        return status;
    int16_t* later[] = {&spareFlag1, &spareFlag2, &relativePositions};
    for (int16_t* flag : later) {
        if (uint32_t status = archive.readShortSafe(*flag))
            return status;
    }
    return 0;
}

RDSectionOptions::RDSectionOptions(uint32_t kind, int16_t header, int16_t section, int16_t areaReadOnlyFlag)
    : RDSectionOptionsInstance(kind, header, section)
{
    areaReadOnly = areaReadOnlyFlag;
}

// deleteWhenUnused comes from the argument and not from `other`. The formulas are duplicated where
// they have a manager, so that later changes to the copy's formula texts do not reach the source.
RDSectionOptions::RDSectionOptions(const RDSectionOptions& other, bool deleteWhenUnused)
    : RDSectionOptionsInstance(other), m_deleteWhenUnused(deleteWhenUnused ? 1 : 0)
{
    copyFormulasFrom(other);
}

// Gives up the slots while this object still exists, because the reference helper is passed `this`
// along with each slot.
RDSectionOptions::~RDSectionOptions()
{
    releaseFormulas();
}

RDSectionOptions& RDSectionOptions::operator=(const RDSectionOptions& other)
{
    // Without this test a self-assignment would replace each managed formula by a new duplicate of
    // itself.
    if (this == &other)
        return *this;
    RDSectionOptionsInstance::operator=(other);
    copyFormulasFrom(other);
    return *this;
}

void RDSectionOptions::copyFormulasFrom(const RDSectionOptions& other)
{
    // Empty slots are copied too: a null in `other` clears the slot here, so no formula of the old
    // state is left.
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        setFormulaAt(slot, duplicateFormula(other.m_formulas[slot]));
}

void RDSectionOptions::releaseFormulas()
{
    for (int32_t slot = 0; slot < FormulaCount; ++slot)
        setFormulaAt(slot, nullptr);
}

// Maps a formula id to its slot by its distance from PrintedFormula, which is slot 0 itself. This
// relies on the ids up to BackColourFormula being consecutive and in slot order. An id outside
// that range gives -1, which the getter answers with null and the setter ignores.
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

void RDSectionOptions::setFormulaAt(int32_t slot, RDFieldDefinitionInterface* formula)
{
    if (slot < 0 || slot >= FormulaCount)
        return;
    // The helper replaces the reference in the slot on behalf of this object. Writing the pointer
    // directly would bypass that, which only update does, for a formula that is going away.
    AssignFieldDefinitionRef(m_formulas[slot], formula, this, 0);
}

bool RDSectionOptions::hasFormulas() const
{
    for (RDFieldDefinitionInterface* formula : m_formulas) {
        if (formula)
            return true;
    }
    return false;
}

// A formula with an empty text counts as no formula, so the plain flag alone decides then.
bool RDSectionOptions::hasFormulaText(int32_t id) const
{
    RDFieldDefinitionInterface* formula = getConditionFormula(id);
    return formula && !formula->getFormulaText().IsEmpty();
}

// Certain means that no formula text can change the answer: flag 0 without a text is true, flag 0
// with a text is false. A false here does not mean that the option is on.
bool RDSectionOptions::isCertainlyOff(int16_t flag, int32_t id) const
{
    return flag == 0 && !hasFormulaText(id);
}

// Tests for exactly 1. A flag of 2 is therefore neither certainly on nor certainly off.
bool RDSectionOptions::isCertainlyOn(int16_t flag, int32_t id) const
{
    return flag == 1 && !hasFormulaText(id);
}

void RDSectionOptions::update(CSObject* sender, int32_t hint, void* data)
{
    // Hint 2 tells that the sender is going away. The slots are nulled directly, since the formula
    // needs no release any more, and the loop runs on after a match because one formula may sit in
    // several slots.
    if (hint == 2) {
        for (RDFieldDefinitionInterface*& formula : m_formulas) {
            if (formula == sender)
                formula = nullptr;
        }
    }
    RDSectionOptionsInstance::update(sender, hint, data);
}

uint32_t RDSectionOptions::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 2))
        return status;
    // The base values form a complete record of their own inside this one, and readRecord expects
    // them before the references.
    if (uint32_t status = storeValues(archive))
        return status;
    // Empty slots are stored as well, since a reference is matched to its slot only by its
    // position.
    for (RDFieldDefinitionInterface* formula : m_formulas) {
        if (uint32_t status = RDFieldManagerInterface::storeReference(formula, archive))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDSectionOptions::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = RDSectionOptionsInstance::readRecord(archive))
        return status;
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        // Slots 10 and 11 may be missing. A record with ten references ends the loop here, and
        // these two slots keep what they held.
        if (slot >= 10 && archive.bytesLeftInRecord() == 0)
            break;
        RDFieldDefinitionInterface* field = nullptr;
        if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
            return status;
        // A field of another kind becomes null here and so empties the slot without an error.
        auto* formula = RDFieldDefinitionInterface::ofKind(field, RDFieldDefinitionInterface::FormulaKind);
        setFormulaAt(slot, formula);
        // The name is set from the slot, whatever the stored one was: a formula in slot 2 becomes
        // New_Page_Before. Slot 10 has no name in the table, so its formula keeps its own.
        if (formula && kFormulaNames[slot])
            formula->setName(kFormulaNames[slot]);
    }
    return archive.endRecordRead();
}

uint32_t RDSectionOptions::serialize(CSArchive& archive)
{
    if (uint32_t status = serializeValues(archive))
        return status;
    // The base part has already read a version of its own; this second one belongs to the formula
    // part and has to be consumed before the objects.
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    for (int32_t slot = 0; slot < 10; ++slot) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readObjectSafe(nullptr, object))
            return status;
        auto* formula = RDFieldDefinitionInterface::ofKind(dynamic_cast<RDFieldDefinitionInterface*>(object),
            RDFieldDefinitionInterface::FormulaKind);
        // A null object is a valid empty slot. An object that is not a formula fails the load with
        // BadVersion.
        if (object && !formula) {
            delete object;
            return ReportError(Status::BadVersion);
        }
        setFormulaAt(slot, formula);
        // No test for a missing name is needed, because slots 0 to 9 all have one.
        if (formula)
            formula->setName(kFormulaNames[slot]);
    }
    return 0;
}

uint32_t RDSectionOptions::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = writeValues(archive))
        return status;
    // A word, 1 or 0, precedes each slot, and only a 1 is followed by an identity. With one
    // formula in slot 2 the output is 0, 0, 1, the identity, and nine more zeros.
    for (RDFieldDefinitionInterface* formula : m_formulas) {
        if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(formula ? 1 : 0)))
            return status;
        if (formula) {
            if (uint32_t status = RDFieldManagerInterface::storeIdentity(formula, archive))
                return status;
        }
    }
    return 0;
}

uint32_t RDSectionOptions::readOptionValues(CSArchive& archive, RDFieldManagerInterface* manager)
{
    if (uint32_t status = readValues(archive))
        return status;
    for (int32_t slot = 0; slot < FormulaCount; ++slot) {
        uint16_t present = 0;
        if (uint32_t status = archive.readWordSafe(present))
            return status;
        // Stays null when the word was 0, so the assignment below clears a formula the slot held
        // before. The manager is what the stored identity is resolved with.
        RDFieldDefinitionInterface* field = nullptr;
        if (present) {
            if (uint32_t status = RDFieldManagerInterface::loadIdentity(manager, archive, field))
                return status;
        }
        setFormulaAt(slot, RDFieldDefinitionInterface::ofKind(field, RDFieldDefinitionInterface::FormulaKind));
    }
    return 0;
}
