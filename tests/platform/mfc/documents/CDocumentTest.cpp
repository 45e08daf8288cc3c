/*
 * Checks the life of a CDocument: its list of views, closing, path and title, saving, opening,
 * error messages and the question about unsaved changes. RecordingView and TextDocument write each
 * callback into a shared log, so the order of calls can be compared as a list of strings. The file
 * tests work in a temporary folder and catch message boxes in a sink. They require that a save
 * takes effect completely or leaves the old file alone, with nothing extra in the folder.
 */
#include "platform/mfc/documents/CDocument.h"

#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/documents/CView.h"
#include "platform/mfc/files/CArchive.h"
#include "tests/platform/mfc/documents/DocumentTestSupport.h"
#include "tests/support/LinkSwapping.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A view that logs its updates, its destruction and its deletion. The destructor also writes to
// the log, so the log must outlive the view; the tests declare it first for that reason.
class RecordingView : public CView {
public:
    RecordingView(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    ~RecordingView() override { m_log.push_back(m_name + " deleted"); }

    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override
    {
        // A null sender stays null through the cast and is logged as "none". An update sent by the
        // first view to the second with hint 7 reads "second from first hint 7".
        const auto* from = dynamic_cast<RecordingView*>(sender);
        m_log.push_back(m_name + " from " + (from ? from->m_name : "none") + " hint " + std::to_string(hint)
            + (hintObject ? " with object" : ""));
    }

    void DestroyView() override
    {
        // Logged before the base call, because the view may no longer exist when that returns. The
        // suffix shows whether the document still held the view at this moment.
        m_log.push_back(m_name + " destroyed" + (GetDocument() ? " attached" : ""));
        CView::DestroyView();
    }

    std::string m_name;

private:
    Log& m_log;
};

// A document of a few lines of text, serialized as a count and the lines.
// It can fail half-way through its writing after a given number of bytes,
// and lets a test act while it is being written.
class TextDocument : public CDocument {
public:
    // Without a log the document records nothing, which suits the file tests.
    explicit TextDocument(Log* log = nullptr) : m_log(log) {}
    ~TextDocument() override
    {
        if (m_log)
            m_log->push_back("document deleted");
    }

    void Serialize(CArchive& archive) override
    {
        if (archive.IsStoring()) {
            // Runs once the save is under way but before the document has put anything into the
            // archive.
            if (whileStoring)
                whileStoring();
            // The count goes first because the reader has no other way to know where the lines
            // end.
            archive << static_cast<DWORD>(lines.size());
            for (const CString& line : lines)
                archive << line;
            // The failure comes after valid lines and some filler. A small filler can still sit in
            // the archive's buffer when the exception is thrown, while a large one has already
            // forced bytes out to the file.
            if (failAfterBytes > 0) {
                const std::string filler(failAfterBytes, 'x');
                archive.Write(filler.data(), static_cast<UINT>(filler.size()));
                AfxThrowArchiveException(CArchiveException::genericException);
            }
            return;
        }
        DWORD count = 0;
        archive >> count;
        for (DWORD i = 0; i < count; ++i) {
            CString line;
            archive >> line;
            // Lines are added one by one, so if the archive throws at a premature end, those read
            // so far are still in the document. Clearing them is left to OnOpenDocument.
            lines.push_back(line);
        }
    }

    // Called both before a file is read into the document and when the document closes, so it must
    // leave an empty but usable document.
    void DeleteContents() override
    {
        lines.clear();
        if (m_log)
            m_log->push_back("contents deleted");
    }

    void PreCloseFrame(CFrameWnd*) override
    {
        if (m_log)
            m_log->push_back("pre close");
    }

    // Sets the title directly, so a test can tell a title that was kept from one derived from a
    // path.
    void setTitleForTest(const char16_t* title) { m_strTitle = title; }

    std::vector<CString> lines;
    size_t failAfterBytes = 0;
    std::function<void()> whileStoring;

private:
    Log* m_log;
};

TEST(CDocumentTest, UpdateAllViewsReachesEveryViewButTheSenderInListOrder)
{
    Log log;
    TextDocument document;
    // The document is a local variable. With auto-delete on, removing its last view at the end of
    // the test would call delete on it.
    document.m_bAutoDelete = FALSE;
    RecordingView first("first", log), second("second", log), third("third", log);
    document.AddView(&first);
    document.AddView(&second);
    document.AddView(&third);

    struct Case {
        CView* sender;
        Log expected;
    };
    // The sender is left out because it already shows its own change. The others are told in the
    // order in which they were added, whichever position the sender has.
    const Case cases[] = {
        {nullptr, {"first from none hint 7", "second from none hint 7", "third from none hint 7"}},
        {&first, {"second from first hint 7", "third from first hint 7"}},
        {&second, {"first from second hint 7", "third from second hint 7"}},
        {&third, {"first from third hint 7", "second from third hint 7"}},
    };
    for (const Case& c : cases) {
        log.clear();
        document.UpdateAllViews(c.sender, 7);
        EXPECT_EQ(log, c.expected);
    }

    log.clear();
    // Any CObject can serve as the hint object; the document is simply one at hand.
    CObject* hint = &document;
    document.UpdateAllViews(&third, 0, hint);
    EXPECT_EQ(log, (Log{"first from third hint 0 with object", "second from third hint 0 with object"}));

    log.clear();
    // The first update of a view arrives through the same OnUpdate, with no sender and hint zero,
    // so a view needs no separate code to fill itself initially.
    first.OnInitialUpdate();
    EXPECT_EQ(log, Log{"first from none hint 0"});

    document.RemoveView(&first);
    document.RemoveView(&second);
    document.RemoveView(&third);
}

TEST(CDocumentTest, ViewsAreAttachedInOrderAndLeaveWhenDeleted)
{
    Log log;
    TextDocument document;
    document.m_bAutoDelete = FALSE;
    // On the heap, because the test deletes it while the document is still in use.
    auto* first = new RecordingView("first", log);
    RecordingView second("second", log);
    document.AddView(first);
    document.AddView(&second);
    EXPECT_EQ(first->GetDocument(), &document);

    std::vector<std::string> order;
    POSITION position = document.GetFirstViewPosition();
    while (position)
        order.push_back(static_cast<RecordingView*>(document.GetNextView(position))->m_name);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    // The view's destructor has to take it off the document's list; otherwise the walk below would
    // return a dangling pointer.
    delete first;
    position = document.GetFirstViewPosition();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(document.GetNextView(position), &second);
    EXPECT_EQ(position, nullptr);

    // A view moved to another document leaves the first one.
    TextDocument other;
    other.m_bAutoDelete = FALSE;
    // Adding the view elsewhere removes it from its former document first, so a view never belongs
    // to two. That was the former document's last view, and it survives only because auto-delete
    // is off.
    other.AddView(&second);
    EXPECT_EQ(document.GetFirstViewPosition(), nullptr);
    EXPECT_EQ(second.GetDocument(), &other);
    other.RemoveView(&second);
    EXPECT_EQ(second.GetDocument(), nullptr);
}

TEST(CDocumentTest, TheLastViewLeavingClosesAnAutoDeleteDocument)
{
    struct Case {
        BOOL autoDelete;
        Log expected;
    };
    // With auto-delete the contents are dropped before the destructor runs, so overrides of
    // DeleteContents still see the complete object. Without it the document doesn't react at all.
    const Case cases[] = {
        {TRUE, {"contents deleted", "document deleted"}},
        {FALSE, {}},
    };
    for (const Case& c : cases) {
        Log log;
        auto* document = new TextDocument(&log);
        document->m_bAutoDelete = c.autoDelete;
        RecordingView first("first", log), second("second", log);
        document->AddView(&first);
        document->AddView(&second);
        document->RemoveView(&first);
        EXPECT_TRUE(log.empty()); // a view is left
        // In the auto-delete case the document is gone after this call. The checks that follow
        // read only the log and the view.
        document->RemoveView(&second);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(second.GetDocument(), nullptr);
        if (!c.autoDelete)
            delete document;
    }
}

TEST(CDocumentTest, CloseDestroysTheViewsAfterDetachingThemThenTheDocument)
{
    Log log;
    // Document and views are all on the heap, because closing deletes every one of them.
    auto* document = new TextDocument(&log);
    document->AddView(new RecordingView("first", log));
    document->AddView(new RecordingView("second", log));
    document->OnCloseDocument();
    // Each view gets its own "pre close" and is finished before the next begins. "destroyed"
    // without "attached" proves that the view was detached first, and losing the last view this
    // way must not delete the document early: its own two entries come once, at the end.
    EXPECT_EQ(log, (Log{"pre close", "first destroyed", "first deleted", "pre close", "second destroyed",
                       "second deleted", "contents deleted", "document deleted"}));
}

TEST(CDocumentTest, SetPathNameTakesTheFileNameAsTitle)
{
    struct Case {
        const char16_t* path;
        const char16_t* title;
    };
    // Both slashes count as separators and the last one of either kind decides, so
    // "mixed/dir\name.rpt" gives "name.rpt". A colon is no separator. A path that ends in a slash
    // is still stored, though it yields no title.
    const Case cases[] = {
        {u"/home/ann/reports/sales.rpt", u"sales.rpt"},
        {u"C:\\Reports\\q1.rpt", u"q1.rpt"},
        {u"mixed/dir\\name.rpt", u"name.rpt"},
        {u"plain.rpt", u"plain.rpt"},
        {u"drive:colon.rpt", u"drive:colon.rpt"},
        {u"/folder/", u"Before"}, // no file name: the title stays
    };
    for (const Case& c : cases) {
        TextDocument document;
        document.setTitleForTest(u"Before");
        // Set beforehand, so the check below shows that giving the document a path ends its
        // embedded state.
        document.m_bEmbedded = TRUE;
        document.SetPathName(c.path, FALSE);
        EXPECT_EQ(document.GetPathName(), CString(c.path));
        EXPECT_EQ(document.GetTitle(), CString(c.title)) << CString(c.path).ToUtf8();
        EXPECT_FALSE(document.m_bEmbedded);
    }
}

TEST(CDocumentTest, SetPathNameRemembersTheFileOnlyWhenAsked)
{
    // The document is never handed this object; it finds the application through the framework, so
    // one must exist before paths are remembered.
    CWinApp app(u"Document test");
    TextDocument document;
    document.SetPathName(u"/r/one.rpt", FALSE);
    EXPECT_TRUE(app.GetRecentFileList().empty());
    // The list holds four paths, newest first. After four.rpt it is four, three, two, one. Opening
    // two.rpt again moves it to the front without a duplicate, and five.rpt then pushes one.rpt
    // off the end.
    const char16_t* opened[] = {u"/r/one.rpt", u"/r/two.rpt", u"/r/three.rpt", u"/r/four.rpt", u"/r/two.rpt",
        u"/r/five.rpt"};
    for (const char16_t* path : opened)
        document.SetPathName(path);
    const std::vector<CString> expected = {u"/r/five.rpt", u"/r/two.rpt", u"/r/four.rpt", u"/r/three.rpt"};
    EXPECT_EQ(app.GetRecentFileList(), expected);
}

// Every test gets an empty folder of its own, the framework's message texts and a sink, so boxes
// are recorded instead of shown.
class CDocumentFileTest : public ::testing::Test {
protected:
    std::filesystem::path pathOf(const char* name) const { return folder.path() / name; }
    static CString text(const std::filesystem::path& path) { return CString::FromUtf8(path.string()); }

    TemporaryFolder folder;
    ScopedFrameworkStrings strings;
    AnsweringSink boxes;
};

TEST_F(CDocumentFileTest, SavedDocumentOpensAgainWithItsContents)
{
    const auto path = pathOf("notes.doc");
    // The save has to replace an existing file with unusual permissions, not just create a new
    // one.
    writeBytes(path, "older contents");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    TextDocument saved;
    // Includes a letter outside ASCII and an empty line, so both encoding and zero length must
    // survive the round trip.
    saved.lines = {u"first line", u"zweite Zeile \u00fc", u""};
    saved.SetModifiedFlag();
    ASSERT_TRUE(saved.OnSaveDocument(text(path)));
    EXPECT_FALSE(saved.IsModified());
    // Any helper file used for saving must be gone by now.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"notes.doc"});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u); // the new file keeps the old one's permissions

    TextDocument opened;
    // Opening must clear the document first, or this line would stay in front of those read.
    opened.lines = {u"stale"};
    ASSERT_TRUE(opened.OnOpenDocument(text(path)));
    EXPECT_EQ(opened.lines, saved.lines);
    EXPECT_FALSE(opened.IsModified());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CDocumentFileTest, SaveThroughALinkReplacesTheLinkedFile)
{
    const auto target = pathOf("real.doc");
    const auto link = pathOf("link.doc");
    writeBytes(target, "old");
    // Renaming a finished file onto the link's own name would put a regular file in its place and
    // leave the target old. The save therefore has to resolve the link and replace the file behind
    // it.
    std::filesystem::create_symlink(target, link);
    TextDocument document;
    document.lines = {u"new"};
    ASSERT_TRUE(document.OnSaveDocument(text(link)));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    TextDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(text(target)));
    EXPECT_EQ(opened.lines, std::vector<CString>{u"new"});
}

TEST_F(CDocumentFileTest, FailedSaveLeavesTheOldFileWhole)
{
    struct Case {
        const char* name;
        size_t failAfterBytes; // 0: the write works, the replacement fails
        bool targetIsFolder;
    };
    const Case cases[] = {
        {"fails inside the first buffer", 10, false},
        {"fails after bytes reached the file", 100000, false},
        {"the name cannot be replaced", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = pathOf("kept.doc");
        // Earlier rounds leave either a file or a folder under this name, and remove_all copes
        // with both.
        std::filesystem::remove_all(path);
        std::string before;
        if (c.targetIsFolder) {
            std::filesystem::create_directory(path);
            // The folder isn't empty, so nothing can quietly remove or replace it, and its
            // contents show whether it was touched.
            writeBytes(path / "inside", "folder contents");
        } else {
            TextDocument original;
            original.lines = {u"the saved state"};
            ASSERT_TRUE(original.OnSaveDocument(text(path)));
            before = readBytes(path);
        }
        boxes.shown.clear();

        TextDocument document;
        document.lines = {u"changed", u"state"};
        document.failAfterBytes = c.failAfterBytes;
        document.SetModifiedFlag();
        EXPECT_FALSE(document.OnSaveDocument(text(path)));
        // The changes are still unsaved, so the flag must stay set or a later close wouldn't ask
        // about them.
        EXPECT_TRUE(document.IsModified());
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"kept.doc"}); // no leftover
        if (c.targetIsFolder) {
            EXPECT_EQ(readBytes(path / "inside"), "folder contents");
        } else {
            EXPECT_EQ(readBytes(path), before);
        }
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
        // The thrown generic exception leads to the default prompt. For the folder the text
        // depends on the system's error, so only the number and style of the boxes are checked.
        if (!c.targetIsFolder) {
            EXPECT_EQ(boxes.shown[0].text, u"Failed to save document.");
        }
    }
    std::filesystem::remove_all(pathOf("kept.doc"));
}

TEST_F(CDocumentFileTest, AFileBesideSwappedForALinkWhileSavingRedirectsNothing)
{
    const auto path = pathOf("swapped.doc");
    const auto victim = pathOf("victim.txt");
    TextDocument original;
    original.lines = {u"the saved state"};
    ASSERT_TRUE(original.OnSaveDocument(text(path)));
    const std::string before = readBytes(path);
    writeBytes(victim, "v");

    TextDocument document;
    document.lines = {u"changed"};
    int swapped = 0;
    // In the middle of the write, the file beside the document, known by its name prefix, is
    // exchanged for a link to the victim. The save must then fail instead of renaming the link
    // into place or writing through it.
    document.whileStoring = [&] { swapped += swapFilesBesideForLinks(folder.path(), ".swapped.doc.", victim); };
    EXPECT_FALSE(document.OnSaveDocument(text(path)));
    // Exactly one exchange proves that the hook ran and found the file; with none, the checks
    // below would show nothing about the link.
    EXPECT_EQ(swapped, 1);
    EXPECT_FALSE(std::filesystem::is_symlink(path)) << "the link took the document's name";
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(readBytes(victim), "v");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"swapped.doc", "victim.txt"}));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(CDocumentFileTest, FailedOpenReportsTheCauseAndDropsThePartialContents)
{
    const auto damaged = pathOf("cut.doc");
    {
        TextDocument document;
        document.lines = {u"one", u"two", u"three"};
        ASSERT_TRUE(document.OnSaveDocument(text(damaged)));
    }
    std::string bytes = readBytes(damaged);
    // Three bytes less cuts into the last string. "one" and "two" are read completely and are in
    // the document when the archive reports the early end, so there is partial content to drop.
    bytes.resize(bytes.size() - 3);
    writeBytes(damaged, bytes);

    struct Case {
        std::filesystem::path path;
        std::u16string message;
    };
    const Case cases[] = {
        {pathOf("missing.doc"), u"missing.doc\nCannot find this file.\nVerify that the correct path and file name are given."},
        {damaged, u"Unexpected file format."},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        TextDocument document;
        document.lines = {u"kept until the file is read"};
        EXPECT_FALSE(document.OnOpenDocument(text(c.path)));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, c.message);
        // A file that cannot be opened leaves the document as it was; one
        // read half-way leaves nothing of what was read.
        EXPECT_EQ(document.lines.empty(), c.path == damaged);
    }
}

TEST_F(CDocumentFileTest, ReportNamesTheCauseOrFallsBackToTheDefaultPrompt)
{
    struct Case {
        const char* name;
        CException* exception;
        BOOL saving;
        const char16_t* expected; // null: no box
    };
    // The exceptions are locals passed by pointer, so the report must not delete them. The denied
    // and hardware ones are used twice to show that the saving flag alone changes the wording.
    CFileException missing(CFileException::fileNotFound);
    CFileException denied(CFileException::accessDenied);
    CFileException full(CFileException::diskFull);
    CFileException hard(CFileException::hardIO);
    CFileException generic(CFileException::genericException);
    CArchiveException badClass(CArchiveException::badClass);
    CArchiveException readOnly(CArchiveException::readOnly);
    CMemoryException memory;
    CUserException user;
    // File errors with a known cause get their own text, with only the file name and not its
    // folder. Causes without a text of their own, and a null exception, fall back to the prompt
    // that the caller passes. A user exception has been reported already, so a second box is
    // suppressed.
    const Case cases[] = {
        {"missing file", &missing, FALSE,
            u"q1.rpt\nCannot find this file.\nVerify that the correct path and file name are given."},
        {"denied reading", &denied, FALSE, u"Unable to read from q1.rpt, it is opened by someone else."},
        {"denied writing", &denied, TRUE, u"Unable to write to q1.rpt, it is read-only or opened by someone else."},
        {"disk full", &full, TRUE, u"Destination disk drive is full."},
        {"hardware reading", &hard, FALSE, u"Encountered an unexpected error while reading q1.rpt."},
        {"hardware writing", &hard, TRUE, u"Encountered an unexpected error while writing q1.rpt."},
        {"generic file failure", &generic, TRUE, u"Failed to save document."},
        {"wrong class", &badClass, FALSE, u"Unexpected file format."},
        {"other archive failure", &readOnly, FALSE, u"Failed to open document."},
        {"memory", &memory, FALSE, u"Failed to open document."},
        {"no exception", nullptr, TRUE, u"Failed to save document."},
        {"reported already", &user, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        TextDocument document;
        document.ReportSaveLoadException(u"/data/reports/q1.rpt", c.exception, c.saving,
            c.saving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
        if (!c.expected) {
            EXPECT_TRUE(boxes.shown.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown[0].text, c.expected) << c.name;
    }
}

TEST_F(CDocumentFileTest, SaveModifiedAsksAndFollowsTheAnswer)
{
    struct Case {
        const char* name;
        BOOL modified;
        int answer;
        bool hasPath;
        BOOL expected;
        bool saved;
    };
    // The result says whether the caller may go on closing. It is TRUE when nothing needs saving,
    // the save worked or the user chose No; a failed save counts like Cancel, so the changes
    // aren't lost.
    const Case cases[] = {
        {"unmodified: nothing asked", FALSE, IDCANCEL, true, TRUE, false},
        {"yes saves", TRUE, IDYES, true, TRUE, true},
        {"yes without a name fails", TRUE, IDYES, false, FALSE, false},
        {"no closes unsaved", TRUE, IDNO, true, TRUE, false},
        {"cancel keeps it open", TRUE, IDCANCEL, true, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = pathOf("asked.doc");
        // The file starts empty, so any content found afterwards proves that a save took place.
        writeBytes(path, "");
        // A sink of its own for each case, because the answer is fixed when it is made.
        AnsweringSink sink(c.answer);
        TextDocument document;
        document.lines = {u"unsaved"};
        // Without a path the title is emptied too, so the question falls back to "Untitled".
        // Answering Yes then leads to a save that has no name to use and fails.
        if (c.hasPath)
            document.SetPathName(text(path), FALSE);
        else
            document.setTitleForTest(u"");
        document.SetModifiedFlag(c.modified);
        EXPECT_EQ(document.SaveModified(), c.expected);
        EXPECT_EQ(readBytes(path).empty(), !c.saved);
        if (!c.modified) {
            EXPECT_TRUE(sink.shown.empty());
            continue;
        }
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, c.hasPath ? u"Save changes to asked.doc?" : u"Save changes to Untitled?");
        EXPECT_EQ(sink.shown[0].style & MB_TYPEMASK, MB_YESNOCANCEL);
    }
}

TEST_F(CDocumentFileTest, DoSaveNeedsANameAndTakesItWhenReplacing)
{
    const auto first = pathOf("first.doc");
    const auto copy = pathOf("copy.doc");
    TextDocument document;
    document.lines = {u"text"};
    // A null and an empty name both mean that a name is still to be chosen. None is available
    // here, so the save fails before any file is created and without a message box.
    EXPECT_FALSE(document.DoSave(nullptr));
    EXPECT_FALSE(document.DoSave(u""));
    EXPECT_FALSE(document.DoFileSave()); // no path: Save As, which has no name
    EXPECT_TRUE(namesIn(folder.path()).empty());

    ASSERT_TRUE(document.DoSave(text(first)));
    EXPECT_EQ(document.GetPathName(), text(first));
    EXPECT_EQ(document.GetTitle(), CString(u"first.doc"));
    // FALSE writes a copy only: the document keeps its old path, so the later DoFileSave goes to
    // first.doc and not to copy.doc.
    ASSERT_TRUE(document.DoSave(text(copy), FALSE));
    EXPECT_EQ(document.GetPathName(), text(first));

    document.lines.push_back(u"more");
    ASSERT_TRUE(document.DoFileSave());
    TextDocument opened;
    ASSERT_TRUE(opened.OnOpenDocument(text(first)));
    // The added line is read back from first.doc, which shows which of the two files the plain
    // save wrote.
    EXPECT_EQ(opened.lines, document.lines);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"copy.doc", "first.doc"}));
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
