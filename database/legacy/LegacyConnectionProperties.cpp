/*
 * Collects an old logon's values as named properties and composes the texts that carry them to a
 * driver or a log. BuildPreQEConnectionProperties finds the connection text, in the logon's block
 * or, for a cube, in the server type, and appends the properties through ComposeQuotedProperties.
 * The composers write values in clear, a password included; only DescribeConnectionProperties
 * masks them, so a text meant to be shown must come from there.
 */
#include "database/legacy/LegacyConnectionProperties.h"

#include "database/olap/OlapConnectionCipher.h"
#include "foundation/codecs/PasswordScrambler.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/propsets/PropertyStreamIo.h"

namespace {

bool startsWith(const CString& text, const char16_t* prefix)
{
    const CString start(prefix);
    return text.GetLength() >= start.GetLength() && text.Left(start.GetLength()) == start;
}

// Doubling keeps a quotation mark from ending the value: a"b becomes "a""b".
CString quoted(const CString& value)
{
    CString text(u"\"");
    for (int index = 0; index < value.GetLength(); ++index) {
        if (value[index] == u'"')
            text += u'"';
        text += value[index];
    }
    text += u'"';
    return text;
}

// Only the closing brace can end the value, so only it is doubled: a}b becomes {a}}b}. An opening
// brace stays single.
CString braced(const CString& value)
{
    CString text(u"{");
    for (int index = 0; index < value.GetLength(); ++index) {
        if (value[index] == u'}')
            text += u'}';
        text += value[index];
    }
    text += u'}';
    return text;
}

// The block's text up to its terminator, UTF-16 or ANSI.
CString blockText(const PreQEConnectionBlock& block, bool wide)
{
    if (!wide)
        return PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(block.data.data()),
            static_cast<uint32_t>(block.data.size()));
    CString text;
    // Units are little-endian byte pairs: 0x41 0x00 gives "A". Testing offset + 1 leaves out an
    // odd last byte and is also right for an empty block, where size minus one would wrap round.
    for (size_t offset = 0; offset + 1 < block.data.size(); offset += 2) {
        const char16_t unit = static_cast<char16_t>(block.data[offset] | block.data[offset + 1] << 8);
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

// A cube connection as an older report stored it (scrambled 8-bit text),
// with the database appended after "#" when it names none, in this
// system's stored form. A text that does not unscramble, or cannot be
// stored, gives an empty text.
CString cubeConnectionText(const CString& scrambled, const CString& databaseName)
{
    // The caller gets a text and no status, so a failure here is cleared from the current error
    // and the load can go on.
    CString plain;
    if (UnscrambleNarrowText(scrambled, plain) != Status::Ok) {
        ClearCurrentError();
        plain.Empty();
    }
    // A "#" means the text already names its database: "srv" with "Sales" becomes "srv#Sales",
    // while "srv#Old" stays as it is.
    if (!databaseName.IsEmpty() && plain.Find(u'#') < 0) {
        plain += u'#';
        plain += databaseName;
    }
    CString stored;
    if (EncipherOlapConnectionString(plain, stored, OlapFormScrambled) != Status::Ok) {
        ClearCurrentError();
        stored.Empty();
    }
    return stored;
}

} // namespace

CString PreQEConnectionProperty::shownValue() const
{
    // The mask has a fixed length, so it does not even tell how long the password is.
    return secret ? CString(u"********") : value;
}

CString BuildPreQEConnectionProperties(const LegacyLogon& logon, std::vector<PreQEConnectionProperty>& properties,
    const CString& password)
{
    const LegacyServerInfo& server = logon.server;
    CString serverType = server.serverType;
    CString library = logon.libraryName;
    library.MakeLower();
    // Searched anywhere in the lower-cased name, so a folder before the library name or a longer
    // name such as "qdsolap.dll" still matches.
    const bool cube = library.Find(u"olap.dll") >= 0 || library.Find(u"velm.dll") >= 0;
    const bool wide = logon.textIsWide != 0;
    CString connection;
    if (logon.block) {
        // "FDSN - " types are left out first, even for a cube library; their block adds no
        // connection text.
        if (!startsWith(serverType, u"FDSN - ") && logon.block->hasText != 0
            && (cube || startsWith(serverType, u"ODBC - ") || startsWith(serverType, u"OLE DB")
                || startsWith(serverType, u"Active Data"))) {
            connection = blockText(*logon.block, wide);
            // Only 8-bit cube text is scrambled and has to be converted and wrapped; wide text is
            // used as read.
            if (cube && !wide) {
                CString wrapped(u"PreQEConnectionString=");
                wrapped += quoted(cubeConnectionText(connection, server.databaseName));
                connection = wrapped;
            }
        }
    } else if (cube) {
        // Without a block, the server type carries the cube connection.
        connection = cubeConnectionText(serverType, server.databaseName);
        // The text has moved into the connection, so it must not appear a second time as
        // PreQEServerType below.
        serverType.Empty();
    }
    std::vector<PreQEConnectionProperty> added;
    added.push_back({u"PreQEServerType", u"Server Type", serverType, false});
    // A server name with "=" in it is itself a connection string, such as "Provider=X;Data
    // Source=Y". It serves only when the block gave no text.
    if (serverType == CString(u"Active Data (ADO)") && server.serverName.Find(u'=') >= 0
        && connection.IsEmpty())
        connection = server.serverName;
    added.push_back({u"PreQEServerName", u"Server Name", server.serverName, false});
    if (!server.databaseName.IsEmpty())
        added.push_back({u"PreQEDatabaseName", u"Database", server.databaseName, false});
    if (!server.userId.IsEmpty())
        added.push_back({u"UserId", u"User ID", server.userId, false});
    if (!password.IsEmpty())
        added.push_back({u"Password", u"Password", password, true});
    // Done before the early return, so the caller gets the properties even when the composed text
    // is empty. Entries already in the list stay in front and do not enter the text.
    properties.insert(properties.end(), added.begin(), added.end());
    if (connection.IsEmpty())
        return CString();
    connection += u';';
    connection += ComposeQuotedProperties(added);
    return connection;
}

CString ComposeQuotedProperties(const std::vector<PreQEConnectionProperty>& properties)
{
    CString text;
    for (const PreQEConnectionProperty& property : properties) {
        if (!text.IsEmpty())
            text += u';';
        text += property.name;
        text += u'=';
        text += quoted(property.value);
    }
    return text;
}

CString ComposeOdbcConnectionText(const std::vector<PreQEConnectionProperty>& properties)
{
    CString text;
    for (const PreQEConnectionProperty& property : properties) {
        // The separator goes before every pair but the first, so the text has no trailing ";" and
        // an empty list gives an empty text.
        if (!text.IsEmpty())
            text += u';';
        text += property.name;
        text += u'=';
        text += braced(property.value);
    }
    return text;
}

// In braces a ";" in a file name stays part of the path: C:\a;b.db gives Database={C:\a;b.db}.
CString SqliteConnectionText(const CString& path)
{
    CString text(u"Database=");
    text += braced(path);
    return text;
}

CString DescribeConnectionProperties(const std::vector<PreQEConnectionProperty>& properties)
{
    CString text;
    for (const PreQEConnectionProperty& property : properties) {
        // Values are not escaped here, so the result is for reading and not for a driver.
        text += property.name;
        text += u'=';
        text += property.shownValue();
        text += u'\n';
    }
    return text;
}
