#pragma once
// Folding of constant calls of the date, time and date-time conversion
// functions, for the designer's formula editor: a call (kind 117) whose
// arguments fit one of the forms below is replaced in place by a constant
// node (its span kept, its children freed) and true is returned; any other
// call is left alone and false is returned. The caller knows which of the
// three functions the call names.
//
// Numbers count days after 30 December 1899; whole-number arguments are
// whole-number constants or number constants that are whole; texts are
// read as the user's locale writes dates and times.
#include "formula/tree/FLParseTreeNode.h"

// Date (a date constant, kind 96): a number (the year in 1..9999), a
// date-time constant's date part, a text (date only; 30 December 1899
// counts as no date unless the text names 1899), or year, month, day.
bool FoldConstantDateCall(FLParseTreeNode& call);
// Time (kind 97): a number's time of day, a date-time constant's time
// part, a text (time only), or hour, minute, second.
bool FoldConstantTimeCall(FLParseTreeNode& call);
// Date-time (kind 5): a number, a text, a date constant (at midnight), a
// date constant and a time constant, year, month, day, or those and hour,
// minute, second.
bool FoldConstantDateTimeCall(FLParseTreeNode& call);
// The three-argument forms alone.
bool FoldConstantDateCallOfParts(FLParseTreeNode& call);
bool FoldConstantTimeCallOfParts(FLParseTreeNode& call);
