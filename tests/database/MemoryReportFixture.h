#pragma once
// A new report document whose data interface is the database layer's, on
// the in-memory engine of MemoryEngineFixture: the data interface maker is
// installed for the test and the one before it put back afterwards.
#include "database/interface/DBDataInterface.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>

class MemoryReportFixture : public MemoryEngineFixture {
protected:
    // `reportErrors`: whether the document tells the host of its errors.
    explicit MemoryReportFixture(bool reportErrors = true) : m_reportErrors(reportErrors) {}

    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        if (!m_reportErrors)
            m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        m_data = dynamic_cast<DBDataInterface*>(m_document->getReportDefinition()->getDataInterface());
        ASSERT_TRUE(m_data);
        m_fields = dynamic_cast<RDFieldManager*>(m_document->getReportDefinition()->getFieldManager());
        ASSERT_TRUE(m_fields);
    }
    void TearDown() override
    {
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        MemoryEngineFixture::TearDown();
    }

    std::unique_ptr<RDReportDocument> m_document;
    DBDataInterface* m_data = nullptr;
    RDFieldManager* m_fields = nullptr;

private:
    bool m_reportErrors;
    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
};
