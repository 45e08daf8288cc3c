/*
 * Keeps the page settings, the shrink option and the text importer in process-wide atomics, and
 * puts a default in place of a pointer that is not installed. The record writers below read the
 * settings on entry to reach the index lists, so the settings must be installed before a record is
 * written for its indexes to be other than 0. A status of 0 means success, and the first other
 * status is handed back to the caller.
 */
#include "formatting/objects/PFObjectRecordSettings.h"

#include "formatting/pages/PFFormattedReportObject.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/text/TextImport.h"

#include <atomic>

namespace {

const PFObjectRecordSettings DefaultObjectRecordSettings{};
std::atomic<const PFObjectRecordSettings*> InstalledObjectRecordSettings{nullptr};
std::atomic<bool> ShrinkTextualObjects{false};
std::atomic<PFTextImporter> InstalledImport{nullptr};

} // namespace

const PFObjectRecordSettings& CurrentObjectRecordSettings()
{
    // Loaded once into a local, so that the pointer tested is the pointer used even if another
    // thread installs different settings in between.
    const PFObjectRecordSettings* settings = InstalledObjectRecordSettings.load();
    return settings ? *settings : DefaultObjectRecordSettings;
}

void SetObjectRecordSettings(const PFObjectRecordSettings* settings)
{
    InstalledObjectRecordSettings.store(settings);
}

bool TextualObjectsCanShrink()
{
    return ShrinkTextualObjects.load();
}

void SetTextualObjectsCanShrink(bool canShrink)
{
    ShrinkTextualObjects.store(canShrink);
}

void InstallTextImporter(PFTextImporter importer)
{
    InstalledImport.store(importer);
}

// Every interpretation other than RtfText is imported as HTML. The colour parameter stays unnamed
// because neither import is given a colour; the font reaches the HTML import only.
uint32_t ImportInterpretedText(RDTextDefinition& definition, const CString& text, int32_t interpretation,
    LogicalFont* font, uint32_t)
{
    // The markup sets its own colours; what it leaves open is drawn in the
    // default colour of the text elements.
    if (interpretation == RDStringFieldFormatInstance::RtfText)
        return ImportRtfText(text, definition, nullptr);
    return ImportHtmlText(text, definition, nullptr, font);
}

PFTextImporter InstalledTextImporter()
{
    const PFTextImporter installed = InstalledImport.load();
    return installed ? installed : &ImportInterpretedText;
}

uint32_t PFObjectRecordIndexes::writeNumber(CSRecordArchive& archive, uint32_t value, uint16_t, const char16_t*)
{
    return archive.writePackedWord(value);
}

uint32_t WriteRecordNumber(CSRecordArchive& archive, uint32_t value, uint16_t record, const char16_t* field)
{
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    return indexes ? indexes->writeNumber(archive, value, record, field) : archive.writePackedWord(value);
}

uint32_t WriteGridPlace(CSRecordArchive& archive, const uint32_t* place, uint16_t record)
{
    // `place` must point to two words, the row first. When the row fails, the column is not
    // attempted.
    const uint32_t status = WriteRecordNumber(archive, place[0], record, u"row");
    return status ? status : WriteRecordNumber(archive, place[1], record, u"column");
}

uint32_t WriteObjectCommonRecord(CSRecordArchive& archive, const PFFormattedReportObjectBase& object,
    int32_t xOffset, int32_t yOffset)
{
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    // The geometry flag is set from the start because a rectangle is passed on for every object.
    uint8_t flags = PFCommonHeader::GeometryWritten;
    if (object.continuedFromPreviousPage)
        flags |= PFCommonHeader::ContinuedFromPreviousPage;
    if (object.continuesOnNextPage)
        flags |= PFCommonHeader::ContinuesOnNextPage;
    if (object.isVisible())
        flags |= PFCommonHeader::Visible;
    const uint32_t formatIndex = indexes ? indexes->getObjectFormatIndex(object.getObjectFormat()) : 0;
    const uint32_t borderIndex = indexes ? indexes->getAdornmentIndex(object.getBorder()) : 0;
    const uint32_t objectIndex = indexes ? indexes->getDrawingObjectIndex(object.reportObject) : 0;
    // Edges, not sizes: x 100, width 500 and offset 20 give left 120 and right 620.
    const RECT geometry{object.x + xOffset, object.y + yOffset, object.x + xOffset + object.width,
        object.y + yOffset + object.height};
    return WriteCommonRecord(archive, flags, formatIndex, borderIndex, objectIndex, geometry);
}
