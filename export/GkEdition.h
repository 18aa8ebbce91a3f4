// The editions of the program: the application type each declares when it
// connects, the name of its error log and of its settings file of remembered
// output paths. Built from the same sources, they differ in nothing else.
#pragma once

struct StGKEDITION {
    const char* pszName;          // "Alder", "Birch", "Cedar"
    int nAppType;                 // application type declared to the connection
    const char* pszLogName;       // error-log file name beside the asset data file
    const char* pszSettingsName;  // settings file of remembered paths, in the settings folder
};

// Every edition, in the order Alder, Birch, Cedar.
const StGKEDITION* GkEditions(int* count);

// The edition of the given name (compared without regard to case), or null.
const StGKEDITION* GkFindEdition(const char* name);

// The edition of a caller that names none: Alder. (Each Windows program names
// its own, app/Edition.cpp.)
const StGKEDITION* GkDefaultEdition();

// The edition of the package a command-line tool was installed with: the one
// whose program file ("Pelk<Edition>17ToGk13.exe") lies beside the running
// executable, when exactly one does; else GkDefaultEdition().
const StGKEDITION* GkInstalledEdition();
