// The fetch options' name patterns match as SQLite's LIKE does (judged by
// SQLite itself on each pair), and their include bits choose the kinds.
#include "engines/queryengine/common/QEFetchOptions.h"

#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// SQLite's answer to `text` LIKE `pattern`.
bool fetchOptionsSqliteLike(const std::u16string& pattern, const std::u16string& text)
{
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // The numbered parameters let the pattern be bound first and the text second, although LIKE
    // takes them the other way round.
    EXPECT_EQ(sqlite3_prepare_v2(database, "SELECT ?2 LIKE ?1", -1, &statement, nullptr), SQLITE_OK);
    const std::string p = ToUtf8(pattern);
    const std::string t = ToUtf8(text);
    // SQLITE_TRANSIENT makes SQLite copy the text, and -1 has it read up to the NUL.
    sqlite3_bind_text(statement, 1, p.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, t.c_str(), -1, SQLITE_TRANSIENT);
    // A step that yields no row counts as no match.
    const bool matches = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
    // The statement goes before the database, because sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return matches;
}

// The rows hold no expected answers: SQLite gives the answer for each pair, so a new row needs
// only a pattern and a text.
TEST(QEFetchOptionsTest, NamePatternsMatchAsSqlitesLike)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
    };
    // The pairs cover case, % matching nothing or several characters, _ needing exactly one, and
    // empty text. The long run of a's has no b, so a matcher that retries every % in turn would go
    // through a great many splits before it could say no.
    const Case cases[] = {
        {u"orders", u"orders"}, {u"orders", u"ORDERS"}, {u"orders", u"orders2"}, {u"order%", u"order_lines"},
        {u"%lines", u"order_lines"}, {u"%lines", u"lines2"}, {u"o_ders", u"orders"}, {u"o_ders", u"oders"},
        {u"%", u""}, {u"_", u""}, {u"%_%", u"a"}, {u"%_%", u""}, {u"a%b%c", u"aXbYc"}, {u"a%b%c", u"aXbYcZ"},
        {u"a%%c", u"ac"}, {u"%a%a%a%a%b", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {u"__", u"ab"}, {u"__", u"abc"}, {u"Cust%", u"customers"}, {u"%S", u"products"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(std::u16string(c.pattern) + u" / " + c.text));
        EXPECT_EQ(MatchesNamePattern(c.pattern, c.text), fetchOptionsSqliteLike(c.pattern, c.text));
    }
    // Kept out of the table because SQLite differs here: its LIKE matches an empty pattern with
    // empty text only.
    EXPECT_TRUE(MatchesNamePattern(u"", u"anything")) << "an empty pattern matches every name";
}

TEST(QEFetchOptionsTest, TheIncludeBitsAndTheSwitchChooseTheKindsListed)
{
    auto options = ComPtr<QEFetchOptions>::adopt(QEFetchOptions::create());
    ASSERT_TRUE(options);
    struct Case {
        const char* name;
        LONG includes;
        VARIANT_BOOL synonymsAndAliases;
        // Kinds 1 to 7 listed.
        bool listed[7];
    };
    // The synonyms bit adds kind 4 alone, while the switch adds kinds 4 and 6 even with no bits
    // set. Kind 7 is listed in every row, so neither setting turns it off. The -1 is the value of
    // VARIANT_TRUE.
    const Case cases[] = {
        {"the defaults", QEFetchDefaultIncludes, VARIANT_FALSE, {true, true, false, false, true, false, true}},
        {"nothing", 0, VARIANT_FALSE, {false, false, false, false, false, false, true}},
        {"system tables", QEFetchSystemTables, VARIANT_FALSE, {false, false, true, false, false, false, true}},
        {"synonyms", QEFetchSynonyms, VARIANT_FALSE, {false, false, false, true, false, false, true}},
        {"the switch", 0, -1, {false, false, false, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written for every row, since one options object serves them all and
        // would otherwise keep the previous row's value.
        ASSERT_EQ(options->setIncludes(c.includes), S_OK);
        ASSERT_EQ(options->setSynonymsAndAliases(c.synonymsAndAliases), S_OK);
        // Kinds count from 1 and the array from 0, so kind 4 is read from listed[3].
        for (LONG kind = 1; kind <= 7; ++kind)
            EXPECT_EQ(options->admits(kind, u"t", u""), c.listed[kind - 1]) << kind;
    }
}

} // namespace
