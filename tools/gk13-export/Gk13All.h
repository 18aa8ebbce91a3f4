// The year-end run of an accounting office: every data set of the store that
// is not past results, each into a folder of its own (DIR/<data id>/), several
// at a time, each on its own connection and job; then one table of them all.
#pragma once

#include <cstdio>
#include <string>

#include "tools/gk13-export/Gk13Options.h"

// Exit status: 0 when every data set exported was clean, 1 when all were
// written and some logs have entries, 2 when any failed or was refused (the
// others are still exported) or there is no data set at all.
int Gk13RunAll(const Gk13Options& options, FILE* out, FILE* err);

// Whether a data ID (Shift-JIS) can name a folder on Windows: no control
// character, none of < > : " / \ | ? *, no trailing dot or space, not a name
// Windows keeps for a device (CON, NUL, COM1, ...). The reason when not.
bool Gk13FolderNameOk(const std::string& id, std::string* why);

// Whether two folder names are one folder on Windows (letter case does not count).
bool Gk13SameFolderName(const std::string& a, const std::string& b);
