#include "data/items/DSCustomFunctionFieldOffsetItem.h"

#include "data/items/FieldItemSupport.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(DSCustomFunctionFieldOffsetItem, DSFieldOffsetItem)

namespace {

// The custom-function item has no failure code of its own level.
constexpr uint32_t CustomFunctionItemFailed = 0;

} // namespace

DSCustomFunctionFieldOffsetItem::DSCustomFunctionFieldOffsetItem(RDFieldDefinition* definition)
    : DSFieldOffsetItem(definition, 0, 0)
{
    copyFromDefinition();
}

void DSCustomFunctionFieldOffsetItem::copyFromDefinition()
{
    const RDFieldDefinition* definition = getFieldDefinition();
    m_functionText = definition ? definition->getFormulaText() : CString();
    m_functionSyntax = definition ? definition->getSyntax() : 0;
}

DSCustomFunctionFieldOffsetItem* DSCustomFunctionFieldOffsetItem::clone() const
{
    return CloneFieldItem(*this);
}

uint32_t DSCustomFunctionFieldOffsetItem::store(CSRecordArchive& archive)
{
    const uint32_t status = beginKindRecord(archive, RecordTag);
    return status == Status::Ok ? archive.endRecord() : status;
}

uint32_t DSCustomFunctionFieldOffsetItem::load(CSRecordArchive& archive)
{
    uint32_t status = openKindRecord(archive, RecordTag, CustomFunctionItemFailed);
    if (status == Status::Ok)
        status = closeKindRecord(archive, CustomFunctionItemFailed);
    if (status == Status::Ok)
        copyFromDefinition();
    return status;
}
