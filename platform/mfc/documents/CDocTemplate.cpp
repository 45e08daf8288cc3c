/*
 * Creates documents from a run-time class, ties them to their template, and opens or starts them.
 * CreateNewDocument adds the new object through the virtual AddDocument, so a CMultiDocTemplate
 * lists it as well; OpenDocumentFile then loads a path or starts an empty document with a default
 * title. A document's m_pDocTemplate and its entry in m_docList must change together, because each
 * side uses the link to undo the other. The list does not own its documents.
 */
#include "platform/mfc/documents/CDocTemplate.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/documents/CDocument.h"

#include <string>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
    const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    // Only the base form can run here; a template whose strings come from
    // elsewhere loads them again when it overrides LoadTemplate.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    const char16_t* text = AfxFindStringResource(m_nIDResource);
    m_strDocStrings = text ? text : u"";
}

// Parts are counted from 0 between newlines: in "Main\nReport\nNew", docName (1) gives "Report"
// and filterName (3) gives FALSE.
BOOL CDocTemplate::GetDocString(CString& string, DocStringIndex index) const
{
    return AfxExtractSubString(string, m_strDocStrings, static_cast<int>(index), u'\n');
}

void CDocTemplate::AddDocument(CDocument* document)
{
    if (document->m_pDocTemplate && document->m_pDocTemplate != this)
        document->m_pDocTemplate->RemoveDocument(document);
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    if (document->m_pDocTemplate == this)
        document->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // The class check has to come before the static_cast below, which does not test the object's
    // type itself.
    if (!m_pDocClass || !m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument)))
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    if (!object)
        return nullptr;
    auto* document = static_cast<CDocument*>(object);
    AddDocument(document);
    return document;
}

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
    const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // The pointers are cleared directly, since RemoveDocument would change the list during the
    // walk. A document that outlives the template then no longer calls into it from its
    // destructor.
    POSITION position = m_docList.GetHeadPosition();
    while (position)
        static_cast<CDocument*>(m_docList.GetNext(position))->m_pDocTemplate = nullptr;
    m_docList.RemoveAll();
}

void CMultiDocTemplate::AddDocument(CDocument* document)
{
    // Adding a document twice would list it twice, and RemoveDocument takes out just one entry.
    if (document->m_pDocTemplate == this)
        return;
    m_docList.AddTail(document);
    // The base call also takes the document off its former template's list before it sets the new
    // pointer.
    CDocTemplate::AddDocument(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    if (const POSITION position = m_docList.Find(document))
        m_docList.RemoveAt(position);
    CDocTemplate::RemoveDocument(document);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const
{
    return static_cast<CDocument*>(m_docList.GetNext(position));
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (GetDocString(title, docName) && !title.IsEmpty()) {
        // The count rises only after a successful start, so a failed one leaves its number free:
        // with a count of 2 and the name "Report" the title is "Report3" until a start succeeds.
        const std::string number = std::to_string(m_nUntitledCount + 1);
        title += CString::FromUtf8(number);
    } else {
        title.LoadString(AFX_IDS_UNTITLED);
    }
    document->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char16_t* path, BOOL makeVisible)
{
    CDocument* document = CreateNewDocument();
    if (!document)
        return nullptr;

    // Nothing may delete the document while it starts; a failure deletes it here.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    BOOL started = FALSE;
    if (!path || !*path) {
        SetDefaultTitle(document);
        // A document started invisibly is embedded; it needs no file of its own.
        if (!makeVisible)
            document->m_bEmbedded = TRUE;
        started = document->OnNewDocument();
        if (started)
            ++m_nUntitledCount;
    } else {
        started = document->OnOpenDocument(path);
        if (started)
            document->SetPathName(path);
    }
    document->m_bAutoDelete = autoDelete;
    if (!started) {
        // The document's destructor calls RemoveDocument, so the failed document also leaves
        // m_docList.
        delete document;
        return nullptr;
    }
    return document;
}
