// lumora: the command-line host of the report engine.
#include "tools/lumora/CommandLine.h"

int main(int argc, char** argv)
{
    return RunCommandLine(argc, argv);
}
