#include "formatting/objects/PFObjectRecordSettings.h"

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

PFTextImporter InstalledTextImporter()
{
    return InstalledImport.load();
}
