#include "objects/text/NewObjectFonts.h"

#include "foundation/fonts/FontManager.h"
#include "report/definition/RDReportDefinition.h"

namespace NewObjectFonts {
namespace {

// FF_SWISS and VARIABLE_PITCH.
constexpr uint32_t SwissFamily = 0x20;
constexpr uint32_t VariablePitch = 2;
constexpr int32_t TenPoints = 200;

} // namespace

LogicalFont* getFont(RDReportDefinition* definition, int32_t kind)
{
    return getFont(definition ? definition->getFontManager() : nullptr, kind);
}

LogicalFont* getFont(FontManager* manager, int32_t)
{
    if (!manager)
        return nullptr;
    return manager->getFont(CString(u"Arial"), SwissFamily, VariablePitch, TenPoints, 0, 0, 0, 400);
}

uint32_t getColour(int32_t)
{
    return 0;
}

} // namespace NewObjectFonts
