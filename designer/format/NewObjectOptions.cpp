/*
 * Keeps one process-wide set of default fonts and colours, indexed by the kind of new object. The
 * first getInstance call builds the defaults and lets the registered source overwrite them; store
 * hands the current set to the sink. Source and sink are optional plain function pointers, and
 * replacing them discards the instance so that the next call loads again.
 */
#include "designer/format/NewObjectOptions.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace {

// The built-in default of every kind: 10 points of Arial, black.
constexpr LONG newObjectDefaultHeight = 200;
constexpr std::u16string_view newObjectDefaultFace = u"Arial";

NewObjectOptions::Source g_newObjectSource = nullptr;
NewObjectOptions::Sink g_newObjectSink = nullptr;

std::unique_ptr<NewObjectOptions>& newObjectInstance()
{
    static std::unique_ptr<NewObjectOptions> instance;
    return instance;
}

} // namespace

NewObjectOptions::NewObjectOptions()
{
    for (LOGFONTW& font : m_fonts) {
        font.lfHeight = newObjectDefaultHeight;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
        // The copy adds no terminator, so the zeros after the five letters must already be in the
        // field.
        std::copy(newObjectDefaultFace.begin(), newObjectDefaultFace.end(), font.lfFaceName);
    }
}

NewObjectOptions* NewObjectOptions::getInstance()
{
    std::unique_ptr<NewObjectOptions>& instance = newObjectInstance();
    if (!instance) {
        // The instance is stored before the source runs, so a getInstance call from within the
        // source returns this same object.
        instance.reset(new NewObjectOptions());
        if (g_newObjectSource)
            g_newObjectSource(*instance);
    }
    return instance.get();
}

void NewObjectOptions::setStorage(Source source, Sink sink)
{
    g_newObjectSource = source;
    g_newObjectSink = sink;
    // Changes not yet stored are lost, and pointers obtained earlier from getInstance or getFont
    // no longer point to a live object.
    newObjectInstance().reset();
}

const char16_t* NewObjectOptions::optionName(int kind)
{
    // The order is the numbering of the kinds, so a name must sit at its kind's index.
    static constexpr const char16_t* names[KindCount] = {u"Field", u"Text", u"SummaryField", u"FieldHeading",
                                                         u"GroupNameField", u"Chart"};
    return kind >= 0 && kind < KindCount ? names[kind] : nullptr;
}

LOGFONTW* NewObjectOptions::getFont(int kind)
{
    return kind >= 0 && kind < KindCount ? &m_fonts[static_cast<size_t>(kind)] : nullptr;
}

COLORREF NewObjectOptions::getFontColour(int kind) const
{
    // An invalid kind gives 0, which cannot be told from black.
    return kind >= 0 && kind < KindCount ? m_colours[static_cast<size_t>(kind)] : 0;
}

void NewObjectOptions::setFontColour(int kind, COLORREF colour)
{
    if (kind >= 0 && kind < KindCount)
        m_colours[static_cast<size_t>(kind)] = colour;
}

void NewObjectOptions::store() const
{
    // Without a sink the changes last only as long as the instance.
    if (g_newObjectSink)
        g_newObjectSink(*this);
}
