// The code editor's keywords of the default formula syntax against the
// compiler of `lumora formula check`: every built-in name it colours is one
// the compiler knows, and every operator or statement word it colours
// compiles in a formula that uses it.
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "widgets/editor/CSEditLangManager.h"
#include "widgets/editor/VEditLangConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A formula for each word of the language that is no function.
const std::map<std::string, std::string> editorKeywordSentences = {
    {"shared", "shared numberVar x := 1"},
    {"global", "global numberVar x := 1"},
    {"local", "local numberVar x := 1"},
    {"range", "local numberVar range r := 1 to 5; 3 in r"},
    {"not", "not true"},
    {"to", "3 in 1 to 5"},
    {"_to", "3 in 1 _to 5"},
    {"to_", "3 in 1 to_ 5"},
    {"_to_", "3 in 1 _to_ 5"},
    {"upto", "3 in upTo 5"},
    {"upto_", "3 in upTo_ 5"},
    {"upfrom", "3 in upFrom 1"},
    {"upfrom_", "3 in upFrom_ 1"},
    {"is", "local numberVar x := 3; x in is > 2"},
    {"in", "3 in [1, 3]"},
    {"and", "true and false"},
    {"or", "true or false"},
    {"xor", "true xor false"},
    {"eqv", "true eqv false"},
    {"imp", "true imp false"},
    {"mod", "7 mod 2"},
    {"if", "if true then 1 else 2"},
    {"then", "if true then 1 else 2"},
    {"else", "if true then 1 else 2"},
    {"option", "option loop 100; 1"},
    {"do", "local numberVar i := 0; do i := i + 1 while i < 3; i"},
    {"while", "local numberVar i := 0; while i < 3 do i := i + 1; i"},
    {"for", "local numberVar i; local numberVar s := 0; for i := 1 to 3 do s := s + i; s"},
    {"step", "local numberVar i; for i := 1 to 3 step 2 do i; i"},
    {"exit", "local numberVar i; for i := 1 to 3 do (exit for); i"},
    {"select", "select 2 case 1: 10 default: 30"},
    {"case", "select 2 case 1: 10 default: 30"},
    {"startswith", "'abc' startsWith 'a'"},
    {"like", "'abc' like 'a*'"},
    {"redim", "local numberVar array a; redim a[3]; a[1]"},
    {"preserve", "local numberVar array a; redim preserve a[3]; a[1]"},
};

std::string editorKeywordLower(const std::u16string& word)
{
    std::string lower = CString(word).ToUtf8();
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

TEST(EditorKeywordsCheckTest, EveryFormulaKeywordIsAFunctionOrOperatorTheCompilerAccepts)
{
    (void)RegisterEditorLanguages(false);
    const CSSECEditLangConfig* formula = CSEditLangManager::instance().find(VEditLanguageFormula);
    ASSERT_NE(formula, nullptr);
    ASSERT_GT(formula->keywords().size(), 350u);
    // What a name the compiler does not know gives.
    const CommandLineRun unknown = RunCommandLineCaptured({"lumora", "formula", "check", "NoSuchFunctionName"});
    ASSERT_EQ(unknown.output.rfind("29138 0 ", 0), 0u) << unknown.output;
    size_t operators = 0;
    for (const auto& [word, index] : formula->keywords()) {
        const std::string name = CString(word).ToUtf8();
        const auto sentence = editorKeywordSentences.find(editorKeywordLower(word));
        if (sentence != editorKeywordSentences.end()) {
            ++operators;
            const CommandLineRun run = RunCommandLineCaptured({"lumora", "formula", "check", sentence->second});
            EXPECT_EQ(run.status, 0) << name << ": " << sentence->second << ": " << run.output << run.errors;
            continue;
        }
        // A function named alone may lack its arguments, but its name is known: not "remaining text" at 0.
        const CommandLineRun run = RunCommandLineCaptured({"lumora", "formula", "check", name});
        EXPECT_NE(run.output.rfind("29138 0 ", 0), 0u) << name << " is no name the compiler knows";
        EXPECT_TRUE(run.status == 0 || run.status == 1) << name << ": " << run.output << run.errors;
    }
    EXPECT_EQ(operators, editorKeywordSentences.size());
}

} // namespace
