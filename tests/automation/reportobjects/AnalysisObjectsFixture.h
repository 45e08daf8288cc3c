#pragma once
// A new report whose sections hold the objects of the picture and analysis
// kinds, reached as a host reaches them: through ISection's adds and the
// objects' own interfaces. Database fields of the report are made in
// memory; pictures are written into a temporary folder.
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "automation/database/RDDatabaseFieldDefinitionProxy.h"
#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleObject.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/automation/sections/SectionAutomationFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IBlobFieldObject.h"
#include "typelib/Lumora/ICrossTabObject.h"
#include "typelib/Lumora/ILMOleObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

// A 6 by 4 grey PNG at 3780 pixels per metre.
inline const uint8_t analysisSixByFourPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x06, 0x00, 0x00, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x88, 0x6F, 0x11, 0x9F, 0x00, 0x00, 0x00,
    0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x0E, 0xC4, 0x00, 0x00, 0x0E, 0xC4, 0x01, 0x95, 0x2B, 0x0E, 0x1B,
    0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0xD0, 0x08, 0xA8, 0x58, 0x70, 0x82,
    0x01, 0x1B, 0x05, 0x00, 0x78, 0x6C, 0x09, 0x61, 0x78, 0x7B, 0x09, 0x46, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// A BSTR for the length of one call.
class AnalysisText {
public:
    explicit AnalysisText(const char16_t* text) : m_text(SysAllocString(text)) {}
    explicit AnalysisText(const std::filesystem::path& path)
        : m_text(SysAllocString(CString::FromUtf8(path.string()).GetString()))
    {
    }
    ~AnalysisText() { SysFreeString(m_text); }
    AnalysisText(const AnalysisText&) = delete;
    AnalysisText& operator=(const AnalysisText&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// A VARIANT holding a string or a number, cleared when it goes.
class AnalysisVariant {
public:
    explicit AnalysisVariant(const char16_t* text)
    {
        VariantInit(&m_value);
        m_value.vt = VT_BSTR;
        m_value.bstrVal = SysAllocString(text);
    }
    explicit AnalysisVariant(LONG number)
    {
        VariantInit(&m_value);
        m_value.vt = VT_I4;
        m_value.lVal = number;
    }
    ~AnalysisVariant() { VariantClear(&m_value); }
    AnalysisVariant(const AnalysisVariant&) = delete;
    AnalysisVariant& operator=(const AnalysisVariant&) = delete;
    const VARIANT& get() const { return m_value; }
    VARIANT* operator&() { return &m_value; }

private:
    VARIANT m_value;
};

// Database fields hand out their own automation object while this lives.
class AnalysisDatabaseFieldObjects {
public:
    AnalysisDatabaseFieldObjects() : m_previous(RDDatabaseFieldDefinition::setProxyMaker(RDDatabaseFieldDefinitionProxy::make))
    {
    }
    ~AnalysisDatabaseFieldObjects() { (void)RDDatabaseFieldDefinition::setProxyMaker(m_previous); }
    AnalysisDatabaseFieldObjects(const AnalysisDatabaseFieldObjects&) = delete;
    AnalysisDatabaseFieldObjects& operator=(const AnalysisDatabaseFieldObjects&) = delete;

private:
    RDDatabaseFieldDefinition::ProxyMaker m_previous;
};

class AnalysisObjectsFixture : public SectionAutomationFixture {
protected:
    void SetUp() override
    {
        initialise(0);
        InstallSectionAutomation();
        // Field definitions answer the common frame; a database field's own
        // automation object is installed only while a test needs it
        // (AnalysisDatabaseFieldObjects), so that tests run after these
        // find the makers as they were.
        RDFieldDefinitionProxy::install();
        fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
        ASSERT_NE(fields, nullptr);
    }

    // A database field of table Orders, held by the test.
    RDDatabaseFieldDefinition* addField(const char16_t* name, int32_t valueType)
    {
        auto* field = new RDDatabaseFieldDefinition(fields, u"Orders", name, valueType);
        EXPECT_TRUE(fields->addField(static_cast<RDFieldDefinition*>(field)));
        field->addHold();
        return field;
    }

    RDSection* reportHeader() const { return definition->getReportAreaPair()->getHeaderArea()->getSection(0); }

    // `iid` of the object a section's add answered.
    template <typename Interface> static ComPtr<Interface> asInterface(IDispatch* made, REFIID iid)
    {
        Interface* found = nullptr;
        EXPECT_NE(made, nullptr);
        if (made) {
            EXPECT_EQ(made->QueryInterface(iid, reinterpret_cast<void**>(&found)), S_OK);
            made->Release();
        }
        return ComPtr<Interface>::adopt(found);
    }

    // A cross-tab added at the report header's top-left.
    ComPtr<ICrossTabObject> addCrossTab(RDCrossTabObject*& model)
    {
        IDispatch* made = nullptr;
        EXPECT_EQ(sectionAt(positionOf(reportHeader()))->AddCrossTabObject(0, 0, &made), S_OK);
        model = dynamic_cast<RDCrossTabObject*>(GetModelObject(made));
        EXPECT_NE(model, nullptr);
        return asInterface<ICrossTabObject>(made, IID_ICrossTabObject);
    }

    // A BLOB field object of a picture field Photo in the details, 1440 by
    // 1440 twips at 100% without cropping.
    ComPtr<IBlobFieldObject> addBlob(RDBlobFieldObject*& model)
    {
        if (!photo)
            photo = addField(u"Photo", RDFieldDefinitionInterface::BlobType);
        AnalysisVariant field(u"{Orders.Photo}");
        IDispatch* made = nullptr;
        EXPECT_EQ(sectionAt(positionOf(detailSection()))->AddBlobFieldObject(field.get(), 0, 0, &made), S_OK);
        model = dynamic_cast<RDBlobFieldObject*>(GetModelObject(made));
        EXPECT_NE(model, nullptr);
        return asInterface<IBlobFieldObject>(made, IID_IBlobFieldObject);
    }

    std::filesystem::path writeFile(const char* name, const void* bytes, size_t size)
    {
        const std::filesystem::path path = folder.path() / name;
        std::ofstream file(path, std::ios::binary);
        file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        return path;
    }
    std::filesystem::path writePng() { return writeFile("six-by-four.png", analysisSixByFourPng, sizeof analysisSixByFourPng); }

    // An OLE object showing the PNG in the details.
    ComPtr<ILMOleObject> addOle(RDOleObject*& model)
    {
        IDispatch* made = nullptr;
        const AnalysisText path(writePng());
        EXPECT_EQ(sectionAt(positionOf(detailSection()))->AddPictureObject(path, 0, 0, &made), S_OK);
        model = dynamic_cast<RDOleObject*>(GetModelObject(made));
        EXPECT_NE(model, nullptr);
        return asInterface<ILMOleObject>(made, IID_ILMOleObject);
    }

    // The error information's text of the last failed call.
    static std::string lastErrorText()
    {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) != S_OK || !info)
            return {};
        BSTR text = nullptr;
        (void)info->GetDescription(&text);
        info->Release();
        const std::string answer = text ? CString(text).ToUtf8() : std::string();
        SysFreeString(text);
        return answer;
    }

    static constexpr HRESULT messageResult(uint32_t stringId)
    {
        return static_cast<HRESULT>(0x80040000u | (stringId + 0x200u));
    }

    RDFieldManager* fields = nullptr;
    RDDatabaseFieldDefinition* photo = nullptr;
    TemporaryFolder folder;
};
