/*
 * Gives the abstract compiler base its MFC run-time class information.
 */
#include "formula/compiler/FLCompiler.h"

IMPLEMENT_DYNAMIC(FLCompiler, CSObject)
