/*
 * Creates a definition for each sample field and then places one field object for it in a report
 * section. addFieldObjects makes the Amount formula first because the summary and the running
 * total are both built on it. Every object goes through PlaceSampleField, which sizes and prepares
 * it before the section gets it. The group, detail and page area pairs must already be in the
 * report, or nothing is created.
 */
#include "tools/reportsamples/FieldObjectSamples.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <new>

namespace {

using Field = RDFieldDefinition;

// "Above 1000 in bold red on grey", the way the highlighting expert makes
// it for the object's own value.
uint32_t highlightLargeValues(RDFieldObject& object)
{
    auto* item = new (std::nothrow) CurrentFieldHighlightingItem;
    if (!item)
        return ReportError(Status::MemoryFull);
    item->operatorCode = 4;
    item->setFirstValue(MakeHighlightingNumber(1000));
    item->setSecondValue(MakeHighlightingNumber(1000));
    // Colours here are 0x00BBGGRR, so 0x0000FF is red and not blue.
    item->fontColour = 0x0000FF;
    item->backgroundColour = 0xC0C0C0;
    item->fontStyle = 3;
    return object.addHighlightingItem(item);
}

} // namespace

// A null pair or a missing area gives null, so callers can pass a lookup result straight on;
// PlaceSampleField then refuses the null section.
RDSection* SampleFirstSection(RDAreaPair* pair, bool header)
{
    RDArea* area = pair ? pair->getArea(header) : nullptr;
    return area ? area->getSection(0) : nullptr;
}

// If several pairs have this kind, as with nested groups, the one with the lowest index is
// returned.
RDAreaPair* SamplePairOfKind(RDReportDefinition& definition, uint32_t kind)
{
    for (int32_t i = 0; i < definition.getAreaPairCount(); ++i) {
        if (definition.getAreaPair(i)->getKind() == kind)
            return definition.getAreaPair(i);
    }
    return nullptr;
}

uint32_t PlaceSampleField(RDReportDefinition& definition, RDSection* section, RDFieldDefinition* field, int32_t left,
    uint32_t colour, RDFieldObject*& object)
{
    // The caller's pointer is null until the object is in its section, so a nonzero status never
    // comes with a half-made object.
    object = nullptr;
    FontManager* fonts = definition.getFontManager();
    LogicalFont* font = fonts ? fonts->getFont(CString(u"Liberation Sans"), 0x20, 2, 200, 0, 0, 0, 400) : nullptr;
    if (!section || !field)
        return ReportError(Status::NotSupported);
    // The object belongs to this function until addObject; an early return deletes it and leaves
    // the section unchanged.
    auto made = std::unique_ptr<RDFieldObject>(
        new (std::nothrow) RDFieldObject(section, field, left, 0, nullptr, font, colour, true));
    if (!made)
        return ReportError(Status::MemoryFull);
    if (!made->getDesignFieldFormat())
        return ReportError(Status::NotSupported);
    made->setSize(SIZE{1440, 240});
    // Preparation can fail, so it comes before the section learns of the object.
    if (uint32_t status = made->prepareFieldObject())
        return status;
    section->addObject(made.get());
    // The section now holds the object, so the caller gets a borrowed pointer that it must not
    // delete.
    object = made.release();
    return 0;
}

uint32_t addFieldObjects(RDReportDefinition& definition)
{
    auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    RDAreaPair* group = SamplePairOfKind(definition, RDAreaPairCode::GroupKind);
    RDAreaPair* detailPair = SamplePairOfKind(definition, RDAreaPairCode::DetailKind);
    RDAreaPair* page = SamplePairOfKind(definition, RDAreaPairCode::PageKind);
    if (!fields || !group || !detailPair || !page)
        return ReportError(Status::NotSupported);

    RDFormulaFieldDefinition* amount = nullptr;
    if (uint32_t status = fields->createFormulaField(u"Amount", amount, Field::ReportFormula))
        return status;
    // 1250.5 is above the highlighting limit of 1000, so the sample value meets the highlighting
    // condition.
    amount->setFormulaText(u"1250.5", 0);
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    if (uint32_t status = fields->getSpecialField(RDSpecialVarFieldDefinition::PageNumber, pageNumber))
        return status;
    RDSummaryFieldDefinition* total = nullptr;
    if (uint32_t status = fields->createSummaryField(group, amount, 0, nullptr, 0, total, 0, 0, 0))
        return status;
    RDGroupNameFieldDefinition* groupName = nullptr;
    if (uint32_t status = fields->getGroupNameField(0, 0, groupName))
        return status;
    // This field is made by hand and not by a create call of the manager, so it stays ours until
    // addField succeeds and has to be deleted if that fails.
    auto* region = new (std::nothrow) RDPromptingVarFieldDefinition(fields, u"Region", 1, Field::StringType);
    if (!region || !fields->addField(region)) {
        delete region;
        return ReportError(Status::MemoryFull);
    }
    RDRunningTotalFieldDefinition* balance = nullptr;
    if (uint32_t status = fields->createRunningTotalField(amount, 0, nullptr, 0, u"Balance", nullptr, nullptr, 0,
            balance))
        return status;

    // The detail pair's sections are reached through its header side, hence true.
    RDSection* detail = SampleFirstSection(detailPair, true);
    RDFieldObject* object = nullptr;
    if (uint32_t status = PlaceSampleField(definition, detail, amount, 0, 0x000000, object))
        return status;
    if (uint32_t status = highlightLargeValues(*object))
        return status;
    // Objects are 1440 wide and start at 0, 1800 and 3600, which leaves gaps of 360 twips between
    // them.
    if (uint32_t status = PlaceSampleField(definition, detail, region, 1800, 0x800000, object))
        return status;
    if (uint32_t status = PlaceSampleField(definition, detail, balance, 3600, 0x008000, object))
        return status;
    if (uint32_t status
        = PlaceSampleField(definition, SampleFirstSection(group, true), groupName, 0, 0x000080, object))
        return status;
    // The total goes in the group footer at 3600, the same left edge as the running total in the
    // detail.
    if (uint32_t status
        = PlaceSampleField(definition, SampleFirstSection(group, false), total, 3600, 0x000000, object))
        return status;
    return PlaceSampleField(definition, SampleFirstSection(page, false), pageNumber, 7200, 0x404040, object);
}
