#pragma once
// The code editor's languages: the two formula syntaxes and SQL. Their
// keywords come from the formula language's own name tables, so that the
// editor colours what the compiler knows; quoted texts, comments and
// keywords each have a colour class. `RegisterEditLanguages` registers the
// three once under the names below.
#include "widgets/editor/CSSECEditLangConfig.h"

constexpr const char16_t* VEditLanguageFormula = u"LumoraScript";
constexpr const char16_t* VEditLanguageBasic = u"RiredIziver";
constexpr const char16_t* VEditLanguageSQL = u"SQL";

// The colours, font and tab size every language of the editor shares.
struct VEditLangOptions {
    COLORREF textColour = 0x000000;
    COLORREF backColour = 0xFFFFFF;
    COLORREF keywordColour = 0xFF0000;
    COLORREF commentColour = 0x008000;
    COLORREF stringColour = 0x000080;
    COLORREF selectionTextColour = 0xFFFFFF;
    COLORREF selectionBackColour = 0x800000;
    CString faceName = u"Liberation Mono";
    // Twips, as the options hold font sizes.
    int fontSizeTwips = 200;
    WORD tabSize = 4;
};

// The options the languages are built from; `refresh` of each reads them again.
VEditLangOptions& EditLangOptions();

class VEditLangConfig : public CSSECEditLangConfig {
public:
    // Colour classes, font and options from EditLangOptions, then the
    // language's own character sets, spans and keywords.
    void refresh() override;

protected:
    // The language's spans and keywords, after the shared colour classes.
    virtual void addLanguage() = 0;
};

// The default formula syntax: functions, operators and statement words of the
// formula language, "//" comments, quoted texts in ' or ".
class VFormulaLangConfig : public VEditLangConfig {
protected:
    void addLanguage() override;
};

// The Basic formula syntax: its own keywords with the shared ones; comments
// after rem or ', continued onto the next line by a closing " _".
class VBasicLangConfig : public VEditLangConfig {
protected:
    void addLanguage() override;
};

// SQL expressions: the SQL words, "--" comments, quoted texts in '.
class VSQLLangConfig : public VEditLangConfig {
protected:
    void addLanguage() override;
};

// The keywords of the two formula syntaxes, blank-separated: the word
// operators and statement words and every built-in function name, with the
// Basic syntax's own words in the second (the default syntax's table leaves
// out the custom-function and Basic loop words these hold).
std::u16string FormulaSyntaxKeywords();
std::u16string BasicSyntaxKeywords();

// Registers the three languages with the editor's language manager, once a process.
void RegisterEditLanguages();
