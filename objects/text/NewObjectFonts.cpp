#include "objects/text/NewObjectFonts.h"

#include "foundation/fonts/FontManager.h"
#include "report/definition/RDReportDefinition.h"

#include <atomic>

namespace NewObjectFonts {
namespace {

// FF_SWISS and VARIABLE_PITCH.
constexpr uint32_t SwissFamily = 0x20;
constexpr uint32_t VariablePitch = 2;
constexpr int32_t TenPoints = 200;

std::atomic<const Source*> g_source{nullptr};

} // namespace

const Source* installSource(const Source* source)
{
    return g_source.exchange(source);
}

LogicalFont* getFont(RDReportDefinition* definition, int32_t kind)
{
    return getFont(definition ? definition->getFontManager() : nullptr, kind);
}

LogicalFont* getFont(FontManager* manager, int32_t kind)
{
    if (!manager)
        return nullptr;
    if (const Source* source = g_source.load())
        if (LogicalFont* font = source->font(manager, kind))
            return font;
    return manager->getFont(CString(u"Arial"), SwissFamily, VariablePitch, TenPoints, 0, 0, 0, 400);
}

uint32_t getColour(int32_t kind)
{
    const Source* source = g_source.load();
    return source ? source->colour(kind) : 0;
}

} // namespace NewObjectFonts
