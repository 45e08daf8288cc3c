#include "formatting/objects/PFObjectRecordSettings.h"

#include "objects/formats/RDStringFieldFormat.h"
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
