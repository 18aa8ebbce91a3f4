// The header block (six lines, composed from GK_DATA_HEADER) and the
// column-name line of the asset data file.
//
// The header lines go through the one-text G_HEADER accessor, whose comma mode
// set here stays for the error-log entries and the asset-type header written
// with it later; each line is built inside the 153-byte record, so it keeps at
// most its first 152 bytes.
#include <cstdio>
#include <cstring>

#include "export/GkFileHeaders.h"
#include "export/GkWriter.h"

namespace {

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

}  // namespace

int ClGkWriter::WriteDataFileHeader(const StDATAINFO* info)
{
    StDATAINFO none;
    if (info == nullptr) {
        memset(&none, 0, sizeof none);
        info = &none;
    }
    char company[sizeof info->szCompanyName + 1];
    size_t length = strnlen(info->szCompanyName, sizeof info->szCompanyName);
    memcpy(company, info->szCompanyName, length);
    company[length] = '\0';

    AttachTo(GK_FILE_DATA, m_accHeader);
    m_accHeader.SetMode(DELIM_COMMA, QUOTE_NONE);
    StGHEADERREC& rec = m_accHeader.Record();
    for (const StGKHEADERLINE& line : GK_DATA_HEADER) {
        memset(&rec, 0, sizeof rec);
        // snprintf keeps the line within the record, NUL included.
        switch (line.nTail) {
        case GK_TAIL_COMPANY:
            Compose(rec, line.pszText, company);
            break;
        case GK_TAIL_CLIENT_KIND:
            snprintf(rec.szText, sizeof rec.szText, "%s", GkClientKindLine(line, info->cClientKind));
            break;
        case GK_TAIL_PERIOD_START:
        case GK_TAIL_PERIOD_END:
            snprintf(rec.szText, sizeof rec.szText, "%s%d", line.pszText,
                     static_cast<int>(line.nTail == GK_TAIL_PERIOD_START ? info->lPeriodStart : info->lPeriodEnd));
            break;
        default:
            snprintf(rec.szText, sizeof rec.szText, "%s", line.pszText);
            break;
        }
        NoteWrite(GK_FILE_DATA, m_accHeader.Write());
    }

    AttachTo(GK_FILE_DATA, m_accHead);
    m_accHead.SetMode(DELIM_COMMA, QUOTE_NONE);
    GkFillColumnNames(m_accHead.Record());
    NoteWrite(GK_FILE_DATA, m_accHead.Write());
    return 1;
}
