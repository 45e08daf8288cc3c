#include "widgets/editor/VEditLangConfig.h"

#include "formula/names/FormulaNameTables.h"
#include "widgets/editor/CSEditLangManager.h"

namespace {

constexpr const char16_t* editLangOperators = u"+-*/\\^%&=<>():;,[]";
constexpr const char16_t* editLangDelimiters = u" \t.,;:()[]{}+-*/\\^%&=<>'\"";

// The SQL words an expression of the data source may use.
constexpr const char16_t* editLangSQLKeywords =
    u"SELECT FROM WHERE AND OR NOT NULL IS IN LIKE BETWEEN CASE WHEN THEN ELSE END CAST AS DISTINCT "
    u"COUNT SUM MIN MAX AVG UPPER LOWER SUBSTRING TRIM COALESCE EXISTS ESCAPE TRUE FALSE";

// Words of a custom function's header and of the Basic loop, which a formula of the default syntax cannot hold.
constexpr const char16_t* editLangFormulaExcluded = u"function optional loop";

void editLangAppendNames(std::u16string& words, const FLNameRow* table)
{
    for (const FLNameRow* row = table; row->name; ++row)
        words += std::u16string(words.empty() ? u"" : u" ") + row->name;
}

} // namespace

VEditLangOptions& EditLangOptions()
{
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
    std::u16string words = FormulaSyntaxKeywords();
    editLangAppendNames(words, FLBasicKeywords);
    editLangAppendNames(words, FLBasicAliasNames);
    return words;
}

void VEditLangConfig::refresh()
{
    const VEditLangOptions& options = EditLangOptions();
    (void)addColorClass(u"Text", nullptr, 0, options.textColour, 0, options.backColour, 0);
    (void)addColorClass(u"Text Selection", nullptr, 0, options.selectionTextColour, 0, options.selectionBackColour,
                        0);
    (void)addColorClass(u"Keyword", nullptr, 0, options.keywordColour, 0, options.backColour, 0);
    (void)addColorClass(u"Comment", nullptr, 0, options.commentColour, 0, options.backColour, 0);
    (void)addColorClass(u"String", nullptr, 0, options.stringColour, 0, options.backColour, 0);
    (void)setCharacterSets(editLangOperators, editLangDelimiters, nullptr, nullptr, nullptr);
    (void)clearKeywords();
    addLanguage();
    (void)setFont(options.faceName, static_cast<WORD>((options.fontSizeTwips + 10) / 20), 0, 0);
    (void)setOptions(options.tabSize, 0, 0, 0, 1, 0);
}

void VFormulaLangConfig::addLanguage()
{
    (void)addDelimiter(u"Comment", u"//", nullptr, nullptr, 0);
    (void)addDelimiter(u"String", u"'", u"'", nullptr, 0);
    (void)addDelimiter(u"String", u"\"", u"\"", nullptr, 0);
    (void)addDelimiter(u"Text", u"{", u"}", nullptr, 0);
    (void)addKeywords(u"Keyword", FormulaSyntaxKeywords().c_str(), editLangFormulaExcluded);
}

void VBasicLangConfig::addLanguage()
{
    for (const char16_t* start : {u"rem", u"Rem", u"REM", u"'"})
        (void)addDelimiter(u"Comment", start, nullptr, u" _", 1);
    (void)addDelimiter(u"String", u"\"", u"\"", nullptr, 0);
    (void)addDelimiter(u"Text", u"{", u"}", nullptr, 0);
    (void)addKeywords(u"Keyword", BasicSyntaxKeywords().c_str(), nullptr);
}

void VSQLLangConfig::addLanguage()
{
    (void)addDelimiter(u"Comment", u"--", nullptr, nullptr, 0);
    (void)addDelimiter(u"String", u"'", u"'", nullptr, 0);
    (void)addDelimiter(u"Text", u"\"", u"\"", nullptr, 0);
    (void)addKeywords(u"Keyword", editLangSQLKeywords, nullptr);
}

void RegisterEditLanguages()
{
    static const bool registered = [] {
        CSEditLangManager& manager = CSEditLangManager::instance();
        auto add = [&manager](const char16_t* name, std::unique_ptr<VEditLangConfig> config) {
            config->refresh();
            manager.registerLanguage(name, std::move(config));
        };
        add(VEditLanguageFormula, std::make_unique<VFormulaLangConfig>());
        add(VEditLanguageBasic, std::make_unique<VBasicLangConfig>());
        add(VEditLanguageSQL, std::make_unique<VSQLLangConfig>());
        return true;
    }();
    (void)registered;
}
