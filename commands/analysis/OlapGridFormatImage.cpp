/*
 * Saves the formats of a grid's row and column headings and labels as bytes and later puts them
 * back on the groups the grid then has. Writing and reading each run one shared loop per axis,
 * with rowAt or columnAt picking the group. storeGroup and loadGroup mirror each other, so a
 * change of order in one needs the same change in the other. Statuses are chained: the first
 * nonzero one stops the later archive calls and is what the caller gets.
 */
#include "commands/analysis/OlapGridFormatImage.h"

#include "analysis/grid/RDGridGroup.h"
#include "analysis/gridobject/RDGridObject.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/FrameworkExceptions.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"
#include "platform/mfc/core/CException.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>
#include <new>
#include <utility>

namespace {

using GroupAt = RDGridGroup* (*)(RDGridObject&, int32_t);

RDGridGroup* rowAt(RDGridObject& grid, int32_t i)
{
    return grid.getRow(i);
}

RDGridGroup* columnAt(RDGridObject& grid, int32_t i)
{
    return grid.getColumn(i);
}

// The class is written in its plain form: the format classes are creatable
// but not serial.
uint32_t storeFormat(CSArchive& archive, const RDUseCountedFormat* format)
{
    // Storing writes the values without changing them.
    auto* options = dynamic_cast<RDFormatOptionsBase*>(const_cast<RDUseCountedFormat*>(format));
    // Tested before the class is stored, so that no class record without values behind it gets
    // into the archive.
    if (!options)
        return ReportError(Status::NotSupported);
    // The class goes first because loadFormat must create the object before it can read values
    // into it. Store can throw, which the wrapper turns into a status.
    if (uint32_t status = RunCatchingFrameworkExceptions([&] { options->GetRuntimeClass()->Store(archive); }))
        return status;
    return options->writeOptionValues(archive);
}

template <class Format>
uint32_t store(CSArchive& archive, const Format* format)
{
    // A missing format is an error and not a gap: the flag of 1 is already written, and loadGroup
    // expects the full set of formats behind it.
    if (!format)
        return ReportError(Status::NotSupported);
    return storeFormat(archive, static_cast<const RDUseCountedFormat*>(format));
}

uint32_t loadFormat(CSArchive& archive, RDFieldManager* fields, std::unique_ptr<RDFormatOptionsBase>& format)
{
    const CRuntimeClass* runtimeClass = nullptr;
    UINT schema = 0;
    if (uint32_t status = RunCatchingFrameworkExceptions([&] { runtimeClass = CRuntimeClass::Load(archive, &schema); }))
        return status;
    CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
    // When the cast fails, `format` is empty and the bare pointer still holds the object, hence
    // the delete below. For an unknown class that pointer is null and the delete does nothing.
    format.reset(dynamic_cast<RDFormatOptionsBase*>(object));
    if (!format) {
        delete object;
        return ReportError(Status::BadVersion);
    }
    return format->readOptionValues(archive, fields);
}

// The next format of the image as `Format`, or 14598 when it is of another
// kind.
template <class Format>
uint32_t load(CSArchive& archive, RDFieldManager* fields, std::unique_ptr<RDFormatOptionsBase>& held, Format*& format)
{
    format = nullptr;
    if (uint32_t status = loadFormat(archive, fields, held))
        return status;
    // `format` points into the object that `held` owns, so it is valid only until `held` is loaded
    // again or goes out of scope.
    format = dynamic_cast<Format*>(static_cast<RDUseCountedFormat*>(held.get()));
    return format ? 0 : ReportError(Status::BadVersion);
}

// A null group, or a heading that is not a field object, is no error: its flag is 0 and no formats
// follow. A null group thus takes two words, 0 and 0, which keeps the entries in step with the row
// or column numbers.
uint32_t storeGroup(CSArchive& archive, const RDGridGroup* group)
{
    auto* heading = group ? dynamic_cast<RDFieldObject*>(group->getHeading()) : nullptr;
    uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(heading ? 1 : 0));
    if (heading) {
        status = status ? status : store(archive, heading->getObjectFormat());
        status = status ? status : store(archive, heading->getAdornmentType());
        status = status ? status : store(archive, heading->getFontColour());
        status = status ? status : store(archive, heading->getFieldFormat());
    }
    RDReportObject* label = group ? group->getTotalLabel() : nullptr;
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(label ? 1 : 0));
    if (label) {
        status = status ? status : store(archive, label->getObjectFormat());
        status = status ? status : store(archive, label->getAdornmentType());
    }
    return status;
}

// Reads one entry whole; its formats go to `group` where it has the object.
uint32_t loadGroup(CSArchive& archive, RDFieldManager* fields, RDGridGroup* group)
{
    std::unique_ptr<RDFormatOptionsBase> held;
    uint16_t flag = 0;
    uint32_t status = archive.readWordSafe(flag);
    auto* heading = group ? dynamic_cast<RDFieldObject*>(group->getHeading()) : nullptr;
    // The formats are read even when no heading is there to take them: the label's flag lies right
    // behind them and nothing tells their length.
    if (status == 0 && flag) {
        RDReportObjectFormatInterface* objectFormat = nullptr;
        RDAdornmentTypeInterface* adornment = nullptr;
        RDFieldFontColourInterface* fontColour = nullptr;
        RDFieldFormatInterface* fieldFormat = nullptr;
        std::unique_ptr<RDFormatOptionsBase> heldAdornment;
        std::unique_ptr<RDFormatOptionsBase> heldFontColour;
        std::unique_ptr<RDFormatOptionsBase> heldFieldFormat;
        status = load(archive, fields, held, objectFormat);
        status = status ? status : load(archive, fields, heldAdornment, adornment);
        status = status ? status : load(archive, fields, heldFontColour, fontColour);
        status = status ? status : load(archive, fields, heldFieldFormat, fieldFormat);
        // The setters run after all four formats have loaded, so an entry that breaks off or holds
        // a wrong kind leaves this heading as it was.
        if (status == 0 && heading) {
            status = heading->setObjectFormat(*objectFormat);
            status = status ? status : heading->setAdornmentType(*adornment);
            status = status ? status : heading->setFontColour(*fontColour);
            status = status ? status : heading->setFieldFormat(*fieldFormat);
        }
    }
    status = status ? status : archive.readWordSafe(flag);
    RDReportObject* label = group ? group->getTotalLabel() : nullptr;
    if (status == 0 && flag) {
        RDReportObjectFormatInterface* objectFormat = nullptr;
        RDAdornmentTypeInterface* adornment = nullptr;
        std::unique_ptr<RDFormatOptionsBase> heldAdornment;
        status = load(archive, fields, held, objectFormat);
        status = status ? status : load(archive, fields, heldAdornment, adornment);
        if (status == 0 && label) {
            status = label->setObjectFormat(*objectFormat);
            status = status ? status : label->setAdornmentType(*adornment);
        }
    }
    return status;
}

uint32_t writeBlock(RDGridObject& grid, int32_t count, GroupAt groupAt, AnalysisStateImage& image, int32_t& entries)
{
    // The image kept changes only when the new one is written.
    AnalysisStateImage made;
    if (uint32_t status = made.write([&](CSArchive& archive) {
            uint32_t written = 0;
            for (int32_t i = 0; written == 0 && i < count; ++i)
                written = storeGroup(archive, groupAt(grid, i));
            return written;
        }))
        return status;
    // Bytes and count change together: the block does not hold its own count, and readBlock needs
    // `entries` to know where to stop.
    image = std::move(made);
    entries = count;
    return 0;
}

uint32_t readBlock(RDGridObject& grid, int32_t count, GroupAt groupAt, const AnalysisStateImage& image,
    int32_t entries, RDFieldManager* fields)
{
    return image.read([&](CSArchive& archive) {
        uint32_t status = 0;
        // Runs over the saved entries, not the grid's present count. With 5 saved and 3 rows now,
        // entries 3 and 4 are read with a null group and dropped; with 3 saved and 5 rows now,
        // rows 3 and 4 are not touched.
        for (int32_t i = 0; status == 0 && i < entries; ++i)
            status = loadGroup(archive, fields, i < count ? groupAt(grid, i) : nullptr);
        return status;
    });
}

} // namespace

uint32_t OlapGridFormatImage::write(RDGridObject& grid)
{
    if (uint32_t status = writeBlock(grid, grid.getRowCount(), rowAt, m_rows, m_rowCount))
        return status;
    return writeBlock(grid, grid.getColumnCount(), columnAt, m_columns, m_columnCount);
}

uint32_t OlapGridFormatImage::read(RDGridObject& grid, RDFieldManager* fields) const
{
    if (uint32_t status = readBlock(grid, grid.getRowCount(), rowAt, m_rows, m_rowCount, fields))
        return status;
    return readBlock(grid, grid.getColumnCount(), columnAt, m_columns, m_columnCount, fields);
}
