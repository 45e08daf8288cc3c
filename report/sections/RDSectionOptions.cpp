#include "report/sections/RDSectionOptions.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_DYNCREATE(RDSectionOptionsInstance, CSObject)
IMPLEMENT_DYNCREATE(RDSectionOptions, RDSectionOptionsInstance)

namespace {

// The field names of the twelve slots' formulas; slot 10 has none.
constexpr const char16_t* kFormulaNames[RDSectionOptions::FormulaCount] = {u"Section_Visibility", u"Show_Area",
    u"New_Page_Before", u"New_Page_After", u"Keep_Area_Or_Section_Together", u"Suppress_Blank_Section",
    u"Reset_Page_N_After", u"Print_At_Bottom_Of_Page", u"Underlay_Section", u"Section_Back_Color", nullptr,
    u"Css_Class_Text"};

uint32_t clearColourTop(uint32_t colour)
{
    return colour == RDSectionOptionsInstance::NoColour ? colour : (colour & 0x00FFFFFF);
}

// A new formula with the same text and syntax in the same field manager;
// the formula itself when it has no manager to make one in.
RDFieldDefinitionInterface* duplicateFormula(RDFieldDefinitionInterface* formula)
{
    if (!formula || !formula->getFieldManagerInterface())
        return formula;
    RDFieldDefinitionInterface* copy = nullptr;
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
        if constexpr (Io::reads)
            options.areaPairKind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    }
    for (int16_t* flag : {&options.isHeader, &options.isSectionOptions, &options.visible, &options.showArea,
             &options.newPageBefore, &options.newPageAfter, &options.keepTogether, &options.suppressBlankSection,
             &options.resetPageNumberAfter, &options.printAtBottomOfPage, &options.underlaySection}) {
        if (uint32_t status = io.field(*flag))
            return status;
    }
    if (uint32_t status = io.field(options.backColour))
        return status;
    if constexpr (Io::reads)
        options.backColour = clearColourTop(options.backColour);
    if (through == ValuesThrough::BackColour)
        return 0;
    if (uint32_t status = io.field(options.freeFormPlacement))
        return status;
    if (through == ValuesThrough::FreeFormPlacement)
        return 0;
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
                continue;
            }
            if (slot >= 10 && !io.more())
                break;
            if (uint32_t status = RDFieldManagerInterface::loadReference(io.archive, read))
                return status;
        } else {
            uint16_t present = formula ? 1 : 0;
            if (uint32_t status = io.field(present))
                return status;
            if constexpr (!Io::reads) {
                if (uint32_t status = present ? RDFieldManagerInterface::storeIdentity(formula, io.archive) : 0)
                    return status;
                continue;
            }
            if (present) {
                if (uint32_t status = RDFieldManagerInterface::loadIdentity(manager, io.archive, read))
                    return status;
            }
        }
        formula = RDFieldDefinitionInterface::ofKind(read, RDFieldDefinitionInterface::FormulaKind);
        options.setFormulaAt(slot, formula);
        if (Io::record && formula && kFormulaNames[slot])
            formula->setName(kFormulaNames[slot]);
    }
    return 0;
}

} // namespace

RDSectionOptionsInstance::RDSectionOptionsInstance(uint32_t kind, int16_t header, int16_t section)
    : areaPairKind(kind), isHeader(header), isSectionOptions(section),
      newPageBefore(kind == 2 && header == 1 && section == 0 ? 1 : 0),
      newPageAfter((kind == 1 || kind == 2) && header == 0 && section == 0 ? 1 : 0),
      keepTogether(kind == 1 || section == 1 ? 1 : 0),
      printAtBottomOfPage(kind == 1 && header == 0 && section == 0 ? 1 : 0)
{
}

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

uint32_t RDSectionOptionsInstance::store(CSRecordArchive& archive)
{
    return storeValues(archive);
}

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
    return walkValues(io, *this, version == 0x501 ? ValuesThrough::FreeFormPlacement : ValuesThrough::BackColour);
}

uint32_t RDSectionOptionsInstance::writeOptionValues(CSArchive& archive)
{
    return writeValues(archive);
}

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

RDSectionOptions::RDSectionOptions(uint32_t kind, int16_t header, int16_t section, int16_t areaReadOnlyFlag)
    : RDSectionOptionsInstance(kind, header, section)
{
    areaReadOnly = areaReadOnlyFlag;
}

RDSectionOptions::RDSectionOptions(const RDSectionOptions& other, bool deleteWhenUnused)
    : RDSectionOptionsInstance(other), m_deleteWhenUnused(deleteWhenUnused ? 1 : 0)
{
    copyFormulasFrom(other);
}

RDSectionOptions::~RDSectionOptions()
{
    releaseFormulas();
}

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

bool RDSectionOptions::hasFormulaText(int32_t id) const
{
    RDFieldDefinitionInterface* formula = getConditionFormula(id);
    return formula && !formula->getFormulaText().IsEmpty();
}

bool RDSectionOptions::isCertainlyOff(int16_t flag, int32_t id) const
{
    return flag == 0 && !hasFormulaText(id);
}

bool RDSectionOptions::isCertainlyOn(int16_t flag, int32_t id) const
{
    return flag == 1 && !hasFormulaText(id);
}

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
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    for (int32_t slot = 0; slot < 10; ++slot) {
        CObject* object = nullptr;
        if (uint32_t status = archive.readObjectSafe(nullptr, object))
            return status;
        auto* formula = RDFieldDefinitionInterface::ofKind(dynamic_cast<RDFieldDefinitionInterface*>(object),
            RDFieldDefinitionInterface::FormulaKind);
        if (object && !formula) {
            delete object;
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
