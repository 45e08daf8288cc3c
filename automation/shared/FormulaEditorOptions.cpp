/*
 * Holds the formula workshop's settings by binding members to stored names in the constructor.
 * Four colours start from the system's, and load fills in a font face when storage gave none. That
 * face comes from a function set through setDefaultFontFaceSource, which has to be installed
 * before load runs to have an effect on it.
 */
#include "automation/shared/FormulaEditorOptions.h"

#include "foundation/utilities/OptionGroupRegistry.h"
#include "platform/user/SystemColors.h"

#include <string>

namespace {

// Shared by the process rather than held by an instance; null until a source is installed.
FormulaEditorOptions::DefaultFontFaceSource g_defaultFontFaceSource = nullptr;

int32_t systemColour(int index)
{
    return static_cast<int32_t>(GetSysColor(index));
}

} // namespace

FormulaEditorOptions* FormulaEditorOptions::s_instance = nullptr;

FormulaEditorOptions::FormulaEditorOptions()
    : LumoraReportsOptions(Subkey, 1),
      text(systemColour(COLOR_WINDOWTEXT)),
      background(systemColour(COLOR_WINDOW)),
      selection(systemColour(COLOR_HIGHLIGHTTEXT)),
      selectionBackground(systemColour(COLOR_HIGHLIGHT))
{
    // The quoted texts are the names values are stored under, so changing one leaves what was
    // saved under the old name unread.
    addRectOption(u"Editor Position", &editorPosition);
    addBooleanOption(u"Maximized", &maximized);
    addLongOption(u"Text", &text);
    addLongOption(u"Background", &background);
    addLongOption(u"Comment", &comment);
    addLongOption(u"Comment background", &commentBackground);
    addLongOption(u"Keyword", &keyword);
    addLongOption(u"Keyword background", &keywordBackground);
    addLongOption(u"Selection", &selection);
    addLongOption(u"Selection background", &selectionBackground);
    addStringOption(u"Font", &font);
    addLongOption(u"Font size", &fontSize);
    addShortOption(u"Tab size", &tabSize);
    addShortOption(u"Search type", &searchType);
    addBooleanOption(u"Match case", &matchCase);
    addBooleanOption(u"Search direction", &searchDirection);
    addBooleanOption(u"Use Windows Color", &useWindowsColor);
    addShortOption(u"Formula Language Syntax", &formulaLanguageSyntax);
    // The entries are numbered from 0: Find0 to Find14 here, Replace0 to Replace14 in the next
    // loop.
    for (int32_t i = 0; i < HistorySize; ++i) {
        const std::u16string number = CString::FromUtf8(std::to_string(i)).str();
        addStringOption((u"Find" + number).c_str(), &find[i]);
    }
    for (int32_t i = 0; i < HistorySize; ++i) {
        const std::u16string number = CString::FromUtf8(std::to_string(i)).str();
        addStringOption((u"Replace" + number).c_str(), &replace[i]);
    }
    addBooleanOption(u"Sort", &sort);
}

FormulaEditorOptions* FormulaEditorOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}

void FormulaEditorOptions::load()
{
    LumoraReportsOptions::load();
    if (!font.IsEmpty())
        return;
    const CString face = g_defaultFontFaceSource ? g_defaultFontFaceSource() : CString();
    // With the source that InstallNewObjectDefaults sets, languages outside the table in
    // FillDefaultFont yield Arial and so end up with the fixed-pitch Courier New, while a face
    // from that table is kept.
    font = face.IsEmpty() || face == u"Arial" ? CString(u"Courier New") : face;
}

FormulaEditorOptions::DefaultFontFaceSource FormulaEditorOptions::setDefaultFontFaceSource(
    DefaultFontFaceSource source)
{
    const DefaultFontFaceSource previous = g_defaultFontFaceSource;
    g_defaultFontFaceSource = source;
    return previous;
}
