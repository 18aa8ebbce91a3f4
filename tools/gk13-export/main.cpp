// gk13-export: see Gk13Export.h.
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Interrupt.h"
#include "tools/gk13-export/Gk13Export.h"

int main(int argc, char** argv)
{
    // Everything is printed in the console's encoding (the ANSI code page
    // when redirected on Windows).
    Gk13UseConsoleEncoding();
    // An interrupt stops the run, which removes its temporary files and lock
    // and says so, instead of leaving them until the next export there.
    Gk13StopOnInterrupt stopOnInterrupt;
    return Gk13ExportMain(argc, argv, stdout, stderr);
}
