/*
 * Builds a record of invalidated data sources on the stack and follows its document's reference
 * count: above the starting count while the record lives, back at it once the record is gone. In
 * between, a second interface is asked for through the first.
 */
#include "data/sources/manager/RDInvalidateDataSourcesData.h"

#include "platform/com/ErrorInfo.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"

#include <gtest/gtest.h>

namespace {

// The record of invalidated data sources names its document, which it locks
// while a host holds it, and answers its own interface.
TEST(RDInvalidateDataSourcesDataTest, AnswersItsInterfaceAndLocksItsDocument)
{
    TestModule module;
    auto* document = new RDReportDocument;
    // Leaves the deletion to the end of the test, after the last look at the count.
    document->m_bAutoDelete = FALSE;
    const LONG references = document->m_dwRef;
    {
        RDInvalidateDataSourcesData record(document);
        IDRInvalidateDataSourcesData* invalidated = nullptr;
        ASSERT_EQ(record.queryInterface(IID_IDRInvalidateDataSourcesData, reinterpret_cast<void**>(&invalidated)),
            S_OK);
        EXPECT_GT(document->m_dwRef, references);
        IUnknown* report = nullptr;
        EXPECT_EQ(invalidated->GetReport(&report), E_NOTIMPL);
        ISupportErrorInfo* errors = nullptr;
        ASSERT_EQ(invalidated->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
        EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDRInvalidateDataSourcesData), S_OK);
        EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDRChangeObjectData), S_FALSE);
        // Both interfaces are released inside the block, before the record on the stack is
        // destroyed.
        errors->Release();
        invalidated->Release();
    }
    EXPECT_EQ(document->m_dwRef, references);
    delete document;
}

} // namespace
