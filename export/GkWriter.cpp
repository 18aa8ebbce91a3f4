// ClGkWriter: the files of the run and what became of them, and the lines of
// each file: the header lines, the data rows, the error-log entries and the
// asset-type rows.
#include "export/GkWriter.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "binding/PelkBCore.h"
#include "export/GkAssetTypes.h"
#include "export/GkEdition.h"
#include "export/GkFileHeaders.h"

// What the tails of the header lines show (GkHeaderTail).
struct StGKHEADERTAILS {
    const char* pszCompany;
    unsigned char cClientKind;
    int32_t lPeriodStart;
    int32_t lPeriodEnd;
    int32_t lDate;  // yyyymmdd
};

namespace {

// A client kind that is neither a corporation nor an individual: the
// client-kind lines stay empty.
const unsigned char kNoClientKind = 0xFF;

// The two texts joined, kept within the record: at most its first 152 bytes.
void Compose(StGHEADERREC& rec, const char* first, const char* second)
{
    size_t room = sizeof rec.szText - 1;
    size_t a = strlen(first);
    a = a < room ? a : room;
    memcpy(rec.szText, first, a);
    size_t b = strlen(second);
    b = b < room - a ? b : room - a;
    memcpy(rec.szText + a, second, b);
}

// One header line into rec (cleared before); snprintf keeps it within the
// record, NUL included.
void ComposeLine(StGHEADERREC& rec, const StGKHEADERLINE& line, const StGKHEADERTAILS& tails)
{
    switch (line.nTail) {
    case GK_TAIL_COMPANY:
        Compose(rec, line.pszText, tails.pszCompany);
        break;
    case GK_TAIL_CLIENT_KIND:
        snprintf(rec.szText, sizeof rec.szText, "%s", GkClientKindLine(line, tails.cClientKind));
        break;
    case GK_TAIL_PERIOD_START:
    case GK_TAIL_PERIOD_END:
        snprintf(rec.szText, sizeof rec.szText, "%s%d", line.pszText,
                 static_cast<int>(line.nTail == GK_TAIL_PERIOD_START ? tails.lPeriodStart : tails.lPeriodEnd));
        break;
    case GK_TAIL_DATE:
        snprintf(rec.szText, sizeof rec.szText, "%s%d/%d/%d", line.pszText, static_cast<int>(tails.lDate / 10000),
                 static_cast<int>(tails.lDate / 100 % 100), static_cast<int>(tails.lDate % 100));
        break;
    default:
        snprintf(rec.szText, sizeof rec.szText, "%s", line.pszText);
        break;
    }
}

}  // namespace

ClGkWriter::ClGkWriter() : m_rows(*this, m_accInfo.Record()), m_pszLogName(GkDefaultEdition()->pszLogName) {}

ClGkWriter::~ClGkWriter() = default;

void ClGkWriter::SetLogName(const char* name)
{
    m_pszLogName = name;
}

ClTextFile& ClGkWriter::FileOf(short kind)
{
    switch (kind) {
    case GK_FILE_SSC:
        return m_fileSsc;
    case GK_FILE_LOG:
        return m_fileLog;
    default:
        return m_fileData;
    }
}

bool ClGkWriter::PlanFile(short kind, const char* path, std::string* final)
{
    StGKFILESTATE& state = m_aState[kind];
    state = StGKFILESTATE();
    char buffer[GK_PATH_SIZE];
    if (!GkBuildPath(kind, path, m_pszLogName, buffer)) {
        // Named in full for the report; never cut into another name.
        std::string wanted(path);
        if (kind != GK_FILE_DATA)
            wanted = wanted.substr(0, GkFileNameStart(path)) + (kind == GK_FILE_SSC ? GK_SSC_FILE_NAME : m_pszLogName);
        state.strPath = wanted;
        state.nFailure = GK_FAILURE_PATH;
        return false;
    }
    state.strPath = buffer;
    *final = buffer;
    return true;
}

void ClGkWriter::NoteFailure(short kind, int failure, int sameAs)
{
    if (StGKFILESTATE* state = NoteFailureOf(kind, failure))
        state->nSameAs = sameAs;
}

StGKFILESTATE* ClGkWriter::NoteFailureOf(short kind, int failure)
{
    StGKFILESTATE& state = m_aState[kind];
    if (state.nFailure != GK_FAILURE_NONE)
        return nullptr;
    state.nFailure = failure;
    return &state;
}

// The file of the kind, or in a check the sink's stream, takes the accessor's lines.
void ClGkWriter::AttachTo(short kind, ClTextAccessor& accessor)
{
    if (m_pCheck)
        accessor.Attach(m_pCheck->Stream(kind));
    else
        FileOf(kind).Attach(&accessor);
}

int ClGkWriter::OpenFile(short kind, const char* path)
{
    if (kind < GK_FILE_DATA || kind > GK_FILE_LOG || path == nullptr)
        return 0;
    if (m_pCheck)
        return 1;  // a check writes no file
    std::string final;
    if (!PlanFile(kind, path, &final))
        return 0;
    StGKFILESTATE& state = m_aState[kind];
    m_astrOpened[kind] = m_pStaging ? m_pStaging->TempPath(kind) : final;
    errno = 0;
    // A staged file was created empty for this run and is written from its
    // start by appending: an emptying open would make the file system write
    // the whole file out when it is closed (as for a file rewritten in
    // place), which costs the export a tenth of its time on a large ledger.
    const TFOpenMode mode = m_pStaging ? TF_WRITE | TF_APPEND : TF_WRITE | TF_TRUNCATE;
    if (FileOf(kind).Open(m_astrOpened[kind].c_str(), mode) != 0) {
        state.nFailure = GK_FAILURE_OPEN;
        state.nSystemError = errno;  // too many open files, no room, no permission
        return 0;
    }
    state.bOpened = true;
    return 1;
}

int ClGkWriter::CloseFile(short kind)
{
    if (kind < GK_FILE_DATA || kind > GK_FILE_LOG)
        return 1;
    ClTextFile& file = FileOf(kind);
    if (file.IsOpen() && file.Close() != 0 && m_aState[kind].nFailure == GK_FAILURE_NONE)
        m_aState[kind].nFailure = GK_FAILURE_CLOSE;
    return 1;
}

void ClGkWriter::NoteWrite(short kind, long result)
{
    StGKFILESTATE& state = m_aState[kind];
    if (result != 0 && state.bOpened && state.nFailure == GK_FAILURE_NONE)
        state.nFailure = GK_FAILURE_WRITE;
}

// The log is closed with the data file, but the asset-type rows may still have
// an entry to add: the log is then opened again, appending.
bool ClGkWriter::EnsureLogOpen()
{
    if (m_pCheck || m_fileLog.IsOpen())
        return true;
    StGKFILESTATE& state = m_aState[GK_FILE_LOG];
    if (!state.bOpened || state.nFailure != GK_FAILURE_NONE)
        return false;
    if (m_fileLog.Open(m_astrOpened[GK_FILE_LOG].c_str(), TF_WRITE | TF_APPEND) != 0) {
        state.nFailure = GK_FAILURE_OPEN;
        return false;
    }
    return true;
}

bool ClGkWriter::HasFailure() const
{
    for (const StGKFILESTATE& state : m_aState) {
        if (state.nFailure != GK_FAILURE_NONE)
            return true;
    }
    return false;
}

// The header lines go through the one-text G_HEADER accessor in comma mode, so
// each is its text alone and CR LF; the mode stays for the error-log entries.
void ClGkWriter::WriteHeaderLines(short kind, const StGKHEADERLINE* lines, int count, const StGKHEADERTAILS& tails)
{
    AttachTo(kind, m_accHeader);
    m_accHeader.SetMode(DELIM_COMMA, QUOTE_NONE);
    StGHEADERREC& rec = m_accHeader.Record();
    for (int i = 0; i < count; ++i) {
        memset(&rec, 0, sizeof rec);
        ComposeLine(rec, lines[i], tails);
        NoteWrite(kind, m_accHeader.Write());
    }
}

// The header block (six lines) and the column-name line of the asset data file.
namespace {

// The tails of the asset data file's header lines for a data set (none: all zero).
struct DataHeaderTails {
    StDATAINFO none;
    char company[sizeof none.szCompanyName + 1];
    StGKHEADERTAILS tails;

    explicit DataHeaderTails(const StDATAINFO* info)
    {
        if (info == nullptr) {
            memset(&none, 0, sizeof none);
            info = &none;
        }
        size_t length = strnlen(info->szCompanyName, sizeof info->szCompanyName);
        memcpy(company, info->szCompanyName, length);
        company[length] = '\0';
        tails = {company, info->cClientKind, info->lPeriodStart, info->lPeriodEnd, 0};
    }
};

}  // namespace

std::string GkDataHeaderText(int index, const StDATAINFO* info)
{
    StGHEADERREC rec;
    memset(&rec, 0, sizeof rec);
    ComposeLine(rec, GK_DATA_HEADER[index], DataHeaderTails(info).tails);
    return rec.szText;
}

int ClGkWriter::WriteDataFileHeader(const StDATAINFO* info)
{
    WriteHeaderLines(GK_FILE_DATA, GK_DATA_HEADER, GK_DATA_HEADER_COUNT, DataHeaderTails(info).tails);

    AttachTo(GK_FILE_DATA, m_accHead);
    m_accHead.SetMode(DELIM_COMMA, QUOTE_NONE);
    GkFillColumnNames(m_accHead.Record());
    NoteWrite(GK_FILE_DATA, m_accHead.Write());
    return 1;
}

long ClGkWriter::WriteAssetRow(const StKOTEISHISANINFO* asset, const StKOTEINENINFO* year,
                               const StKOTEITSUKIINFO* /*months: not read*/, const StIKKATSUINFO* item)
{
    static const StKOTEINENINFO kNoYear = {};
    static const StIKKATSUINFO kNoItem = {};
    if (asset == nullptr)
        return 1;

    AttachTo(GK_FILE_DATA, m_accInfo);
    m_accInfo.SetMode(DELIM_COMMA, QUOTE_NONE);
    if (m_pCheck)
        NotePlace(*asset, asset->deprMethod == DEPR_LUMP_SUM && item ? item->subNumber : "");
    if (asset->deprMethod == DEPR_LUMP_SUM) {
        const StIKKATSUINFO& sub = item ? *item : kNoItem;
        if (!m_rows.ConvertSubItem(*asset, sub))
            return 1;
        ++m_summary.lSubItemRows;
        m_summary.acquisitionCost += sub.subAcquisitionCost.int64;
    } else {
        m_rows.ConvertAsset(*asset, year ? *year : kNoYear);
        ++m_summary.lAssetRows;
        m_summary.acquisitionCost += asset->acquisitionCost.int64;
        m_summary.closingBookValue += asset->closingBookValue.int64;
    }
    m_accInfo.SetMasks(m_rows.Masks());
    NoteWrite(GK_FILE_DATA, m_accInfo.Write());
    return 1;
}

// The row's line: after the header lines and the column-name line, one line
// per row written so far.
void ClGkWriter::NotePlace(const StKOTEISHISANINFO& asset, const char* subNumber)
{
    memcpy(m_szPlaceCode, asset.assetCode, sizeof asset.assetCode);
    m_szPlaceCode[sizeof asset.assetCode] = '\0';
    strncpy(m_szPlaceSub, subNumber, sizeof m_szPlaceSub - 1);
    m_place.lDataLine = GK_DATA_HEADER_COUNT + 1 + m_summary.lAssetRows + m_summary.lSubItemRows + 1;
    m_pCheck->SetPlace(&m_place);
}

// One entry, cut to the 152 bytes of the G_HEADER record and followed by CR LF.
int ClGkWriter::WriteErrorLog(const char* message)
{
    if (!EnsureLogOpen())
        return 1;
    AttachTo(GK_FILE_LOG, m_accHeader);
    // The data file's header set this mode already; set again so that an
    // entry is its text alone whatever ran before.
    m_accHeader.SetMode(DELIM_COMMA, QUOTE_NONE);
    StGHEADERREC& rec = m_accHeader.Record();
    memset(&rec, 0, sizeof rec);
    size_t length = strlen(message);
    size_t keep = length < sizeof rec.szText - 1 ? length : sizeof rec.szText - 1;
    memcpy(rec.szText, message, keep);
    NoteWrite(GK_FILE_LOG, m_accHeader.Write());
    m_bLogEntries = true;
    return 1;
}

// Formats the entry in full (every placeholder's text is bounded by its record
// field, or for a quantity by GK_FIXED2_TEXT_SIZE, so the buffer always holds
// it) and hands it to WriteErrorLog.
void ClGkWriter::FormatLogEntry(int entry, ...)
{
    char message[1024];
    va_list args;
    va_start(args, entry);
    vsnprintf(message, sizeof message, GK_LOG_KINDS[entry].pszFormat, args);
    va_end(args);
    ++m_summary.alEntries[entry];
    WriteErrorLog(message);
}

bool ClGkWriter::IsHalfWidthAlnum(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        bool alnum = (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z');
        if (!alnum)
            return false;
    }
    return true;
}

int ClGkWriter::RegisterAssetCode(const char* code)
{
    return m_listCodes.Register(code);
}

void ClGkWriter::ReserveAssetCodes(long codes)
{
    if (codes > 0)
        m_listCodes.Reserve(static_cast<size_t>(codes));
}

// The seventeen header lines of the asset-type file (a comment block and
// ini-style sections). Without a data set the client-kind lines stay empty.
int ClGkWriter::WriteAssetTypeHeader(const StDATAINFO* info, int32_t date)
{
    if (m_pCheck)
        m_pCheck->SetPlace(nullptr);  // the entries from here on are about no asset row
    const StGKHEADERTAILS tails = {"", info ? info->cClientKind : kNoClientKind, 0, 0, date};
    WriteHeaderLines(GK_FILE_SSC, GK_SSC_HEADER, GK_SSC_HEADER_COUNT, tails);
    return 1;
}

int ClGkWriter::WriteAssetTypeRow(const StSHISANKUBUNINFO* record)
{
    if (record == nullptr)
        return 1;
    AttachTo(GK_FILE_SSC, m_accSsc);
    m_accSsc.SetMode(DELIM_COMMA, QUOTE_NONE);
    StGSSCREC& rec = m_accSsc.Record();
    memset(&rec, 0, sizeof rec);
    if (GkConvertAssetType(*record, rec)) {
        char code[16];
        snprintf(code, sizeof code, "%d", static_cast<int>(record->lTypeCode));
        LogEntry<GK_LOG_SEPARATOR>("資産種類コード", code, "資産種類名");
    }
    NoteWrite(GK_FILE_SSC, m_accSsc.Write());
    return 1;
}
