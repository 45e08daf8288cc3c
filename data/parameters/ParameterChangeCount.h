#pragma once
// A count every change to any parameter values moves on: a set's
// parameters made, added, removed, replaced or loaded, a parameter's
// values, flags or field. What is built from the values (a reading's value
// of a parameter field, asked for on every record) is kept while the count
// stays.
#include <cstdint>

uint64_t ParameterChangeCount();
void NoteParameterChange();
