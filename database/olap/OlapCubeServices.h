#pragma once
// The database layer's side of the cube information: the older enciphered
// connection texts, the viewpoint built as a connection test, the report's
// file rule and the SAP preparation.
#include "platform/com/IUnknown.h"

#include <cstdint>

// The grid's query view over the connection's attached cube, made by the
// factory: 31777 when the factory or connection does not answer, the
// attach's status.
[[nodiscard]] uint32_t CreateOlapViewpoint(IUnknown* connection, IUnknown* factory);
// Installs the process-wide services the cube information calls.
void InstallOlapCubeServices();
