/*
 * Saves the formats of a report object and later puts them onto another one. copyFrom takes
 * independent copies, so the source object may be destroyed in between, and giveTo applies
 * whatever was kept. Field format and font colour are held by use count, the highlighting items
 * are owned by the list, and the destructor gives all of them up. The map's find returns a pointer
 * the map still owns.
 */
#include "analysis/olap/style/VOlapGroupCellFormat.h"

#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>

namespace {

// A kept copy holds one use; an instance copy goes with it, a design copy
// is deleted here.
template <typename Format>
void dropCopy(Format*& format)
{
    if (!format)
        return;
    // The member is cleared before the release, so it never points at a format that is gone.
    Format* held = format;
    format = nullptr;
    // Must be read before releaseUse: a self-deleting copy may no longer exist once its last use
    // is released.
    const bool selfDeleting = held->deletesWhenUnused();
    if (held->releaseUse() == 0 && !selfDeleting)
        delete held;
}

// Takes one use on the copy, which dropCopy later gives back. A null copy is reported as lack of
// memory and leaves the kept pointer as it was.
template <typename Format>
uint32_t keepCopy(Format*& kept, Format* copy)
{
    if (!copy)
        return ReportError(Status::MemoryFull);
    copy->addUse();
    kept = copy;
    return 0;
}

} // namespace

VOlapGroupCellFormat::~VOlapGroupCellFormat()
{
    dropCopy(fieldFormat);
    dropCopy(fontColour);
    highlighting.deleteAll();
}

uint32_t VOlapGroupCellFormat::copyFrom(const RDReportObject& object)
{
    // The casts give null for an absent or different kind of format; the matching flag then stays
    // false and giveTo skips that part.
    try {
        if (const auto* format = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat())) {
            m_objectFormat = std::make_unique<RDReportObjectFormat>(*format);
            keptObjectFormat = true;
        }
        if (const auto* border = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType())) {
            m_adornment = std::make_unique<RDAdornmentType>(*border, false);
            keptBorder = true;
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Any other report object is finished here, with success, since the remaining formats exist
    // only on fields.
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    if (!field)
        return 0;
    if (const RDFieldFormatInterface* format = field->getFieldFormat())
        if (uint32_t status = keepCopy(fieldFormat, format->cloneInstance()))
            return status;
    if (const RDFieldFontColourInterface* format = field->getFontColour())
        if (uint32_t status = keepCopy(fontColour, format->cloneInstance()))
            return status;
    return setHighlightingItems(field->getHighlightingItemList());
}

uint32_t VOlapGroupCellFormat::setHighlightingItems(const HighlightingItemList& items)
{
    for (int32_t i = 0; i < items.getSize(); ++i) {
        const HighlightingItem* item = items.item(i);
        HighlightingItem* copy = item ? item->clone() : nullptr;
        // The list owns a clone only once add succeeds, so a refused clone is deleted here.
        // Deleting null is harmless when the clone itself failed.
        if (!copy || !highlighting.add(copy)) {
            delete copy;
            highlighting.deleteAll();
            return ReportError(Status::MemoryFull);
        }
    }
    return 0;
}

uint32_t VOlapGroupCellFormat::giveTo(RDReportObject& object)
{
    // Both formats are bound to the new field before anything is applied, so a failed binding
    // returns with the object's own formats unchanged. A later failure leaves the formats applied
    // up to then.
    auto* field = dynamic_cast<RDFieldObject*>(&object);
    if (field) {
        if (fieldFormat)
            if (uint32_t status = fieldFormat->bindConditionFormulasToOwner(field))
                return status;
        if (fontColour)
            if (uint32_t status = fontColour->bindConditionFormulasToOwner(field))
                return status;
    }
    if (keptBorder)
        if (uint32_t status = object.setAdornmentType(*m_adornment))
            return status;
    if (keptObjectFormat)
        if (uint32_t status = object.setObjectFormat(*m_objectFormat))
            return status;
    if (!field)
        return 0;
    if (fieldFormat)
        if (uint32_t status = field->setFieldFormat(*fieldFormat))
            return status;
    if (fontColour)
        if (uint32_t status = field->setFontColour(*fontColour))
            return status;
    // With nothing kept, the field's own highlighting is left alone instead of being replaced by
    // an empty list.
    if (highlighting.getSize() > 0)
        return field->replaceHighlightingItems(highlighting);
    return 0;
}

VOlapGroupCellFormat* VOlapGroupCellFormatMap::find(const CString& key) const
{
    CObject* value = nullptr;
    if (!lookup(key, value))
        return nullptr;
    return static_cast<VOlapGroupCellFormat*>(value);
}
