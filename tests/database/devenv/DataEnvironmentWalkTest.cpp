// The walk of a host's data environment designers over fake automation
// objects: only entries of the data environment kind whose designer
// answers the designer interface count; "Item" is a method on the designer
// collection and a property elsewhere; a failing read ends the walk with
// its code and keeps what was found; a command's connection is looked for
// in its own data environment only.
#include "database/devenv/DataEnvironmentWalk.h"

#include "platform/com/ComObject.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// An automation object of texts, numbers, objects and 1-based items, each
// read only in the way named at construction; a property named in
// `failing` fails. A designer answers the designer interface.
class HostObject final
    : public ComObject<ComInterface<IDispatch, IID_IDispatch, IID_IDataEnvironmentDesigner>> {
public:
    // Constructor and destructor are private, so objects are made here, on the heap, and live by
    // their reference count.
    static ComPtr<HostObject> make(bool designer = false) { return ComPtr<HostObject>::adopt(new HostObject(designer)); }

    // The setters return the object itself, so that several properties can be given in one
    // statement.
    HostObject& text(const char16_t* name, const char16_t* value)
    {
        m_texts[name] = value;
        return *this;
    }
    HostObject& number(const char16_t* name, LONG value)
    {
        m_numbers[name] = value;
        return *this;
    }
    HostObject& object(const char16_t* name, HostObject& value)
    {
        // A pointer of its own is kept, so the value stays alive as long as this object names it.
        m_objects[name] = ComPtr<HostObject>(&value);
        return *this;
    }
    // A collection: "Count" and "Item", read with `itemFlags`.
    HostObject& items(std::vector<ComPtr<HostObject>> items, WORD itemFlags)
    {
        // The parameter is emptied by the move, which is why "Count" is taken from m_items.
        m_items = std::move(items);
        m_itemFlags = itemFlags;
        return number(u"Count", static_cast<LONG>(m_items.size()));
    }
    // One name fails at a time: a new name replaces the last, and an empty one ends the failing.
    HostObject& failing(const char16_t* name)
    {
        m_failing = name;
        return *this;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // The base class lists the designer interface for every HostObject, so an object that is
        // no designer has to refuse it here. The out pointer is set to null, as COM asks of a
        // failed query.
        if (iid == IID_IDataEnvironmentDesigner && !m_designer) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return ComObject::QueryInterface(iid, object);
    }
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override
    {
        // Each lookup adds the name and gives its 1-based place as the id, so lookups don't fail;
        // whether the property exists is settled in Invoke.
        m_names.emplace_back(names[0]);
        ids[0] = static_cast<DISPID>(m_names.size());
        return S_OK;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
        UINT*) override
    {
        // An id that was not handed out makes at() throw instead of reading outside the list.
        const std::u16string& name = m_names.at(static_cast<size_t>(member - 1));
        if (name == m_failing)
            return E_ACCESSDENIED;
        if (name == u"Item") {
            // The flags must equal the collection's own, so a call that passes method and
            // property-get together is refused too.
            if (flags != m_itemFlags || parameters->cArgs != 1 || parameters->rgvarg[0].vt != VT_I4)
                return DISP_E_MEMBERNOTFOUND;
            const LONG index = parameters->rgvarg[0].lVal;
            // Items count from 1: of two items, 1 and 2 are answered and 0 and 3 are a bad index.
            if (index < 1 || static_cast<size_t>(index) > m_items.size())
                return DISP_E_BADINDEX;
            return give(*m_items[static_cast<size_t>(index - 1)], *result);
        }
        if (flags != DISPATCH_PROPERTYGET || parameters->cArgs != 0)
            return DISP_E_MEMBERNOTFOUND;
        if (const auto found = m_texts.find(name); found != m_texts.end()) {
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(found->second.c_str());
            return S_OK;
        }
        if (const auto found = m_numbers.find(name); found != m_numbers.end()) {
            // Numbers go out as 16-bit integers though they are kept as LONG, so the reader has to
            // accept a narrower type than it returns. Values must fit a SHORT to survive the cast.
            result->vt = VT_I2;
            result->iVal = static_cast<SHORT>(found->second);
            return S_OK;
        }
        if (const auto found = m_objects.find(name); found != m_objects.end())
            return give(*found->second, *result);
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    explicit HostObject(bool designer) : m_designer(designer) {}
    ~HostObject() override = default;

    static HRESULT give(HostObject& object, VARIANT& result)
    {
        // The variant takes a reference of its own, which the caller releases by clearing it;
        // without this one the object would be released once too often.
        object.AddRef();
        result.vt = VT_DISPATCH;
        result.pdispVal = &object;
        return S_OK;
    }

    bool m_designer;
    std::map<std::u16string, std::u16string> m_texts;
    std::map<std::u16string, LONG> m_numbers;
    std::map<std::u16string, ComPtr<HostObject>> m_objects;
    std::vector<ComPtr<HostObject>> m_items;
    // Being read as a property is the default; items() sets it for each collection.
    WORD m_itemFlags = DISPATCH_PROPERTYGET;
    std::u16string m_failing;
    std::vector<std::u16string> m_names;
};

ComPtr<HostObject> named(const char16_t* name)
{
    ComPtr<HostObject> object = HostObject::make();
    object->text(u"Name", name);
    return object;
}

// A data environment designer entry of that name with its commands and connections.
struct Environment {
    ComPtr<HostObject> entry = HostObject::make();
    ComPtr<HostObject> designer;
    ComPtr<HostObject> commands = HostObject::make();
    ComPtr<HostObject> connections = HostObject::make();

    // The designer is made in the initialiser list because it needs the flag; the other three
    // objects have their initialisers above.
    Environment(const char16_t* name, const char16_t* kind, bool answersDesigner,
        std::vector<ComPtr<HostObject>> commandItems, std::vector<ComPtr<HostObject>> connectionItems)
        : designer(HostObject::make(answersDesigner))
    {
        commands->items(std::move(commandItems), DISPATCH_PROPERTYGET);
        connections->items(std::move(connectionItems), DISPATCH_PROPERTYGET);
        designer->object(u"DECommands", *commands).object(u"DEConnections", *connections);
        // The walk starts from this entry: the kind is in "DesignerID", and "Designer" leads to
        // the object that holds both collections.
        entry->text(u"DesignerID", kind).text(u"Name", name).object(u"Designer", *designer);
    }
};

// Joins environment and object name, as in "Sales/Orders", so one comparison checks what was
// found, its order and the environment it was filed under.
std::vector<std::string> entriesOf(const CDEIDispatchList& list)
{
    std::vector<std::string> entries;
    for (size_t index = 0; index < list.getSize(); ++index) {
        CString name;
        (void)readTextProperty(list.getAt(index), name, u"Name");
        entries.push_back(list.getEnvironmentNameAt(index).ToUtf8() + "/" + name.ToUtf8());
    }
    return entries;
}

class DataEnvironmentWalkTest : public ::testing::Test {
protected:
    // The first and second environments count. "Form1" is of another kind although its designer
    // answers the interface, and "Old" is of the right kind but its designer refuses it. Anything
    // called "Hidden" in a result means that one of these two tests was skipped.
    DataEnvironmentWalkTest()
        : first(u"Sales", u"DEDesigner.DataEnvironment", true, {named(u"Orders"), named(u"Lines")},
              {named(u"Main")}),
          other(u"Form1", u"Form.Designer", true, {named(u"Hidden")}, {named(u"Hidden")}),
          refusing(u"Old", u"DEDesigner.DataEnvironment", false, {named(u"Hidden")}, {named(u"Hidden")}),
          second(u"Stock", u"DEDesigner.DataEnvironment", true, {named(u"Items")}, {named(u"Main"), named(u"Spare")})
    {
        // "Item" of this collection answers only when called as a method, while the collections
        // inside an environment want a property read.
        designers->items({first.entry, other.entry, refusing.entry, second.entry}, DISPATCH_METHOD);
    }
    // Declared first, so it is made before the host objects and lists below and destroyed after
    // them.
    TestModule module;
    Environment first;
    Environment other;
    Environment refusing;
    Environment second;
    ComPtr<HostObject> designers = HostObject::make();
    CDEIDispatchList commands;
    CDEIDispatchList connections;
    CDEIDispatchList environments;
};

TEST_F(DataEnvironmentWalkTest, OnlyDataEnvironmentDesignersAreWalked)
{
    ASSERT_EQ(collectDataEnvironments(designers.get(), commands, connections, environments), S_OK);
    ASSERT_EQ(environments.getSize(), 2U);
    // The list holds the designer object itself, not the entry that led to it.
    EXPECT_EQ(environments.getAt(0), static_cast<IDispatch*>(first.designer.get()));
    EXPECT_EQ(environments.getEnvironmentNameAt(1), u"Stock");
    EXPECT_EQ(entriesOf(commands), (std::vector<std::string>{"Sales/Orders", "Sales/Lines", "Stock/Items"}));
    EXPECT_EQ(entriesOf(connections), (std::vector<std::string>{"Sales/Main", "Stock/Main", "Stock/Spare"}));
}

// The expected lists also fix the order of the walk: an environment is noted first, then its
// commands and then its connections. When the second one's commands fail, both environments are
// listed but nothing of "Stock"; when the first one's connections fail, its commands are already
// there.
TEST_F(DataEnvironmentWalkTest, AFailingReadEndsTheWalkAndKeepsWhatWasFound)
{
    const struct {
        const char* what;
        HostObject* object;
        const char16_t* property;
        std::vector<std::string> commands;
        std::vector<std::string> connections;
        size_t environments;
    } cases[] = {
        {"the second environment's commands", nullptr, u"DECommands", {"Sales/Orders", "Sales/Lines"},
            {"Sales/Main"}, 2},
        {"the first environment's connections count", nullptr, u"Count", {"Sales/Orders", "Sales/Lines"}, {}, 1},
        {"an entry's kind", nullptr, u"DesignerID", {}, {}, 0},
    };
    // Goes by the same index as the cases: each object is the one on which that case's property
    // fails.
    HostObject* objects[] = {second.designer.get(), first.connections.get(), first.entry.get()};
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& each = cases[index];
        objects[index]->failing(each.property);
        CDEIDispatchList foundCommands;
        CDEIDispatchList foundConnections;
        CDEIDispatchList foundEnvironments;
        EXPECT_EQ(collectDataEnvironments(designers.get(), foundCommands, foundConnections, foundEnvironments),
            E_ACCESSDENIED)
            << each.what;
        EXPECT_EQ(entriesOf(foundCommands), each.commands) << each.what;
        EXPECT_EQ(entriesOf(foundConnections), each.connections) << each.what;
        EXPECT_EQ(foundEnvironments.getSize(), each.environments) << each.what;
        // Ends this failure, or the next case would stop at it too.
        objects[index]->failing(u"");
    }
}

TEST_F(DataEnvironmentWalkTest, ACommandsConnectionIsTheOneOfItsOwnEnvironment)
{
    ASSERT_EQ(collectDataEnvironments(designers.get(), commands, connections, environments), S_OK);
    // Both environments have a "Main"; each gives its own source.
    HostObject* sources[] = {static_cast<HostObject*>(connections.getAt(0)),
        static_cast<HostObject*>(connections.getAt(1)), static_cast<HostObject*>(connections.getAt(2))};
    sources[0]->text(u"ConnectionSource", u"Sales source");
    sources[1]->text(u"ConnectionSource", u"Stock source");
    sources[2]->text(u"ConnectionSource", u"Spare source");
    const struct {
        size_t command;
        const char16_t* connectionName;
        HRESULT result;
        const char16_t* text;
        IDispatch* connection;
    } cases[] = {
        {0, u"Main", S_OK, u"Sales source", sources[0]},
        {2, u"Main", S_OK, u"Stock source", sources[1]},
        {2, u"Spare", S_OK, u"Spare source", sources[2]},
        {1, u"Spare", S_OK, u"", nullptr},
    };
    for (const auto& each : cases) {
        // Written just before the call, since command 2 is used twice with different connection
        // names.
        static_cast<HostObject*>(commands.getAt(each.command))->text(u"ConnectionName", each.connectionName);
        // The old text shows in the last case that a connection not found empties it.
        CString text = u"left over";
        ComPtr<IDispatch> command;
        ComPtr<IDispatch> connection;
        EXPECT_EQ(findCommandConnection(commands.getEntry(each.command), connections, text, command, connection),
            each.result);
        EXPECT_EQ(text, each.text);
        // The command is handed back in every case, also when its connection is not found.
        EXPECT_EQ(command.get(), commands.getAt(each.command));
        EXPECT_EQ(connection.get(), each.connection);
    }
    CString text;
    ComPtr<IDispatch> command;
    ComPtr<IDispatch> connection;
    // Without a command entry the answer is S_FALSE, a success code, so a caller that tests for
    // failure alone won't notice it.
    EXPECT_EQ(findCommandConnection(nullptr, connections, text, command, connection), S_FALSE);
    EXPECT_EQ(command.get(), nullptr);
}

TEST_F(DataEnvironmentWalkTest, ReadsWithoutAnObjectAnswerFalse)
{
    CString text = u"kept";
    EXPECT_EQ(readTextProperty(nullptr, text, u"Name"), S_FALSE);
    // The text is emptied even though nothing could be read.
    EXPECT_TRUE(text.IsEmpty());
    LONG count = -1;
    // The object sends the count as a 16-bit number and the reader returns it as a LONG.
    ASSERT_EQ(readNumberProperty(first.commands.get(), u"Count", count), S_OK);
    EXPECT_EQ(count, 2);
    ComPtr<IDispatch> item;
    // The collection has two items, so 3 is out of range and the object's own code comes through.
    EXPECT_EQ(readItem(first.commands.get(), 3, false, item), DISP_E_BADINDEX);
    // The flag asks for a method call; this collection answers "Item" as a property, so even the
    // valid index 1 is refused.
    EXPECT_EQ(readItem(first.commands.get(), 1, true, item), DISP_E_MEMBERNOTFOUND);
    // "Name" can be read but holds a text, so there is no object to hand out.
    EXPECT_EQ(readObjectProperty(first.entry.get(), u"Name", item), E_NOINTERFACE);
}

} // namespace
