// The folder of a checked file; see Gk13VerifyFolder.h.
#include "tools/gk13-verify/Gk13VerifyFolder.h"

#include <vector>

#include "export/GkPaths.h"
#include "export/GkStaging.h"
#include "tools/common/Gk13Report.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

void Gk13CheckFolder(const std::string& file, ClGk13Report& report)
{
    // folder keeps the path up to where GkFileNameStart says the name starts. The name lambda
    // drops that prefix, so messages show names relative to the folder.
    const std::string folder = file.substr(0, GkFileNameStart(file.c_str()));
    std::vector<StGKKEPTFILE> aside;
    auto name = [&](const std::string& path) { return Gk13PathText(path.substr(folder.size())); };
    // A running export gives one finding. An interrupted one gives a finding for each file kept
    // aside, with both names as values, or one general finding when none is listed. Every other
    // result adds nothing.
    switch (GkFindUnfinishedExport(folder, &aside)) {
    case GK_UNFINISHED_RUNNING:
        report.Add(GK13_P_FOLDER, 0, -1, "", "an export is writing into the folder now: check again when it has ended");
        break;
    case GK_UNFINISHED_MIXED:
        for (const StGKKEPTFILE& k : aside)
            report.Add(GK13_P_FOLDER, 0, -1, "",
                       "the folder holds the files of an export that did not end: the earlier " + name(k.strTarget) +
                           " is kept as " + name(k.strKept) + "; export again to finish or undo it",
                       {name(k.strTarget), name(k.strKept)});
        if (aside.empty())
            report.Add(GK13_P_FOLDER, 0, -1, "",
                       "the folder holds the files of an export that did not end, new beside earlier ones; export "
                       "again to finish or undo it");
        break;
    default:
        break;
    }
}
