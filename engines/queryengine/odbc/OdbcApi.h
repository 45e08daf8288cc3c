#pragma once
// The ODBC API of the driver manager over the platform's own Windows-style
// types: the ODBC headers define those types themselves unless told that
// they are there, so every use of the API includes this and never the ODBC
// headers directly.
#include "platform/base/WinTypes.h"

#define ALREADY_HAVE_WINDOWS_TYPE
#define FAR
#define CALLBACK
#define SQL_API
using CHAR = char;
using TCHAR = char;
using LPTSTR = TCHAR*;
using LPDWORD = DWORD*;
using UCHAR = unsigned char;
using SCHAR = signed char;
using SQLSCHAR = SCHAR;
using SDWORD = int;
using UDWORD = unsigned int;
using SWORD = short;
using UWORD = unsigned short;
using SLONG = long;
using SSHORT = short;
using SDOUBLE = double;
using LDOUBLE = double;
using SFLOAT = float;
using PTR = void*;
using RETCODE = short;
using SQLHWND = void*;

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
