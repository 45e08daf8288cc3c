#include "objects/text/RDTextObjectInCrossTab.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "objects/text/RDParagraph.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/sections/RDSection.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDTextObjectInCrossTab, RDTextObject, 0)

namespace {

// A face the font manager does not know yet is added as a proportional
// sans-serif one.
constexpr uint32_t SwissFamily = 0x20;
constexpr uint32_t VariablePitch = 2;

} // namespace

RDTextObjectInCrossTab::RDTextObjectInCrossTab(RDSection* section, RDReportObject* gridObject)
    : RDTextObject(section), m_gridObject(gridObject)
{
}

bool RDTextObjectInCrossTab::canResize() const
{
    if (isSectionLocked() || isReportLocked())
        return false;
    const RDReportObjectFormatInterface* format = m_gridObject ? m_gridObject->getObjectFormat() : nullptr;
    return !(format && format->isResizeLocked());
}

uint32_t RDTextObjectInCrossTab::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(CrossTabRecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = storeRecord(archive))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (uint32_t status = storeContent(archive))
        return status;
    if (uint32_t status = archive.beginRecord(CrossTabEndRecordTag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDTextObjectInCrossTab::loadCrossTabRecord(CSRecordArchive& archive, RDSection* section)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(CrossTabRecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = loadTextRecord(archive))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    if (uint32_t status = loadContent(archive, section))
        return status;
    if (uint32_t status = archive.findRecord(CrossTabEndRecordTag, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

uint32_t RDTextObjectInCrossTab::serialize(CSArchive& archive)
{
    if (uint32_t status = RDTextObject::serialize(archive))
        return status;
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    CObject* grid = nullptr;
    if (uint32_t status = archive.readObjectSafe(nullptr, grid))
        return status;
    // The grid object is the one being read, which the archive knows.
    m_gridObject = dynamic_cast<RDReportObject*>(grid);
    if (!m_gridObject)
        archive.discardWrongObject(grid);
    return 0;
}

uint32_t CreateTextObjectInCrossTab(RDTextObjectInCrossTab*& out, RDSection* section, const CString& text,
    RDReportObject* gridObject, const TextObjectInGridFormat* format)
{
    out = nullptr;
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    LogicalFont* font = nullptr;
    uint32_t colour = 0;
    if (format) {
        FontManager* fonts = definition ? definition->getFontManager() : nullptr;
        font = fonts ? fonts->getFont(format->fontName, SwissFamily, VariablePitch, format->fontSize, 0, 0, 0,
                                      format->fontWeight) : nullptr;
        colour = format->colour;
    } else {
        font = NewObjectFonts::getFont(definition, NewObjectFonts::TextKind);
    }
    if (!font)
        return ReportError(Status::MemoryFull);
    std::unique_ptr<RDTextObjectInCrossTab> made(new (std::nothrow) RDTextObjectInCrossTab(section, gridObject));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->initialiseText(section, text, font, colour))
        return status;
    if (format) {
        if (RDParagraph* first = made->getParagraph(0))
            first->setHorAlignment(format->alignment == 0 ? RDParagraph::AlignLeft : format->alignment);
        if (const RDAdornmentTypeInterface* border = made->getDesignAdornmentType()) {
            std::unique_ptr<RDAdornmentTypeInterface> copy(border->clone());
            auto* values = dynamic_cast<RDAdornmentTypeInstance*>(copy.get());
            if (!values)
                return ReportError(Status::MemoryFull);
            values->fromBorderAttributes(format->border);
            if (uint32_t status = made->setAdornmentType(*copy))
                return status;
        }
    }
    out = made.release();
    return 0;
}
