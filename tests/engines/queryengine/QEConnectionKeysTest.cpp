// The one list of the connection keys a saved connection may hold: which
// keys and values a saved connection may hold, which logon properties are
// secret, and which would have the ODBC driver manager load a library or
// read or write a file.
#include "engines/queryengine/QEConnectionKeys.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

namespace {

// One row gives a key, its value and the answer expected from each of three functions. The flags
// vary independently: PWD is refused and secret, a Driver given as a path is refused and a file
// but not secret, and FILEDSN is all three.
struct KeyCase {
    const char* what;
    std::u16string name;
    std::u16string value;
    // May a saved connection hold it; is it secret; would the driver
    // manager load or touch a file for it.
    bool saved;
    // Not simply the opposite of saved. No saved row is secret, but a refused Driver path is not
    // secret either, so a refusal alone does not show that a value has to be hidden.
    bool secret;
    // Speaks for the key itself and not for pairs inside its value: Database with
    // "db;FILEDSN=/tmp/x.dsn" is refused and secret, yet false here, while FILEDSN as the key is
    // true.
    bool file;
};

// Puts each row to all three functions, so a key added to one of them and forgotten in another
// shows up as a mismatch on its row.
TEST(QEConnectionKeysTest, OnlyTheListedKeysAreSavedAndEveryOtherValueIsSecret)
{
    // Keys match whatever their case but are not trimmed, so SERVER is listed and " DSN" is not. A
    // public value is also read for pairs inside it: "{x;UID=y}" passes because UID is public,
    // "host;PWD=hidden" does not. The value of a key that names a file is kept whole when it is a
    // path, so Database "/data/a;Database DLL=x.db" passes, while Server "/tmp/pg;PWD=hidden" is
    // still split and refused.
    const KeyCase cases[] = {
        {"a data source", u"DSN", u"sales", true, false, false},
        {"a registered driver's name", u"Driver", u"PostgreSQL Unicode", true, false, false},
        {"the server", u"Servername", u"/tmp/pg", true, false, false},
        {"a server in another case", u"SERVER", u"db.example", true, false, false},
        {"the port", u"Port", u"5432", true, false, false},
        {"the database", u"Database", u"lumora_sample", true, false, false},
        {"an access file", u"DBQ", u"/data/x.mdb", true, false, false},
        {"the user", u"UID", u"reader", true, false, false},
        {"the user by its long name", u"username", u"reader", true, false, false},
        {"the engine's read-only switch", u"Read Only", u"1", true, false, false},
        {"a query file", u"Lumora SQL Query", u"/data/q.qry", true, false, false},
        {"the stored query with its own equals signs", u"Stored Query", u"SELECT a FROM t WHERE x=1; y=2", true,
            false, false},
        {"the report's server name", u"PreQEServerName", u"north", true, false, false},
        {"an option that narrows", u"sslmode", u"require", true, false, false},
        {"a public value holding public pairs", u"Database", u"{x;UID=y}", true, false, false},
        {"a path holding an equals sign", u"Database", u"/data/a=b.sqlite", true, false, false},
        {"a path that reads like pairs", u"Database", u"/data/a;Database DLL=x.db", true, false, false},
        {"an access file that reads like pairs", u"DBQ", u"/data/a;PWD=b.mdb", true, false, false},

        {"a password", u"PWD", u"x", false, true, false},
        {"a password by its long name", u"Password", u"x", false, true, false},
        {"a short password", u"Pass", u"x", false, true, false},
        {"a token", u"AuthToken", u"x", false, true, false},
        {"an access token", u"AccessToken", u"x", false, true, false},
        {"a key", u"ApiKey", u"x", false, true, false},
        {"a TLS key file", u"sslkey", u"/home/u/key.pem", false, true, false},
        {"the report's session password", u"Session Password", u"x", false, true, false},
        {"an unknown key", u"Note", u"kept", false, true, false},
        {"a key that is a listed one with a space", u" DSN", u"sales", false, true, false},
        {"a key like a listed one in other letters", u"D\u0405N", u"sales", false, true, false},
        {"a password inside another value", u"Options", u"{x;PWD=hidden}", false, true, false},
        {"a password inside a public value", u"Server", u"host;PWD=hidden", false, true, false},
        {"a password inside braces of a public value", u"Database", u"{db}{PWD=hidden}", false, true, false},

        {"a file DSN", u"FILEDSN", u"/tmp/x.dsn", false, true, true},
        {"a file DSN in another case", u"FileDsn", u"x.dsn", false, true, true},
        {"a file DSN to write", u"SAVEFILE", u"/tmp/x.dsn", false, true, true},
        {"a driver by its path", u"Driver", u"/tmp/x.so", false, false, true},
        {"a driver in another case", u"DRIVER", u"/tmp/x.so", false, false, true},
        {"a driver by a relative path", u"Driver", u"lib/x", false, false, true},
        {"a driver by a Windows path", u"Driver", u"C:\\odbc\\x.dll", false, false, true},
        {"a driver by a drive", u"Driver", u"C:x", false, false, true},
        {"a driver by a library's name", u"Driver", u"libx.so", false, false, true},
        {"a driver by a versioned library's name", u"Driver", u"libx.so.2", false, false, true},
        {"a driver by a Windows library's name", u"Driver", u"X.DLL", false, false, true},
        {"a driver by a file with spaces around", u"Driver", u" x.so ", false, false, true},
        {"a driver in the current folder", u"Driver", u".hidden", false, false, true},
        {"a driver in the home folder", u"Driver", u"~user", false, false, true},
        {"a driver with a control character", u"Driver", u"x\ny", false, false, true},
        {"an empty driver, which names nothing", u"Driver", u"", true, false, false},
        {"a driver library inside a public value", u"Database", u"{db;Driver=/tmp/x.so}", false, false, false},
        {"a file DSN inside a public value", u"Database", u"db;FILEDSN=/tmp/x.dsn", false, true, false},
        {"a password after a path of a key that names no file", u"Server", u"/tmp/pg;PWD=hidden", false, true,
            false},
    };
    for (const KeyCase& key : cases) {
        // Fresh for each row, because the emptiness check below would otherwise see the text of an
        // earlier refusal.
        std::u16string failure;
        const HRESULT result = CheckSavedConnectionKey(key.name, key.value, failure);
        EXPECT_EQ(SUCCEEDED(result), key.saved) << key.what;
        // The text and the result have to agree: a refusal explains itself and an accepted key
        // leaves the text empty.
        EXPECT_EQ(failure.empty(), key.saved) << key.what;
        // Accepted rows need only some success code, whereas a refusal has to be exactly
        // E_INVALIDARG.
        if (!key.saved) {
            EXPECT_EQ(result, E_INVALIDARG) << key.what;
        }
        EXPECT_EQ(IsSecretConnectionProperty(key.name, key.value), key.secret) << key.what;
        EXPECT_EQ(NamesDriverManagerFile(key.name, key.value), key.file) << key.what;
    }
}

// Compares whole sentences, so a change of wording in the checked function has to be made here
// too.
TEST(QEConnectionKeysTest, ARefusalNamesTheKeyAndWhereItStands)
{
    // The four rows take the four forms of the text: a key refused by itself, a Driver that is a
    // file, a key found inside another key's value, where both are named, and an overlong key. The
    // last has 100 letters, of which 64 are quoted before the ellipsis.
    const struct {
        std::u16string name;
        std::u16string value;
        std::u16string failure;
    } cases[] = {
        {u"FILEDSN", u"/tmp/x.dsn",
            u"The report's connection names the key FILEDSN, which a saved connection may not hold."},
        {u"Driver", u"/tmp/x.so",
            u"The report's connection names the key Driver, which may name only a driver registered with the ODBC "
            u"driver manager, never a file."},
        {u"Server", u"h;SAVEFILE=/tmp/y",
            u"The report's connection names the key SAVEFILE inside the value of Server, which a saved connection "
            u"may not hold."},
        {std::u16string(100, u'k'), u"x",
            u"The report's connection names the key " + std::u16string(64, u'k')
                + u"\u2026, which a saved connection may not hold."},
    };
    for (const auto& each : cases) {
        std::u16string failure;
        EXPECT_EQ(CheckSavedConnectionKey(each.name, each.value, failure), E_INVALIDARG);
        EXPECT_EQ(failure, each.failure) << ToUtf8(each.name);
    }
}

// Tests the name check by itself. It is stricter than the saved connection check on one point:
// empty text is no driver name here, while an empty Driver value may be saved.
TEST(QEConnectionKeysTest, ADriverNameIsTextThatNamesNoFile)
{
    // "x.sol" is here because it contains ".so" without ending in it, so a plain search for ".so"
    // would wrongly refuse it.
    for (const char16_t* name : {u"PostgreSQL Unicode", u"SQLite3", u"ODBC Driver 18 for SQL Server", u"x.sol"})
        EXPECT_TRUE(IsDriverNameText(name)) << ToUtf8(name);
    // Slashes, backslashes, colons, a leading dot or tilde and a library ending each disqualify a
    // name. The ending counts in any case and also with a version behind it, as in "x.so.1".
    for (const char16_t* name : {u"", u"/x", u"a\\b", u"a:b", u"x.so", u"X.So", u"x.dll", u"x.so.1", u".x", u"~x"})
        EXPECT_FALSE(IsDriverNameText(name)) << ToUtf8(name);
}

} // namespace
