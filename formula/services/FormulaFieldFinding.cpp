// A field expression to its field, through the field finder.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/finders/FLFieldFinder.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/services/FormulaLanguageServices.h"

uint32_t FormulaLanguageServices::findField(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
    const CString& text, uint32_t, FormulaFieldHold& field)
{
    field = FormulaFieldHold();
    FieldManagerFormulaInterface fields(manager);
    FLFormulaFieldFinder finder(environment ? environment : &fields);
    RDFieldDefinition* found = nullptr;
    const uint32_t status = finder.findFields(text, found);
    // The finder's hold becomes the caller's.
    field = FormulaFieldHold(found);
    if (found)
        found->releaseHold();
    return status;
}
