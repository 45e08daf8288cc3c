/*
 * Describes one cube by its texts, opens and tests the connection to it, and reads and writes it
 * in record, legacy and clipboard form. The connection string is held scrambled and decoded for
 * each use; a text put back through setPlainConnectionString loses its credentials, and entered
 * ones are kept beside it. The loading methods bring their form into the held one and mark the
 * texts as named by a report, so that they are checked before the held text is tried. A loaded
 * state waits for the first connect to apply it; later the connection itself is asked for its
 * state.
 */
#include "report/olap/RDOlapCubeInfo.h"

#include "engines/olap/IOlapConnection.h"
#include "foundation/codecs/PasswordScrambler.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/com/ClassFactory.h"
#include "report/olap/OlapConnectionCredentials.h"
#include "report/olap/OlapConnectionEquivalence.h"
#include "report/olap/OlapHelpSupplier.h"
#include "report/olap/OlapServerAccess.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapConnectionServices.h"
#include "report/records/RecordFormat.h"

#include <new>
#include <string_view>

IMPLEMENT_SERIAL(RDOlapCubeInfo, CSObject, 0)

namespace {

constexpr uint32_t ConnectionFailed = 31794;
constexpr uint32_t LoadFailed = 31777;
constexpr uint32_t DialogFailed = 31797;
constexpr LONG OpenFlag = 1;

// The connection string is copied after the user name, and every stored
// form keeps the texts in that order too.
constexpr size_t CopyOrder[RDOlapCubeInfo::TextCount] = {RDOlapCubeInfo::ServerType, RDOlapCubeInfo::ExtraText,
    RDOlapCubeInfo::DriverName, RDOlapCubeInfo::ServerName, RDOlapCubeInfo::DatabaseName, RDOlapCubeInfo::UserName,
    RDOlapCubeInfo::ConnectionString};

// The length comes from the BSTR itself, so a zero inside the text does not cut it short; null
// gives an empty view.
std::u16string_view textOf(BSTR text) { return text ? std::u16string_view(text, SysStringLen(text)) : std::u16string_view(); }

bool contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

template <class Interface> ComPtr<Interface> create(REFCLSID clsid, REFIID iid)
{
    // The result code is dropped, so a failed creation shows only as a null pointer, which callers
    // have to test.
    ComPtr<Interface> object;
    (void)CreateOlapComponentObject(clsid, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(object.out()));
    return object;
}

VARIANT textVariant(BSTR text)
{
    // The variant borrows the string. The caller frees the BSTR after the call, and VariantClear
    // must not be used on the variant, or the string would be freed twice.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = text;
    return value;
}

// A BSTR copy of `text`; null when memory runs out.
BSTR allocText(const CString& text) { return SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength())); }

CString readText(IOlapConnection* connection, HRESULT (IOlapConnection::*getter)(BSTR*), bool& ok)
{
    BSTR text = nullptr;
    // `ok` tells a failed call from a text that is merely empty, as both return an empty string.
    // The BSTR is freed in either case, and freeing null does nothing.
    ok = SUCCEEDED((connection->*getter)(&text));
    CString copy = text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
    SysFreeString(text);
    return copy;
}

// The "key=value" item of `key` (any case) of a plain text; false when absent.
bool findProperty(IOlapServerProperties* properties, const char16_t* key, ComPtr<IOlapServerProperty>& property)
{
    BSTR name = SysAllocString(key);
    const HRESULT found = name ? properties->find(textVariant(name), property.out()) : E_OUTOFMEMORY;
    SysFreeString(name);
    // A call may succeed and still give no property, so both are tested.
    return SUCCEEDED(found) && property;
}

bool setProperty(IOlapServerProperty* property, BSTR value)
{
    // A null value is written as an empty text, which is how callers blank a user name or
    // password.
    BSTR copy = SysAllocStringLen(value ? value : u"", SysStringLen(value));
    const bool set = copy && SUCCEEDED(property->setValue(copy));
    SysFreeString(copy);
    return set;
}

// The plain text read by the server object and rebuilt: the properties it
// is handed, the text it gives back.
uint32_t serverObjectFor(const CString& plain, ComPtr<IOlapServerObject>& server,
    ComPtr<IOlapServerProperties>& properties)
{
    server = create<IOlapServerObject>(CLSID_OlapServerObject, IID_IOlapServerObject);
    if (!server || FAILED(server->setConnectionString(plain.GetString())) ||
        FAILED(server->getProperties(properties.out())))
        return ReportComError(ConnectionFailed);
    return Status::Ok;
}

uint32_t rebuiltText(IOlapServerObject* server, CString& text)
{
    BSTR rebuilt = nullptr;
    if (FAILED(server->getConnectionString(&rebuilt))) {
        SysFreeString(rebuilt);
        return ReportComError(ConnectionFailed);
    }
    // A null text from a call that succeeded counts as an empty text, not as a failure.
    text = rebuilt ? CString(rebuilt, static_cast<int>(SysStringLen(rebuilt))) : CString();
    SysFreeString(rebuilt);
    return Status::Ok;
}

// A connection and its logon agent, joined.
uint32_t newConnection(ComPtr<IOlapConnection>& connection, ComPtr<IUnknown>& agent)
{
    connection = create<IOlapConnection>(CLSID_OlapConnection, IID_IOlapConnection);
    agent = create<IUnknown>(CLSID_OlapLogonAgent, IID_IOlapLogonAgent);
    if (!connection || !agent || FAILED(connection->setLogonAgent(agent.get())))
        return ReportComError(ConnectionFailed);
    return Status::Ok;
}

bool openWithText(IOlapConnection* connection, const CString& plain)
{
    BSTR text = allocText(plain);
    const bool opened = text && SUCCEEDED(connection->open(textVariant(text), OpenFlag));
    SysFreeString(text);
    return opened;
}

// An old "URI=" text: the part inside its quotes before the user item.
CString uriPart(const CString& text)
{
    // The text must contain "URI=", which the caller tests first. For URI="abc";USR="x" the first
    // and last quotes are taken off, leaving abc";USR="x with the user item at position 4. The cut
    // at 4 - 1 = 3 drops the quote before the semicolon too and gives abc.
    const std::u16string_view view = text.view();
    const size_t uri = view.find(u"URI=");
    std::u16string_view part = view.substr(uri + 4);
    if (!part.empty())
        part.remove_prefix(1);
    if (!part.empty())
        part.remove_suffix(1);
    const size_t user = part.find(u";USR=");
    if (user != std::u16string_view::npos && user > 0)
        part = part.substr(0, user - 1);
    return CString(part);
}

} // namespace

RDOlapCubeInfo::RDOlapCubeInfo() : RDOlapCubeInfo(nullptr) {}

// The state begins as an empty text and not as null, so the first connect applies a state even
// when none was loaded.
RDOlapCubeInfo::RDOlapCubeInfo(RDOLAPCubeManager* owner, TextCopy copy)
    : m_owner(owner), m_copy(copy), m_connectionState(SysAllocString(u""))
{
}

RDOlapCubeInfo::~RDOlapCubeInfo()
{
    // The close must come before reset, which gives up the reference needed for it. The state is
    // freed separately because reset leaves it in place.
    if (auto connection = ComPtr<IOlapConnection>::query(m_connection.get(), IID_IOlapConnection))
        (void)connection->close();
    reset();
    SysFreeString(m_connectionState);
}

void RDOlapCubeInfo::freeTexts()
{
    for (BSTR& text : m_texts) {
        SysFreeString(text);
        text = nullptr;
    }
    SysFreeString(m_password);
    m_password = nullptr;
    // The password and its server go together with the texts, so credentials entered for one
    // connection string are not carried over to the next one loaded.
    m_credentialServer.Empty();
}

void RDOlapCubeInfo::reset()
{
    m_connection.reset();
    m_cube.reset();
    m_logonAgent.reset();
    freeTexts();
}

bool RDOlapCubeInfo::init(IUnknown* connection, IUnknown* cube, const std::array<const OLECHAR*, TextCount>& texts)
{
    // The texts may be another information's own: copied before anything
    // is freed.
    std::array<BSTR, TextCount> copies{};
    // A null text stays null and is no failure. When a copy fails the others are still made and
    // taken over, so after a false result the information may hold only part of the texts.
    bool complete = true;
    for (const size_t index : CopyOrder) {
        if (!texts[index])
            continue;
        copies[index] = m_copy(texts[index]);
        if (!copies[index])
            complete = false;
    }
    // The connection and cube passed in may be the ones already held here. These extra references
    // keep them alive through reset, which could otherwise drop the last one.
    ComPtr<IUnknown> keptConnection(connection);
    ComPtr<IUnknown> keptCube(cube);
    reset();
    m_connection = std::move(keptConnection);
    m_cube = std::move(keptCube);
    m_texts = copies;
    return complete;
}

bool RDOlapCubeInfo::copyFrom(const RDOlapCubeInfo& other)
{
    std::array<const OLECHAR*, TextCount> texts{};
    for (size_t index = 0; index < TextCount; ++index)
        texts[index] = other.m_texts[index];
    const bool copied = init(other.m_connection.get(), other.m_cube.get(), texts);
    // The mark has to follow the texts, or a copy of a report's information would skip the check
    // in reachablePlain. The remembered password and the waiting state are not copied.
    m_namedByReport = other.m_namedByReport;
    return copied;
}

void RDOlapCubeInfo::setConnection(IUnknown* connection) { m_connection = ComPtr<IUnknown>(connection); }
void RDOlapCubeInfo::setCube(IUnknown* cube) { m_cube = ComPtr<IUnknown>(cube); }
void RDOlapCubeInfo::setLogonAgent(IUnknown* agent) { m_logonAgent = ComPtr<IUnknown>(agent); }

void RDOlapCubeInfo::getCube(IUnknown** cube) const
{
    // Without a cube the caller's pointer is left untouched, so it should be null beforehand.
    if (cube && m_cube)
        *cube = m_cube.handOut();
}

bool RDOlapCubeInfo::replaceText(size_t index, const OLECHAR* text)
{
    // The copy is made before the old text is freed. A failure therefore leaves the old text in
    // place, and `text` may point into the very text being replaced.
    BSTR copy = text ? m_copy(text) : nullptr;
    if (text && !copy)
        return false;
    SysFreeString(m_texts[index]);
    m_texts[index] = copy;
    return true;
}

uint32_t RDOlapCubeInfo::decodeConnectionString(const CString& text, uint32_t form, CString& plain)
{
    plain.Empty();
    // An empty text is valid in either form and decodes to an empty one, so neither decoder is
    // asked.
    if (text.IsEmpty())
        return Status::Ok;
    if (form == EncipheredForm)
        return RDOlapConnectionServices::current().decipherVersion10(text, plain);
    return UnscramblePasswordText(text, plain);
}

uint32_t RDOlapCubeInfo::encodeConnectionString(const CString& plain, CString& text)
{
    try {
        // Credentials are taken out before the text is scrambled, so no string encoded here
        // carries them into memory or a file. The removal can throw when memory runs out, which is
        // turned into a status for callers that expect one.
        return ScramblePasswordText(StripOlapConnectionCredentials(plain), text);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

CString RDOlapCubeInfo::getPlainConnectionString() const
{
    CString plain;
    // A string that cannot be decoded is answered as empty, with the recorded error cleared, so
    // callers cannot tell it from a string that was never set.
    if (decodeConnectionString(CString(textOf(m_texts[ConnectionString])), ScrambledForm, plain) != Status::Ok)
        ClearCurrentError();
    return plain;
}

uint32_t RDOlapCubeInfo::setPlainConnectionString(const CString& plain)
{
    CString text;
    if (const uint32_t status = encodeConnectionString(plain, text))
        return status;
    return replaceText(ConnectionString, text.GetString()) ? Status::Ok : ReportError(Status::MemoryFull);
}

bool RDOlapCubeInfo::setCredentials(const CString& user, const CString& password)
{
    // Both copies are made before either member changes, so user and password are replaced
    // together or not at all.
    BSTR userCopy = allocText(user);
    BSTR passwordCopy = allocText(password);
    if (!userCopy || !passwordCopy) {
        SysFreeString(userCopy);
        SysFreeString(passwordCopy);
        return false;
    }
    SysFreeString(m_texts[UserName]);
    m_texts[UserName] = userCopy;
    SysFreeString(m_password);
    m_password = passwordCopy;
    // The server is taken from the string held now. testConnection compares it with the server of
    // the string it is about to open and uses the credentials only when the two are equal.
    m_credentialServer = OlapServerNamed(getPlainConnectionString());
    return true;
}

bool RDOlapCubeInfo::alwaysAttemptOlapLogon() { return ReadAlwaysAttemptOlapLogon(); }

uint32_t RDOlapCubeInfo::reachablePlain(const CString& plain, CString& reachable, bool& allowed) const
{
    // Texts that did not come from a report, a legacy archive or the clipboard pass through
    // unchanged. For the others the report's folder comes from the owning manager, and without one
    // the path is empty.
    if (!m_namedByReport) {
        reachable = plain;
        allowed = true;
        return Status::Ok;
    }
    try {
        return MakeOlapTextReachable(plain, m_owner ? m_owner->getReportPath() : CString(), reachable, allowed);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}

uint32_t RDOlapCubeInfo::openConnection(const CString& plain, IUnknown* dispatch, ComPtr<IUnknown>& connection,
    bool& opened)
{
    ComPtr<IOlapConnection> made;
    ComPtr<IUnknown> agent;
    opened = false;
    if (const uint32_t status = newConnection(made, agent))
        return status;
    // The agent is kept at once, so it stays held even when the opening below fails or is
    // cancelled.
    m_logonAgent = agent;
    if (dispatch) {
        VARIANT parent;
        VariantInit(&parent);
        parent.vt = VT_DISPATCH;
        parent.pdispVal = reinterpret_cast<IDispatch*>(dispatch);
        // With a dispatch object the connection is opened from that object; the plain text then
        // serves only to fill the dialog if this fails.
        opened = SUCCEEDED(made->open(parent, OpenFlag));
    } else if (alwaysAttemptOlapLogon()) {
        CString reachable;
        bool allowed = false;
        if (const uint32_t status = reachablePlain(plain, reachable, allowed))
            return status;
        if (!allowed)
            return ReportError(Status::UserCancelled);
        opened = openWithText(made.get(), reachable);
    }
    // Both a failed attempt and one skipped by the user's setting lead to the dialog. The same
    // connection object is closed here and opened again below with the text chosen there.
    if (!opened) {
        (void)made->close();
        auto dialog = create<IOlapConnectionDialog>(CLSID_OlapConnectionDialog, IID_IOlapConnectionDialog);
        OlapHelpSupplier help;
        // Starts as cancelled: 0 is the answer that accepts, so a dialog that leaves the value
        // untouched counts as refused.
        LONG button = 1;
        if (!dialog || FAILED(dialog->setConnectionString(plain.GetString())) || FAILED(dialog->setSettings(-1, 0)) ||
            FAILED(dialog->setHelpSupplier(&help)) || FAILED(dialog->runModal(&button)))
            return ReportError(DialogFailed);
        if (button != 0)
            return ReportError(Status::UserCancelled);
        BSTR chosen = nullptr;
        // A call that succeeds without giving a text is a failure too, as there would be nothing
        // to open.
        if (FAILED(dialog->getConnectionString(&chosen)) || !chosen) {
            SysFreeString(chosen);
            return ReportError(DialogFailed);
        }
        const CString text(chosen, static_cast<int>(SysStringLen(chosen)));
        SysFreeString(chosen);
        if (!openWithText(made.get(), text))
            return ReportComError(ConnectionFailed);
        // The connection was opened with the full text, credentials included; what is kept here
        // has them removed.
        if (const uint32_t status = setPlainConnectionString(text))
            return status;
        opened = true;
    }
    connection = ComPtr<IUnknown>(made.get());
    return Status::Ok;
}

uint32_t RDOlapCubeInfo::connect(IUnknown** connection, IUnknown* dispatch)
{
    // A held connection is handed out again without a new logon, and `dispatch` is not looked at
    // in that case.
    if (m_connection) {
        if (connection)
            *connection = m_connection.handOut();
        return Status::Ok;
    }
    ComPtr<IUnknown> opened;
    bool open = false;
    if (const uint32_t status = openConnection(getPlainConnectionString(), dispatch, opened, open))
        return status;
    auto olap = ComPtr<IOlapConnection>::query(opened.get(), IID_IOlapConnection);
    auto cubeObject = create<IUnknown>(CLSID_OlapCubeObject, IID_IOlapCubeObject);
    auto cube = ComPtr<IUnknown>::query(cubeObject.get(), IID_IOlapServerCube);
    if (!olap || !cube || FAILED(olap->attachCube(cube.get())))
        return ReportComError(ConnectionFailed);
    // The members are set only after the cube is attached, so a failure before this point leaves
    // no half-made connection for the next call to hand out.
    m_cube = cube;
    m_connection = opened;
    // The waiting state is applied once and then freed, whether or not it was accepted. From here
    // on storeRecord asks the connection for its state instead.
    if (m_connectionState) {
        const HRESULT applied = olap->applyState(m_connectionState);
        SysFreeString(m_connectionState);
        m_connectionState = nullptr;
        if (FAILED(applied))
            return ReportError(LoadFailed);
    }
    bool ok = false;
    // The text is read back because the opening may have changed it, for example through the
    // dialog. It has to be stored before isSapConnection, which looks at the held string.
    const CString text = readText(olap.get(), &IOlapConnection::getConnectionString, ok);
    if (!ok)
        return ReportComError(ConnectionFailed);
    if (const uint32_t status = setPlainConnectionString(text))
        return status;
    if (isSapConnection()) {
        if (const uint32_t status = RDOlapConnectionServices::current().prepareSapConnection(olap.get())) {
            // Both are dropped, as a held connection would make the next connect succeed without
            // the preparation.
            m_cube.reset();
            m_connection.reset();
            return status;
        }
    }
    if (connection)
        *connection = m_connection.handOut();
    return Status::Ok;
}

uint32_t RDOlapCubeInfo::testConnection()
{
    // A held connection is tested as it is. Otherwise one is opened just for the test and not kept
    // in the member, and no dialog is shown.
    ComPtr<IUnknown> connection = m_connection;
    if (!connection) {
        CString plain;
        bool allowed = false;
        if (const uint32_t status = reachablePlain(getPlainConnectionString(), plain, allowed))
            return status;
        if (!allowed)
            return ReportError(Status::UserCancelled);
        ComPtr<IOlapServerObject> server;
        ComPtr<IOlapServerProperties> properties;
        if (const uint32_t status = serverObjectFor(plain, server, properties))
            return status;
        // Remembered credentials go only to the server they were entered for.
        const bool sameServer = m_password && m_credentialServer == OlapServerNamed(plain);
        ComPtr<IOlapServerProperty> user;
        // A text without a user property needs no logon data and is opened as rebuilt. One that
        // has a user but neither password property is refused.
        if (findProperty(properties.get(), u"USER", user)) {
            ComPtr<IOlapServerProperty> password;
            if (!findProperty(properties.get(), u"PWD", password) && !findProperty(properties.get(), u"PASSWD", password))
                return ReportError(ConnectionFailed);
            // For another server both are blanked, so credentials entered for server "a" are not
            // sent when the string now names "b".
            if (!setProperty(user.get(), sameServer ? m_texts[UserName] : nullptr) ||
                !setProperty(password.get(), sameServer ? m_password : nullptr))
                return ReportComError(ConnectionFailed);
        }
        CString rebuilt;
        if (const uint32_t status = rebuiltText(server.get(), rebuilt))
            return status;
        ComPtr<IOlapConnection> made;
        ComPtr<IUnknown> agent;
        if (const uint32_t status = newConnection(made, agent))
            return status;
        // Without a password for this server the attempt could only be made blindly, and it is
        // made only if the user's setting allows that. An empty password counts as none.
        if ((!sameServer || SysStringLen(m_password) == 0) && !alwaysAttemptOlapLogon())
            return ReportError(ConnectionFailed);
        if (!openWithText(made.get(), rebuilt))
            return ReportComError(ConnectionFailed);
        connection = ComPtr<IUnknown>(made.get());
    }
    // An open connection is not enough to pass: the test succeeds only if a query view can be
    // built over it.
    auto factory = create<IUnknown>(CLSID_OlapViewpointFactory, IID_IOlapViewpointFactory);
    if (!factory)
        return ReportError(LoadFailed);
    return RDOlapConnectionServices::current().createViewpoint(connection.get(), factory.get());
}

bool RDOlapCubeInfo::isEquivalentTo(const RDOlapCubeInfo& other) const
{
    std::array<const OLECHAR*, TextCount> texts{};
    for (size_t index = 0; index < TextCount; ++index)
        texts[index] = other.m_texts[index];
    return matches(other.m_connection.get(), texts);
}

bool RDOlapCubeInfo::matches(IUnknown* connection, const std::array<const OLECHAR*, TextCount>& texts) const
{
    // The same connection object settles it, even when the texts differ.
    if (m_connection && connection && m_connection.get() == connection)
        return true;
    // These texts must agree exactly, case included. A null text agrees only with null, so an
    // absent user name and an empty one make two different informations.
    for (const size_t index : {ServerType, ExtraText, ServerName, DatabaseName, UserName}) {
        BSTR other = const_cast<BSTR>(texts[index]);
        if (!m_texts[index] || !other) {
            if (m_texts[index] || other)
                return false;
        } else if (textOf(m_texts[index]) != std::u16string_view(other)) {
            return false;
        }
    }
    // The driver name may differ in case but must be present in both or in neither.
    const bool bothDrivers = m_texts[DriverName] && texts[DriverName];
    if (bothDrivers ? CString(textOf(m_texts[DriverName])).CompareNoCase(texts[DriverName]) != 0
                    : (m_texts[DriverName] || texts[DriverName]))
        return false;
    CString first;
    CString second;
    // The strings are compared in plain form, because equivalent ones may list their items in
    // another order and would then differ when scrambled. One that cannot be decoded matches
    // nothing, and its error is cleared since the answer is simply no.
    if (decodeConnectionString(CString(textOf(m_texts[ConnectionString])), ScrambledForm, first) != Status::Ok ||
        decodeConnectionString(CString(texts[ConnectionString]), ScrambledForm, second) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    try {
        return AreOlapConnectionTextsEquivalent(first, second);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RDOlapCubeInfo::isOleDbForOlap() const
{
    const std::u16string_view serverType = textOf(m_texts[ServerType]);
    if (contains(serverType, u"OLE DB") || contains(serverType, u"OLEDB for OLAP"))
        return true;
    if (!contains(serverType, u"Delvaro Info Cube"))
        return false;
    // This server type covers several kinds of source, so the string has to decide: either both
    // provider marks are present, or the "occa:odbo:" prefix alone is enough.
    const CString plain = getPlainConnectionString();
    return (contains(plain.view(), u"vx_oledb") && contains(plain.view(), u"provider=\"MSOLAP\"")) ||
        contains(plain.view(), u"occa:odbo:");
}

bool RDOlapCubeInfo::isOleDbForOlap8() const
{
    // The search begins at the second character, so an "8" at the very start does not count.
    return isOleDbForOlap() && textOf(m_texts[ServerType]).find(u'8', 1) != std::u16string_view::npos;
}

bool RDOlapCubeInfo::isEssbaseServer() const
{
    const std::u16string_view serverType = textOf(m_texts[ServerType]);
    // The name searched for has 16 characters, which leaves room for at most 3 more. A text of
    // exactly 20 characters satisfies neither this test nor isEssbaseServerLong.
    return contains(serverType, u"Hyperion Essbase") && serverType.size() < 20;
}

bool RDOlapCubeInfo::isEssbaseServerLong() const
{
    const std::u16string_view serverType = textOf(m_texts[ServerType]);
    return contains(serverType, u"Hyperion Essbase") && serverType.size() > 20;
}

bool RDOlapCubeInfo::isSapConnection() const
{
    const CString plain = getPlainConnectionString();
    // The word between the first two colons must be "sap" in lower case. In "occa:sap:x" the
    // colons are at 4 and 8, so 3 characters from position 5 are compared. With fewer than two
    // colons the answer is no.
    const int first = plain.Find(u':');
    const int second = first < 0 ? -1 : plain.Find(u':', first + 1);
    return second >= 0 && plain.Mid(first + 1, second - first - 1) == CString(u"sap");
}

bool RDOlapCubeInfo::mustRemovePassword() const
{
    auto connection = ComPtr<IOlapConnection>::query(m_connection.get(), IID_IOlapConnection);
    if (!connection)
        return false;
    // Starts as allowed, so a connection that does not answer the question causes no removal.
    LONG save = 1;
    (void)connection->getSavePassword(&save);
    return save != 1;
}

uint32_t RDOlapCubeInfo::stripPasswordProperty()
{
    ComPtr<IOlapServerObject> server;
    ComPtr<IOlapServerProperties> properties;
    if (const uint32_t status = serverObjectFor(getPlainConnectionString(), server, properties))
        return status;
    ComPtr<IOlapServerProperty> password;
    // A held string never carries a password; there is then nothing to
    // empty.
    if (!findProperty(properties.get(), u"PWD", password) && !findProperty(properties.get(), u"PASSWD", password))
        return Status::Ok;
    CString rebuilt;
    // The property is emptied and not removed, and the server object then builds the text that
    // replaces the held one.
    if (!setProperty(password.get(), nullptr))
        return ReportComError(ConnectionFailed);
    if (const uint32_t status = rebuiltText(server.get(), rebuilt))
        return status;
    return setPlainConnectionString(rebuilt);
}

uint32_t RDOlapCubeInfo::store(CSRecordArchive& archive) { return storeRecord(archive); }

uint32_t RDOlapCubeInfo::storeRecord(CSRecordArchive& archive)
{
    // This changes the held string, so it has to run before the string is encoded for the record
    // below.
    if (mustRemovePassword())
        if (const uint32_t status = stripPasswordProperty())
            return status;
    // Whatever the connection answers, the stored string is stripped.
    CString stored;
    if (const uint32_t status = encodeConnectionString(getPlainConnectionString(), stored))
        return status;
    CString state;
    bool hasState = false;
    // An open connection knows the current state, so it goes before the one still waiting from a
    // load. If it cannot give its state, none is written and the record simply ends earlier.
    if (auto connection = ComPtr<IOlapConnection>::query(m_connection.get(), IID_IOlapConnection)) {
        state = readText(connection.get(), &IOlapConnection::getState, hasState);
    } else if (m_connectionState) {
        state = CString(textOf(m_connectionState));
        hasState = true;
    }
    if (const uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 2))
        return status;
    uint32_t status = Status::Ok;
    for (const size_t index : {ServerType, ExtraText, DriverName, ServerName, DatabaseName})
        status = status ? status : archive.writeString(m_texts[index]);
    // An empty text takes the place of the user name. It cannot be left out, because loadRecord
    // reads by position and would take the connection string for the user name.
    status = status ? status : archive.writeString(u"");
    status = status ? status : archive.writeString(stored.IsEmpty() ? nullptr : stored.GetString());
    // The state comes last because it is optional: loadRecord recognises it by the bytes left in
    // the record.
    if (hasState)
        status = status ? status : archive.writeString(state.GetString());
    return status ? status : archive.endRecord();
}

uint32_t RDOlapCubeInfo::convertLoadedConnectionString(bool savedByVersion10)
{
    const CString text(textOf(m_texts[ConnectionString]));
    if (text.IsEmpty())
        return Status::Ok;
    CString plain;
    if (savedByVersion10) {
        // A leading "z" marks the scrambled form; any other text in such a report is in the
        // enciphered form and goes to the installed services.
        const bool scrambled = text.GetString()[0] == u'z';
        if (const uint32_t status = decodeConnectionString(text, scrambled ? ScrambledForm : EncipheredForm, plain))
            return status;
    } else {
        const bool uri = contains(text.view(), u"URI=");
        if (const uint32_t status = UnscramblePasswordText(uri ? uriPart(text) : text, plain))
            return status;
        // The old form kept the cube apart from the address. The plain text "abc" with the
        // database "Sales" becomes "abc#Sales", while a text that already has a "#" is left alone.
        const std::u16string_view database = textOf(m_texts[DatabaseName]);
        if (uri && !database.empty() && plain.Find(u'#') < 0)
            plain += CString(u"#") + CString(database);
    }
    // Whatever form was read, the string is held scrambled and without credentials from here on,
    // which the other methods rely on when they decode it.
    return setPlainConnectionString(plain);
}

uint32_t RDOlapCubeInfo::loadRecord(CSRecordArchive& archive, bool savedByVersion10)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    freeTexts();
    // A shorter record ends the loop early and leaves the remaining texts null. The user name is
    // read only to reach the connection string behind it.
    for (const size_t index : CopyOrder) {
        if (archive.bytesLeftInRecord() == 0)
            break;
        if (const uint32_t status = archive.readBSTR(m_texts[index]))
            return status;
    }
    // A user name kept by an older writer is not taken over.
    SysFreeString(m_texts[UserName]);
    m_texts[UserName] = nullptr;
    if (const uint32_t status = convertLoadedConnectionString(savedByVersion10))
        return status;
    // Bytes left over are the saved state, which waits for connect. Without them the state the
    // information already had is kept.
    if (archive.bytesLeftInRecord() > 0) {
        SysFreeString(m_connectionState);
        m_connectionState = nullptr;
        if (const uint32_t status = archive.readBSTR(m_connectionState))
            return status;
    }
    // From now on the files and the server in the string are checked by reachablePlain before they
    // are used.
    m_namedByReport = true;
    return archive.endRecordRead();
}

uint32_t RDOlapCubeInfo::serialize(CSArchive& archive)
{
    if (!archive.IsLoading())
        return Status::Ok;
    uint16_t version = 0;
    if (const uint32_t status = archive.readWordSafe(version))
        return status;
    if (version != LegacyVersion)
        return Status::Ok;
    // The reference has to be read to reach the texts behind it, but it is not used; the manager
    // sets itself as owner after reading the list.
    CObject* owner = nullptr;
    if (const uint32_t status = archive.readObjectReferenceSafe(RUNTIME_CLASS(RDOLAPCubeManager), owner))
        return status;
    freeTexts();
    for (const size_t index : CopyOrder) {
        CString read;
        if (const uint32_t status = archive.readStringSafe(read))
            return status;
        // An empty text becomes an empty BSTR and not null, so a null here can only mean that
        // memory ran out.
        m_texts[index] = allocText(read);
        if (!m_texts[index])
            return ReportError(Status::MemoryFull);
    }
    const CString driver(textOf(m_texts[DriverName]));
    // Two older driver file names are replaced by their present ones, compared without case. If
    // the replacement fails the old name stays and the load goes on.
    if (driver.CompareNoCase(u"QDMKORVE.DLL") == 0)
        (void)replaceText(DriverName, u"QDMOLAP.DLL");
    else if (driver.CompareNoCase(u"QDSKORVE.DLL") == 0)
        (void)replaceText(DriverName, u"QDSOLAP.DLL");
    SysFreeString(m_texts[UserName]);
    m_texts[UserName] = nullptr;
    m_namedByReport = true;
    // In this form the connection string is stored plain, so it is encoded directly; decoding it
    // first would spoil it.
    return setPlainConnectionString(CString(textOf(m_texts[ConnectionString])));
}

uint32_t RDOlapCubeInfo::writeLayout(CSArchive& archive)
{
    // The clipboard form goes through the one credential routine too.
    if (const uint32_t status = setPlainConnectionString(getPlainConnectionString()))
        return status;
    // The order must be the one readLayout uses, as the texts carry no names. The user name is
    // written as well, but the remembered password is not among these texts.
    for (const size_t index : CopyOrder)
        if (const uint32_t status = archive.writeOptionalBSTRSafe(m_texts[index]))
            return status;
    return Status::Ok;
}

uint32_t RDOlapCubeInfo::readLayout(CSArchive& archive)
{
    freeTexts();
    for (const size_t index : CopyOrder)
        if (const uint32_t status = archive.readOptionalBSTRSafe(m_texts[index]))
            return status;
    // Pasted texts are treated like those of a report, so their files and server are checked
    // before use.
    m_namedByReport = true;
    // Decoding and encoding again removes credentials that the pasted string may carry. This must
    // be done before the manager compares the information with the listed ones.
    return setPlainConnectionString(getPlainConnectionString());
}
