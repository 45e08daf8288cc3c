// The record export's format services: a format record the library was
// given with the report, handed back as it stands for the current record.
// Field formats and section options are computed for the record (their
// condition formulas evaluated); fonts, borders and object formats come as
// the report defines them.
#include "export/supervisor/RFExportSupervisor.h"

#include "data/sources/source/DSDataSource.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/RFExportRouter.h"
#include "export/records/ExportFontRecord.h"
#include "export/records/ExportFormatRecords.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportRecordContext.h"
#include "export/records/ExportSectionRecords.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

namespace {

// Answered when the data context, the subject or the record to be filled is absent; 2 is kept for
// a subject that was found but whose format could not be made.
constexpr int32_t NoFormatSubject = 5;
constexpr int32_t FormatNotComputed = 2;

} // namespace

// The field object is tried before the field element, the reverse of getFieldFormatRecord. A
// record that names neither answers 5 without asking for a font.
int32_t RFExportSupervisor::getFontColourRecord(uintptr_t record, uintptr_t out)
{
    ExportRecordContext* context = router ? router->recordContext.get() : nullptr;
    if (!dataContext() || !context)
        return NoFormatSubject;
    // A field object's font and colour, else the field element's.
    ExportFontRecord* font = nullptr;
    uint32_t status = Status::Ok;
    if (auto* object = fieldObjectOf(record))
        status = GetObjectFontRecord(font, object, nullptr, *context);
    else if (const RDFieldElement* element = elementOf(record))
        status = GetFieldElementFontRecord(font, element, *context);
    else
        return NoFormatSubject;
    // Success with a null font counts as a failure too, because handOut below needs a real record
    // to refer to.
    if (status != Status::Ok || !font)
        return FormatNotComputed;
    // The font is handed out while its use is still held; releasing it first could leave handOut
    // reading a freed record. The answer is kept in a local for that reason.
    const int32_t handed = handOut(*font, m_fontColourBlocks, out);
    ExportSharedRecord::release(font);
    return handed;
}

// The last argument is unnamed and ignored, so the answer is the one for the current record
// whatever value the caller passes.
int32_t RFExportSupervisor::getFontColourRecordForValue(uintptr_t record, uintptr_t out, uintptr_t)
{
    return getFontColourRecord(record, out);
}

int32_t RFExportSupervisor::getBorderRecord(uintptr_t record, uintptr_t out)
{
    const RDReportObject* object = subjectOf<RDReportObject>(record);
    if (!dataContext() || !object)
        return NoFormatSubject;
    // Built in a local first, so a failed call leaves the borderRecord of an earlier call in
    // place.
    std::unique_ptr<ExportRecord> made;
    if (CreateBorderRecord(made, object) != Status::Ok || !made)
        return FormatNotComputed;
    // The member keeps the record alive after this call and destroys the one it held before.
    borderRecord = std::move(made);
    return handOut(*borderRecord, m_borderBlocks, out);
}

int32_t RFExportSupervisor::getBorderRecordForValue(uintptr_t record, uintptr_t out, uintptr_t)
{
    return getBorderRecord(record, out);
}

// The second argument is not used. The result goes into the existing fieldFormatRecord, which is
// filled in place rather than made anew, so it must exist before the call.
int32_t RFExportSupervisor::getFieldFormatRecord(uintptr_t record, uintptr_t, uintptr_t out)
{
    if (!dataContext())
        return NoFormatSubject;
    // The element's field and format when the record names one, else the
    // field object's.
    RDFieldDefinition* field = nullptr;
    RDFieldFormatInterface* format = nullptr;
    if (const RDFieldElement* element = elementOf(record)) {
        field = element->getFieldDefinition();
        // This is the address of a reference, so on this path only the field can turn out null;
        // the field object's path can give either as null.
        format = &element->getFieldFormat();
    } else if (auto* object = fieldObjectOf(record)) {
        field = object->getField();
        format = object->getFieldFormat();
    }
    if (!field || !format || !fieldFormatRecord)
        return NoFormatSubject;
    // The same value type chooses the effective format and then the way the record is filled, so
    // the two steps must not be given different types.
    const int32_t type = field->getValueType();
    RDUseCountedFormat* effective = nullptr;
    if (format->computeEffectiveFieldFormat(dataSource, type, effective) != Status::Ok || !effective)
        return FormatNotComputed;
    // The use is held across the cast and the fill, and dropped before any answer is returned, so
    // both outcomes balance it.
    effective->addUse();
    const auto* computed = dynamic_cast<const RDFieldFormatInstance*>(effective);
    const uint32_t filled = computed ? FillFieldFormatRecord(*fieldFormatRecord, *computed, type) : XR_NO_MEMORY;
    effective->releaseUse();
    // A fill that fails passes its own status on instead of 2; an effective format of another
    // class comes out here as XR_NO_MEMORY.
    if (filled != Status::Ok)
        return static_cast<int32_t>(filled);
    return handOut(*fieldFormatRecord, m_fieldFormatBlocks, out);
}

int32_t RFExportSupervisor::getFieldFormatRecordForValue(uintptr_t record, uintptr_t reserved, uintptr_t out, uintptr_t)
{
    return getFieldFormatRecord(record, reserved, out);
}

int32_t RFExportSupervisor::getObjectFormatRecord(uintptr_t record, uintptr_t out)
{
    const RDReportObject* object = subjectOf<RDReportObject>(record);
    if (!dataContext() || !object)
        return NoFormatSubject;
    std::unique_ptr<ExportRecord> made;
    if (CreateObjectFormatRecord(made, object) != Status::Ok || !made)
        return FormatNotComputed;
    // A text object is aligned as its first paragraph is, 0 counting as 1.
    if (const auto* text = dynamic_cast<const RDTextObject*>(object); text && text->getParagraphCount() > 0) {
        const RDParagraph* first = text->getParagraph(0);
        const int32_t alignment = first ? first->getHorAlignment() : 0;
        // This overwrites what CreateObjectFormatRecord set. An alignment of 0 or a null first
        // paragraph writes 1, while 3 stays 3; a text object without paragraphs keeps the value it
        // was created with.
        made->set(XR_ObjectFormat_horAlignment, 2, static_cast<uint32_t>(alignment == 0 ? 1 : alignment));
    }
    objectFormatRecord = std::move(made);
    return handOut(*objectFormatRecord, m_objectFormatBlocks, out);
}

int32_t RFExportSupervisor::getObjectFormatRecordForValue(uintptr_t record, uintptr_t out, uintptr_t)
{
    return getObjectFormatRecord(record, out);
}

int32_t RFExportSupervisor::getSectionFormatRecord(uintptr_t record, uintptr_t out)
{
    if (!dataContext() || !sectionRecord)
        return NoFormatSubject;
    const RDSectionOptions* design = nullptr;
    ExportSectionPlace place;
    if (const RDSection* section = subjectOf<RDSection>(record)) {
        design = &section->getSectionOptions();
        const RDAreaPair* pair = section->getAreaPair();
        // A section outside any area pair is filled as kind 0.
        place.areaPairKind = pair ? pair->getKind() : 0;
    } else if (const RDArea* area = subjectOf<RDArea>(record)) {
        design = &area->getAreaOptions();
        place.areaRecord = true;
    }
    if (!design)
        return NoFormatSubject;
    RDSectionOptionsInstance* computed = nullptr;
    if (design->computeEffective(dataSource, computed) != Status::Ok)
        return FormatNotComputed;
    // The computation may give nothing, or the design options themselves; in both cases the design
    // is read directly and no use is added or released.
    const bool own = computed && computed != design;
    if (own)
        computed->addUse();
    const RDSectionOptionsInstance& options = own ? *computed : static_cast<const RDSectionOptionsInstance&>(*design);
    // The options may refer to the computed instance, so the record has to be filled before its
    // use is released.
    FillSectionOptionsRecord(*sectionRecord, options, place, groupDepthLimit);
    if (own)
        computed->releaseUse();
    return handOut(*sectionRecord, m_sectionBlocks, out);
}
