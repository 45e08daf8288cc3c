#pragma once
// The application's logon and log-off of a server, outside any report: a
// new engine connection is given the driver, the caller's connection text
// and logon values, each as its own property (never joined into one
// connection text, so that a value holding ";", "=" or a control character
// stays one value), and is opened without asking the user.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// The logon values of LogOnServerByDriver and LogOffServerByDriver.
struct DBServerLogon {
    CString driver;
    CString serverType;
    CString server;
    CString database;
    CString user;
    CString password;
    // name=value pairs separated by ";": each pair becomes a property.
    CString connectionText;
};

// Logs on: the driver named by `logon.driver`, else by its server type
// (14596 when neither maps to a driver); on success the server, database,
// user and the connection's description are read back into `logon`. 31853
// for a connection text with a pair that has no name or no "=".
[[nodiscard]] uint32_t LogOnServerByDriver(DBServerLogon& logon);
// Logs on with a connection handle the host holds: the "Connection Handle"
// property is true when `handle` is not 0. Handles travel at pointer size.
[[nodiscard]] uint32_t LogOnServerWithHandle(const CString& driver, uintptr_t handle);
// Logs off the engine's connection that matches the values, with its
// sub-connections; 31827 when none matches.
[[nodiscard]] uint32_t LogOffServerByDriver(const DBServerLogon& logon);
// Whether the engine holds a connected connection (false when the engine
// cannot be had).
bool CanEnableLogOffServer();
