#pragma once
// The designer's option group "Formula Workshop": the workshop's window
// placement and its editors' colours, font, tabs and search history.
#include "foundation/utilities/LumoraReportsOptions.h"

#include <cstdint>

class FormulaEditorOptions : public LumoraReportsOptions {
public:
    static constexpr const char16_t* Subkey = u"Formula Workshop";
    static constexpr int32_t HistorySize = 15;

    FormulaEditorOptions();
    static FormulaEditorOptions* getInstance();

    // The base load; then an empty "Font" becomes the face of the default
    // font for the user's language, "Courier New" in place of "Arial" (and
    // when there is no default face).
    void load() override;

    // Where the default font's face comes from: the new object defaults
    // install it; without a source the face is "Courier New". Returns the
    // previous source.
    using DefaultFontFaceSource = CString (*)();
    static DefaultFontFaceSource setDefaultFontFaceSource(DefaultFontFaceSource source);

    RECT editorPosition{0, 0, 0, 0};
    int16_t maximized = 0;
    // Colours 0x00BBGGRR, stored as numbers.
    int32_t text;
    int32_t background;
    int32_t comment = 0x008000;
    int32_t commentBackground = 0xFFFFFF;
    int32_t keyword = 0xFF0000;
    int32_t keywordBackground = 0xFFFFFF;
    int32_t selection;
    int32_t selectionBackground;
    CString font;
    int32_t fontSize = 200;
    int16_t tabSize = 4;
    int16_t searchType = 0;
    int16_t matchCase = 0;
    int16_t searchDirection = 0;
    int16_t useWindowsColor = 1;
    // 0 the first formula syntax, 1 the Basic syntax.
    int16_t formulaLanguageSyntax = 0;
    CString find[HistorySize];
    CString replace[HistorySize];
    int16_t sort = 0;

private:
    static FormulaEditorOptions* s_instance;
};
