/*
 * Builds a throwaway ledger store for application tests. The constructor makes a folder named by
 * process id and instance count under the system temp folder, points ClLedgerStore at a database
 * there, and fills it through the ledger tool's calls. The destructor clears that override and
 * deletes the whole tree. A failure stops the filling early, and the ledger calls leave their
 * message in error.
 */
#include "tests/app/TestStore.h"

#include <sqlite3.h>

#include <set>

#include "binding/LedgerStore.h"
#include "binding/PelkCmn.h"
#include "tools/ledger/LedgerAdmin.h"

namespace {
// Counts instances in this process, so stores made one after another get different folders.
int g_serial = 0;

// Deletes depth first everything below folder, which must end in a backslash, and then the folder
// itself.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // The search lists the folder itself and its parent, and descending into them would
            // leave the tree.
            if (name == "." || name == "..")
                continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path + "\\");
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}
}  // namespace

TestStore::TestStore(const std::vector<TestDataSet>* dataSets, long selectedNo)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder =
        std::string(temp) + "gk_app_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++g_serial) + "\\";
    // Clears a leftover tree that has the same name before creating it afresh.
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    exportFolder = folder + "Export\\";
    CreateDirectoryA(exportFolder.c_str(), nullptr);
    storePath = folder + "ledger.db";
    // This is set before the early return, so the code under test looks for its store here even
    // with no data sets.
    ClLedgerStore::SetPathOverride(storePath);
    if (!dataSets)
        return;

    ClLedgerStore store;
    if (!store.Create(storePath, &error))
        return;
    std::set<long> numbers;
    for (const TestDataSet& d : *dataSets) {
        // The tool refuses a number another data set has; a store written by
        // other means may still hold one twice, so such a data set is added
        // under a free number and then given its own.
        const bool shared = !numbers.insert(d.no).second;
        LedgerRow row;
        if (!LedgerMakeRow(kDataSetTable,
                           {{"data_id", d.id},
                            {"data_no", std::to_string(shared ? 900000 + numbers.size() : d.no)},
                            {"company_name", d.companyUtf8},
                            {"period_start", std::to_string(d.start)},
                            {"period_end", std::to_string(d.end)},
                            {"data_kind", std::to_string(d.kind)}},
                           &row, &error) ||
            !LedgerAddDataSet(store, row, &error))
            return;
        const std::string renumber =
            "UPDATE data_sets SET data_no=" + std::to_string(d.no) + " WHERE data_id='" + d.id + "'";
        if (shared && sqlite3_exec(store.Db(), renumber.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return;
    }
    // Makes tester the current user, selects selectedNo for them, and sets folder 0 to
    // exportFolder.
    if (!LedgerSetCurrentUser(store, "tester", &error) || !LedgerSelect(store, "tester", 1, selectedNo, &error) ||
        !LedgerSetFolder(store, 0, exportFolder, &error))
        return;
}

TestStore::~TestStore()
{
    // Clears the override before deleting, so a later store in this process does not inherit a
    // path into a removed folder.
    ClLedgerStore::SetPathOverride("");
    RemoveTree(folder);
}

std::vector<std::string> TestStore::ExportFiles() const
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((exportFolder + "*").c_str(), &found);
    // A missing export folder yields an empty list. Names come in the order the search gives them.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}
