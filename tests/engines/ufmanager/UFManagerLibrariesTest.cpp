#include "engines/ufmanager/UFManagerLibraries.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ufmanager;

namespace {

int32_t answer(UFCallRecord*)
{
    return UF_OK;
}

int32_t sizes(UFSizeRecord*)
{
    return UF_OK;
}

TEST(UFManagerLibrariesTest, OnlyDescriptionsThatCanBeCalledSafelyAreUsable)
{
    static const uint32_t goodTypes[] = {UF_NODE_NUMBER_OR_CURRENCY, UF_NODE_STRING_RANGE_ARRAY};
    static const uint32_t badTypes[] = {UF_NODE_NUMBER, 4};
    struct Case {
        const char* what;
        std::function<void(UFLLibrary&, UFLFunction&)> damage;
        bool usable;
    };
    const Case cases[] = {
        {"as made", [](UFLLibrary&, UFLFunction&) {}, true},
        {"another version", [](UFLLibrary& l, UFLFunction&) { l.version = 2; }, false},
        {"a smaller record", [](UFLLibrary& l, UFLFunction&) { l.size = sizeof(UFLLibrary) - 1; }, false},
        {"functions counted but none given", [](UFLLibrary& l, UFLFunction&) { l.functions = nullptr; }, false},
        {"too many functions", [](UFLLibrary& l, UFLFunction&) { l.functionCount = 5000; }, false},
        {"no name", [](UFLLibrary&, UFLFunction& f) { f.name = ""; }, false},
        {"no entry", [](UFLLibrary&, UFLFunction& f) { f.call = nullptr; }, false},
        {"return type 0", [](UFLLibrary&, UFLFunction& f) { f.info.returnType = 0; }, false},
        {"return type 27", [](UFLLibrary&, UFLFunction& f) { f.info.returnType = 27; }, false},
        {"51 arguments", [](UFLLibrary&, UFLFunction& f) { f.info.argumentCount = 51; }, false},
        {"arguments without types", [](UFLLibrary&, UFLFunction& f) { f.info.argumentTypes = nullptr; }, false},
        {"an unknown node type", [](UFLLibrary&, UFLFunction& f) { f.info.argumentTypes = badTypes; }, false},
        {"a size calculation without entry", [](UFLLibrary&, UFLFunction& f) { f.info.hasSizeCalculation = 1; },
            false},
        {"a size calculation with entry",
            [](UFLLibrary&, UFLFunction& f) {
                f.info.hasSizeCalculation = 1;
                f.sizeCalculation = sizes;
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UFLFunction function = {"F", "", "Number F (Number, Any)", {UF_RETURN_NUMBER, 2, goodTypes, 0, 0}, answer,
            nullptr};
        UFLLibrary library = {sizeof(UFLLibrary), UFL_LIBRARY_VERSION, 1, &function, nullptr, nullptr, nullptr,
            nullptr, nullptr};
        c.damage(library, function);
        EXPECT_EQ(IsUsableDescription(&library), c.usable);
    }
    EXPECT_FALSE(IsUsableDescription(nullptr));
}

TEST(UFManagerLibrariesTest, AFolderWithoutLibrariesGivesNoFunctionAndNoWords)
{
    Catalog catalog;
    LoadLibraries({"/nonexistent/folder"}, catalog);
    EXPECT_TRUE(catalog.libraries.empty());
    EXPECT_TRUE(catalog.functions.empty());
    EXPECT_EQ(catalog.wordsStatus, UF_WORDS_LIBRARY_NOT_FOUND);
}

TEST(UFManagerLibrariesTest, TheFoldersAreTheInstallationsAndTheUsers)
{
    const std::vector<std::string> folders = LibraryFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front().substr(folders.front().size() - 4), "/ufl");
    if (folders.size() == 2) {
        EXPECT_EQ(folders.back().substr(folders.back().size() - 11), "/lumora/ufl");
    }
}

TEST(UFManagerLibrariesTest, NamesConvertAndCompareWithoutCase)
{
    EXPECT_EQ(Utf8ToUtf16("Grüße \xF0\x9F\x98\x80"), u"Grüße \U0001F600");
    EXPECT_EQ(Utf16ToUtf8(u"Grüße \U0001F600"), "Grüße \xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
    // Overlong forms, an encoded surrogate and a code point past U+10FFFF
    // are ill-formed: a library cannot slip a "/" past a name check as C0 AF.
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xE0\x80\xAF"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_TRUE(SameNameIgnoringCase(u"NumberInWords", u"numberinwords"));
    EXPECT_FALSE(SameNameIgnoringCase(u"NumberInWords", u"NumberInWord"));
    EXPECT_FALSE(SameNameIgnoringCase(u"Number", u"NumberInWords"));
}

} // namespace
