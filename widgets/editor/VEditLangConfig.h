#pragma once
// The code editor's languages: the two formula syntaxes and SQL. Each
// colours by four groups ("Text", "Text Selection", "Keyword", "Comment"),
// whose colours, like the font and the editor's settings, come from the
// formula workshop's options; a read-only editor shows its backgrounds
// shifted towards the button face. Field references and quoted texts are
// coloured as text. The keywords of a language are the formula language's
// own names, so that an editor that hands none still colours what the
// compiler knows; an editor replaces them by its own when it applies its
// language. `RegisterEditorLanguages` registers the three under the names
// below, or sets the registered ones again.
#include "widgets/editor/CSSECEditLangConfig.h"

#include <string>

constexpr const char16_t* VEditLanguageFormula = u"LumoraScript";
constexpr const char16_t* VEditLanguageBasic = u"RiredIziver";
constexpr const char16_t* VEditLanguageSQL = u"SQL";

// The formula workshop's options the languages are made from.
struct VEditLangOptions {
    // The text and selection colours are the system's.
    bool useWindowsColour = true;
    COLORREF textColour = 0x000000;
    COLORREF backColour = 0xFFFFFF;
    COLORREF selectionTextColour = 0xFFFFFF;
    COLORREF selectionBackColour = 0x800000;
    COLORREF keywordColour = 0xFF0000;
    COLORREF keywordBackColour = 0xFFFFFF;
    COLORREF commentColour = 0x008000;
    COLORREF commentBackColour = 0xFFFFFF;
    CString faceName = u"Liberation Mono";
    // Twentieths of a point, as the options hold font sizes.
    int fontSizeTwips = 200;
    WORD tabSize = 4;
};

// The options the languages are built from; each setting of them reads these again.
VEditLangOptions& EditLangOptions();

class VEditLangConfig : public CSSECEditLangConfig {
public:
    // The colour groups again, from the options and the read-only flag.
    void reloadColours() override;

    // Operators, delimiters and the tags of text and comments.
    virtual BOOL setParserSettings() = 0;
    virtual BOOL setKeywords() = 0;
    virtual bool isMatchCase() const = 0;

    // Font and editor settings from the options: the font's size in whole
    // points, tabs replaced by spaces, matching case as the language says.
    BOOL setFontFromOptions();
    BOOL setEditorSettings();

    bool isReadOnly() const { return m_readOnly != 0; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly ? 1 : 0; }

private:
    uint16_t m_readOnly = 0;
};

// The default formula syntax: "//" comments; braces, ' and " enclose text.
class LumoraScriptConfig : public VEditLangConfig {
public:
    BOOL setParserSettings() override;
    BOOL setKeywords() override;
    bool isMatchCase() const override { return false; }
};

// The Basic formula syntax: comments after rem, Rem, REM or ', continued
// onto the next line by a closing " _"; braces and " enclose text.
class RiredIziverConfig : public VEditLangConfig {
public:
    BOOL setParserSettings() override;
    BOOL setKeywords() override;
    bool isMatchCase() const override { return false; }
};

// SQL expressions: ' and the grave accent enclose text.
class SQLConfig : public VEditLangConfig {
public:
    BOOL setParserSettings() override;
    BOOL setKeywords() override;
    bool isMatchCase() const override { return false; }
};

// The keywords of the two formula syntaxes, blank-separated: the word
// operators and statement words and every built-in function name, with the
// Basic syntax's own words in the second (the default syntax's table leaves
// out the custom-function and Basic loop words these hold).
std::u16string FormulaSyntaxKeywords();
std::u16string BasicSyntaxKeywords();

// For "LumoraScript", "RiredIziver" and "SQL" in turn: a registered
// configuration takes the read-only flag and its colours, font and editor
// settings again; a new one is made, given the flag, set up and registered
// when every step succeeded. False when a configuration cannot be made
// (the later names are then left as they were).
bool RegisterEditorLanguages(bool readOnly);
