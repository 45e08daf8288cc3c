#include "objects/text/RDFieldHeadingObject.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/text/NewObjectFonts.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

IMPLEMENT_SERIAL(RDFieldHeadingObject, RDTextObject, 0)

namespace {

constexpr UINT FieldHeadingToolTip = 23289;

} // namespace

RDFieldHeadingObject::RDFieldHeadingObject(RDSection* section, const CString& fieldObjectName)
    : RDTextObject(section), m_fieldObjectName(fieldObjectName)
{
}

RDFieldHeadingObject::~RDFieldHeadingObject()
{
    m_fieldObjectName.Empty();
}

bool RDFieldHeadingObject::getToolTipText(CString& text) const
{
    return text.LoadString(FieldHeadingToolTip);
}

uint32_t RDFieldHeadingObject::readFieldHeadingRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(HeadingRecordTag, version, RDTextObject::EndRecordTag, length))
        return status;
    if (uint32_t status = archive.readString(m_fieldObjectName))
        return status;
    return archive.endRecordRead();
}

uint32_t RDFieldHeadingObject::storeTrailingRecords(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(HeadingRecordTag, RecordFormat::Version, 4))
        return status;
    if (uint32_t status = archive.writeString(m_fieldObjectName))
        return status;
    return archive.endRecord();
}

uint32_t RDFieldHeadingObject::storeLegacy(CSArchive& archive)
{
    if (uint32_t status = RDTextObject::storeLegacy(archive))
        return status;
    return archive.writeStringSafe(m_fieldObjectName);
}

uint32_t RDFieldHeadingObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
    RDSection* section)
{
    if (uint32_t status = RDTextObject::loadLegacyForPaste(archive, source, section))
        return status;
    return archive.readStringSafe(m_fieldObjectName);
}

uint32_t CreateFieldHeadingObject(RDFieldHeadingObject*& out, const CString& fieldObjectName, RDSection* section,
    const CString& text)
{
    std::unique_ptr<RDFieldHeadingObject> heading(new (std::nothrow) RDFieldHeadingObject(section, fieldObjectName));
    if (!heading)
        return ReportError(Status::MemoryFull);
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    LogicalFont* font = NewObjectFonts::getFont(definition, NewObjectFonts::FieldHeadingKind);
    const uint32_t colour = NewObjectFonts::getColour(NewObjectFonts::FieldHeadingKind);
    if (uint32_t status = heading->initialiseText(section, text, font, colour))
        return status;
    out = heading.release();
    return 0;
}
