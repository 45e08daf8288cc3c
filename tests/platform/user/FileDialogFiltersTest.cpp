/*
 * Checks the file dialog helpers by walking tables of cases through them: reading filter strings,
 * matching names, adding extensions, testing that a path exists and filling the caller's buffers.
 * Two filter forms meet here, the bar-separated text that a request carries and the null-separated
 * list that OPENFILENAMEW takes. The last test runs the whole path through GetSaveFileNameW and
 * GetOpenFileNameW, with a sink that supplies the answer and keeps the request. The installed sink
 * is shared state, so the test swaps its own in and puts the earlier one back before it turns to
 * the headless sink.
 */
#include "platform/user/FileDialogFilters.h"
#include "platform/user/FileDialogs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using FilterEntries = std::vector<std::pair<std::u16string, std::vector<std::u16string>>>;

// Reduces each parsed filter to a pair of description and patterns, so a whole result compares
// with == against a literal, order included.
FilterEntries filterEntriesOf(const std::vector<FileDialogFilter>& filters)
{
    FilterEntries entries;
    for (const FileDialogFilter& filter : filters)
        entries.emplace_back(filter.description, filter.patterns);
    return entries;
}

TEST(FileDialogFiltersTest, TheFrameworksFilterStringGivesItsEntries)
{
    struct Case {
        std::u16string filter;
        FilterEntries entries;
    };
    // Blanks around a pattern are trimmed, as in "*.dib; *.png ", but the description keeps its
    // text. A description whose pattern part never comes, like "Orphan", gives no entry.
    const Case cases[] = {
        {u"Lumora Reports|*.rpt||", {{u"Lumora Reports", {u"*.rpt"}}}},
        {u"Lumora Reports (*.rpt)|*.rpt|MS Data Report (*.dsr)|*.dsr||",
            {{u"Lumora Reports (*.rpt)", {u"*.rpt"}}, {u"MS Data Report (*.dsr)", {u"*.dsr"}}}},
        {u"All Image Files|*.bmp;*.dib; *.png |All Files|*.*||",
            {{u"All Image Files", {u"*.bmp", u"*.dib", u"*.png"}}, {u"All Files", {u"*.*"}}}},
        // No closing empty part: the pairs that are whole still count.
        {u"Text|*.txt|Orphan", {{u"Text", {u"*.txt"}}}},
        {u"Text|*.txt", {{u"Text", {u"*.txt"}}}},
        // Empty patterns are dropped, and an entry left with none.
        {u"Empty|;;|Kept|;*.csv;||", {{u"Kept", {u"*.csv"}}}},
        {u"", {}},
        {u"||", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filterEntriesOf(ParseFileDialogFilter(c.filter)), c.entries);

    // Each round adds one whole entry, "F|*.fa|" first, so 100 are offered and the result has to
    // stop at the cap. The check needs a cap of at most 100.
    std::u16string many;
    for (int i = 0; i < 100; ++i)
        many += u"F|*.f" + std::u16string(1, char16_t(u'a' + i % 26)) + u"|";
    EXPECT_EQ(ParseFileDialogFilter(many).size(), MaxFileDialogFilters);
    std::u16string patterns = u"P|";
    for (int i = 0; i < 100; ++i)
        patterns += u"*.x;";
    // The added bar closes the single pattern part that holds all 100 patterns. The cap on
    // patterns counts within one entry, apart from the cap on entries.
    EXPECT_EQ(ParseFileDialogFilter(patterns + u"|")[0].patterns.size(), MaxFileDialogFilterPatterns);
}

TEST(FileDialogFiltersTest, ThePlatformsFilterListBecomesTheFrameworksString)
{
    // The empty string after "*.*;*" ends the list. The pair behind it is there to show that
    // reading stops at the double null and does not run on to the end of the array.
    const WCHAR list[] = u"Reports\0*.rpt\0All Files\0*.*;*\0\0ignored\0*.x\0";
    EXPECT_EQ(filterEntriesOf(ParseFileDialogFilterList(list)),
        (FilterEntries{{u"Reports", {u"*.rpt"}}, {u"All Files", {u"*.*", u"*"}}}));
    // The text form keeps the pattern part as it was written, "*.*;*", and ends with a second bar.
    EXPECT_EQ(FileDialogFilterText(list), u"Reports|*.rpt|All Files|*.*;*||");
    EXPECT_TRUE(ParseFileDialogFilterList(nullptr).empty());
    EXPECT_EQ(FileDialogFilterText(nullptr), u"");
    // A description with no pattern string after it makes no pair, so the text is empty and has no
    // lone closing bars.
    EXPECT_EQ(FileDialogFilterText(u"Half\0\0"), u"");
}

TEST(FileDialogFiltersTest, PatternsMatchNamesWithoutCase)
{
    struct Case {
        std::u16string pattern;
        std::u16string name;
        bool matches;
    };
    // "*.*" takes a name without a dot, so it can't be matched literally. In "xxaxxbxxcxxc" the
    // first c after the b is not the end of the name, so the matcher has to go back and let the
    // last star take more. A "?" stands for exactly one character, which is why "report12.rpt"
    // fails.
    const Case cases[] = {
        {u"*.rpt", u"sales.rpt", true},
        {u"*.rpt", u"SALES.RPT", true},
        {u"*.rpt", u"sales.rpt.bak", false},
        {u"*.rpt", u".rpt", true},
        {u"*.*", u"no-dot", true},
        {u"*", u"", true},
        {u"report?.rpt", u"report1.rpt", true},
        {u"report?.rpt", u"report12.rpt", false},
        {u"*a*b*c", u"xxaxxbxxcxxc", true},
        {u"*a*b*c", u"xxaxxcxxb", false},
        {u"*.tif*", u"scan.tiff", true},
        {u"exact", u"Exact", true},
        {u"exact", u"exactly", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogPatternMatches(c.pattern, c.name), c.matches)
            << std::string(c.pattern.begin(), c.pattern.end()) << " " << std::string(c.name.begin(), c.name.end());
}

TEST(FileDialogFiltersTest, ADefaultExtensionIsAddedToANameWithoutOne)
{
    struct Case {
        std::u16string path;
        std::u16string extension;
        std::u16string result;
    };
    // Only a dot inside the last path part, and not at its start, marks an extension:
    // "/tmp.d/sales" and "/tmp/.hidden" both still get one. A dot at the end is reused, so
    // "sales." becomes "sales.rpt" and not "sales..rpt". A path that ends in a slash or is empty
    // has no name to extend and stays as it is.
    const Case cases[] = {
        {u"/tmp/sales", u"rpt", u"/tmp/sales.rpt"},
        {u"/tmp/sales", u".rpt", u"/tmp/sales.rpt"},
        {u"/tmp/sales.rpt", u"rpt", u"/tmp/sales.rpt"},
        {u"/tmp/sales.csv", u"rpt", u"/tmp/sales.csv"},
        {u"/tmp/sales.", u"rpt", u"/tmp/sales.rpt"},
        {u"/tmp.d/sales", u"rpt", u"/tmp.d/sales.rpt"},
        {u"/tmp/.hidden", u"rpt", u"/tmp/.hidden.rpt"},
        {u"/tmp/sales", u"", u"/tmp/sales"},
        {u"/tmp/", u"rpt", u"/tmp/"},
        {u"", u"rpt", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.result);
}

// The paths that count as present, folders as well as files, since the check asks about both. "."
// and "/" are listed because they are the folders of "local.rpt" and "/top.rpt".
std::set<std::u16string>& fileDialogExistingPaths()
{
    static std::set<std::u16string> paths{u"/data", u"/data/sales.rpt", u".", u"local.rpt", u"/"};
    return paths;
}

// Handed to CheckChosenFile as its way of asking, so the results don't depend on the disk of the
// machine that runs the test.
bool fileDialogPathExists(const std::u16string& path)
{
    return fileDialogExistingPaths().count(path) != 0;
}

TEST(FileDialogFiltersTest, TheFlagsSayWhatMustExist)
{
    struct Case {
        std::u16string path;
        DWORD flags;
        ChosenFileProblem problem;
    };
    // OFN_FILEMUSTEXIST covers the folder too: with "/gone" absent the problem is FolderMissing,
    // not FileMissing. OFN_PATHMUSTEXIST alone accepts a new file in a present folder, and with
    // neither flag nothing is checked.
    const Case cases[] = {
        {u"/data/sales.rpt", OFN_FILEMUSTEXIST, ChosenFileProblem::None},
        {u"/data/new.rpt", OFN_FILEMUSTEXIST, ChosenFileProblem::FileMissing},
        {u"/gone/new.rpt", OFN_FILEMUSTEXIST, ChosenFileProblem::FolderMissing},
        {u"/data/new.rpt", OFN_PATHMUSTEXIST, ChosenFileProblem::None},
        {u"/gone/new.rpt", OFN_PATHMUSTEXIST, ChosenFileProblem::FolderMissing},
        {u"/gone/new.rpt", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, ChosenFileProblem::None},
        {u"local.rpt", OFN_FILEMUSTEXIST, ChosenFileProblem::None},
        {u"/top.rpt", OFN_PATHMUSTEXIST, ChosenFileProblem::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckChosenFile(c.path, c.flags, fileDialogPathExists), c.problem)
            << std::string(c.path.begin(), c.path.end());
}

TEST(FileDialogFiltersTest, TheChosenPathFillsTheCallersDescription)
{
    struct Case {
        std::u16string path;
        DWORD size;
        bool fits;
        WORD offset;
        WORD extension;
        std::u16string title;
    };
    // For "/data/sales.rpt" the name starts after the 6 units of "/data/" and the extension after
    // 6 more, "sales.", so at 12. The path has 15 units and needs 16 with its terminator, which
    // makes 16 the smallest size that fits. An extension of 0 means there is none, and the dot in
    // "/d.x/" must not count as one.
    const Case cases[] = {
        {u"/data/sales.rpt", 260, true, 6, 12, u"sales.rpt"},
        {u"/data/sales", 260, true, 6, 0, u"sales"},
        {u"/d.x/sales", 260, true, 5, 0, u"sales"},
        {u"/data/sales.rpt", 16, true, 6, 12, u"sales.rpt"},
        {u"/data/sales.rpt", 15, false, 0, 0, u""},
    };
    for (const Case& c : cases) {
        // Filled with '#' so that a forgotten terminator shows up as trailing characters in the
        // comparison; zeroed memory would hide it in the larger buffers.
        std::vector<WCHAR> file(c.size, u'#');
        // Room for five units and the terminator. A title that is too long is cut, "sales.rpt" to
        // "sales", and unlike a long path it doesn't make the call fail.
        WCHAR title[6] = {};
        OPENFILENAMEW dialog;
        dialog.lpstrFile = file.data();
        dialog.nMaxFile = c.size;
        dialog.lpstrFileTitle = title;
        dialog.nMaxFileTitle = 6;
        EXPECT_EQ(FillOpenFileName(dialog, c.path), c.fits);
        if (!c.fits) {
            // The units it needs, terminator included.
            EXPECT_EQ(file[0], WCHAR(c.path.size() + 1));
            continue;
        }
        EXPECT_EQ(std::u16string(file.data()), c.path);
        EXPECT_EQ(dialog.nFileOffset, c.offset);
        EXPECT_EQ(dialog.nFileExtension, c.extension);
        // Cut to its buffer, terminated.
        EXPECT_EQ(std::u16string(title), c.title.substr(0, 5));
    }
}

// Answers with a path fixed beforehand and keeps what it was asked.
class FileDialogAnsweringSink : public IHostFileDialogSink {
public:
    // The request is recorded before the answer is looked at, so a cancelled dialog is kept in
    // asked as well.
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        asked.push_back(request);
        chosen = answer;
        return !answer.empty();
    }
    // Left empty, it makes the sink report a cancelled dialog.
    std::u16string answer;
    std::vector<FileDialogRequest> asked;
};

TEST(FileDialogFiltersTest, GetFileNameAsksTheSinkAndFillsTheAnswerIn)
{
    FileDialogAnsweringSink sink;
    IHostFileDialogSink* previous = SetHostFileDialogSink(&sink);
    // The buffer works both ways: its text goes out as the request's fileName, and the chosen path
    // later overwrites it.
    WCHAR file[32] = u"start.rpt";
    OPENFILENAMEW dialog;
    dialog.hwndOwner = reinterpret_cast<HWND>(0x40);
    dialog.lpstrFilter = u"Lumora Reports\0*.rpt\0All Files\0*.*\0\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = 32;
    dialog.lpstrInitialDir = u"/data";
    dialog.lpstrTitle = u"Save As";
    dialog.lpstrDefExt = u"rpt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;

    sink.answer = u"/data/q3";
    // The answer has no extension, so lpstrDefExt supplies one before the offsets are taken:
    // "/data/q3.rpt" has its name at 6 and its extension at 9.
    ASSERT_TRUE(GetSaveFileNameW(&dialog));
    EXPECT_EQ(std::u16string(file), u"/data/q3.rpt");
    EXPECT_EQ(dialog.nFileOffset, 6);
    EXPECT_EQ(dialog.nFileExtension, 9);
    ASSERT_EQ(sink.asked.size(), 1u);
    const FileDialogRequest& request = sink.asked[0];
    EXPECT_TRUE(request.saving);
    EXPECT_EQ(request.owner, dialog.hwndOwner);
    EXPECT_EQ(request.title, u"Save As");
    EXPECT_EQ(request.fileName, u"start.rpt");
    EXPECT_EQ(request.initialFolder, u"/data");
    EXPECT_EQ(request.filter, u"Lumora Reports|*.rpt|All Files|*.*||");
    EXPECT_EQ(request.defaultExtension, u"rpt");
    EXPECT_EQ(request.flags, dialog.Flags);

    // A path longer than the buffer fails with the error that says so.
    sink.answer = u"/a/path/that/is/too/long/for/the/buffer.rpt";
    // The answer has 43 units and the buffer holds 32.
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_FALSE(sink.asked.back().saving);

    sink.answer.clear();
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    // A cancel reports 0, which also shows that the error of the call before doesn't linger.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
    // From here on calls reach the sink that was installed before, which the checks below expect
    // to be the headless one.
    SetHostFileDialogSink(previous);

    // The headless sink cancels and records.
    HeadlessFileDialogSink& headless = GetHeadlessFileDialogSink();
    // The headless sink outlives a single test, so its record is emptied before use and again
    // afterwards.
    headless.clear();
    // All four units are text with no terminator, so reading the start name has to stop at
    // nMaxFile.
    WCHAR unterminated[4] = {u'a', u'b', u'c', u'd'};
    dialog.lpstrFile = unterminated;
    dialog.nMaxFile = 4;
    EXPECT_FALSE(GetOpenFileNameW(&dialog));
    ASSERT_EQ(headless.shown().size(), 1u);
    EXPECT_EQ(headless.shown()[0].fileName, u"abcd");
    headless.clear();
}

} // namespace
