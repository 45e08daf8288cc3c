/*
 * Takes the first non-empty name from the password database entry of the real user id, then
 * LOGNAME, then USER.
 */
#include "platform/kernel/CurrentUser.h"

#include "platform/base/Utf.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::u16string CurrentUserName()
{
    // Holds the strings that entry points to, so the name is converted before returning.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name
        && *found->pw_name)
        return FromUtf8(found->pw_name);
    for (const char* variable : {"LOGNAME", "USER"})
        if (const char* value = std::getenv(variable); value && *value)
            return FromUtf8(value);
    return {};
}
