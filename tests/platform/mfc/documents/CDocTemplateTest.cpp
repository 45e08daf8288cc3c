/*
 * Checks how CMultiDocTemplate splits its resource string, creates documents through their
 * run-time class, lists them, titles them and opens them from files. The fixture supplies the
 * string image that the templates read by id and a sink that records message boxes. Template and
 * document point at each other, so several tests check that either may be destroyed first without
 * leaving a stale link. Documents made here get no view, so the tests delete them themselves.
 */
#include "platform/mfc/documents/CDocTemplate.h"

#include "platform/mfc/documents/CDocument.h"
#include "platform/mfc/files/CArchive.h"
#include "tests/platform/mfc/documents/DocumentTestSupport.h"
#include "tests/support/MadeStringTable.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT fullDocString = 7101;
constexpr UINT shortDocString = 7102;
// Has no entry in the table below, which gives the tests a template whose string can't be found.
constexpr UINT noDocString = 7103;

// The parts are separated by newlines and found by position. The first string starts with a
// newline, so its window title is present but empty and "Report" is the second part.
const MadeStringTable templateTable{
    {fullDocString, u"\nReport\nReport\nReport Files (*.rpt)\n.rpt\nLumora.Report\nLumora Report"},
    {shortDocString, u"Sales\nSales"},
};

HINSTANCE templateStringsImage()
{
    // A local static registers the image once, on the first call, and every later fixture gets the
    // same handle.
    static const HINSTANCE image = RegisterModuleImage(u"/test/template-strings.so", templateTable.get());
    return image;
}

} // namespace

// Made by the templates through its run-time class; it holds one number.
class TemplateTestDocument : public CDocument {
    // Gives the class a run-time class that can construct it without arguments; this is how a
    // template makes a document from RUNTIME_CLASS alone.
    DECLARE_DYNCREATE(TemplateTestDocument)
public:
    void Serialize(CArchive& archive) override
    {
        // One function serves both directions, so reading and writing must handle the same fields
        // in the same order and width.
        if (archive.IsStoring())
            archive << value;
        else
            archive >> value;
    }
    DWORD value = 0;
};
IMPLEMENT_DYNCREATE(TemplateTestDocument, CDocument)

// Creatable, but no document.
class TemplateTestNotADocument : public CObject {
    DECLARE_DYNCREATE(TemplateTestNotADocument)
};
IMPLEMENT_DYNCREATE(TemplateTestNotADocument, CObject)

namespace {

// Both members are scoped: each test starts with the template strings in place and an empty list
// of boxes.
class CDocTemplateTest : public ::testing::Test {
protected:
    ScopedFrameworkStrings strings{templateStringsImage()};
    AnsweringSink boxes;
};

TEST_F(CDocTemplateTest, DocStringPartsComeFromTheResource)
{
    CMultiDocTemplate full(fullDocString, RUNTIME_CLASS(TemplateTestDocument), nullptr, nullptr);
    CMultiDocTemplate brief(shortDocString, RUNTIME_CLASS(TemplateTestDocument), nullptr, nullptr);
    CMultiDocTemplate none(noDocString, RUNTIME_CLASS(TemplateTestDocument), nullptr, nullptr);
    struct Case {
        const CDocTemplate* docTemplate;
        CDocTemplate::DocStringIndex index;
        BOOL found;
        const char16_t* text;
    };
    // A missing resource acts like an empty string: its first part exists and is empty, so
    // windowTitle is found, while docName would need a newline and is not. In the same way
    // "Sales\nSales" ends after docName, so fileNewName is not found.
    const Case cases[] = {
        {&full, CDocTemplate::windowTitle, TRUE, u""},
        {&full, CDocTemplate::docName, TRUE, u"Report"},
        {&full, CDocTemplate::fileNewName, TRUE, u"Report"},
        {&full, CDocTemplate::filterName, TRUE, u"Report Files (*.rpt)"},
        {&full, CDocTemplate::filterExt, TRUE, u".rpt"},
        {&full, CDocTemplate::regFileTypeId, TRUE, u"Lumora.Report"},
        {&full, CDocTemplate::regFileTypeName, TRUE, u"Lumora Report"},
        {&brief, CDocTemplate::windowTitle, TRUE, u"Sales"},
        {&brief, CDocTemplate::docName, TRUE, u"Sales"},
        {&brief, CDocTemplate::fileNewName, FALSE, u""},
        {&brief, CDocTemplate::regFileTypeName, FALSE, u""},
        {&none, CDocTemplate::windowTitle, TRUE, u""},
        {&none, CDocTemplate::docName, FALSE, u""},
    };
    for (const Case& c : cases) {
        // Starts with text in it, so the cases that find nothing also prove that the part is
        // emptied and not left alone.
        CString part(u"left over");
        EXPECT_EQ(c.docTemplate->GetDocString(part, c.index), c.found) << c.docTemplate->m_nIDResource << " " << c.index;
        EXPECT_EQ(part, CString(c.text)) << c.docTemplate->m_nIDResource << " " << c.index;
    }
    EXPECT_EQ(full.m_pFrameClass, nullptr);
    EXPECT_EQ(full.m_pViewClass, nullptr);
}

TEST_F(CDocTemplateTest, CreatedDocumentsAreListedUntilTheyGo)
{
    CMultiDocTemplate docTemplate(fullDocString, RUNTIME_CLASS(TemplateTestDocument), nullptr, nullptr);
    CDocument* first = docTemplate.CreateNewDocument();
    CDocument* second = docTemplate.CreateNewDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(TemplateTestDocument)));
    EXPECT_EQ(first->GetDocTemplate(), &docTemplate);

    std::vector<CDocument*> listed;
    // GetNextDoc returns the document at the position and moves the position on. It becomes null
    // after the last document, which ends the loop.
    POSITION position = docTemplate.GetFirstDocPosition();
    while (position)
        listed.push_back(docTemplate.GetNextDoc(position));
    EXPECT_EQ(listed, (std::vector<CDocument*>{first, second}));

    // Deleting a document takes it off its template's list, so the walk that follows must start at
    // the second one.
    delete first;
    position = docTemplate.GetFirstDocPosition();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(docTemplate.GetNextDoc(position), second);
    EXPECT_EQ(position, nullptr);

    // Removing only cuts the link in both directions. The document stays alive and still has to be
    // deleted by its owner.
    docTemplate.RemoveDocument(second);
    EXPECT_EQ(second->GetDocTemplate(), nullptr);
    EXPECT_EQ(docTemplate.GetFirstDocPosition(), nullptr);
    delete second;
}

TEST_F(CDocTemplateTest, DocumentsOutliveTheirTemplateWithoutIt)
{
    CDocument* document = nullptr;
    {
        // The inner scope destroys the template first. It must clear the document's pointer to it,
        // or deleting the document later would reach into a dead template.
        CMultiDocTemplate docTemplate(fullDocString, RUNTIME_CLASS(TemplateTestDocument), nullptr, nullptr);
        document = docTemplate.CreateNewDocument();
        ASSERT_NE(document, nullptr);
    }
    EXPECT_EQ(document->GetDocTemplate(), nullptr);
    delete document;
}

TEST_F(CDocTemplateTest, OnlyDocumentClassesAreCreated)
{
    // Three different refusals: a class that can be created but isn't a document, the document
    // base class, which can't be created dynamically, and no class at all. None may leave an entry
    // in the list.
    const CRuntimeClass* classes[] = {RUNTIME_CLASS(TemplateTestNotADocument), RUNTIME_CLASS(CDocument), nullptr};
    for (const CRuntimeClass* runtimeClass : classes) {
        CMultiDocTemplate docTemplate(fullDocString, runtimeClass, nullptr, nullptr);
        EXPECT_EQ(docTemplate.CreateNewDocument(), nullptr);
        EXPECT_EQ(docTemplate.OpenDocumentFile(nullptr), nullptr);
        EXPECT_EQ(docTemplate.GetFirstDocPosition(), nullptr);
    }
}

TEST_F(CDocTemplateTest, NewDocumentsAreNumberedAfterTheDocName)
{
    struct Case {
        UINT resource;
        std::vector<std::u16string> titles;
    };
    // The number is appended to the docName part, giving Report1, Report2 and so on. Without that
    // part the title is plain "Untitled" each time, with no number to tell the documents apart.
    const Case cases[] = {
        {fullDocString, {u"Report1", u"Report2", u"Report3"}},
        {noDocString, {u"Untitled", u"Untitled", u"Untitled"}},
    };
    for (const Case& c : cases) {
        CMultiDocTemplate docTemplate(c.resource, RUNTIME_CLASS(TemplateTestDocument), nullptr, nullptr);
        std::vector<CDocument*> made;
        for (const std::u16string& title : c.titles) {
            // A null path asks for a new, empty document instead of reading a file, so it has a
            // title but no path and isn't modified.
            CDocument* document = docTemplate.OpenDocumentFile(nullptr);
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(document->GetTitle().str(), title);
            EXPECT_FALSE(document->IsModified());
            EXPECT_TRUE(document->GetPathName().IsEmpty());
            EXPECT_TRUE(document->m_bAutoDelete);
            made.push_back(document);
        }
        // Asking for an invisible document marks it as embedded.
        CDocument* hidden = docTemplate.OpenDocumentFile(nullptr, FALSE);
        ASSERT_NE(hidden, nullptr);
        EXPECT_TRUE(hidden->m_bEmbedded);
        made.push_back(hidden);
        // The documents have auto-delete set, but that acts when a last view leaves. These never
        // had a view, so they are deleted by hand.
        for (CDocument* document : made)
            delete document;
    }
}

TEST_F(CDocTemplateTest, OpeningAFileGivesTheDocumentItsPathOrNothing)
{
    TemporaryFolder folder;
    const CString path = CString::FromUtf8((folder.path() / "number.doc").string());
    {
        // The file is written by the document class itself, so it has the very layout that its
        // Serialize reads back. This document is gone before the template opens the file.
        TemplateTestDocument saved;
        saved.value = 0xC0FFEE;
        ASSERT_TRUE(saved.OnSaveDocument(path));
    }
    CMultiDocTemplate docTemplate(fullDocString, RUNTIME_CLASS(TemplateTestDocument), nullptr, nullptr);
    CDocument* opened = docTemplate.OpenDocumentFile(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(static_cast<TemplateTestDocument*>(opened)->value, 0xC0FFEEu);
    EXPECT_EQ(opened->GetPathName(), path);
    EXPECT_EQ(opened->GetTitle(), CString(u"number.doc"));
    EXPECT_TRUE(boxes.shown.empty());

    const CString missing = CString::FromUtf8((folder.path() / "missing.doc").string());
    // A failed open reports the problem once and returns null; the caller has nothing to clean up.
    EXPECT_EQ(docTemplate.OpenDocumentFile(missing), nullptr);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The failed document was deleted: only the opened one is listed.
    POSITION position = docTemplate.GetFirstDocPosition();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(docTemplate.GetNextDoc(position), opened);
    EXPECT_EQ(position, nullptr);
    delete opened;
}

} // namespace
