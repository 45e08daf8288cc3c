#include "automation/shared/NewObjectDefaults.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "automation/shared/NewObjectOptions.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/NewObjectFormats.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/NewObjectFonts.h"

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

uint32_t newObjectColour(int32_t kind)
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    return options ? options->getFontColour(kind) : 0;
}

// New objects of every kind take the group's font and colour.
const NewObjectFonts::Source newObjectFonts{GetNewObjectFont, newObjectColour};

const RDReportObjectFormatInterface* newObjectFormat(int32_t valueType)
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    return options ? options->getObjectFormat(valueType) : nullptr;
}

const RDAdornmentTypeInterface* newBorderFormat(int32_t valueType)
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    return options ? options->getBorderFormat(valueType) : nullptr;
}

// New field objects take the group's object and border format of their type.
const NewObjectFormats::Source newObjectFormats{newObjectFormat, newBorderFormat};

} // namespace

void InstallNewObjectDefaults()
{
    (void)NewObjectFonts::installSource(&newObjectFonts);
    (void)NewObjectFormats::installSource(&newObjectFormats);
    GetOptionGroups().installGroup(NewObjectOptions::Subkey, newObjectGroup);
    (void)FormulaEditorOptions::setDefaultFontFaceSource(defaultFontFace);
    (void)registerShutdownStep(ShutdownStep::StoreDefaultFieldFormats, saveDefaultFieldFormats);
    (void)registerShutdownStep(ShutdownStep::DeleteDefaultFieldFormats, deleteDefaultFieldFormats);
}
