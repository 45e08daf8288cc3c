#include "automation/shared/NewObjectDefaults.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "automation/shared/NewObjectOptions.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

namespace {

LumoraReportsOptions* newObjectGroup()
{
    return NewObjectOptions::getInstance();
}

// The face new objects get by the user's language: the formula editor's
// font when none is stored.
CString defaultFontFace()
{
    LOGFONTW font{};
    FillDefaultFont(font);
    return CString(font.lfFaceName);
}

} // namespace

void InstallNewObjectDefaults()
{
    GetOptionGroups().installGroup(NewObjectOptions::Subkey, newObjectGroup);
    (void)FormulaEditorOptions::setDefaultFontFaceSource(defaultFontFace);
    (void)registerShutdownStep(ShutdownStep::StoreDefaultFieldFormats, saveDefaultFieldFormats);
    (void)registerShutdownStep(ShutdownStep::DeleteDefaultFieldFormats, deleteDefaultFieldFormats);
}
