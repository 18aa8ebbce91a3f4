// ClGkRowPipeline: carries the records of the asset walk to the writer.
//
// The walk reads each row into records of its own, hands it on (CommitAsset,
// CommitSubItem) and asks whether to go on (Stopped). The accounting
// library's objects belong to the thread that walks, so the walk stays on the
// calling thread; the rows' conversion and writing may run beside it:
//   - pipelined (batchRows > 0): each row is copied into a batch, only the
//     parts the writer reads (the walk's own records stay in its core's
//     cache, and a row crosses to the writer's core in a quarter of the bytes
//     the library fills); the walk fetches the next slot for writing ahead of
//     time, since the writer's core read it last. A full batch goes to a
//     thread of the pipeline's own, which converts and writes its rows while
//     the walk reads on. The batches are reused in turn, so the walk
//     waits when the writer is behind and the memory held is kBatches batches
//     whatever the size of the ledger. The thread starts with the first full
//     batch: a walk of fewer rows writes them on the calling thread in Finish,
//     and so does a walk whose thread could not be started;
//   - direct (batchRows 0): each committed row is written at once on the
//     calling thread from the walk's records, as a check needs (its callbacks
//     stay on the caller's thread).
//
// Guarantees:
//   1. the rows reach the writer in the order they were committed, one at a
//      time and from one thread at a time, so the files, the log entries and
//      the summary are those of a walk that writes each row as it reads it;
//   2. once a row could not be written, no later asset's rows are converted
//      (the sub-items of the asset being written still are, as when each row
//      is written as it is read) and Stopped() turns true, so the walk ends;
//   3. from the first row committed until Finish returns, only the pipeline touches
//      the writer; Finish (the destructor runs it too) writes what was
//      committed, waits for it and ends the thread, and the writer is the
//      caller's again;
//   4. the walk's thread keeps the message manager's last error it had when
//      the walk ended (the library's reason for a failed read), also when
//      Finish writes the last rows there;
//   5. the thread makes no per-thread object with a destructor (those run at
//      a thread's exit, which not every platform survives).
#pragma once

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "binding/PelkRecords.h"

class ClGkWriter;

// One row of the asset data file as it waits in a batch: a regular asset with
// the head of its year record, or a lump-sum asset with one of its sub-items.
struct StGKROW {
    // The year record's named figures end where its reserved tail begins; the
    // writer reads nothing beyond them.
    enum { kYearHead = offsetof(StKOTEINENINFO, reserved72) };

    StKOTEISHISANINFO asset;
    union {
        unsigned char yearHead[kYearHead];  // a regular asset
        StIKKATSUINFO item;                 // a lump-sum asset's sub-item
    };
    bool bAssetStart;  // the first row of its asset (a regular asset's only row)
    bool bSubItem;     // item holds a sub-item; otherwise yearHead holds the year
};
static_assert(StGKROW::kYearHead == offsetof(StKOTEINENINFO, forceEntryAmount) + sizeof(tagCY),
              "the year's figures are its head");

class ClGkRowPipeline {
public:
    // Rows per batch of a pipelined export; kBatches batches go round (3 MB):
    // large enough that waking the writer, a system call, is rare.
    enum { kBatchRows = 512, kBatches = 8, kWakeAt = kBatches / 2 };
    static const size_t kCacheLine = 64;

    // batchRows 0: direct.
    ClGkRowPipeline(ClGkWriter& writer, int batchRows);
    ~ClGkRowPipeline();

    ClGkRowPipeline(const ClGkRowPipeline&) = delete;
    ClGkRowPipeline& operator=(const ClGkRowPipeline&) = delete;

    // Sizes the writer's code registry for `codes` codes before the first row
    // is written (on the thread that writes it); before the first row is committed.
    void Reserve(long codes) { m_lReserve = codes; }
    // A regular asset's row.
    void CommitAsset(const StKOTEISHISANINFO& asset, const StKOTEINENINFO& year);
    // A lump-sum asset's row of one sub-item; `first`: its asset's first row.
    void CommitSubItem(const StKOTEISHISANINFO& lumpSum, const StIKKATSUINFO& item, bool first);
    // Whether a row could not be written: the walk reads no further.
    bool Stopped() const;
    void Finish();

    // Whether a thread of the pipeline wrote rows.
    bool Threaded() const { return m_bThreadStarted; }

private:
    StGKROW& Slot() { return m_pRows[m_nFill * m_nBatchRows + m_nFillCount]; }
    void Committed();
    void HandOver();
    void Run();
    void WriteRows(const StGKROW* rows, int count);
    // Writes one row unless an earlier row failed; false: skipping from here on.
    bool WriteRow(const StKOTEISHISANINFO& asset, const StKOTEINENINFO* year, const StIKKATSUINFO* item,
                  bool assetStart);

    // Set at construction.
    ClGkWriter& m_writer;
    int m_nBatchRows;                    // 0: direct
    std::unique_ptr<StGKROW[]> m_pRows;  // kBatches batches of m_nBatchRows rows

    // The walk's, changed with every row: a cache line of their own, so that
    // the thread's reads of its own members do not wait for the walk's core.
    alignas(kCacheLine) int m_nFill = 0;  // the batch being filled
    int m_nFillCount = 0;                 // its rows committed
    bool m_bFinished = false;
    bool m_bThreadStarted = false;
    bool m_bNoThread = false;  // the thread could not be started: batches are written here

    // The thread's; changed once at most.
    alignas(kCacheLine) bool m_bSkipping = false;  // the assets from here on are not written
    long m_lReserve = 0;                           // codes to size the registry for; 0: done
    std::atomic<bool> m_bStopped{false};

    // The thread's, changed with every row; away from m_bStopped, which the
    // walk reads for every asset.
    alignas(kCacheLine) StKOTEINENINFO m_year = {};  // a batched row's year: its head copied, its tail zero

    // Shared with the thread, under m_mutex.
    alignas(kCacheLine) std::mutex m_mutex;
    std::condition_variable m_cvWork;  // a batch was handed over, or the walk ended
    std::condition_variable m_cvRoom;  // a batch was written
    unsigned long m_ulHanded = 0;      // batches handed over
    unsigned long m_ulWritten = 0;     // batches written
    int m_anCounts[kBatches] = {};     // the rows of each batch handed over
    bool m_bEnd = false;
    bool m_bWalkWaits = false;    // the walk sleeps until half the slots are free
    bool m_bWriterWaits = false;  // the thread sleeps until half the slots are handed over
    std::thread m_thread;
};
