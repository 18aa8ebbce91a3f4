// ClGkSession: one connection of a thread to the accounting side, from
// Initiate to the release of the libraries' objects. The Windows program, the
// single and --all exports of gk13-export and gk13-verify all connect through
// it, so that every way out closes the connection and releases every object
// the run made (the connection, the file, data and link managers of this
// thread), whether or not the connection or the link succeeded.
//
// GkWalkDataSets is the one walk over the data sets: GkFindDataSet and
// gk13-export --all both use it.
#pragma once

#include <functional>
#include <string>

#include "binding/PelkRecords.h"
#include "export/GkEdition.h"

class ClSetData;

class ClGkSession {
public:
    ClGkSession() = default;
    ~ClGkSession() { Close(); }
    ClGkSession(const ClGkSession&) = delete;
    ClGkSession& operator=(const ClGkSession&) = delete;

    // Sets up the connection for an edition (title, application type, data
    // use 3) and initiates it: Initiate's answer, 0 when connected.
    long Connect(const StGKEDITION* edition);
    // Links to the accounting system: ExpSysLink's answer, 0 when linked.
    long Link();
    // Both; true when both succeeded.
    bool Open(const StGKEDITION* edition) { return Connect(edition) == 0 && Link() == 0; }
    // Logs out and terminates an initiated connection and releases this
    // thread's library objects; safe to call again.
    void Close();
};

// The set object of the data sets (null when the library has none).
ClSetData* GkDataSets();

// Every data set as the cursor delivers it. visit gets the record and, when
// the library could not fill it whole, its reason (a field it could not fill
// is left zero, so even the ID may be blank); visit answers false to stop.
// False, with the library's reason, when the walk itself fails.
bool GkWalkDataSets(const std::function<bool(const StDATAINFO& info, const std::string& unreadable)>& visit,
                    std::string* reason);
