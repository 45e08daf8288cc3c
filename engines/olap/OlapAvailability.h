#pragma once
// Whether the OLAP component can be used on this machine. The stand-in is
// part of the engine, so it is always there; a host that wants to tell its
// user why OLAP grids cannot open asks this rather than being asked to
// install anything.
bool IsOlapComponentInstalled();
