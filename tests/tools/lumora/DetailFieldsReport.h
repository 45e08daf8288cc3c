#pragma once
// A report the tests made with `lumora new` and `lumora add-table` given
// field objects in its details, for the commands that read or export them.
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/document/CSDoc.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One field object for each database field of `names` ("table.column"),
// side by side from the left of the first detail section, and the report
// file at `report` saved with them. A failure is fatal, to be caught with
// ASSERT_NO_FATAL_FAILURE.
inline void AddDetailFieldObjects(const std::string& report, const std::vector<std::string>& names)
{
    RDReportDocument document;
    ASSERT_EQ(document.openDocument(CString::FromUtf8(report), CSDoc::OpenReadWrite, FALSE), 0u);
    RDReportDefinition* definition = document.getReportDefinition();
    auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
    RDSection* detail = definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    ASSERT_TRUE(detail);
    int32_t left = 0;
    for (const std::string& name : names) {
        RDFieldDefinition* field = nullptr;
        ASSERT_EQ(fields->findOrCreateDatabaseFieldByName(CString::FromUtf8(name), field), 0u) << name;
        auto* object = new RDFieldObject(detail, field, left, 0, nullptr, nullptr, 0, true);
        object->setSize(SIZE{1440, 240});
        detail->addObject(object);
        left += 1500;
    }
    ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(report)));
}
