// The ledger the fuzz target checks and mends its inputs with: data set 1 of
// the demo store (DEMO01, edition Alder), whose export is
// tests/data/verify/sound.csv, so the corpus lines up with it.
//
// The store is made on first use in a folder of its own, connected to once
// for the whole run and then removed from the disk: the open connection
// keeps reading it, and a run that stops leaves nothing behind. A ledger is
// loaded per input by a check run of the data set on that connection (17
// rows): a ledger keeps what a check adds up and binds its report, so none
// is shared between inputs. Whatever fails here stops the run (FuzzFail).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "binding/LedgerStore.h"
#include "export/GkEdition.h"
#include "export/GkFileHeaders.h"
#include "export/GkRun.h"
#include "tests/fuzz/verify_fuzz.h"
#include "tools/common/Gk13Connection.h"
#include "tools/gk13-verify/Gk13VerifyLedger.h"
#include "tools/ledger/LedgerAdmin.h"

namespace {

const long kDataNo = 1;

struct Demo {
    Gk13Connection connection;
    const StGKEDITION* edition = nullptr;
    std::vector<std::string> lines;  // the data file the check run writes
};

void KeepLine(void* context, const char* line, size_t length)
{
    static_cast<Demo*>(context)->lines.emplace_back(line, length);
}

Demo* MakeDemo()
{
    const char* tmp = getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/verify_fuzz-XXXXXX";
    if (mkdtemp(&folder[0]) == nullptr)
        FuzzFail("no folder for the demo store");
    const std::string path = folder + "/demo.db";
    {
        ClLedgerStore store;
        std::string error;
        if (!store.Create(path, &error) || !LedgerFillDemo(store, &error))
            FuzzFail("the demo store could not be made: " + error);
    }
    Demo* demo = new Demo;
    demo->edition = GkFindEdition("Alder");
    const bool open = demo->edition != nullptr && demo->connection.Open(path, demo->edition, "verify_fuzz", stderr);
    remove(path.c_str());
    rmdir(folder.c_str());
    if (!open)
        FuzzFail("no connection to the demo store");
    StGKRUNREQUEST request;
    request.lDataNo = kDataNo;
    request.pEdition = demo->edition;
    request.bCheckOnly = true;
    request.pfnDataLine = KeepLine;
    request.pDataLineContext = demo;
    StGKRUNRESULT run;
    GkRun(request, &run);
    if (run.nOutcome > GK_OUTCOME_ENTRIES || demo->lines.size() <= GK_DATA_HEADER_COUNT + 1)
        FuzzFail("the demo data set has no rows: " + run.strReason);
    return demo;
}

Demo& TheDemo()
{
    // Never destroyed: the connection stays open until the process ends.
    static Demo* demo = MakeDemo();
    return *demo;
}

}  // namespace

std::unique_ptr<ClGk13Ledger> FuzzLedger(ClGk13Report& report)
{
    Demo& demo = TheDemo();
    std::unique_ptr<ClGk13Ledger> ledger(new ClGk13Ledger(report));
    StGKRUNRESULT run;
    if (!ledger->LoadConnected(kDataNo, demo.edition, &run))
        FuzzFail("the demo ledger could not be loaded: " + run.strReason);
    return ledger;
}

const std::vector<std::string>& FuzzLedgerCodes()
{
    static const std::vector<std::string> codes = [] {
        const std::vector<std::string>& lines = TheDemo().lines;
        std::vector<std::string> found;
        for (size_t i = GK_DATA_HEADER_COUNT + 1; i < lines.size(); ++i)
            found.push_back(lines[i].substr(0, lines[i].find(',')));
        return found;
    }();
    return codes;
}
