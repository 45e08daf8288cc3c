// Connecting, logging on and off, and the open-connection registry's
// operations on a connection.
#include "database/connections/DBConnectionPropertyNames.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBLogonHost.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "database/engine/DatabaseStatusCodes.h"

namespace {

bool driverStartsWith(const CString& driver, const char16_t* prefix)
{
    return StringStartsWith(driver, prefix, false);
}

} // namespace

// The engine is fetched before connecting, so a failure there leaves the connection untouched.
// Once the engine's connect has succeeded the result is S_OK whatever the search for a shared
// connection gives: without a usable match the own, freshly opened connection is simply kept.
HRESULT DBDatabaseConnection::connect(int32_t mode)
{
    if (!m_connection)
        return E_POINTER;
    ComPtr<IQEEngine> engine;
    HRESULT result = m_connection->getEngine(engine.out());
    if (FAILED(result))
        return result;
    result = m_connection->connect(mode);
    if (FAILED(result))
        return result;
    ComPtr<IQEConnection> match;
    if (SUCCEEDED(engine->findMatchingConnection(m_connection.get(), DBDatabaseOptions::getMatchLogOnInfo(),
            match.out()))
        && match) {
        DBDatabaseConnection matched(m_owner, match.get());
        // A match is taken over only if it is open at least as far as was asked. With
        // QEConnectPartial a partly open match will do; with QEConnectNormal the same match is
        // refused, because callers would then hold less than they requested.
        if (matched.isConnected(false) || (mode == QEConnectPartial && matched.isConnected(true))) {
            m_connection = match;
        } else {
            ComPtr<IQEConnection> dropped;
            (void)engine->findMatchingConnection(match.get(), DBDatabaseOptions::getMatchLogOnInfo(), dropped.out());
        }
    }
    return S_OK;
}

// The main road of opening a report's data. Mode 0 never shows the logon
// dialog, 1 shows it when the engine asks for a logon, 2 always. A missing
// driver is reported as missing: nothing is installed on demand.
uint32_t DBDatabaseConnection::logOn(bool partialEnough, DBDataInterface* owner, int32_t logonMode,
    bool tolerateLogonRequired, uint16_t& prompted, bool force)
{
    // Cleared before any return, so the caller can read it after every outcome. It becomes 1 only
    // when the dialog was answered with DBLogonOk; a cancelled dialog leaves it 0.
    prompted = 0;
    // With force the work is done even on an open connection. Callers that tolerate a missing
    // logon can also get Ok below without an open connection, so Ok alone does not prove that
    // isConnected holds.
    if (!force && isConnected(partialEnough))
        return Status::Ok;
    if (!m_connection)
        return GetErrorInfoText(E_POINTER);

    // The driver name is read once here and steers all later driver-specific branches, even if
    // m_connection is exchanged for a shared connection further down.
    const CString driver = getDLLName();
    if (driver.CompareNoCase(DBDriverNames::QueryFile) == 0) {
        CString repository;
        if (getStringProperty(DBConnectionPropertyNames::RepositoryUri, repository) && !repository.IsEmpty()) {
            VARIANT useSaved;
            VariantInit(&useSaved);
            useSaved.vt = VT_BOOL;
            // Saved properties are used only when there is an owner and its update setting is 0. A
            // null owner, or a setting of 1, gives VARIANT_FALSE. The property must be written
            // before connect, which works on this same engine object.
            useSaved.boolVal = owner && owner->getUpdateRepositoryObjects() == 0 ? VARIANT_TRUE : VARIANT_FALSE;
            if (const uint32_t status = setProperty(DBConnectionPropertyNames::UseSavedProperties, useSaved,
                    QEPropertyUseSaved))
                return status;
        }
    }
    setReportLocation(owner);

    ComPtr<IQEEngine> engine;
    if (const HRESULT result = m_connection->getEngine(engine.out()); FAILED(result))
        return GetErrorInfoText(result);
    // An open connection of the same database is shared. One that is not
    // open (a closed document's, which the engine still knows) is not
    // taken: the table holds its own connection, and that is the one the
    // logon must open.
    ComPtr<IQEConnection> match;
    if (SUCCEEDED(engine->findMatchingConnection(m_connection.get(), DBDatabaseOptions::getMatchLogOnInfo(),
            match.out()))
        && match && DBDatabaseConnection(m_owner, match.get()).isConnected(partialEnough)) {
        // From here on all calls go to the shared engine object, and the previous reference is
        // released. With force the method still goes on to connect, now on the shared object.
        m_connection = match;
        if (!force)
            return Status::Ok;
    }

    const int32_t mode = partialEnough ? QEConnectPartial : QEConnectNormal;
    const bool alwaysAsk = logonMode == 2;
    HRESULT failure = S_OK;
    // Mode 2 skips this silent attempt, so failure stays S_OK and no reason is recorded before the
    // dialog. Modes 0 and 1 try first and ask only if that fails.
    if (!alwaysAsk) {
        failure = connect(mode);
        if (SUCCEEDED(failure))
            return Status::Ok;
        if (failure == QE_E_DRIVER_MISSING)
            return GetErrorInfoText(failure);
        // For these driver families a caller that tolerates it gets Ok although the engine still
        // wants a logon. Other drivers go on to the mode check below.
        if (failure == QE_E_LOGON_REQUIRED && tolerateLogonRequired
            && (driverStartsWith(driver, DBDriverNames::DictionaryPrefix)
                || driverStartsWith(driver, DBDriverNames::QueryPrefix)))
            return Status::Ok;
        // A dictionary that reports itself loaded counts as usable even though connect failed with
        // something other than a logon request. The property has to be readable and nonzero;
        // otherwise the failure stands.
        if (failure != QE_E_LOGON_REQUIRED && tolerateLogonRequired
            && driverStartsWith(driver, DBDriverNames::DictionaryPrefix)) {
            int32_t loaded = 0;
            if (getIntProperty(DBConnectionPropertyNames::DictionaryLoadSucceeded, loaded) && loaded != 0)
                return Status::Ok;
        }
        if (logonMode == 0)
            return GetErrorInfoText(failure);
        // Only these two failures lead to the dialog. In mode 1 any other engine error is returned
        // at once.
        if (failure != QE_E_LOGON_REQUIRED && failure != QE_E_DATA_OBJECT_UNAVAILABLE)
            return GetErrorInfoText(failure);
    }
    bool previousWasDataObject = failure == QE_E_DATA_OBJECT_UNAVAILABLE;
    // These drivers never reach the dialog. In mode 2 no connect was tried and failure is still
    // S_OK, so the logon-required code is substituted to return a real error.
    if (driverStartsWith(driver, DBDriverNames::QdsPrefix) || driverStartsWith(driver, DBDriverNames::Q2sPrefix))
        return GetErrorInfoText(alwaysAsk ? QE_E_LOGON_REQUIRED : failure);
    // Why the last connect failed: a dialog that gives up keeps it as the
    // cause of its cancel, for a host whose dialog cannot help (a file the
    // driver will not open takes no logon) to say why.
    CSErrorInfoRef reason;
    uint32_t reasonStatus = Status::Ok;
    if (FAILED(failure)) {
        reasonStatus = GetErrorInfoText(failure);
        // The reference keeps the error alive while the current error is cleared, so that later
        // calls start without it and a cancel can still bring it back.
        reason = GetCurrentError();
        (void)ClearCurrentError();
    }

    ComPtr<IQECollection> subConnections;
    if (const uint32_t status = getSubConnections(subConnections))
        return status;
    DBDatabaseConnection unconnected(m_owner);
    // The dialog is shown for one connection at a time: this one first, then its sub-connections
    // in the engine's order. If none is unconnected the loop is skipped and the result is Ok.
    bool more = firstUnconnected(partialEnough, unconnected);
    while (more) {
        CString chosenFile;
        const int answer =
            GetLogonHost().runLogonDialog(unconnected, DBDatabaseOptions::getRememberedDatabaseFolder(), chosenFile);
        if (answer == DBLogonCancel) {
            // Without an earlier failure, as in mode 2 before the first attempt, the cancel stands
            // alone. Otherwise the saved error is made current again first, so that the cancel is
            // reported on top of it with reasonStatus as its cause.
            if (!reason)
                return ReportError(Status::UserCancelled);
            (void)SetCurrentError(reason);
            return ReportError(Status::UserCancelled, reasonStatus);
        }
        if (answer == DBLogonThirdAnswer)
            return ReportError(Status::NotImplemented);
        if (answer != DBLogonOk)
            return StatusFromHResult(static_cast<HRESULT>(answer));
        prompted = 1;
        if (!chosenFile.IsEmpty())
            DBDatabaseOptions::rememberDatabaseFolderOf(chosenFile);
        // The connect is made on the whole connection, not only on the one just shown in the
        // dialog. Entries for one sub-connection may therefore still fail because the next one
        // needs its own logon.
        const HRESULT result = connect(mode);
        if (SUCCEEDED(result))
            return Status::Ok;
        if (result == QE_E_DRIVER_MISSING)
            return ReportError(Status::FailedToLoadDatabaseInformation, GetErrorInfoText(result));
        // A tolerant caller is asked once at most unless the data object is unavailable; that
        // failure keeps the loop going.
        if (tolerateLogonRequired && result != QE_E_DATA_OBJECT_UNAVAILABLE)
            return Status::Ok;
        reasonStatus = GetErrorInfoText(result);
        reason = GetCurrentError();
        bool shown = false;
        // The error is shown only if the connection the user has just filled in is still the first
        // unconnected one, meaning the entries did not work. If A was answered and B now comes
        // first, the failure merely says that B needs a logon, so it is cleared silently. The test
        // must run before unconnected is overwritten below. After a data object failure nothing is
        // shown either.
        if (!previousWasDataObject) {
            DBDatabaseConnection stillFirst(m_owner);
            shown = firstUnconnected(partialEnough, stillFirst) && stillFirst.isSame(unconnected);
            if (shown)
                ShowError(reasonStatus);
        }
        if (!shown)
            (void)ClearCurrentError();
        previousWasDataObject = result == QE_E_DATA_OBJECT_UNAVAILABLE;
        more = firstUnconnected(partialEnough, unconnected);
    }
    return Status::Ok;
}

uint32_t DBDatabaseConnection::open(bool partialEnough, DBDataInterface* owner, int32_t logonMode, bool registerIt,
    bool tolerateLogonRequired, uint16_t& prompted, bool force)
{
    if (const uint32_t status = logOn(partialEnough, owner, logonMode, tolerateLogonRequired, prompted, force))
        return status;
    // Registration follows only a logOn that returned Ok, and by then m_connection may be the
    // shared engine object, which is the one that gets registered.
    return registerIt ? DBConnectionRegistry::instance().registerConnection(*this) : Status::Ok;
}

uint32_t DBDatabaseConnection::openNoPromptFlag(bool partialEnough, DBDataInterface* owner, int32_t logonMode,
    bool registerIt, bool tolerateLogonRequired)
{
    uint16_t prompted = 0;
    return open(partialEnough, owner, logonMode, registerIt, tolerateLogonRequired, prompted, false);
}

uint32_t DBDatabaseConnection::testConnectivity(DBDataInterface* owner, bool logOffAfter)
{
    // A connection that is already open counts as proof and is left open, whatever logOffAfter
    // says. Only a connection opened by this test is logged off again.
    if (isConnected(false))
        return Status::Ok;
    uint16_t prompted = 0;
    // Mode 0 keeps the dialog away, and the connection is not registered, as it is opened only for
    // the test.
    if (const uint32_t status = open(false, owner, 0, false, false, prompted, false))
        return status;
    if (logOffAfter)
        (void)logOff(false);
    ClearCurrentError();
    return Status::Ok;
}

uint32_t DBDatabaseConnection::logOff(bool all)
{
    if (!m_connection)
        return GetErrorInfoText(E_POINTER);
    // The engine is asked to disconnect only when there is something to disconnect. This comes
    // before any value is emptied, so a failed disconnect leaves the logon values in place.
    if (!isDisconnected())
        if (const HRESULT result = m_connection->disconnect(); FAILED(result))
            return GetErrorInfoText(result);
    if (!all)
        return Status::Ok;
    ComPtr<IQECollection> subConnections;
    if (const uint32_t status = getSubConnections(subConnections))
        return status;
    LONG count = 0;
    if (const HRESULT result = subConnections->getCount(&count); FAILED(result))
        return GetErrorInfoText(result);
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (FAILED(subConnections->getItem(IndexKey(index), item.out())))
            continue;
        // The temporary holder adds its own reference for the call. If the item is not a
        // connection the holder is empty, and clearSecretValues returns at once.
        DBDatabaseConnection(m_owner, ComPtr<IQEConnection>::query(item.get(), IID_IQEConnection).get())
            .clearSecretValues();
    }
    clearSecretValues();
    return Status::Ok;
}

void DBDatabaseConnection::clearSecretValues()
{
    ComPtr<IQECollection> properties;
    LONG count = 0;
    // The order of the tests matters: properties is used only after getLogonProperties has filled
    // it.
    if (!m_connection || FAILED(m_connection->getLogonProperties(properties.out()))
        || FAILED(properties->getCount(&count)))
        return;
    VARIANT empty;
    VariantInit(&empty);
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (FAILED(properties->getItem(IndexKey(index), item.out())))
            continue;
        auto property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
        LONG attributes = 0;
        if (!property || FAILED(property->getAttributes(&attributes)))
            continue;
        const CString name = ReadEngineText([&](BSTR* text) { return property->getName(text); });
        // A property that is not public goes whatever its attributes say.
        const bool secret = (attributes & QEPropertySecret) && !(attributes & QEPropertyKeptAtLogOff);
        // A public property that is secret but marked as kept stays. The same attributes on a name
        // that is not public do not help: the value is emptied. A public property without the
        // secret attribute is left alone.
        if (secret || !IsPublicConnectionKey(name.str()))
            (void)property->setValue(empty);
    }
}

uint32_t DBDatabaseConnection::registerOpenConnection() const
{
    return DBConnectionRegistry::instance().registerConnection(*this);
}

void DBDatabaseConnection::markBusy(bool busy) const
{
    // The registry gets the engine pointer, not this holder, so holders of the same engine object
    // refer to the same connection. After logOn has exchanged m_connection, these calls concern
    // the new one.
    DBConnectionRegistry::instance().markBusy(m_connection.get(), busy);
}

void DBDatabaseConnection::touch() const
{
    DBConnectionRegistry::instance().touch(m_connection.get());
}

bool DBDatabaseConnection::isIdleFor(uint32_t minutes) const
{
    return DBConnectionRegistry::instance().isIdleFor(m_connection.get(), minutes);
}
