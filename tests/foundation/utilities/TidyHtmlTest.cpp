/*
 * Parses small HTML texts with ParseHtmlText and compares the resulting trees, written out as one
 * line of text, with an expected line or with what the tidy library makes of the same text. A
 * result holds the library's document and its root node until FreeParsedHtml releases them, so
 * each tree is described before that call.
 */
#include "foundation/utilities/TidyHtml.h"

#include <tidy/tidybuffio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tree as text: element names, "#text" for text nodes with their bytes,
// attributes in order, children in brackets.
std::string describeNode(TidyDoc document, TidyNode node)
{
    std::string out;
    // Only the children are described, not the node passed in, so a root gives just its contents.
    // An element b holding the text x is written as b[#text"x"].
    for (TidyNode child = tidyGetChild(node); child; child = tidyGetNext(child)) {
        if (!out.empty())
            out += ' ';
        if (tidyNodeGetType(child) == TidyNode_Text) {
            TidyBuffer text;
            tidyBufInit(&text);
            tidyNodeGetValue(document, child, &text);
            out += "#text\"" + std::string(reinterpret_cast<const char*>(text.bp), text.size) + '"';
            // Freed here because the continue skips the rest of the loop.
            tidyBufFree(&text);
            continue;
        }
        const char* name = tidyNodeGetName(child);
        // Nodes such as comments have no name and are written as a question mark.
        out += name ? name : "?";
        for (TidyAttr attribute = tidyAttrFirst(child); attribute; attribute = tidyAttrNext(attribute)) {
            const char* value = tidyAttrValue(attribute);
            // An attribute without a value ends in a bare equals sign, the same as one with an
            // empty value.
            out += std::string(" @") + tidyAttrName(attribute) + "=" + (value ? value : "");
        }
        std::string inner = describeNode(document, child);
        if (!inner.empty())
            out += "[" + inner + "]";
    }
    return out;
}

// What the library makes of a text when it parses it on its own.
std::string libraryTree(const char* text)
{
    TidyDoc document = tidyCreate();
    TidyBuffer errors;
    tidyBufInit(&errors);
    // Collects the library's messages, which would otherwise go to the standard error output.
    tidySetErrorBuffer(document, &errors);
    tidyParseString(document, text);
    // The nodes belong to the document, so the tree has to be turned into text before the release.
    std::string tree = describeNode(document, tidyGetRoot(document));
    tidyBufFree(&errors);
    tidyRelease(document);
    return tree;
}

class TidyHtmlTest : public ::testing::Test {
protected:
    // Every parse in these tests runs between this call and the one in TearDown.
    void SetUp() override { InitTidyLibrary(); }
    void TearDown() override { DeinitTidyLibrary(); }
};

TEST_F(TidyHtmlTest, ASmallTextBecomesATreeWithTextAndAttributes)
{
    HtmlParseResult result;
    ASSERT_TRUE(ParseHtmlText("<p align=\"center\" dir=rtl>Hello <b>bold</b> world</p><p>two", result, -1));
    ASSERT_NE(result.lexer, nullptr);
    ASSERT_NE(result.root, nullptr);
    // The library adds the html, head, title and body elements the text lacks and closes the last
    // paragraph.
    EXPECT_EQ(describeNode(result.lexer, result.root),
              "html[head[title] body[p @align=center @dir=rtl[#text\"Hello \" b[#text\"bold\"] #text\" world\"] "
              "p[#text\"two\"]]]");
    FreeParsedHtml(result);
    // Freeing also clears both pointers, so the result does not keep addresses of released nodes.
    EXPECT_EQ(result.lexer, nullptr);
    EXPECT_EQ(result.root, nullptr);
}

TEST_F(TidyHtmlTest, TheResultIsTheLibrarysOwn)
{
    const char* texts[] = {
        "",
        "plain text",
        "<html><body><h1>Title</h1><p>Text &amp; more &lt;tags&gt;</p></body></html>",
        "<table><tr><td>cell<td>next</table>",
        "<p>unclosed <i>italic <b>bold</p> after",
        "\xC3\xA4\xE2\x9C\x93 UTF-8",
        "<<<>>> </ & <!-- unterminated",
    };
    // The expected tree comes from the library itself, so these cases hold whatever repairs the
    // installed version makes to broken markup.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        HtmlParseResult result;
        ASSERT_TRUE(ParseHtmlText(text, result, -1));
        EXPECT_EQ(describeNode(result.lexer, result.root), libraryTree(text));
        FreeParsedHtml(result);
    }
}

TEST_F(TidyHtmlTest, ANullTextIsAnEmptyDocument)
{
    HtmlParseResult result;
    ASSERT_TRUE(ParseHtmlText(nullptr, result, -1));
    EXPECT_EQ(describeNode(result.lexer, result.root), libraryTree(""));
    FreeParsedHtml(result);
}

TEST_F(TidyHtmlTest, TheTabSizeIsSetUnlessMinusOne)
{
    struct Case {
        int32_t given;
        unsigned long used;
    };
    // -1 leaves the library's default of 8 in place, and -7 ends up at 8 too, while 4 and 1 are
    // taken as given.
    const Case cases[] = {{-1, 8}, {4, 4}, {1, 1}, {-7, 8}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.given);
        HtmlParseResult result;
        ASSERT_TRUE(ParseHtmlText("<pre>\ta</pre>", result, each.given));
        EXPECT_EQ(tidyOptGetInt(result.lexer, TidyTabSize), each.used);
        FreeParsedHtml(result);
    }
}

TEST_F(TidyHtmlTest, FreeingAnEmptyResultDoesNothing)
{
    HtmlParseResult result;
    // A result that nothing was parsed into can be freed.
    FreeParsedHtml(result);
    EXPECT_EQ(result.lexer, nullptr);
}

} // namespace
