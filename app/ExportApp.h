// CExportApp: the application object. Its InitInstance performs the whole
// run in one pass: connection, working folder, program-level check, the
// selected data set, the export-conditions dialog, the export job, the
// remembered path and the completion report. ExitInstance closes the
// connection and releases the libraries' objects, also after a run that
// stopped early.
//
// InitInstance answers 0 when the run ends before the export and 1 after it;
// the user learns the outcome from the messages only.
//
// Started with the switch /office (OfficeRun.cpp), the program opens the
// office window over every data set of the store instead, after the same
// connection, working folder, program-level check and link; the single
// export's steps from the selected data set on are not taken.
#pragma once

#include <string>

#include "binding/PelkCmn.h"
#include "binding/PelkRecords.h"
#include "export/GkSession.h"
#include "framework/WinApp.h"

struct StGKRUNRESULT;

class CExportApp : public CWinApp {
public:
    CExportApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Whether a command line (the program's name first, as Windows gives it)
    // asks for the office window: a word "/office" or "-office", in any case.
    static bool IsOfficeCommandLine(const char* commandLine);
    // Lists the data sets and shows the office window; a store that cannot
    // be read, or holds none, is said in a message instead.
    BOOL RunOffice();

    // Fills out with the record of the selected data set (all zero when none
    // matches). 0 for a null out, else 1.
    int GetSelectedDataInfo(StDATAINFO* out);
    // kind 0: company label, kind 1: period label; empty for other kinds or
    // a null info. The text lives in one static buffer until the next call.
    static const char* GetLabelText(short kind, const StDATAINFO* info);
    // 1 when the run may go on, 0 to end it (a message already shown when
    // showMessages is nonzero).
    int CheckProgramLevel(int showMessages);
    // Starts commandLine in folder; with wait 1 waits for its end while
    // repainting. A program quoted at the head of commandLine is started by
    // that path, never searched for. 1 started, 0 not started.
    int RunProcess(char* commandLine, const char* folder, unsigned char wait);
    // Tells the user how the export to outputPath went. failure says what
    // failed (Shift-JIS lines, see DescribeFailure; null when nothing did):
    // then the run is reported as failed, and no log is looked at.
    void ReportCompletion(const char* outputPath, const char* failure);

    // The viewer's command line for logPath (VIEWER_COMMAND_SIZE bytes) and
    // its folder (GK_PATH_SIZE bytes): WordPad of the system's accessories
    // folder, or Notepad of the system folder when there is no WordPad, by
    // its full path; both paths in double quotes.
    enum { VIEWER_COMMAND_SIZE = 1024 };
    static void BuildViewerCommand(const char* logPath, char* commandLine, char* folder);
    // The accessories folder looked in for WordPad; null (the default) means
    // the system's. Tests name another to stand for a Windows without WordPad.
    static const char* s_pszAccessoriesFolder;

    // What failed in the export, in the user's words (Shift-JIS), naming
    // the file or the ledger store; empty when the run succeeded.
    static std::string DescribeFailure(const StGKRUNRESULT& run);
    // The same for a ledger that could not be read, with the library's reason.
    static std::string DescribeStoreFailure(const std::string& where, const std::string& reason);
    // A store that holds no data set at all, naming it.
    static std::string DescribeEmptyStore();
    // The same for a selected number that two data sets share (first, twin).
    static std::string DescribeSharedNumber(long dataNo, const StDATAINFO& first, const StDATAINFO& twin);

private:
    ClGkSession m_session;           // the connection, from InitInstance to ExitInstance
    std::string m_strLookupFailure;  // why the data sets could not be read (GetSelectedDataInfo)
};
