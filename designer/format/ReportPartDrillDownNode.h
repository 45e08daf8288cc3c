#pragma once
// One section of the next report level with the names of the objects in
// it that a report-part hyperlink may lead to.
#include "foundation/containers/CSStringArray.h"
#include "platform/mfc/core/CString.h"

#include <memory>

class ReportPartDrillDownNode {
public:
    ReportPartDrillDownNode(const CString& sectionName, std::unique_ptr<CSStringArray> objectNames)
        : m_sectionName(sectionName), m_objectNames(std::move(objectNames))
    {
    }

    const CString& getSectionName() const { return m_sectionName; }
    const CSStringArray& getObjectNames() const { return *m_objectNames; }

private:
    CString m_sectionName;
    std::unique_ptr<CSStringArray> m_objectNames;
};
