/*
 * Holds the working copy of the formula editors' font, tab and colour options and works out which
 * colour pair to show. Values come in through loadFromOptions, are changed by the picker, size and
 * reset methods, and go back through storeToOptions. The shown pair is derived from element, the
 * stored colours and useWindowsColour, so code that sets any of these directly has to run
 * changeElement afterwards; loadFromOptions does not do so itself.
 */
#include "designer/formula/VFileOptEditorPageModel.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "platform/user/SystemColors.h"
#include "widgets/fonts/FontProvider.h"

#include <algorithm>

// The system colours are only starting values until options are loaded. The shown pair stays 0
// until changeElement or pickColour sets it.
VFileOptEditorPageModel::VFileOptEditorPageModel()
    : textColour(GetSysColor(COLOR_WINDOWTEXT)), backgroundColour(GetSysColor(COLOR_WINDOW)),
      selectionColour(GetSysColor(COLOR_HIGHLIGHTTEXT)), selectionBackground(GetSysColor(COLOR_HIGHLIGHT))
{
}

void VFileOptEditorPageModel::loadFromOptions(const FormulaEditorOptions* options)
{
    if (!options)
        return;
    textColour = static_cast<COLORREF>(options->text);
    backgroundColour = static_cast<COLORREF>(options->background);
    commentColour = static_cast<COLORREF>(options->comment);
    commentBackground = static_cast<COLORREF>(options->commentBackground);
    keywordColour = static_cast<COLORREF>(options->keyword);
    keywordBackground = static_cast<COLORREF>(options->keywordBackground);
    selectionColour = static_cast<COLORREF>(options->selection);
    selectionBackground = static_cast<COLORREF>(options->selectionBackground);
    fontName = options->font;
    fontSize = options->fontSize;
    tabSize = options->tabSize;
    useWindowsColour = options->useWindowsColor ? 1 : 0;
}

void VFileOptEditorPageModel::storeToOptions(FormulaEditorOptions* options) const
{
    if (!options)
        return;
    options->text = static_cast<int32_t>(textColour);
    options->background = static_cast<int32_t>(backgroundColour);
    options->comment = static_cast<int32_t>(commentColour);
    options->commentBackground = static_cast<int32_t>(commentBackground);
    options->keyword = static_cast<int32_t>(keywordColour);
    options->keywordBackground = static_cast<int32_t>(keywordBackground);
    options->selection = static_cast<int32_t>(selectionColour);
    options->selectionBackground = static_cast<int32_t>(selectionBackground);
    options->font = fontName;
    options->fontSize = fontSize;
    // The cast keeps 16 bits; sizes that pass isValidTabSize (1 to 100) fit unchanged.
    options->tabSize = static_cast<int16_t>(tabSize);
    options->useWindowsColor = static_cast<int16_t>(useWindowsColour ? 1 : 0);
}

CString VFileOptEditorPageModel::chooseFace(const std::vector<CString>& faces, const CString& name)
{
    // The empty test comes first because front() below needs at least one element. Whole names are
    // compared: with the faces "Arial" and "Courier New", asking for "Courier" gives "Arial".
    if (faces.empty() || std::find(faces.begin(), faces.end(), name) != faces.end())
        return name;
    return faces.front();
}

std::vector<CString> VFileOptEditorPageModel::listFaces(FontProvider& provider)
{
    std::vector<CString> faces;
    for (const FontFamilyEntry& entry : provider.faces(false))
        faces.emplace_back(entry.faceName);
    return faces;
}

void VFileOptEditorPageModel::changeElement(int32_t chosen)
{
    // The clamp also protects pickColour, which uses element as an array index. A value outside 0
    // to 3, such as -1 for no selection, becomes CommentElement.
    element = chosen >= CommentElement && chosen <= SelectionElement ? chosen : CommentElement;
    switch (element) {
    case TextElement:
        // The switch only changes what is shown. textColour keeps its value, so turning the switch
        // off brings it back.
        shownForeground = useWindowsColour ? GetSysColor(COLOR_WINDOWTEXT) : textColour;
        shownBackground = useWindowsColour ? GetSysColor(COLOR_WINDOW) : backgroundColour;
        break;
    case SelectionElement:
        shownForeground = useWindowsColour ? GetSysColor(COLOR_HIGHLIGHTTEXT) : selectionColour;
        shownBackground = useWindowsColour ? GetSysColor(COLOR_HIGHLIGHT) : selectionBackground;
        break;
    case KeywordElement:
        shownForeground = keywordColour;
        shownBackground = keywordBackground;
        break;
    // After the clamp above, just CommentElement gets here.
    default:
        shownForeground = commentColour;
        shownBackground = commentBackground;
        break;
    }
}

void VFileOptEditorPageModel::pickColour(bool foreground, COLORREF colour)
{
    // The rows must stay in the order of the element constants, 0 to 3, and the columns are
    // foreground, then background. With element 2 and foreground false, the colour goes to
    // backgroundColour.
    COLORREF* fields[4][2] = {{&commentColour, &commentBackground}, {&keywordColour, &keywordBackground},
        {&textColour, &backgroundColour}, {&selectionColour, &selectionBackground}};
    *fields[element][foreground ? 0 : 1] = colour;
    (foreground ? shownForeground : shownBackground) = colour;
}

void VFileOptEditorPageModel::setUseWindowsColour(bool use)
{
    useWindowsColour = use ? 1 : 0;
    changeElement(element);
}

uint32_t VFileOptEditorPageModel::setFontSize(int32_t twentieths)
{
    // This test has to precede the range check, which would otherwise answer -1 with the range
    // message.
    if (twentieths == -1)
        return static_cast<uint32_t>(-1);
    // The limits are 1 and 1638 points in twentieths, so 240 (12 points) is taken. A refused size
    // leaves fontSize as it was.
    if (twentieths < MinimumFontSize || twentieths > MaximumFontSize)
        return SizeRangeMessage;
    fontSize = twentieths;
    return 0;
}

void VFileOptEditorPageModel::resetAll(FontProvider& provider, const std::vector<CString>& faces)
{
    // COLORREF holds blue, green, red from high to low byte, so 0x008000 is green and 0xFF0000 is
    // blue, not red.
    commentColour = 0x008000;
    commentBackground = 0xFFFFFF;
    keywordColour = 0xFF0000;
    keywordBackground = 0xFFFFFF;
    useWindowsColour = 1;
    tabSize = 4;
    fontSize = 200;
    CString courier;
    if (!courier.LoadString(ResetFaceName))
        courier = u"Courier";
    CString face = courier;
    if (std::find(faces.begin(), faces.end(), courier) == faces.end()) {
        // Where the face is missing, the one the fonts draw it with (the
        // fontconfig match) keeps the reset monospaced.
        const CString substitute(provider.substituteFor(courier.str()));
        // With no substitute, the missing name itself is passed, which yields the first face, or
        // the name when the list is empty.
        face = chooseFace(faces, substitute.IsEmpty() ? courier : substitute);
    }
    fontName = face;
    // The colours and the switch changed above, so the shown pair is worked out again for the
    // element still selected.
    changeElement(element);
}
