#include "tools/lumora/host/TerminalLogonHost.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QETexts.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEDriverNames.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/TextComparison.h"
#include "platform/base/Utf.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalQuestions.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>

namespace {

constexpr const char16_t* OdbcDriverPrefix = OdbcDriverBaseName;
// The keys ODBC drivers read a password under; a typed password goes under
// the one the connection holds already, else the ODBC standard's.
constexpr const char16_t* PasswordKeys[] = {u"PWD", u"Password"};

CString passwordKeyOf(const DBDatabaseConnection& connection)
{
    for (const char16_t* key : PasswordKeys) {
        CString held;
        if (connection.getStringProperty(key, held))
            return key;
    }
    return PasswordKeys[0];
}

// Whether the connection holds a key the engine refuses to hand the driver
// manager (QEConnectionKeys.h): no credentials make it connect.
bool namesRefusedKey(const DBDatabaseConnection& connection)
{
    ComPtr<IQECollection> properties;
    LONG count = 0;
    if (connection.getPropertyBag(properties) || FAILED(properties->getCount(&count))) {
        ClearCurrentError();
        return false;
    }
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (FAILED(properties->getItem(IndexKey(index), item.out())))
            continue;
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        if (!property)
            continue;
        const CString name = ReadEngineText([&](BSTR* text) { return property->getName(text); });
        CString value;
        if (connection.getStringProperty(name, value) && NamesDriverManagerFile(name.str(), value.str()))
            return true;
    }
    return false;
}

// How the prompt and the failures name a connection.
struct LogonNames {
    std::string user;
    std::string where;
};

LogonNames namesOf(const DBDatabaseConnection& connection)
{
    CString server;
    CString database;
    CString user;
    connection.getServerDatabaseUser(server, database, user);
    return {user.ToUtf8(), (server.IsEmpty() ? database : server).ToUtf8()};
}

// The credentials given did not serve and there are no others: the logon
// failed, which is no cancel of the user's. The engine takes a failing
// result of the dialog as the logon's status, and the current error as
// why; the reason the driver gave, if still current, stays its cause.
int refuseLogon(const LogonNames& names)
{
    const std::string database = names.where.empty() ? "the database" : "the database " + names.where;
    (void)ReportError(Status::LogonFailed, GetCurrentError().getCode(),
        CString::FromUtf8(database + " refused the logon"));
    return static_cast<int>(QE_E_LOGON_REQUIRED);
}

} // namespace

std::string PasswordPrompt(const std::string& user, const std::string& where)
{
    std::string prompt = "Password";
    if (!user.empty())
        prompt += " for " + TerminalSafe(user);
    if (!where.empty())
        prompt += " at " + TerminalSafe(where);
    return prompt + ": ";
}

TerminalLogonHost::TerminalLogonHost(LogonPairs credentials)
    : m_credentials(std::move(credentials)), m_previous(SetLogonHost(this))
{
}

TerminalLogonHost::~TerminalLogonHost()
{
    SetLogonHost(m_previous);
}

int TerminalLogonHost::runLogonDialog(DBDatabaseConnection& connection, const CString&, CString& chosenFile)
{
    chosenFile.Empty();
    if (!StringStartsWith(connection.getDLLName(), OdbcDriverPrefix, false) || namesRefusedKey(connection))
        return DBLogonCancel;
    const int asked = m_asked[connection.get()]++;
    if (asked == 0 && !m_credentials.empty()) {
        for (const auto& [name, value] : m_credentials) {
            if (connection.setStringProperty(CString(name), CString(value), 0)) {
                ClearCurrentError();
                return DBLogonCancel;
            }
        }
        return DBLogonOk;
    }
    const LogonNames names = namesOf(connection);
    if (!UserAnswersOnTerminal()) {
        if (!m_credentials.empty())
            return refuseLogon(names);
        ReportCommandError("%s needs a logon: give it with --logon NAME=VALUE;... or LUMORA_LOGON, or on a "
                           "terminal", names.where.empty() ? "the database" : TerminalSafe(names.where).c_str());
        return DBLogonCancel;
    }
    const int passwordAsks = m_credentials.empty() ? asked : asked - 1;
    if (passwordAsks >= MaxPasswordAsks)
        return refuseLogon(names);
    std::string password;
    if (!ReadAnswer(stderr, PasswordPrompt(names.user, names.where), true, password) || password.empty())
        return DBLogonCancel;
    if (connection.setStringProperty(passwordKeyOf(connection), CString::FromUtf8(password), 0)) {
        ClearCurrentError();
        return DBLogonCancel;
    }
    return DBLogonOk;
}
