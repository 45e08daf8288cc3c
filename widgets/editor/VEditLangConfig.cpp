/*
 * Builds the syntax colouring set-ups of three editor languages and hands them to the shared
 * manager. A new configuration gets its read-only flag, colours, parser settings, font, keywords
 * and editor settings in that order, and is registered only when every checked step succeeds. One
 * that is already registered goes through the steps that depend on the flag and the options again.
 * They all read one options object, so a change to it reaches a registered language only when its
 * setters run again.
 */
#include "widgets/editor/VEditLangConfig.h"

#include "formula/names/FormulaNameTables.h"
#include "platform/user/SystemColors.h"
#include "widgets/editor/CSEditLangManager.h"

#include <memory>
#include <new>

namespace {

// The delimiters of both formula syntaxes: these 29 and the double quote.
constexpr const char16_t* editLangFormulaDelimiters = u",.?|+-*/\\~!@#$%^&:;<>=()[]{}'\"";

// The SQL words an expression of the data source may use.
constexpr const char16_t* editLangSQLKeywords =
    u"SELECT FROM WHERE AND OR NOT NULL IS IN LIKE BETWEEN CASE WHEN THEN ELSE END CAST AS DISTINCT "
    u"COUNT SUM MIN MAX AVG UPPER LOWER SUBSTRING TRIM COALESCE EXISTS ESCAPE TRUE FALSE";

// Words of a custom function's header and of the Basic loop, which a formula of the default syntax cannot hold.
constexpr const char16_t* editLangFormulaExcluded = u"function optional loop";

// A table ends at the row whose name is null. The blank goes in front of a name, and only when the
// list already holds something, so several calls in a row build one list with single blanks
// between the names.
void editLangAppendNames(std::u16string& words, const FLNameRow* table)
{
    for (const FLNameRow* row = table; row->name; ++row)
        words += std::u16string(words.empty() ? u"" : u" ") + row->name;
}

// Made, flagged and set up in the order the platform expects; null when a step fails.
std::unique_ptr<VEditLangConfig> editLangMade(std::unique_ptr<VEditLangConfig> config, bool readOnly)
{
    // The flag comes before the colours because reloadColours derives its background shift from
    // it.
    config->setReadOnly(readOnly);
    // Adds the colour groups by name before the tags and keywords below refer to them as "Text",
    // "Comment" and "Keyword".
    config->reloadColours();
    // The first step that fails ends the chain; the parameter owns the configuration, so returning
    // null destroys it.
    if (!config->setParserSettings() || !config->setFontFromOptions() || !config->setKeywords()
        || !config->setEditorSettings())
        return nullptr;
    return config;
}

} // namespace

VEditLangOptions& EditLangOptions()
{
    // Made on the first call and shared by reference from then on: what a caller writes here is
    // what the next set-up reads.
    static VEditLangOptions options;
    return options;
}

std::u16string FormulaSyntaxKeywords()
{
    std::u16string words;
    editLangAppendNames(words, FLCommonKeywords);
    editLangAppendNames(words, FLBuiltInFunctionNames);
    return words;
}

std::u16string BasicSyntaxKeywords()
{
    // Starts from the default syntax's list, so a name added to either of its tables reaches the
    // Basic syntax as well.
    std::u16string words = FormulaSyntaxKeywords();
    editLangAppendNames(words, FLBasicKeywords);
    editLangAppendNames(words, FLBasicAliasNames);
    return words;
}

void VEditLangConfig::reloadColours()
{
    const VEditLangOptions& options = EditLangOptions();
    // Covers the text and selection colours only; keywords and comments take theirs from the
    // options either way.
    const bool system = options.useWindowsColour;
    // A read-only editor shifts each background as the window colour is shifted to the button face.
    const COLORREF shift = m_readOnly ? (GetSysColor(COLOR_BTNFACE) ^ GetSysColor(COLOR_WINDOW)) : 0;
    // XOR turns the window colour into exactly the button face: window 0xFFFFFF and face 0xF0F0F0
    // give the shift 0x0F0F0F, and 0xFFFFFF ^ 0x0F0F0F is 0xF0F0F0. An editable configuration has
    // the shift 0 and keeps its backgrounds. The selection background is left unshifted in both
    // cases.
    const COLORREF textBack = (system ? GetSysColor(COLOR_WINDOW) : options.backColour) ^ shift;
    (void)addColorClass(u"Text", nullptr, 0, system ? GetSysColor(COLOR_WINDOWTEXT) : options.textColour, 0,
                        textBack, 0);
    (void)addColorClass(u"Text Selection", nullptr, 0,
                        system ? GetSysColor(COLOR_HIGHLIGHTTEXT) : options.selectionTextColour, 0,
                        system ? GetSysColor(COLOR_HIGHLIGHT) : options.selectionBackColour, 0);
    (void)addColorClass(u"Keyword", nullptr, 0, options.keywordColour, 0, options.keywordBackColour ^ shift, 0);
    (void)addColorClass(u"Comment", nullptr, 0, options.commentColour, 0, options.commentBackColour ^ shift, 0);
}

BOOL VEditLangConfig::setFontFromOptions()
{
    const VEditLangOptions& options = EditLangOptions();
    // Rounds twentieths of a point to whole points, halves upwards: 200 gives 210 / 20 = 10, 190
    // also gives 10, and 189 gives 9.
    return setFont(options.faceName, static_cast<WORD>((options.fontSizeTwips + 10) / 20), 0, 0);
}

BOOL VEditLangConfig::setEditorSettings()
{
    return setOptions(EditLangOptions().tabSize, 0, 0, 0, 1, isMatchCase() ? 1 : 0);
}

BOOL LumoraScriptConfig::setParserSettings()
{
    return setCharacterSets(u"+-*/\\%^$&:#<>=", editLangFormulaDelimiters, nullptr, nullptr, nullptr)
           && addDelimiter(u"Comment", u"//", nullptr, nullptr, 0) && addDelimiter(u"Text", u"{", u"}", nullptr, 0)
           && addDelimiter(u"Text", u"'", u"'", nullptr, 0) && addDelimiter(u"Text", u"\"", u"\"", nullptr, 0);
}

BOOL LumoraScriptConfig::setKeywords()
{
    // Clearing first makes a repeated call replace the list instead of adding to it. The temporary
    // string lives until the end of this expression, so its pointer is good for the call only.
    return clearKeywords() && addKeywords(u"Keyword", FormulaSyntaxKeywords().c_str(), editLangFormulaExcluded);
}

BOOL RiredIziverConfig::setParserSettings()
{
    if (!setCharacterSets(u"+-*/\\^&#<>=", editLangFormulaDelimiters, nullptr, nullptr, nullptr))
        return FALSE;
    // Each spelling of the comment word is a tag of its own. The apostrophe starts a comment in
    // this syntax, which is why it is missing from the text tags below, unlike in the default
    // syntax.
    for (const char16_t* start : {u"rem", u"Rem", u"REM", u"'"}) {
        if (!addDelimiter(u"Comment", start, nullptr, u" _", 1))
            return FALSE;
    }
    return addDelimiter(u"Text", u"{", u"}", nullptr, 0) && addDelimiter(u"Text", u"\"", u"\"", nullptr, 0);
}

BOOL RiredIziverConfig::setKeywords()
{
    // Nothing is excluded here, so the words the default syntax leaves out stay keywords.
    return clearKeywords() && addKeywords(u"Keyword", BasicSyntaxKeywords().c_str(), nullptr);
}

BOOL SQLConfig::setParserSettings()
{
    // No comment tag is added, so the "Comment" colours exist for SQL without a delimiter that
    // starts one.
    return setCharacterSets(u"+-*/%", u"+-*/%(){}'`.,", nullptr, nullptr, nullptr)
           && addDelimiter(u"Text", u"'", u"'", nullptr, 0) && addDelimiter(u"Text", u"`", u"`", nullptr, 0);
}

BOOL SQLConfig::setKeywords()
{
    return clearKeywords() && addKeywords(u"Keyword", editLangSQLKeywords, nullptr);
}

bool RegisterEditorLanguages(bool readOnly)
{
    CSEditLangManager& manager = CSEditLangManager::instance();
    struct Language {
        const char16_t* name;
        std::unique_ptr<VEditLangConfig> (*make)();
    };
    // The lambdas capture nothing and so convert to plain function pointers; the non-throwing new
    // lets a failed allocation come back as null.
    const Language languages[] = {
        {VEditLanguageFormula, [] { return std::unique_ptr<VEditLangConfig>(new (std::nothrow) LumoraScriptConfig); }},
        {VEditLanguageBasic, [] { return std::unique_ptr<VEditLangConfig>(new (std::nothrow) RiredIziverConfig); }},
        {VEditLanguageSQL, [] { return std::unique_ptr<VEditLangConfig>(new (std::nothrow) SQLConfig); }},
    };
    for (const Language& language : languages) {
        // The cast gives null for an unregistered name and for a configuration of another class
        // alike, and both go on to the creation below. A match keeps its parser settings and
        // keywords, so words an editor has put in are not overwritten here.
        if (auto* registered = dynamic_cast<VEditLangConfig*>(manager.find(language.name))) {
            registered->setReadOnly(readOnly);
            registered->reloadColours();
            (void)registered->setFontFromOptions();
            (void)registered->setEditorSettings();
            continue;
        }
        std::unique_ptr<VEditLangConfig> made = language.make();
        if (!made)
            return false;
        // A configuration whose set-up fails is dropped and the loop goes on with the next name;
        // only a failed creation makes the function return false. On success the manager takes
        // over ownership.
        if (std::unique_ptr<VEditLangConfig> ready = editLangMade(std::move(made), readOnly))
            manager.registerLanguage(language.name, std::move(ready));
    }
    return true;
}
