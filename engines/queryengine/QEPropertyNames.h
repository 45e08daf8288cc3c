#pragma once
// Names of logon properties that the engine and its callers treat alike.

// Whether a property of this name holds a password or a like secret: its
// name holds "password", "pwd", "secret" or "credential" (ignoring ASCII
// case). Such a property is always marked secret.
bool IsPasswordLikePropertyName(const char16_t* name);
