// The walks of the export job over the rule object's records, written once for
// any rule type that offers the accounting library's operations (the job uses
// the library's ClRuleGenkashokyaku; tests use records held in memory).
//
// GkWalkAssets: every asset i below GetCount, its three records cleared before
// each Move; a lump-sum asset (DEPR_LUMP_SUM) gives one row per sub-item, each
// numbered 1, 2, ... in subNumber, and the walk over its sub-items ends at the
// hundredth, whose row the conversion refuses with its log entry.
// GkWalkAssetTypes: every asset-type record of LoadShisanKubunInfo, in order;
// the job loads them (GkLoadAssetTypes) inside the asset walk's read of the
// ledger and writes them (GkWriteAssetTypes) in its next step.
//
// The asset walk reads on the calling thread, which the library's objects
// belong to; the rows it reads are converted and written through a
// ClGkRowPipeline, beside the walk when the writer writes files.
//
// A walk stops at the first call the library answers with a failure: records
// it could not fill are never converted as if they were zeros, and the walk
// is not tried again. It also stops once a file of the writer has failed,
// since nothing more of the run can reach the disk, and when a stop was asked
// for (GkInterrupt.h), which it looks at once every GK_STOP_POLL_ASSETS assets.
#pragma once

#include <cstring>

#include "binding/PelkBCore.h"
#include "binding/PelkRecords.h"
#include "export/GkInterrupt.h"
#include "export/GkRowPipeline.h"
#include "export/GkWriter.h"
#include "textaccessor/TaDigits.h"

// Called now and then during the asset walk with the assets done and in all.
typedef void (*GkProgressFn)(void* context, long done, long total);

enum { GK_MAX_SUB_ITEMS = 100 };  // sub-items converted per lump-sum asset, the refused hundredth included
// Assets between two looks at the stop flag: a pipeline's batch, so that a
// stop ends the walk at once to the user and costs the walk nothing.
enum { GK_STOP_POLL_ASSETS = ClGkRowPipeline::kBatchRows };

// How a walk of the assets ended.
struct StGKWALKEND {
    const char* pszFailedCall = nullptr;  // the library call that failed; null: the walk was not stopped by the library
    long lAsset = 0;                      // 1-based position of the asset being read (0: before the first)
    long lCount = 0;                      // assets in the walk, as GetCount said
    bool bStopped = false;                // a stop was asked for: the walk ended after lAsset
};

// The walk itself, handing each row to `rows` (a ClGkRowPipeline).
template <class Rule>
StGKWALKEND GkWalkAssetRows(Rule& rule, ClGkRowPipeline& rows, GkProgressFn progress = nullptr, void* context = nullptr)
{
    // The walk's own records, read into again for every row.
    StKOTEISHISANINFO asset;
    StKOTEINENINFO year;
    StKOTEITSUKIINFO months;  // read by no column: cleared once, not for every row
    StIKKATSUINFO item;
    memset(&months, 0, sizeof months);
    StGKWALKEND end;
    auto failed = [&end](const char* call) {
        end.pszFailedCall = call;
        return end;
    };

    if (rule.MoveReady(nullptr, 0, 0) != 0)
        return failed("MoveReady");
    long n = 0;
    if (rule.GetCount(&n) != 0)
        return failed("GetCount");
    end.lCount = n;
    rows.Reserve(n);
    for (long i = 0; i < n && !rows.Stopped(); ++i) {
        if (i % GK_STOP_POLL_ASSETS == 0 && GkStopRequested()) {
            end.bStopped = true;
            break;
        }
        end.lAsset = i + 1;
        memset(&asset, 0, sizeof asset);
        memset(&year, 0, sizeof year);
        if (rule.Move(i, &asset, &year, &months) != 0)
            return failed("Move");
        if (asset.deprMethod == DEPR_LUMP_SUM) {
            unsigned char key[sizeof asset.ikkatsuKey];
            memcpy(key, asset.ikkatsuKey, sizeof key);
            long m = 0;
            if (rule.MoveReadyIkkatsu(key) != 0 || rule.GetIkkatsuCount(&m) != 0) {
                rule.MoveFinishIkkatsu();
                return failed("MoveReadyIkkatsu");
            }
            for (long j = 0; j < m && j < GK_MAX_SUB_ITEMS; ++j) {
                memset(&item, 0, sizeof item);
                if (rule.MoveIkkatsu(j, &item) != 0) {
                    rule.MoveFinishIkkatsu();
                    return failed("MoveIkkatsu");
                }
                memset(item.subNumber, 0, sizeof item.subNumber);
                static_assert(GK_MAX_SUB_ITEMS <= 999 && sizeof item.subNumber > 3, "a sub-number and its NUL fit");
                char digits[24];
                const char* number = TaDigits(static_cast<uint64_t>(j + 1), digits + sizeof digits);
                memcpy(item.subNumber, number, static_cast<size_t>(digits + sizeof digits - number));
                rows.CommitSubItem(asset, item, j == 0);
            }
            rule.MoveFinishIkkatsu();
        } else {
            rows.CommitAsset(asset, year);
        }
        if (progress && ((i + 1) % 4096 == 0 || i + 1 == n))
            progress(context, i + 1, n);
    }
    return end;
}

// The walk into the writer: pipelined when the writer writes files, direct
// when it is a check's. Returns once every row read is written.
template <class Rule>
StGKWALKEND GkWalkAssets(Rule& rule, ClGkWriter& writer, GkProgressFn progress = nullptr, void* context = nullptr)
{
    const bool failedBefore = writer.HasFailure();
    ClGkRowPipeline rows(writer, writer.IsCheck() ? 0 : ClGkRowPipeline::kBatchRows);
    StGKWALKEND end = GkWalkAssetRows(rule, rows, progress, context);
    rows.Finish();
    // A row that could not be written ends the walk: what the walk read
    // beyond it, failed reads included, does not count.
    if (!failedBefore && writer.HasFailure())
        end.pszFailedCall = nullptr;
    return end;
}

// The asset types of the rule's data set: the array (null when none was
// delivered) is the caller's, to free with CoTaskMemFree. False when the
// library failed to deliver every record whole; the array may still come.
template <class Rule>
bool GkLoadAssetTypes(Rule& rule, StSHISANKUBUNINFO** types, long* count)
{
    *types = nullptr;
    *count = 0;
    return rule.LoadShisanKubunInfo(types, count) == 0;
}

// The rows of the asset-type file, in the order they were loaded.
inline void GkWriteAssetTypes(ClGkWriter& writer, const StSHISANKUBUNINFO* types, long count)
{
    for (long k = 0; types != nullptr && k < count; ++k)
        writer.WriteAssetTypeRow(&types[k]);
}

// Both at once: answers the array for the caller to free (null when none was
// delivered). *failed tells whether the library failed to deliver every
// record whole; then no row is written.
template <class Rule>
StSHISANKUBUNINFO* GkWalkAssetTypes(Rule& rule, ClGkWriter& writer, bool* failed = nullptr)
{
    StSHISANKUBUNINFO* types = nullptr;
    long count = 0;
    bool ok = GkLoadAssetTypes(rule, &types, &count);
    if (failed)
        *failed = !ok;
    if (ok)
        GkWriteAssetTypes(writer, types, count);
    return types;
}
