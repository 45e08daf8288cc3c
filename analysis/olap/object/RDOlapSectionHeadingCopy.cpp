// The heading's copy form, carried by its grid's copy form for undo and
// the clipboard: the report object's form, the settings, the elements by
// their condition's index in the grid and their fields, the rows with
// their labels' forms, the remembered formats and the extra option.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"

#include <memory>
#include <new>

namespace {

// A copy names no more fields per element, nor remembered formats, than
// this; each entry takes bytes of the archive besides.
constexpr uint16_t MostCopiedEntries = 1024;

// Writes x and then y as two longs, the order readPoint and the format size reader rely on; y is
// not written once x has failed.
uint32_t writePoint(CSArchive& archive, const POINT& point)
{
    uint32_t status = archive.writeLongSafe(point.x);
    return status ? status : archive.writeLongSafe(point.y);
}

// The point is assigned even when a read fails, so a caller must test the status before using it.
uint32_t readPoint(CSArchive& archive, POINT& point)
{
    int32_t x = 0;
    int32_t y = 0;
    uint32_t status = archive.readLongSafe(x);
    status = status ? status : archive.readLongSafe(y);
    point = POINT{x, y};
    return status;
}

} // namespace

// Writes in exactly the order loadLegacyForPaste reads. After the first failure the status chain
// skips the remaining writes, so the first error is the one returned.
uint32_t RDOlapGridSectionHeadingObject::storeLegacy(CSArchive& archive)
{
    const RDFieldManagerInterface* manager = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    const POINT grid = m_grid ? m_grid->getTopLeft() : POINT{0, 0};
    const POINT corner = getTopLeft();
    uint32_t status = RDReportObject::storeLegacy(archive);
    // The corner is stored relative to the grid, so that a pasted heading follows its new grid: a
    // heading at (100, 500) in a grid at (100, 300) is written as (0, 200). Without a grid the
    // corner goes out unchanged.
    status = status ? status : writePoint(archive, POINT{corner.x - grid.x, corner.y - grid.y});
    status = status ? status : archive.writeWordSafe(m_placement);
    status = status ? status : archive.writeLongSafe(m_labelGap);
    status = status ? status : archive.writeLongSafe(m_rowSpacing);
    status = status ? status : archive.writeLongSafe(m_wrapWidth);
    // Both counts precede the entries, which lets the reader check them against each other before
    // it makes anything.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_elements.size()));
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_rows.size()));
    for (const auto& element : m_elements) {
        const int32_t index = conditionIndexOf(*element);
        // An element whose dimension is not among the grid's conditions has index -1 and no form
        // in the copy, so the whole store fails instead of writing -1 as 65535.
        if (!status && index < 0)
            status = ReportError(Status::NotSupported);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(index));
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(element->fields.getSize()));
        for (int32_t f = 0; !status && f < element->fields.getSize(); ++f)
            status = RDFieldManagerInterface::storeFieldDefinitionRef2(manager, element->fields.field(f), archive);
    }
    for (const auto& row : m_rows) {
        status = status ? status : archive.writeLongSafe(row->height);
        // positionRows sets a row's left and top relative to the grid already, so they are written
        // as they stand. A label's corner is not, and has the grid's corner taken off below.
        status = status ? status : writePoint(archive, POINT{row->left, row->top});
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(row->objects.size()));
        for (RDReportObject* label : row->objects) {
            const POINT at = label->getTopLeft();
            status = status ? status : writePoint(archive, POINT{at.x - grid.x, at.y - grid.y});
            status = status ? status : label->storeLegacy(archive);
        }
    }
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(m_labelFormats.size()));
    for (const auto& format : m_labelFormats) {
        // The reader expects both format forms after each name and size, so an entry lacking
        // either one ends the store.
        if (!status && (!format->objectFormat || !format->adornment))
            status = ReportError(Status::NotSupported);
        status = status ? status : archive.writeStringSafe(format->dimensionName);
        status = status ? status : writePoint(archive, POINT{format->width, format->height});
        status = status ? status : format->objectFormat->storeLegacy(archive);
        status = status ? status : format->adornment->storeLegacy(archive);
    }
    return status ? status : archive.writeWordSafe(m_extraOption);
}

// Rebuilds the heading in the order storeLegacy wrote it: settings, elements, rows with their
// labels, then formats. A failure returns at once and leaves what was read so far in the heading,
// so the caller must not use a heading whose load failed.
uint32_t RDOlapGridSectionHeadingObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
    RDSection* section)
{
    if (uint32_t status = RDReportObject::loadLegacyForPaste(archive, source, section))
        return status;
    const RDFieldManagerInterface* manager = getReportDefinition() ? getReportDefinition()->getFieldManager() : nullptr;
    POINT corner{0, 0};
    uint32_t status = readPoint(archive, corner);
    if (status)
        return status;
    // The corner read is relative to the grid, so the reference is made on m_grid; this is why the
    // grid must be set before the load.
    auto* reference = new (std::nothrow) RDGridObjectContainerRef(m_grid, corner);
    if (!reference)
        return ReportError(Status::MemoryFull);
    setContainerRef(reference);
    uint16_t placement = 0;
    uint16_t elements = 0;
    uint16_t rows = 0;
    status = archive.readWordSafe(placement);
    status = status ? status : archive.readLongSafe(m_labelGap);
    status = status ? status : archive.readLongSafe(m_rowSpacing);
    status = status ? status : archive.readLongSafe(m_wrapWidth);
    status = status ? status : archive.readWordSafe(elements);
    status = status ? status : archive.readWordSafe(rows);
    if (status)
        return status;
    // arrangeRows starts with one row and adds at most one more per label, so three elements can
    // give four rows at the most. A larger count, or a placement past Beside, cannot come from a
    // valid copy.
    if (placement > Beside || rows > elements + 1)
        return ReportError(Status::BadVersion);
    m_placement = placement;
    // The rows go first because they hold plain pointers to labels that the elements own.
    clearRows();
    clearElements();
    for (uint16_t i = 0; i < elements; ++i) {
        uint16_t index = 0;
        uint16_t fields = 0;
        // addElement copies the condition at this index from the present grid, so the grid's
        // conditions must be in place by now. An index outside them ends the load.
        if ((status = archive.readWordSafe(index)) || (status = addElement(index)) ||
            (status = archive.readWordSafe(fields)))
            return status;
        if (fields > MostCopiedEntries)
            return ReportError(Status::BadVersion);
        // The element that addElement has just appended; its fields are added in the order they
        // were stored.
        RDSectHeadElement& element = *m_elements.back();
        for (uint16_t f = 0; f < fields; ++f) {
            RDFieldDefinitionInterface* field = nullptr;
            if ((status = RDFieldManagerInterface::loadFieldDefinitionRef2(manager, field, archive)))
                return status;
            if (!element.fields.add(field ? field->asFieldDefinition() : nullptr))
                return ReportError(Status::MemoryFull);
        }
    }
    // Runs on across the rows and pairs labels with elements by order, as arrangeRows fills the
    // rows in element order. Rows of two labels and one label serve elements 0, 1 and 2.
    int32_t nextElement = 0;
    for (uint16_t r = 0; r < rows; ++r) {
        auto row = std::make_unique<RDSectHeadRow>();
        POINT at{0, 0};
        uint16_t count = 0;
        status = archive.readLongSafe(row->height);
        status = status ? status : readPoint(archive, at);
        status = status ? status : archive.readWordSafe(count);
        if (status)
            return status;
        row->left = at.x;
        row->top = at.y;
        // Keeps the index into m_elements below within range; more labels than elements means a
        // malformed copy.
        if (nextElement + count > getElementCount())
            return ReportError(Status::BadVersion);
        for (uint16_t i = 0; i < count; ++i, ++nextElement) {
            POINT offset{0, 0};
            const CRuntimeClass* kind = nullptr;
            UINT schema = 0;
            // The class is read here, ahead of the label's own load, because the object to load
            // into can only be made once its kind is known.
            if ((status = readPoint(archive, offset)) || (status = archive.readClassSafe(kind, schema)))
                return status;
            // Only the kinds the report knows are made from a copy.
            RDReportObjectKinds::Maker maker = RDReportObjectKinds::makerForClass(kind);
            std::unique_ptr<RDReportObject> label(maker ? maker() : nullptr);
            // No maker means a class the report does not know, hence a bad copy; a maker that
            // returned nothing means memory ran out.
            if (!label)
                return ReportError(maker ? Status::MemoryFull : Status::BadVersion);
            if ((status = label->loadLegacyForPaste(archive, source, section)))
                return status;
            // The offset was stored relative to the grid, like the heading's corner, while the
            // reference ties the label to this heading.
            auto* anchor = new (std::nothrow) RDGridSectionHeadingContainerRef(this, offset);
            if (!anchor)
                return ReportError(Status::MemoryFull);
            label->setContainerRef(anchor);
            RDSectHeadElement& element = *m_elements[static_cast<size_t>(nextElement)];
            delete element.label;
            // Ownership passes to the element here; until then a failed return deletes the label.
            // The row keeps only a plain pointer.
            element.label = label.release();
            row->objects.push_back(element.label);
        }
        m_rows.push_back(std::move(row));
    }
    uint16_t formats = 0;
    if ((status = archive.readWordSafe(formats)))
        return status;
    if (formats > MostCopiedEntries)
        return ReportError(Status::BadVersion);
    // Formats remembered before the load are dropped, so that the copy's entries do not stand
    // beside older ones for the same dimension.
    m_labelFormats.clear();
    for (uint16_t f = 0; f < formats; ++f) {
        auto format = std::make_unique<RDSectHeadDimFmtInfo>();
        status = archive.readStringSafe(format->dimensionName);
        // Width and height were written through writePoint as x and y, so two longs in this order
        // match it.
        status = status ? status : archive.readLongSafe(format->width);
        status = status ? status : archive.readLongSafe(format->height);
        status = status ? status : RDReportObjectFormatInterface::createFromLegacy(archive, format->objectFormat);
        status = status ? status : RDAdornmentTypeInterface::createFromLegacy(archive, format->adornment);
        if (status)
            return status;
        m_labelFormats.push_back(std::move(format));
    }
    uint16_t extra = 0;
    if ((status = archive.readWordSafe(extra)))
        return status;
    m_extraOption = extra;
    // A copy without rows carried no labels, as happens for a heading that is not placed, since
    // arrangeRows makes no rows then. The elements get new labels instead.
    return rows == 0 ? createLabels() : 0;
}
