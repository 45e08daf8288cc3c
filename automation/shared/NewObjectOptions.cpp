#include "automation/shared/NewObjectOptions.h"

#include "foundation/fonts/FontManager.h"
#include "foundation/utilities/ProfileSettings.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include <cstring>
#include <new>

namespace {

// A 16-bit boolean of the profile: 1 when the stored number is not 0.
int16_t profileFlag(const char16_t* section, const char16_t* entry, int16_t defaultValue)
{
    return GetProfileNumber(section, entry, defaultValue ? 1u : 0u) != 0 ? 1 : 0;
}

// Ten-point Arial, the face new objects start in (FF_SWISS | VARIABLE_PITCH).
LOGFONTW defaultNewObjectFont()
{
    LOGFONTW font{};
    font.lfHeight = 200;
    font.lfWeight = 400;
    font.lfPitchAndFamily = 0x22;
    const char16_t face[] = u"Arial";
    std::memcpy(font.lfFaceName, face, sizeof(face));
    return font;
}

NewObjectOptions::FontSource g_newObjectFontSource = nullptr;

} // namespace

NewObjectOptions* NewObjectOptions::getInstance()
{
    static NewObjectOptions* const instance = [] {
        auto* made = new (std::nothrow) NewObjectOptions;
        if (made)
            made->load();
        return made;
    }();
    return instance;
}

NewObjectOptions::NewObjectOptions() = default;

NewObjectOptions::~NewObjectOptions() = default;

void NewObjectOptions::load()
{
    loadFonts();
    insertHeadings = profileFlag(u"NewObject", u"InsertHeadings", insertHeadings);
}

void NewObjectOptions::loadFonts()
{
    for (LOGFONTW& font : m_fonts)
        font = defaultNewObjectFont();
    for (uint32_t& colour : m_fontColours)
        colour = 0;
    if (g_newObjectFontSource)
        g_newObjectFontSource(m_fonts, m_fontColours);
}

NewObjectOptions::FontSource NewObjectOptions::setFontSource(FontSource source)
{
    const FontSource previous = g_newObjectFontSource;
    g_newObjectFontSource = source;
    if (NewObjectOptions* options = getInstance())
        options->loadFonts();
    return previous;
}

LOGFONTW* NewObjectOptions::getFontRecord(int32_t kind)
{
    return kind >= 0 && kind <= ChartKind ? &m_fonts[kind] : nullptr;
}

void NewObjectOptions::setFontColour(int32_t kind, uint32_t colour)
{
    if (kind >= 0 && kind <= ChartKind)
        m_fontColours[kind] = colour;
}

const LOGFONTW& NewObjectOptions::getFont(int32_t kind) const
{
    return m_fonts[kind >= 0 && kind <= ChartKind ? kind : FieldKind];
}

uint32_t NewObjectOptions::getFontColour(int32_t kind) const
{
    return m_fontColours[kind >= 0 && kind <= ChartKind ? kind : FieldKind];
}

const RDReportObjectFormatInstance* NewObjectOptions::getObjectFormat(int32_t)
{
    if (!m_objectFormat)
        m_objectFormat.reset(new (std::nothrow) RDReportObjectFormatInstance);
    return m_objectFormat.get();
}

const RDAdornmentType* NewObjectOptions::getBorderFormat(int32_t)
{
    if (!m_borderFormat)
        m_borderFormat.reset(new (std::nothrow) RDAdornmentType);
    return m_borderFormat.get();
}

LogicalFont* GetNewObjectFont(FontManager* fonts, int32_t kind)
{
    NewObjectOptions* options = NewObjectOptions::getInstance();
    if (!fonts || !options)
        return nullptr;
    return fonts->getFontForLogFont(options->getFont(kind));
}
