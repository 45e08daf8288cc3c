// The repository file: what is written reads back alike, escapes and
// nesting included; a damaged file is refused with the line and the
// reason; every limit of the reader holds.
#include "report/repository/RepositoryFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one read gave: the status and, when it is not 0, the text of the error it left behind.
struct ReadResult {
    uint32_t status;
    std::string message;
};

ReadResult readBytes(const std::string& bytes, RepositoryFileContents& contents, const RepositoryFileLimits& limits = {})
{
    const uint32_t status = ReadRepositoryFile(bytes, contents, limits);
    CString text;
    // The message has to be fetched before the error is cleared below. On success the text stays
    // empty, so no older error can be taken for this read's.
    if (status)
        (void)GetErrorMessage(GetCurrentError(), text);
    ClearCurrentError();
    return {status, text.ToUtf8()};
}

// A repository of one entry whose texts hold every character the writer escapes.
RepositoryFileContents awkwardContents()
{
    RepositoryFileContents contents;
    // The backslash is the character that opens an escape in the file, so it has to be escaped
    // itself.
    contents.name = u"Shared \\ repository";
    RepositoryFileEntry& entry = contents.entries.emplace_back();
    entry.id = u"cf-1";
    entry.folder = u"Default folder";
    entry.programId = u"program";
    entry.title = u"Tax";
    // An empty text is still written, as "author " with its space. The damage cases look for
    // exactly that line.
    entry.author = u"";
    // Mixes line ends, a tab and a control character, which must be escaped, with letters outside
    // ASCII, which must survive the way through UTF-8.
    entry.synopsis = u"line one\r\nline two\ttabbed \x01 \u00e9\u4e2d";
    entry.formulaName = u"Tax";
    // Holds a real line end and also a backslash followed by the letter n. Reading back must keep
    // the two apart: the second may not turn into a line end.
    entry.formulaText = u"Function (x)\n    x * 0.2 // \\n stays";
    entry.syntax = 1;
    entry.version = 7;
    entry.properties->texts[u"Return Type"] = u"number";
    // An empty text, an empty list and an empty list of records are all different from an absent
    // one, so the file has to keep their names.
    entry.properties->texts[u"Empty"] = u"";
    entry.properties->lists[u"Dependees"] = {u"Round Up", u""};
    entry.properties->lists[u"Nothing"] = {};
    auto argument = std::make_shared<RepositoryValues>();
    argument->texts[u"Name"] = u"x";
    auto nested = std::make_shared<RepositoryValues>();
    nested->lists[u"Defaults"] = {u"1", u"2"};
    argument->records[u"Values"] = {nested};
    // The second record is empty on purpose: it must come back as a record of its own, or the list
    // would shrink from two to one.
    entry.properties->records[u"Arguments"] = {argument, std::make_shared<RepositoryValues>()};
    entry.properties->records[u"None"] = {};
    return contents;
}

TEST(RepositoryFileTest, WhatIsWrittenReadsBackAlike)
{
    TestModule module;
    const RepositoryFileContents written = awkwardContents();
    const std::string bytes = WriteRepositoryFile(written);
    // Every line end in the file is one of its own: texts keep theirs escaped.
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.find('\t'), std::string::npos);

    RepositoryFileContents read;
    const ReadResult result = readBytes(bytes, read);
    ASSERT_EQ(result.status, 0u) << result.message;
    EXPECT_EQ(read.name, written.name);
    ASSERT_EQ(read.entries.size(), 1u);
    const RepositoryFileEntry& entry = read.entries[0];
    EXPECT_EQ(entry.synopsis, written.entries[0].synopsis);
    EXPECT_EQ(entry.formulaText, written.entries[0].formulaText);
    EXPECT_EQ(entry.syntax, 1u);
    EXPECT_EQ(entry.version, 7u);
    EXPECT_EQ(entry.properties->texts, written.entries[0].properties->texts);
    EXPECT_EQ(entry.properties->lists, written.entries[0].properties->lists);
    // The count is checked first because at() throws on a missing name, and a missing name is just
    // what a lost empty list would give.
    ASSERT_EQ(entry.properties->records.count(u"None"), 1u);
    EXPECT_TRUE(entry.properties->records.at(u"None").empty());
    const auto& arguments = entry.properties->records.at(u"Arguments");
    ASSERT_EQ(arguments.size(), 2u);
    EXPECT_EQ(arguments[0]->texts.at(u"Name"), u"x");
    EXPECT_EQ(arguments[0]->records.at(u"Values")[0]->lists.at(u"Defaults"), (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_TRUE(arguments[1]->texts.empty());
    // Read back and written again, the file is the same bytes.
    EXPECT_EQ(WriteRepositoryFile(read), bytes);
}

// One way to spoil a good file: the text `from` is replaced by `to`, and the error message must
// contain `reason`. Reasons that begin with a line number also pin the place the reader reports.
struct Damage {
    const char* what;
    std::string from;
    std::string to;
    const char* reason;
};

TEST(RepositoryFileTest, ADamagedFileIsRefusedWithItsLineAndReason)
{
    TestModule module;
    const std::string good = WriteRepositoryFile(awkwardContents());
    const std::vector<Damage> damages = {
        {"another header", "lumora-repository 1", "lumora-repository 2", "line 1: not a repository file"},
        {"an unknown entry item", "author \n", "owner x\n", "line 7: an unknown item"},
        {"a bad escape", "stays", "\\q", "line 10: an unknown escape"},
        {"a short \\x escape", "stays", "\\x4", "line 10: a bad \\x escape"},
        {"a raw control character", "stays", "\x02", "line 10: a control character"},
        {"no title", "title Tax\n", "", "an entry without title"},
        {"no folder", "folder Default folder\n", "", "an entry without folder"},
        {"an empty id", "entry cf-1", "entry ", "line 3: an entry without id"},
        {"syntax 2", "syntax 1", "syntax 2", "line 11: a syntax other than 0 or 1"},
        {"version 0", "version 7", "version 0", "line 12: a version of 0"},
        {"a version that is no number", "version 7", "version 7a", "line 12: a bad number"},
        {"an item twice", "author \n", "title Other\n", "line 7: an item given twice"},
        {"a list twice", "list Nothing", "list Dependees", "a list given twice"},
        {"a list of records", "item Round Up", "record", "a list holds something other than items"},
        {"a text without value", "text Empty ", "text Empty", "a text without its value"},
        {"a value without name", "text Empty ", "text  ", "a value without a name"},
        {"invalid UTF-8", "line one", "line \xc3\x28", "a text that is not UTF-8"},
        {"a cut file", "end\nend\n", "end\n", "the file ends early"},
        {"no last line end", "end\nend\n", "end\nend", "the last line has no line end"},
    };
    for (const Damage& damage : damages) {
        std::string bytes = good;
        // Takes the last place where the text occurs. For "end\nend\n" that is the close of the
        // file, so the cut removes the final end and not one further up.
        const size_t at = damage.from.empty() ? std::string::npos : bytes.rfind(damage.from);
        // Stops the test if the text is no longer in the file, for then the replacement would
        // damage nothing and the case would prove nothing.
        ASSERT_NE(at, std::string::npos) << damage.what;
        bytes.replace(at, damage.from.size(), damage.to);
        RepositoryFileContents read;
        const ReadResult result = readBytes(bytes, read);
        EXPECT_EQ(result.status, Status::InvalidReportSchema) << damage.what;
        EXPECT_NE(result.message.find(damage.reason), std::string::npos) << damage.what << ": " << result.message;
        // A refusal hands out nothing, not even the name or the entries read before the bad line.
        // The missing last line end shows this best, as nearly the whole file has been read by
        // then.
        EXPECT_TRUE(read.entries.empty() && read.name.empty()) << damage.what;
    }
    // The same id twice.
    RepositoryFileContents twice = awkwardContents();
    // The copy keeps the id "cf-1", so the writer puts out a file whose lines are all well formed
    // and whose fault shows when the two entries are taken together.
    twice.entries.push_back(twice.entries[0].copy());
    RepositoryFileContents read;
    const ReadResult result = readBytes(WriteRepositoryFile(twice), read);
    EXPECT_EQ(result.status, Status::InvalidReportSchema);
    EXPECT_NE(result.message.find("an id given twice"), std::string::npos) << result.message;
}

TEST(RepositoryFileTest, TheReaderKeepsItsLimits)
{
    TestModule module;
    RepositoryFileContents many;
    many.name = DefaultRepositoryName();
    for (int i = 0; i < 4; ++i) {
        RepositoryFileEntry& entry = many.entries.emplace_back();
        const std::string id = "cf-" + std::to_string(i);
        // Widens char to char16_t one by one, which is right here because the id holds ASCII
        // characters only.
        entry.id.assign(id.begin(), id.end());
        // Folder and title are filled because the reader refuses an entry without them, and that
        // refusal would hide the limit being tested.
        entry.folder = u"f";
        entry.title = u"t";
        entry.formulaText = std::u16string(100, u'x');
        // Gives each property set five texts, named a to e. With the records added below, the
        // first entry's set reaches six values.
        for (int v = 0; v < 5; ++v)
            entry.properties->texts[std::u16string(1, static_cast<char16_t>(u'a' + v))] = u"v";
    }
    // Records nested three deep in the first entry's property set.
    auto deepest = std::make_shared<RepositoryValues>();
    auto middle = std::make_shared<RepositoryValues>();
    middle->records[u"r"] = {deepest};
    // The property set itself counts as the first level, middle as the second and deepest as the
    // third, so the file needs a depth of 3.
    many.entries[0].properties->records[u"r"] = {middle};
    const std::string bytes = WriteRepositoryFile(many);

    struct Limit {
        const char* what;
        RepositoryFileLimits limits;
        const char* reason;
    };
    // Each case sets one limit just below what the file needs and leaves the others at their
    // defaults, so the reason names that limit. With 5 values per set, for instance, the first
    // entry's set of six is too large while the other three still fit.
    const std::vector<Limit> limits = {
        {"bytes", {.maxBytes = bytes.size() - 1}, "larger than the limit"},
        {"entries", {.maxEntries = 3}, "more entries than the limit"},
        {"depth", {.maxDepth = 2}, "records nested deeper than the limit"},
        {"values", {.maxValuesPerSet = 5}, "more values in one property set than the limit"},
        {"text length", {.maxTextLength = 99}, "a text longer than the limit"},
    };
    for (const Limit& limit : limits) {
        RepositoryFileContents read;
        const ReadResult result = readBytes(bytes, read, limit.limits);
        EXPECT_EQ(result.status, Status::InvalidReportSchema) << limit.what;
        EXPECT_NE(result.message.find(limit.reason), std::string::npos) << limit.what << ": " << result.message;
    }
    // At the limits themselves the file reads.
    RepositoryFileContents read;
    // The same numbers one step higher, all at once: each limit is the largest amount allowed, not
    // the first one refused.
    const RepositoryFileLimits exact{.maxBytes = bytes.size(), .maxEntries = 4, .maxDepth = 3, .maxValuesPerSet = 6,
        .maxTextLength = 100};
    const ReadResult result = readBytes(bytes, read, exact);
    EXPECT_EQ(result.status, 0u) << result.message;
    EXPECT_EQ(read.entries.size(), 4u);
}

} // namespace
