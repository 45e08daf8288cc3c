#pragma once
// Document templates: what kind of document a resource id stands for, the
// classes that make it, and the documents made so far.
#include "platform/mfc/collections/AfxPosition.h"
#include "platform/mfc/collections/CObList.h"
#include "platform/mfc/com/CCmdTarget.h"
#include "platform/mfc/core/CString.h"

class CDocument;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // The parts of the document string, a newline-separated list.
    enum DocStringIndex {
        windowTitle = 0,
        docName = 1,
        fileNewName = 2,
        filterName = 3,
        filterExt = 4,
        regFileTypeId = 5,
        regFileTypeName = 6,
    };

    ~CDocTemplate() override;

    // Reads the document string of the resource id from the framework's
    // string table (empty when there is none).
    virtual void LoadTemplate();
    // Part `index` of the document string; FALSE (and empty) when the
    // string has fewer parts.
    virtual BOOL GetDocString(CString& string, DocStringIndex index) const;

    // Adding sets the document's template, removing clears it.
    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& position) const = 0;

    // A new document of the document class, added to this template; null
    // when the class cannot be created or is no document.
    virtual CDocument* CreateNewDocument();
    // A new document, opened from `path` or, without one, started empty
    // with a default title; null (the document deleted) when that fails.
    virtual CDocument* OpenDocumentFile(const char16_t* path, BOOL makeVisible = TRUE) = 0;

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

protected:
    // The frame and view classes may be null: documents of the engine have
    // no windows of their own.
    CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
        const CRuntimeClass* viewClass);
};

// A template for any number of open documents.
class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
        const CRuntimeClass* viewClass);
    // Documents still listed lose their template; they are not deleted.
    ~CMultiDocTemplate() override;

    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& position) const override;
    CDocument* OpenDocumentFile(const char16_t* path, BOOL makeVisible = TRUE) override;
    // The document name with the next untitled number ("Report1"), else
    // the framework's "Untitled".
    virtual void SetDefaultTitle(CDocument* document);

    CObList m_docList;
    UINT m_nUntitledCount = 0;
};
