#include "commands/groups/SubreportLinkFieldImage.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"

namespace {

// The index of the first section of the field's group; none for a field
// that is no summary of a group.
uint16_t groupSectionIndex(const RDFieldDefinition& field, const RDReportDefinition& definition)
{
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(&field);
    const RDAreaPair* pair = summary ? summary->getAreaPair() : nullptr;
    const RDArea* header = pair ? pair->getHeaderArea() : nullptr;
    const RDSection* section = header && header->getSectionCount() > 0 ? header->getSection(0) : nullptr;
    const int32_t index = section ? definition.getSectionIndex(section) : -1;
    return index < 0 || index >= RDSubreportLinkFieldImage::NoSection ? RDSubreportLinkFieldImage::NoSection
                                                                       : static_cast<uint16_t>(index);
}

} // namespace

bool storeSubreportLinkFieldImage(const RDFieldDefinitionInterface& field, const RDReportDefinition& definition,
    RDSubreportLinkFieldImage& image)
{
    const RDFieldDefinition* stored = field.asFieldDefinition();
    if (!stored || !storeFieldDefinitionImage(stored, image.reference))
        return false;
    image.sectionIndex = groupSectionIndex(*stored, definition);
    return true;
}

uint32_t loadSubreportLinkFieldImage(const RDSubreportLinkFieldImage& image, RDReportDefinition& definition,
    RDFieldDefinition*& field)
{
    field = nullptr;
    auto* manager = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    if (!manager)
        return ReportError(Status::NotSupported);
    // A section gone since the image was kept places a summary in the
    // report's pair, as a reference without section does.
    const RDSectionList& sections = definition.getSections();
    RDSection* section = image.sectionIndex < sections.getSize() ? sections.section(image.sectionIndex) : nullptr;
    return loadFieldDefinitionImage(image.reference, manager, field, section);
}
