#include "formatting/objects/PFObjectRecordSettings.h"

#include <atomic>

namespace {

const PFObjectRecordSettings DefaultRecordSettings{};
std::atomic<const PFObjectRecordSettings*> InstalledRecordSettings{nullptr};
std::atomic<bool> ShrinkTextualObjects{false};
std::atomic<PFTextImporter> Importer{nullptr};

} // namespace

const PFObjectRecordSettings& CurrentObjectRecordSettings()
{
    const PFObjectRecordSettings* settings = InstalledRecordSettings.load();
    return settings ? *settings : DefaultRecordSettings;
}

void SetObjectRecordSettings(const PFObjectRecordSettings* settings)
{
    InstalledRecordSettings.store(settings);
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
    Importer.store(importer);
}

PFTextImporter InstalledTextImporter()
{
    return Importer.load();
}
