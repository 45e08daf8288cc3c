#pragma once
// A report object that shows a subreport: the number of the sub-document
// it shows (among the main document's sub-documents) and the links that
// pass values to the subreport's parameters.
#include "report/objects/RDReportObject.h"

#include <memory>

class RDReportDefinition;
class RDReportDocument;
class RDSubreportPromptingVarLinkObject;

class RDSubreportObject : public RDReportObject {
    DECLARE_DYNAMIC(RDSubreportObject)
public:
    RDSubreportObject(RDSection* section, uint32_t subreportId);
    ~RDSubreportObject() override;

    bool isSubreportObject() const override { return true; }

    uint32_t getSubreportId() const { return m_subreportId; }
    // The sub-document with the object's id among the main document's,
    // found once and kept; none when there is none.
    RDReportDocument* getSubreportDocument();
    RDReportDefinition* getSubreportDefinition();

    RDSubreportPromptingVarLinkObject* getLinkObject() const { return m_linkObject.get(); }
    // Takes ownership, deleting the previous one.
    void setLinkObject(RDSubreportPromptingVarLinkObject* linkObject);

private:
    uint32_t m_subreportId;
    RDReportDocument* m_subreportDocument = nullptr;
    std::unique_ptr<RDSubreportPromptingVarLinkObject> m_linkObject;
};
