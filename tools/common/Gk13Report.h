// What gk13-export prints about a run: why a run failed, the log's first
// entries, the closing summary and the progress bar, in the user's language
// (tools/common/Gk13Messages.h), built in UTF-8 and printed through
// Gk13Put (tools/common/Gk13Console.h). Shared by the single run and the run
// over every data set.
#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "export/GkRun.h"

// Shift-JIS bytes as UTF-8. A byte that is not part of a valid character (an
// entry cut after 152 bytes may end inside one) is shown as '?'.
std::string Gk13Utf8(const std::string& sjis);
// A path the export opened (natively UTF-8 already; on Windows in the ANSI
// code page) as UTF-8.
std::string Gk13PathText(const std::string& path);
// The other way: a path made of Shift-JIS text (a name the program puts
// together) as the export opens it.
std::string Gk13PathOfSjis(const std::string& sjis);
// Message boxes of the library, printed on the error stream set here.
void Gk13SetMessageStream(FILE* err);
int Gk13MessageToStream(void* owner, const char* text, const char* caption, unsigned int flags);
// While into is set, this thread's message boxes are added to *into (as one
// line each, UTF-8) instead of being printed; null prints them again.
void Gk13CaptureMessages(std::string* into);

// The exit status of one run's outcome: 0 clean, 1 entries, 2 anything else.
int Gk13ExitCode(int outcome);

// What a failed run was doing: an export writes files; a check and the
// verifier's comparison with the ledger write none.
enum Gk13Doing { GK13_DOING_EXPORT, GK13_DOING_CHECK, GK13_DOING_COMPARE };
// Why a run failed, a line each, every line after prefix; a run a stop ended
// (bStopped) as Gk13ReportStopped says it.
void Gk13ReportFailure(const StGKRUNRESULT& run, const char* prefix, FILE* err, int doing = GK13_DOING_EXPORT);
// Why a folder's lock was refused (a GkStageResult), naming the lock file.
std::string Gk13LockText(int stage, const std::string& lockPath);
// A line for each earlier file kept under another name.
void Gk13PutKept(FILE* err, const std::vector<StGKKEPTFILE>& kept);
// The line of a run a stop asked for ended: an export's temporary files and
// lock are gone and the earlier files stay; a check wrote nothing.
void Gk13ReportStopped(const char* prefix, FILE* err, int doing = GK13_DOING_EXPORT);

enum { GK13_SHOWN_ENTRIES = 100 };
// Prints the first GK13_SHOWN_ENTRIES entries of a written log, each as the
// log holds it (an entry ends in CR LF), and how many more there are. Reads
// in pieces: memory does not grow with the log. False when it cannot be read.
bool Gk13PrintLogEntries(const std::string& log, FILE* out);

// The line a check prints after an entry about a row, so that an entry whose
// text names no asset can be found: the asset (code, Shift-JIS; a lump-sum
// sub-item's number) and its line in the asset data file. Starts with its LF.
std::string Gk13PlaceNote(const char* assetCode, const char* subNumber, long dataLine);

// Rows, log entries by kind and the control totals of a run.
void Gk13PrintSummary(const StGKRUNRESULT& run, bool written, FILE* out);
std::string Gk13Yen(__int128 tenThousandths);  // whole yen with digit grouping

// Whether a stream is a terminal: the progress bar is drawn only there.
bool Gk13IsTerminal(FILE* stream);

// One bar over the assets of every data set of a run, drawn on the error
// stream. Runs on several threads add what they have done.
class Gk13Progress {
public:
    // total: the assets of every data set; -1: the one job's own count.
    Gk13Progress(FILE* err, long total) : m_err(err), m_lTotal(total) {}
    void Add(long assets, long jobTotal);
    void Finish();  // ends the bar's line when one was drawn
    // The total once known, before anything is added (an office run counts first).
    void SetTotal(long total) { m_lTotal = total; }
    // A GkProgressFn for one job: context is a Gk13ProgressOfJob.
    static void OfJob(void* context, long done, long total);

private:
    FILE* m_err;
    long m_lTotal;
    std::atomic<long> m_lDone{0};
    std::mutex m_drawing;
    int m_nShown = -1;  // per mille last drawn
};

struct Gk13ProgressOfJob {
    Gk13Progress* bar;
    long reported = 0;  // assets of this job already added
};
