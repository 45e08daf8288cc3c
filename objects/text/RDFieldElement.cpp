#include "objects/text/RDFieldElement.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSSharedMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/FieldSampleText.h"
#include "objects/text/TextReportAccess.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <new>

IMPLEMENT_SERIAL(RDFieldElement, RDParagraphElement, 0)

namespace {

constexpr uint16_t LegacyVersionWithExtra = 0x502;

// The three newest special fields, which older readers know as others.
bool isNewerSpecialField(const RDFieldDefinition* field)
{
    if (!field || !field->isSpecialVarField())
        return false;
    const uint32_t kind = static_cast<const RDSpecialVarFieldDefinition*>(field)->getSpecialKind();
    return kind >= RDFieldManager::FirstNewerSpecialKind && kind < RDFieldManager::SpecialKindCount;
}

} // namespace

using TextReportAccess::fieldManagerOf;

RDFieldElement::RDFieldElement() : m_fieldFormat(new (std::nothrow) RDFieldFormat) {}

RDFieldElement::RDFieldElement(RDFieldDefinition* field, const RDFontColour& fontColour, const RDFieldFormat& fieldFormat)
    : m_fieldFormat(new (std::nothrow) RDFieldFormat(fieldFormat))
{
    m_fontColour = new (std::nothrow) RDFontColour(fontColour, false);
    setFieldDefinition(field);
}

RDFieldElement::RDFieldElement(RDFieldDefinition* field, LogicalFont* font, uint32_t colour)
    : m_fieldFormat(new (std::nothrow) RDFieldFormat)
{
    m_fontColour = new (std::nothrow) RDFontColour(font, colour, false);
    setFieldDefinition(field);
    if (m_fieldFormat && field) {
        if (const VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings())
            defaults->applyDefaults(*m_fieldFormat, field->getValueType());
    }
}

RDFieldElement::~RDFieldElement()
{
    setFieldDefinition(nullptr);
    delete m_fieldFormat;
}

void RDFieldElement::update(CSObject* sender, int32_t hint, void* data)
{
    if (sender == m_field && hint == 2) {
        // The field goes: forget it before the paragraph hears of it.
        m_field = nullptr;
    }
    notifyDependents(hint, data);
}

CString RDFieldElement::getText() const
{
    if (!m_field)
        return CString(u"{}");
    if (GetDesignerOptions().showFieldNames)
        return u"{" + m_field->getShortName() + u"}";
    CString sample = FieldSampleText(m_field->getValueType(), m_field->getValueLength());
    return u"{" + CutToCharacters(sample, MaxSampleLength) + u"}";
}

uint32_t RDFieldElement::setSection(RDSection* section)
{
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    RDFieldManager* manager = fieldManagerOf(definition);
    if (!manager)
        return ReportError(Status::NotSupported);
    if (!m_field || !m_field->isSummaryField() || m_field->getGroupNumberOfSummary() < 0)
        return 0;
    RDAreaPair* areaPair = section->getAreaPair();
    if (m_field->getAreaPair() == areaPair)
        return 0;
    RDSummaryFieldDefinition* moved = nullptr;
    if (uint32_t status = manager->moveSummaryField(static_cast<RDSummaryFieldDefinition*>(m_field), areaPair, moved))
        return status;
    setFieldDefinition(moved);
    return 0;
}

void RDFieldElement::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
    bool includeFormatFormulas)
{
    RDParagraphElement::collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_fieldFormat)
        m_fieldFormat->visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    if (m_field)
        m_field->visitFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

void RDFieldElement::setFieldDefinition(RDFieldDefinition* field)
{
    AssignFieldDefinitionRef(m_field, field, this, 0);
}

void RDFieldElement::adoptFieldFormat(RDFieldFormat* format)
{
    if (format == m_fieldFormat)
        return;
    delete m_fieldFormat;
    m_fieldFormat = format;
}

bool RDFieldElement::applyDefaultFieldFormat()
{
    if (!m_field || !m_fieldFormat || !m_fieldFormat->isComplete()
        || !m_fieldFormat->getCommonFormat().getUseSystemDefaults())
        return false;
    const VDefaultFieldFormatSettings* defaults = GetDefaultFieldFormatSettings();
    if (!defaults)
        return false;
    defaults->applyDefaults(*m_fieldFormat, m_field->getValueType());
    return true;
}

void RDFieldElement::releaseReference()
{
    if (m_referenceCount > 0)
        --m_referenceCount;
    if (m_referenceCount == 0)
        delete this;
}

uint32_t RDFieldElement::store(CSRecordArchive& archive)
{
    if (!m_fieldFormat)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = RDFieldManager::storeReference(m_field, archive))
        return status;
    if (uint32_t status = archive.writeLong(0))
        return status;
    if (uint32_t status = archive.writeLong(m_characterSpacing))
        return status;
    if (uint32_t status = archive.writeShort(isNewerSpecialField(m_field) ? 1 : 0))
        return status;
    RDFieldManager* manager = m_field ? m_field->getFieldManager() : nullptr;
    if (uint32_t status = archive.writeWord(manager ? manager->getFieldIndex(m_field) : 65535))
        return status;
    if (uint32_t status = archive.writePackedWord(m_field ? m_field->getFieldKind() : 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = getFontColour().store(archive))
        return status;
    if (uint32_t status = m_fieldFormat->store(archive))
        return status;
    if (uint32_t status = archive.beginRecord(EndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDFieldElement::loadRecord(CSRecordArchive& archive)
{
    if (!m_fieldFormat)
        return ReportError(Status::MemoryFull);
    RDFieldDefinition* field = nullptr;
    if (uint32_t status = RDFieldManager::loadReference(archive, field))
        return status;
    int32_t reserved = 0;
    if (uint32_t status = archive.readLong(reserved))
        return status;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readLong(m_characterSpacing))
            return status;
    }
    if (archive.bytesLeftInRecord() > 0) {
        int16_t newerSpecial = 0;
        uint16_t index = 65535;
        uint16_t kind = 0;
        if (uint32_t status = archive.readShort(newerSpecial))
            return status;
        if (uint32_t status = archive.readWord(index))
            return status;
        if (uint32_t status = archive.readPackedWord(kind))
            return status;
        // The name form wrote the special field as an older one.
        RDFieldManager* manager = fieldManagerOf(RecordFormat::reportDefinition(archive));
        if (newerSpecial && manager) {
            if (RDFieldDefinition* exact = manager->getFieldDefinition(kind, index))
                field = exact;
        }
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    setFieldDefinition(field);
    if (uint32_t status = readFontColourRecords(archive))
        return status;
    if (uint32_t status = m_fieldFormat->readFieldFormat(archive))
        return status;
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(EndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    applyDefaultFieldFormat();
    addReference();
    return 0;
}

uint32_t RDFieldElement::serialize(CSArchive& archive)
{
    if (!m_fieldFormat)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = loadLegacyBase(archive))
        return status;
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::readLegacyVersionUpTo(archive, LegacyVersionWithExtra, version))
        return status;
    RDFieldManager* manager = fieldManagerOf(RecordFormat::reportDefinition(archive));
    if (!manager)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = manager->loadFieldDefinitionRef(archive, nullptr, field))
        return status;
    setFieldDefinition(field ? field->asFieldDefinition() : nullptr);
    CObject* object = nullptr;
    if (uint32_t status = archive.readOwnedObjectSafe(nullptr, object))
        return status;
    auto* format = dynamic_cast<RDFieldFormat*>(object);
    if (!format) {
        archive.discardLoadedObject(object);
        return ReportError(Status::BadVersion);
    }
    adoptFieldFormat(format);
    applyDefaultFieldFormat();
    addReference();
    if (version >= LegacyVersionWithExtra) {
        int32_t dropped = 0;
        if (uint32_t status = archive.readLongSafe(dropped))
            return status;
    }
    return 0;
}

uint32_t RDFieldElement::storeCopy(CSArchive& archive)
{
    if (!m_fieldFormat)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = RDParagraphElement::storeCopy(archive))
        return status;
    if (uint32_t status = m_fieldFormat->writeOptionValues(archive))
        return status;
    if (uint32_t status = RDFieldManager::storeIdentity(m_field, archive))
        return status;
    if (uint32_t status = archive.writeLongSafe(0))
        return status;
    return archive.writeLongSafe(m_characterSpacing);
}

uint32_t RDFieldElement::loadCopy(CSArchive& archive, RDSection* section)
{
    if (!m_fieldFormat)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = RDParagraphElement::loadCopy(archive, section))
        return status;
    RDFieldManager* manager = fieldManagerOf(TextReportAccess::definitionFor(section, archive));
    if (uint32_t status = m_fieldFormat->readOptionValues(archive, manager))
        return status;
    RDFieldDefinition* field = nullptr;
    if (uint32_t status = RDFieldManager::loadIdentity(manager, archive, field))
        return status;
    setFieldDefinition(field);
    int32_t ignored = 0;
    if (uint32_t status = archive.readLongSafe(ignored))
        return status;
    return archive.readLongSafe(m_characterSpacing);
}

uint32_t RDFieldElement::toGlobalMemory(HGLOBAL& block)
{
    block = nullptr;
    CSSharedMemFile file(GlobalBlockFlags, GlobalBlockGrowth);
    {
        CSArchive archive(&file, CArchive::store);
        if (uint32_t status = storeCopy(archive)) {
            archive.Abort();
            return status;
        }
        if (uint32_t status = RecordFormat::closeArchive(archive))
            return status;
    }
    block = file.detachHandle();
    return block ? 0 : ReportError(Status::MemoryFull);
}

uint32_t RDFieldElement::fromGlobalMemory(HGLOBAL block, RDSection* section)
{
    if (!block)
        return ReportError(Status::NotSupported);
    CSSharedMemFile file(GlobalBlockFlags, GlobalBlockGrowth);
    if (uint32_t status = file.setHandle(block, GlobalSize(block)))
        return status;
    CSArchive archive(&file, CArchive::load);
    const uint32_t status = loadCopy(archive, section);
    archive.Abort();
    return status;
}
