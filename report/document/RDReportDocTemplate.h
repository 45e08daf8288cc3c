#pragma once
// The document template through which report documents are made: one per
// process, made on first use. Every document it makes receives its context
// value (0 at first), or the one given to createDocument.
#include "platform/mfc/documents/CDocTemplate.h"

#include <cstdint>

class RDReportDocument;

class RDReportDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(RDReportDocTemplate)
public:
    // The string resource of the template's document strings.
    static constexpr UINT ResourceId = 2;

    // The process's template, made on first use; null when it cannot be.
    static RDReportDocTemplate* getTemplate();
    // Forgets the process's template when it is this one.
    ~RDReportDocTemplate() override;

    uint32_t getContext() const { return m_context; }
    void setContext(uint32_t context) { m_context = context; }

    // A new document that receives `context` instead of the template's.
    RDReportDocument* createDocument(uint32_t context);
    CDocument* CreateNewDocument() override;

private:
    RDReportDocTemplate();

    uint32_t m_context = 0;
};
