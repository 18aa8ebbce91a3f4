// ClGkRowPipeline: the hand-over of the walk's rows to the writer; see
// GkRowPipeline.h.
//
// Batch k of the walk is slot k % kBatches: the walk fills slots in turn and
// the thread writes them in the same turn, so two counters (batches handed
// over, batches written) say everything. Either side that has to wait sleeps
// until the other has done half the slots, not one: on a busy machine every
// wake-up may cost a wait for a processor.
#include "export/GkRowPipeline.h"

#include <cstring>
#include <new>
#include <string>
#include <system_error>

#include "binding/PelkMsgMgr.h"
#include "export/GkWriter.h"

namespace {

// Asks for the cache lines of a row that the other core wrote or read last.
// For writing, each line comes in the state for writing, so that the store
// finds it without another round to that core (a plain prefetch brings it
// shared, to be taken over again by the store).
void PrefetchRow(const StGKROW& row, bool forWriting)
{
    const char* bytes = reinterpret_cast<const char*>(&row);
    for (size_t at = 0; at < sizeof row; at += ClGkRowPipeline::kCacheLine) {
        if (!forWriting)
            __builtin_prefetch(bytes + at);
        else
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
            __asm__ volatile("prefetchw %0" : : "m"(bytes[at]));
#else
            __builtin_prefetch(bytes + at, 1);
#endif
    }
}

}  // namespace

ClGkRowPipeline::ClGkRowPipeline(ClGkWriter& writer, int batchRows) : m_writer(writer), m_nBatchRows(0)
{
    // Nothing more is read once the writer has failed.
    m_bStopped.store(writer.HasFailure(), std::memory_order_relaxed);
    if (batchRows > 0) {
        // Left as allocated: a page is touched only when a row is read into it.
        m_pRows.reset(new (std::nothrow) StGKROW[static_cast<size_t>(batchRows) * kBatches]);
        if (m_pRows)
            m_nBatchRows = batchRows;
    }
}

ClGkRowPipeline::~ClGkRowPipeline()
{
    Finish();
}

bool ClGkRowPipeline::Stopped() const
{
    return m_bStopped.load(std::memory_order_acquire);
}

void ClGkRowPipeline::CommitAsset(const StKOTEISHISANINFO& asset, const StKOTEINENINFO& year)
{
    if (m_nBatchRows == 0) {
        WriteRow(asset, &year, nullptr, true);
        return;
    }
    StGKROW& row = Slot();
    memcpy(&row.asset, &asset, sizeof row.asset);
    memcpy(row.yearHead, &year, sizeof row.yearHead);
    row.bAssetStart = true;
    row.bSubItem = false;
    Committed();
}

void ClGkRowPipeline::CommitSubItem(const StKOTEISHISANINFO& lumpSum, const StIKKATSUINFO& item, bool first)
{
    if (m_nBatchRows == 0) {
        WriteRow(lumpSum, nullptr, &item, first);
        return;
    }
    StGKROW& row = Slot();
    memcpy(&row.asset, &lumpSum, sizeof row.asset);
    memcpy(&row.item, &item, sizeof row.item);
    row.bAssetStart = first;
    row.bSubItem = true;
    Committed();
}

void ClGkRowPipeline::Committed()
{
    if (++m_nFillCount == m_nBatchRows)
        HandOver();
    // The next slot was last read on the writer's core: asking for its lines
    // now lets them arrive while the library reads the next row, instead of
    // stalling the walk's stores into them.
    PrefetchRow(Slot(), true);
}

// Hands the batch being filled to the thread (started now when it is not yet)
// and waits for a slot that is free again.
void ClGkRowPipeline::HandOver()
{
    if (!m_bThreadStarted && !m_bNoThread) {
        try {
            m_thread = std::thread(&ClGkRowPipeline::Run, this);
            m_bThreadStarted = true;
        } catch (const std::system_error&) {
            m_bNoThread = true;  // no thread to be had: the rows are written here
        }
    }
    if (m_bNoThread) {
        WriteRows(&m_pRows[m_nFill * m_nBatchRows], m_nFillCount);
        m_nFillCount = 0;
        return;
    }
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_anCounts[m_nFill] = m_nFillCount;
        ++m_ulHanded;
        if (m_bWriterWaits && m_ulHanded - m_ulWritten >= kWakeAt)
            m_cvWork.notify_one();
        if (m_ulHanded - m_ulWritten == kBatches) {
            // Every slot is taken: wait until the writer has freed half of them.
            m_bWalkWaits = true;
            m_cvRoom.wait(lock, [this] { return m_ulHanded - m_ulWritten <= kBatches - kWakeAt; });
            m_bWalkWaits = false;
        }
        m_nFill = static_cast<int>(m_ulHanded % kBatches);
    }
    m_nFillCount = 0;
}

void ClGkRowPipeline::Finish()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    if (!m_bThreadStarted) {
        // Too few rows for a batch, or no thread to be had. Writing reports
        // to this thread's message manager, whose last error may be the
        // library's reason for ending the walk: it is kept.
        if (m_nBatchRows > 0 && m_nFillCount > 0) {
            ClMsgMgr* messages = ClMsgMgr::Inst();
            const long code = messages->GetLastErrorCode();
            const char* source = messages->GetLastErrorSource();
            const long line = messages->GetLastErrorLine();
            const std::string reason = messages->GetLastErrorText();
            WriteRows(&m_pRows[m_nFill * m_nBatchRows], m_nFillCount);
            messages->SetLastError(code, source, line, reason);
        }
        m_nFillCount = 0;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nFillCount > 0) {
            m_anCounts[m_nFill] = m_nFillCount;
            ++m_ulHanded;
        }
        m_bEnd = true;
    }
    m_cvWork.notify_one();
    m_thread.join();
    m_nFillCount = 0;
}

// The thread: the batches in the order they were handed over, until the walk
// has ended and every batch is written.
void ClGkRowPipeline::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_ulWritten == m_ulHanded) {
            if (m_bEnd)
                return;
            // Nothing to write: wait for several batches at once.
            m_bWriterWaits = true;
            m_cvWork.wait(lock, [this] { return m_ulHanded - m_ulWritten >= kWakeAt || m_bEnd; });
            m_bWriterWaits = false;
            continue;
        }
        const int batch = static_cast<int>(m_ulWritten % kBatches);
        const int count = m_anCounts[batch];
        lock.unlock();
        WriteRows(&m_pRows[batch * m_nBatchRows], count);
        lock.lock();
        ++m_ulWritten;
        if (m_bWalkWaits && m_ulHanded - m_ulWritten <= kBatches - kWakeAt)
            m_cvRoom.notify_one();
    }
}

// Writes rows as a walk that writes each row as it reads it would: an asset
// whose walk would not have begun, because a row before it could not be
// written, is not converted.
void ClGkRowPipeline::WriteRows(const StGKROW* rows, int count)
{
    for (int k = 0; k < count; ++k) {
        const StGKROW& row = rows[k];
        if (k + 2 < count)
            PrefetchRow(rows[k + 2], false);  // its lines arrive while this row is converted
        bool written;
        if (row.bSubItem) {
            written = WriteRow(row.asset, nullptr, &row.item, row.bAssetStart);
        } else {
            memcpy(&m_year, row.yearHead, sizeof row.yearHead);
            written = WriteRow(row.asset, &m_year, nullptr, true);
        }
        if (!written)
            break;
    }
}

bool ClGkRowPipeline::WriteRow(const StKOTEISHISANINFO& asset, const StKOTEINENINFO* year, const StIKKATSUINFO* item,
                               bool assetStart)
{
    if (m_lReserve != 0) {
        // Sizing maps megabytes: better on the writing thread than in the walk.
        m_writer.ReserveAssetCodes(m_lReserve);
        m_lReserve = 0;
    }
    if (m_bSkipping)
        return false;
    if (assetStart && m_writer.HasFailure()) {
        m_bSkipping = true;
        return false;
    }
    m_writer.WriteAssetRow(&asset, year, nullptr, item);
    if (m_writer.HasFailure())
        m_bStopped.store(true, std::memory_order_release);
    return true;
}
