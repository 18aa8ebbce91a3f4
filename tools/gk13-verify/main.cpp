// gk13-verify: see Gk13Verify.h.
#include "tools/gk13-verify/Gk13Verify.h"

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Everything printed is UTF-8.
    SetConsoleOutputCP(CP_UTF8);
#endif
    return Gk13VerifyMain(argc, argv, stdout, stderr);
}
