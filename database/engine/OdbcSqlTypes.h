#pragma once
// The SQL data type codes of ODBC, as older reports store them with the
// parameters of their stored procedures. The database layer reaches ODBC
// only through the engine and never includes the ODBC headers: the codes are
// its own, each named as ODBC names it without "SQL_" and its underscores
// (SQL_TYPE_DATE is TypeDate, SQL_INTERVAL_MINUTE_TO_SECOND is
// IntervalMinuteToSecond), and a test script checks them against the ODBC
// headers.
#include <cstdint>

enum class OdbcSqlType : int16_t {
    UnknownType = 0,
    Char = 1,
    Numeric = 2,
    Decimal = 3,
    Integer = 4,
    SmallInt = 5,
    Float = 6,
    Real = 7,
    Double = 8,
    // The ODBC 2 date and time codes, which the older definitions hold.
    Date = 9,
    Time = 10,
    Timestamp = 11,
    VarChar = 12,
    TypeDate = 91,
    TypeTime = 92,
    TypeTimestamp = 93,
    IntervalYear = 101,
    IntervalMonth = 102,
    IntervalDay = 103,
    IntervalHour = 104,
    IntervalMinute = 105,
    IntervalSecond = 106,
    IntervalYearToMonth = 107,
    IntervalDayToHour = 108,
    IntervalDayToMinute = 109,
    IntervalDayToSecond = 110,
    IntervalHourToMinute = 111,
    IntervalHourToSecond = 112,
    IntervalMinuteToSecond = 113,
    LongVarChar = -1,
    Binary = -2,
    VarBinary = -3,
    LongVarBinary = -4,
    BigInt = -5,
    TinyInt = -6,
    Bit = -7,
    WChar = -8,
    WVarChar = -9,
    WLongVarChar = -10,
    Guid = -11,
};
