#pragma once
// What the editing tests share: a report set up as the designer makes it
// (printer, default areas, groups on formula fields, structure change
// ended), a view that records every update it hears, and the definition's
// records as bytes, which show whether two states of a report are equal.
#include "foundation/printers/UnPrinter.h"
#include "platform/mfc/documents/CView.h"
#include "report/editing/RDChangeData.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

#include <functional>
#include <memory>
#include <vector>

namespace reporttest {

// What a view heard: the hint and the class of the record, which lives
// only while the views are told.
struct HeardChange {
    int32_t hint;
    const CRuntimeClass* record;
};

class ChangeView : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        heard.push_back({static_cast<int32_t>(hint), record ? record->GetRuntimeClass() : nullptr});
        if (inspect)
            inspect(static_cast<int32_t>(hint), record);
    }
    std::vector<int32_t> hints() const
    {
        std::vector<int32_t> numbers;
        for (const HeardChange& change : heard)
            numbers.push_back(change.hint);
        return numbers;
    }
    std::vector<HeardChange> heard;
    // Called with each record while it is alive.
    std::function<void(int32_t, CObject*)> inspect;
};

class EditedReport {
public:
    explicit EditedReport(int32_t groups = 2)
    {
        RDReportDefinition& definition = *report.definition;
        EXPECT_EQ(definition.initNew(std::make_unique<UnPrinter>(), true, true), Status::Ok);
        for (int32_t n = 0; n < groups; ++n) {
            const char16_t name[] = {u'G', u'r', u'o', u'u', u'p', static_cast<char16_t>(u'A' + n), 0};
            RDFormulaFieldDefinition* field = report.addFormula(name, u"1");
            auto* group = new RDGroupAreaPair(static_cast<uint16_t>(n), &definition);
            group->setGroupOptions(RDGroupOptions(field, 0, 1));
            EXPECT_TRUE(definition.insertGroupAreaPair(group));
        }
        EXPECT_EQ(definition.endChangingStructure(0), Status::Ok);
        // The test's report owns the document, not its last view.
        report.document->m_bAutoDelete = FALSE;
        report.document->AddView(&view);
    }
    ~EditedReport() { report.document->RemoveView(&view); }
    EditedReport(const EditedReport&) = delete;
    EditedReport& operator=(const EditedReport&) = delete;

    RDReportDefinition& definition() { return *report.definition; }
    RDSection* section(uint32_t pairKind, bool header, int32_t group = 0, int32_t index = 0)
    {
        return report.definition->getSection(pairKind, group, index, header);
    }
    RDSection* detail() { return section(RDAreaPairCode::DetailKind, true); }

    // The definition's records, as a saved report's "Contents" holds them.
    Bytes records()
    {
        return writeRecords(ArchiveKind::plain, &report, [this](CSRecordArchive& archive) {
            return report.definition->store(archive);
        });
    }

    TestReport report;
    ChangeView view;
};

} // namespace reporttest
