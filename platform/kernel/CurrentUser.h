#pragma once
// The name of the user the process runs as, the layer's form of GetUserNameW.
#include <string>

// The login name of the process's user in the password database, else
// $LOGNAME or $USER; empty when none is known.
std::u16string CurrentUserName();
