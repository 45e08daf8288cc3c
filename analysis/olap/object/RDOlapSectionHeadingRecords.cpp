// The heading's records in the report file, and its record of a page.
#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/text/RDTextObject.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDContainerRef.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>

namespace {

constexpr uint16_t PageRecordVersion = 0x550;

uint32_t findRecord(CSRecordArchive& archive, uint16_t tag, uint16_t stopTag)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    return archive.findRecord(tag, version, stopTag, length);
}

uint32_t writeEmptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

} // namespace

// ---- remembered label formats ----

uint32_t RDSectHeadDimFmtInfo::store(CSRecordArchive& archive) const
{
    if (!objectFormat || !adornment)
        return ReportError(Status::NotSupported);
    uint32_t status = archive.beginRecord(RDOlapGridSectionHeadingObject::FormatRecordTag, RecordFormat::Version, 1);
    status = status ? status : archive.writeString(dimensionName);
    status = status ? status : archive.writePackedLong(width);
    status = status ? status : archive.writePackedLong(height);
    status = status ? status : archive.endRecord();
    status = status ? status : objectFormat->store(archive);
    return status ? status : adornment->store(archive);
}

uint32_t RDSectHeadDimFmtInfo::load(CSRecordArchive& archive)
{
    uint32_t status = archive.readString(dimensionName);
    status = status ? status : archive.readPackedLong(width);
    status = status ? status : archive.readPackedLong(height);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    RDReportObjectFormatInterface* format = nullptr;
    if ((status = RDReportObjectFormatInterface::createFromRecord(archive, format)))
        return status;
    delete objectFormat;
    objectFormat = format;
    RDAdornmentTypeInterface* border = nullptr;
    if ((status = RDAdornmentTypeInterface::createFromRecord(archive, border)))
        return status;
    delete adornment;
    adornment = border;
    return 0;
}

// ---- the heading's records ----

uint32_t RDOlapGridSectionHeadingObject::store(CSRecordArchive& archive)
{
    std::vector<uint16_t> indexes;
    for (const auto& element : m_elements) {
        const int32_t index = conditionIndexOf(*element);
        if (index < 0)
            return ReportError(Status::NotSupported);
        indexes.push_back(static_cast<uint16_t>(index));
    }
    uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4);
    status = status ? status : RDReportObject::storeRecord(archive);
    status = status ? status : archive.writePackedWord(static_cast<uint32_t>(m_placement));
    status = status ? status : archive.writeLong(m_labelGap);
    status = status ? status : archive.writeLong(m_rowSpacing);
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_elements.size()));
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_rows.size()));
    for (uint16_t index : indexes)
        status = status ? status : archive.writeWord(index);
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_labelFormats.size()));
    status = status ? status : archive.writeLong(m_wrapWidth);
    status = status ? status : archive.writeShort(1);
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_extraOption));
    for (const auto& element : m_elements)
        status = status ? status : archive.writeString(element->memberCaption);
    status = status ? status : archive.endRecord();
    status = status ? status : storeSubRecords(archive);
    for (const auto& element : m_elements) {
        status = status ? status : archive.beginRecord(FieldsRecordTag, RecordFormat::Version, 4);
        status = status ? status : archive.writeWord(static_cast<uint16_t>(element->fields.getSize()));
        for (int32_t f = 0; !status && f < element->fields.getSize(); ++f)
            status = RDFieldManagerInterface::storeReference(element->fields.field(f), archive);
        status = status ? status : archive.endRecord();
    }
    return status ? status : writeEmptyRecord(archive, EndRecordTag);
}

uint32_t RDOlapGridSectionHeadingObject::storeSubRecords(CSRecordArchive& archive)
{
    if (uint32_t status = storePlacement(archive))
        return status;
    for (const auto& row : m_rows) {
        uint32_t status = archive.beginRecord(RowRecordTag, RecordFormat::Version, 1);
        status = status ? status : archive.writeLong(row->height);
        status = status ? status : archive.writePackedLong(row->left);
        status = status ? status : archive.writePackedLong(row->top);
        status = status ? status : archive.writeWord(static_cast<uint16_t>(row->objects.size()));
        status = status ? status : archive.endRecord();
        for (RDReportObject* label : row->objects)
            status = status ? status : label->store(archive);
        status = status ? status : writeEmptyRecord(archive, RowEndRecordTag);
        if (status)
            return status;
    }
    for (const auto& format : m_labelFormats)
        if (uint32_t status = format->store(archive))
            return status;
    return 0;
}

uint32_t RDOlapGridSectionHeadingObject::loadForGrid(CSRecordArchive& archive, RDOlapGridObject* grid,
    std::unique_ptr<RDOlapGridSectionHeadingObject>& heading)
{
    heading.reset();
    std::unique_ptr<RDOlapGridSectionHeadingObject> made;
    if (uint32_t status = createForGrid(grid, made))
        return status;
    const uint32_t status = made->loadRecords(archive);
    if (status == Status::TslvRecordNotFound) {
        ClearCurrentError();
        std::unique_ptr<RDOlapGridSectionHeadingObject> empty;
        if (uint32_t again = createForGrid(grid, empty))
            return again;
        empty->setPlacement(NotPlaced);
        empty->setSize(SIZE{0, 0});
        if (grid)
            grid->setGridSize(grid->getWidth(), grid->getHeight());
        heading = std::move(empty);
        return 0;
    }
    if (status)
        return status;
    heading = std::move(made);
    return 0;
}

uint32_t RDOlapGridSectionHeadingObject::loadRecords(CSRecordArchive& archive)
{
    if (uint32_t status = findRecord(archive, RecordTag, GridStopTag))
        return status;
    if (uint32_t status = RDReportObject::readRecord(archive))
        return status;
    uint16_t placement = 0;
    uint16_t elements = 0;
    uint16_t rows = 0;
    uint32_t status = archive.readPackedWord(placement);
    status = status ? status : archive.readLong(m_labelGap);
    status = status ? status : archive.readLong(m_rowSpacing);
    status = status ? status : archive.readWord(elements);
    status = status ? status : archive.readWord(rows);
    if (status)
        return status;
    if (placement > Beside)
        return ReportError(Status::BadVersion);
    m_placement = placement;
    // Each element stands for one of the grid's conditions, checked below;
    // a row holds at least one label, but for an empty first row.
    if (rows > elements + 1)
        return ReportError(Status::BadVersion);
    for (uint16_t i = 0; i < elements; ++i) {
        uint16_t index = 0;
        if ((status = archive.readWord(index)))
            return status;
        if ((status = addElement(index)))
            return status;
    }
    uint16_t formats = 0;
    int16_t elementFields = 0;
    int16_t extra = 0;
    m_wrapWidth = getWidth();
    if (archive.bytesLeftInRecord() > 0) {
        status = archive.readWord(formats);
        status = status ? status : archive.readLong(m_wrapWidth);
        status = status ? status : archive.readShort(elementFields);
        status = status ? status : archive.readShort(extra);
        for (const auto& element : m_elements)
            status = status ? status : archive.readString(element->memberCaption);
        if (status)
            return status;
    }
    m_extraOption = static_cast<uint16_t>(extra);
    if ((status = archive.endRecordRead()))
        return status;
    if ((status = loadPlacement(archive, getSection())))
        return status;
    if (auto* reference = dynamic_cast<RDGridObjectContainerRef*>(getContainerRef()))
        reference->setGridObject(m_grid);
    int32_t nextElement = 0;
    for (uint16_t r = 0; r < rows; ++r)
        if ((status = loadRow(archive, nextElement)))
            return status;
    for (uint16_t f = 0; f < formats; ++f) {
        if ((status = findRecord(archive, FormatRecordTag, EndRecordTag)))
            return status;
        auto format = std::make_unique<RDSectHeadDimFmtInfo>();
        if ((status = format->load(archive)))
            return status;
        m_labelFormats.push_back(std::move(format));
    }
    if ((status = loadElementFields(archive, elementFields != 0)))
        return status;
    for (const auto& element : m_elements) {
        if (element->label)
            continue;
        RDReportObject* label = nullptr;
        if ((status = makeLabel(captionOf(*element), label)))
            return status;
        element->label = label;
    }
    if ((status = findRecord(archive, EndRecordTag, GridStopTag)))
        return status;
    return archive.endRecordRead();
}

uint32_t RDOlapGridSectionHeadingObject::loadElementFields(CSRecordArchive& archive, bool stored)
{
    for (const auto& element : m_elements) {
        if (!stored) {
            if (uint32_t status = element->collectFields())
                return status;
            continue;
        }
        if (uint32_t status = findRecord(archive, FieldsRecordTag, EndRecordTag))
            return status;
        uint16_t count = 0;
        if (uint32_t status = archive.readWord(count))
            return status;
        element->fields.removeAll();
        for (uint16_t f = 0; f < count; ++f) {
            // Each reference takes bytes of the record: a count past them
            // fails on its own read.
            RDFieldDefinitionInterface* field = nullptr;
            if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
                return status;
            if (!element->fields.add(field ? field->asFieldDefinition() : nullptr))
                return ReportError(Status::MemoryFull);
        }
        if (uint32_t status = archive.endRecordRead())
            return status;
    }
    return 0;
}

uint32_t RDOlapGridSectionHeadingObject::loadRow(CSRecordArchive& archive, int32_t& nextElement)
{
    if (uint32_t status = findRecord(archive, RowRecordTag, GridStopTag))
        return status;
    auto row = std::make_unique<RDSectHeadRow>();
    uint16_t count = 0;
    uint32_t status = archive.readLong(row->height);
    status = status ? status : archive.readPackedLong(row->left);
    status = status ? status : archive.readPackedLong(row->top);
    status = status ? status : archive.readWord(count);
    status = status ? status : archive.endRecordRead();
    if (status)
        return status;
    if (nextElement + count > getElementCount())
        return ReportError(Status::BadVersion);
    for (uint16_t i = 0; i < count; ++i) {
        RDReportObject* loaded = nullptr;
        if ((status = createObjectFromRecord(archive, getSection(), loaded)))
            return status;
        if ((status = takeLoadedLabel(loaded, nextElement)))
            return status;
        row->objects.push_back(m_elements[static_cast<size_t>(nextElement)]->label);
        ++nextElement;
    }
    m_rows.push_back(std::move(row));
    if ((status = findRecord(archive, RowEndRecordTag, GridStopTag)))
        return status;
    return archive.endRecordRead();
}

uint32_t RDOlapGridSectionHeadingObject::takeLoadedLabel(RDReportObject* loaded, int32_t element)
{
    std::unique_ptr<RDReportObject> owned(loaded);
    RDSectHeadElement& target = *m_elements[static_cast<size_t>(element)];
    const POINT offset = [&] {
        const RDContainerRef* reference = owned->getContainerRef();
        const auto* heading = dynamic_cast<const RDGridSectionHeadingContainerRef*>(reference);
        return heading ? heading->getOffset() : POINT{0, 0};
    }();
    if (owned->isTextObject()) {
        auto* reference = new (std::nothrow) RDGridSectionHeadingContainerRef(this, offset);
        if (!reference)
            return ReportError(Status::MemoryFull);
        owned->setContainerRef(reference);
        delete target.label;
        target.label = owned.release();
        return 0;
    }
    // An older heading kept its labels as field objects: a text object
    // showing the dimension's text takes its place, position and looks.
    CString text = target.memberCaption;
    if (text.IsEmpty() && target.condition)
        text = target.condition->getDimensionFirstName();
    RDReportObject* label = nullptr;
    if (uint32_t status = makeLabel(text, label))
        return status;
    std::unique_ptr<RDReportObject> made(label);
    if (const RDReportObjectFormatInterface* format = owned->getDesignObjectFormat())
        if (uint32_t status = made->setObjectFormat(*format))
            return status;
    if (const RDAdornmentTypeInterface* border = owned->getDesignAdornmentType())
        if (uint32_t status = made->setAdornmentType(*border))
            return status;
    if (LogicalFont* font = owned->getTextFont())
        if (uint32_t status = made->changeTextFont(font))
            return status;
    made->setTopLeft(offset);
    made->setSize(owned->getSize());
    delete target.label;
    target.label = made.release();
    m_replacedLabels.push_back(std::move(owned));
    return 0;
}

uint32_t RDOlapGridSectionHeadingObject::writeEncapsulatedDefinition(CSRecordArchive& archive,
    RDFontColourIndexer*) const
{
    CString label;
    static_cast<void>(getFormulaText(label));
    const CString name = const_cast<RDOlapGridSectionHeadingObject*>(this)->getName();
    uint32_t status = archive.beginRecord(EncapsulatedRecordTag, PageRecordVersion, 2);
    status = status ? status : RDReportObject::writeLayout(archive);
    status = status ? status : archive.writeString(label.GetString());
    status = status ? status : archive.writeString(name.GetString());
    return status ? status : archive.endRecord();
}
