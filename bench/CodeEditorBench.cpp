// The code editor's colouring against the plain text model, side by side
// (SideBySide.h): 10,000 formula lines typed into the editor's text model a
// character at a time, then scrolled through a page of 30 lines at a time
// with every line of each page coloured by the default formula syntax
// (keywords, quoted texts, field names and comments). The plain side types
// and scrolls the same lines in the same model without a language, so the
// ratio is what colouring costs. Each side returns how many characters its
// pages showed. `code_editor_bench [ROUNDS]`, 5 rounds by default.
#include "widgets/editor/CSSECEdit.h"
#include "widgets/editor/VEditLangConfig.h"

#include "SideBySide.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int lineCount = 10000;
constexpr int pageLines = 30;

const char16_t* const fragments[] = {
    u"if {Orders.Amount} > 100 then ", u"ToText ({Orders.Amount}, 2) ", u"else 'small' ",
    u"local numberVar n := 0; ",      u"n := n + Abs (-3) mod 2; ",    u"// a note on the total ",
    u"\"quoted text\" & ",            u"Remainder (7, 3) ",             u"{Customer.Name} startsWith 'A' ",
};

std::vector<std::u16string> makeLines()
{
    std::mt19937 random(118);
    std::uniform_int_distribution<int> fragmentCount(2, 5);
    std::uniform_int_distribution<size_t> fragment(0, std::size(fragments) - 1);
    std::vector<std::u16string> lines;
    for (int l = 0; l < lineCount; ++l) {
        std::u16string line;
        for (int p = fragmentCount(random); p > 0; --p)
            line += fragments[fragment(random)];
        lines.push_back(line);
    }
    return lines;
}

// Types the lines, then scrolls down a page at a time, colouring what each page shows.
long typeAndScroll(const std::vector<std::u16string>& lines, const char16_t* language)
{
    CSSECEdit model;
    if (language)
        model.setLanguage(language);
    SECEditPos at;
    for (const std::u16string& line : lines) {
        for (const char16_t c : line)
            (void)model.insertText(at, std::u16string_view(&c, 1), &at, true);
        (void)model.insertText(at, u"\r\n", &at);
    }
    long shown = 0;
    std::vector<CSEditColourRun> runs;
    for (int first = 0; first < model.lineCount(); first += pageLines) {
        for (int line = first; line < first + pageLines && line < model.lineCount(); ++line) {
            model.colourLine(line, runs);
            for (const CSEditColourRun& run : runs)
                shown += run.length;
        }
    }
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    (void)RegisterEditorLanguages(false);
    const std::vector<std::u16string> lines = makeLines();
    sidebyside::Comparison comparison("Code editor, 10,000 formula lines typed, coloured and scrolled a round",
                                      "coloured", "plain model");
    comparison.run(
        {"lines", rounds, lineCount},
        [&](sidebyside::Stopwatch&) { return typeAndScroll(lines, VEditLanguageFormula); },
        [&](sidebyside::Stopwatch&) { return typeAndScroll(lines, nullptr); });
    comparison.print();
    return 0;
}
