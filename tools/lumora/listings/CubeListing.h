#pragma once
// What `lumora info` says of a report's OLAP cubes: one line each, with the
// server kind and the connection text, which never holds a user name or a
// password.
class RDReportDefinition;

void PrintCubes(RDReportDefinition& definition);
