// gk13-verify: see Gk13Verify.h.
#include "tools/common/Gk13Console.h"
#include "tools/gk13-verify/Gk13Verify.h"

int main(int argc, char** argv)
{
    // Everything is printed in the console's encoding (the ANSI code page
    // when redirected on Windows).
    Gk13UseConsoleEncoding();
    return Gk13VerifyMain(argc, argv, stdout, stderr);
}
