// A command of a data environment held by a development environment, read
// through its automation objects and made the report's table.
#include "database/designimport/DataEnvironmentConnection.h"

#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "platform/com/ComObject.h"
#include "tests/database/SqliteReportFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// An automation object with text properties, and a number property
// "Count"; a name it lacks is unknown.
class EnvironmentObject final : public ComObject<ComInterface<IDispatch, IID_IDispatch>> {
public:
    explicit EnvironmentObject(std::map<std::u16string, std::u16string> properties)
        : m_properties(std::move(properties))
    {
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Reads names[0] alone and takes no notice of the count, so a call gets one name looked up. A
    // name that is neither Count nor a key of m_properties is refused before anything is stored.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        if (std::u16string(names[0]) != u"Count" && !m_properties.count(names[0]))
            return DISP_E_UNKNOWNNAME;
        // A successful look-up appends the name even if it was asked for before, so ids are
        // positions in m_names counted from 1. Asking for Name, Count and Name again gives 1, 2
        // and 3, and ids given out earlier stay usable because nothing is removed.
        m_names.emplace_back(names[0]);
        ids[0] = static_cast<DISPID>(m_names.size());
        return S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // The flags must be a plain property get; a get combined with a method call is refused.
        // The test against 1 matters for id 0, which would pass the size test and then wrap round
        // when 1 is taken from it.
        if (flags != DISPATCH_PROPERTYGET || member < 1 || static_cast<size_t>(member) > m_names.size())
            return DISP_E_MEMBERNOTFOUND;
        const std::u16string& name = m_names[static_cast<size_t>(member) - 1];
        // Count is answered before the map is read, because the look-up accepts it without an
        // entry there and at() would throw for it.
        if (name == u"Count") {
            result->vt = VT_I4;
            result->lVal = 42;
            return S_OK;
        }
        result->vt = VT_BSTR;
        // The result carries a newly allocated string that belongs to the caller, who frees it
        // with VariantClear or SysFreeString.
        result->bstrVal = SysAllocString(m_properties.at(name).c_str());
        return S_OK;
    }

private:
    // Private, so an instance cannot stand on the stack or be deleted from outside; the tests make
    // it with new and hand it to ComPtr::adopt.
    ~EnvironmentObject() override = default;
    std::map<std::u16string, std::u16string> m_properties;
    std::vector<std::u16string> m_names;
};

class HostDataEnvironments : public SqliteReportFixture {
protected:
    void SetUp() override
    {
        SqliteReportFixture::SetUp();
        // The copy lies in the design folder under the bare name that connection strings such as
        // "Data Source=sample.sqlite" give.
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_folder.path() / "sample.sqlite");
        m_designFolder = CString::FromUtf8(m_folder.path().string() + "/");
        m_data = create();
    }
    void TearDown() override
    {
        // Released by hand because the member would otherwise live until the fixture is destroyed,
        // which is after the base class has been torn down.
        m_data.reset();
        SqliteReportFixture::TearDown();
    }
    // The designer is not a property of the command: it goes into a second list at the same index,
    // so the two lists must grow together.
    void addCommand(const char16_t* designer, const char16_t* name, const char16_t* connection, const char16_t* text)
    {
        auto command = ComPtr<EnvironmentObject>::adopt(
            new EnvironmentObject({{u"Name", name}, {u"ConnectionName", connection}, {u"ShapeText", text}}));
        // The local ComPtr gives up its reference when the function returns, so the object
        // outlives the call only through a reference held by the list.
        m_objects.commands.add(command.get());
        m_objects.commandDesigners.emplace_back(designer);
    }
    void addConnection(const char16_t* designer, const char16_t* name, const char16_t* source)
    {
        auto connection
            = ComPtr<EnvironmentObject>::adopt(new EnvironmentObject({{u"Name", name}, {u"ConnectionSource", source}}));
        m_objects.connections.add(connection.get());
        m_objects.connectionDesigners.emplace_back(designer);
    }

    TemporaryFolder m_folder;
    CString m_designFolder;
    std::unique_ptr<DBDataInterface> m_data;
    DataEnvironmentObjects m_objects;
};

TEST_F(HostDataEnvironments, TakeOnlyTheCommandOfTheDesignerNamed)
{
    // Both designers have a Command1 and a Connection1, so the designer name alone tells them
    // apart. Mixing up the commands would give the table customers, and mixing up the connections
    // would lead to a source that is not the sample file.
    addCommand(u"DE1", u"Command1", u"Connection1", u"customers");
    addCommand(u"DE2", u"Command1", u"Connection1", u"orders");
    addConnection(u"DE1", u"Connection1", u"Provider=MSDASQL;Data Source=elsewhere");
    addConnection(u"DE2", u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite");
    DesignerTableOutcome outcome;
    ASSERT_EQ(ConnectFromDataEnvironmentObjects(*m_data, m_objects, u"DE2", u"Command1", m_designFolder, outcome), S_OK);
    ASSERT_EQ(m_data->getNumberOfTables(), 1);
    // The alias is the designer and the command joined by an underscore, while the table's own
    // name comes from the command's ShapeText.
    EXPECT_EQ(m_data->getTableAlias(0), u"DE2_Command1");
    EXPECT_EQ(m_data->getTables().getTable(0)->getName(), u"orders");
    EXPECT_EQ(ConnectFromDataEnvironmentObjects(*m_data, m_objects, u"de2", u"Command1", m_designFolder, outcome),
        E_INVALIDARG)
        << "designer names are compared with case";
    EXPECT_EQ(ConnectFromDataEnvironmentObjects(*m_data, m_objects, u"DE2", u"Command9", m_designFolder, outcome),
        E_INVALIDARG);
}

TEST_F(HostDataEnvironments, ACommandWithoutItsConnectionIsTriedWithAnEmptyString)
{
    addCommand(u"DE1", u"Command1", u"Missing", u"orders");
    addConnection(u"DE1", u"Connection1", u"Provider=SQLite;Data Source=sample.sqlite");
    // The text set beforehand shows that a connection name without a match leaves the string
    // untouched and still returns S_OK. Only a null command gives S_FALSE.
    CString connectionString(u"kept:");
    EXPECT_EQ(GetCommandConnection(m_objects.commands.getAt(0), u"DE1", m_objects, connectionString), S_OK);
    EXPECT_EQ(connectionString, u"kept:");
    EXPECT_EQ(GetCommandConnection(nullptr, u"DE1", m_objects, connectionString), S_FALSE);
    DesignerTableOutcome outcome;
    // The command is found this time, so the failure comes from connecting and is E_FAIL, not the
    // E_INVALIDARG of an unknown command.
    EXPECT_EQ(ConnectFromDataEnvironmentObjects(*m_data, m_objects, u"DE1", u"Command1", m_designFolder, outcome),
        E_FAIL);
    ClearCurrentError();
    EXPECT_EQ(outcome.target.driver, DesignerDriver::None);
    EXPECT_EQ(m_data->getNumberOfTables(), 0);
}

TEST_F(HostDataEnvironments, ReadPropertiesAsTheTypeAskedFor)
{
    auto object = ComPtr<EnvironmentObject>::adopt(new EnvironmentObject(std::map<std::u16string, std::u16string>{{u"Name", u"Command1"}}));
    VARIANT value;
    VariantInit(&value);
    // The object hands out Count as the number 42 in VT_I4; the conversion to text happens in
    // GetDispatchPropertyAs.
    ASSERT_EQ(GetDispatchPropertyAs(object.get(), u"Count", VT_BSTR, &value), S_OK);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(value.bstrVal), u"42");
    ASSERT_EQ(GetDispatchPropertyAs(object.get(), u"Count", VT_EMPTY, &value), S_OK);
    EXPECT_EQ(value.vt, VT_I4) << "no change asked for";
    // The object's own error from the name look-up reaches the caller unchanged.
    EXPECT_EQ(GetDispatchPropertyAs(object.get(), u"Nothing", VT_BSTR, &value), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(GetDispatchPropertyAs(nullptr, u"Name", VT_BSTR, &value), E_POINTER);
    EXPECT_EQ(GetDispatchPropertyAs(object.get(), nullptr, VT_BSTR, &value), E_POINTER);
    EXPECT_EQ(GetDispatchPropertyAs(object.get(), u"Name", VT_BSTR, nullptr), E_POINTER);
    VariantClear(&value);
}

TEST_F(HostDataEnvironments, NoDevelopmentEnvironmentListsItsObjectsHere)
{
    // This host serves only as a pointer that is not null. With it the last call gets past the
    // argument checks that end the first two, and the answer is then E_NOTIMPL.
    auto host = ComPtr<EnvironmentObject>::adopt(new EnvironmentObject(std::map<std::u16string, std::u16string>()));
    DesignerTableOutcome outcome;
    EXPECT_EQ(ConnectFromDataEnvironment(m_data.get(), nullptr, u"DE1", u"Command1", m_designFolder, outcome),
        E_INVALIDARG);
    EXPECT_EQ(ConnectFromDataEnvironment(nullptr, host.get(), u"DE1", u"Command1", m_designFolder, outcome),
        E_INVALIDARG);
    EXPECT_EQ(ConnectFromDataEnvironment(m_data.get(), host.get(), u"DE1", u"Command1", m_designFolder, outcome),
        E_NOTIMPL);
}

} // namespace
