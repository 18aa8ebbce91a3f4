// The header lines of the asset data file (six) and of the asset-type file
// syurui.SSC (seventeen): one table each, from which the writer composes the
// lines and by which a written file is checked again. A line is its text
// alone, or a fixed text followed by a part of the data set (GkHeaderTail).
#pragma once

#include <cstring>

#include "export/GkFormats.h"

enum GkHeaderTail {
    GK_TAIL_NONE = 0,          // the text is the whole line
    GK_TAIL_COMPANY = 1,       // the company name follows the text
    GK_TAIL_CLIENT_KIND = 2,   // the line is pszCorporate, pszIndividual or empty, by the client kind
    GK_TAIL_PERIOD_START = 3,  // the first day of the business year follows, as a decimal number
    GK_TAIL_PERIOD_END = 4,    // its last day, the same way
    GK_TAIL_DATE = 5,          // the export's date follows as year/month/day, without leading zeros
};

struct StGKHEADERLINE {
    const char* pszText;
    int nTail;                  // GkHeaderTail
    const char* pszCorporate;   // GK_TAIL_CLIENT_KIND: the line of a corporation
    const char* pszIndividual;  // GK_TAIL_CLIENT_KIND: the line of an individual
};

enum {
    GK_DATA_HEADER_COUNT = 6,
    GK_SSC_HEADER_COUNT = 17,
};

// Client kinds 0 and 1 are corporations, 3 and 4 individuals; any other kind
// is neither, and its client-kind lines stay empty.
inline bool GkIsCorporate(unsigned char kind)
{
    return kind == 0 || kind == 1;
}

inline bool GkIsIndividual(unsigned char kind)
{
    return kind == 3 || kind == 4;
}

// The line a GK_TAIL_CLIENT_KIND entry gives for a client kind.
inline const char* GkClientKindLine(const StGKHEADERLINE& line, unsigned char kind)
{
    return GkIsCorporate(kind) ? line.pszCorporate : GkIsIndividual(kind) ? line.pszIndividual : "";
}

inline constexpr StGKHEADERLINE GK_DATA_HEADER[GK_DATA_HEADER_COUNT] = {
    {"バージョン=17. 0. 0. 0(FILEVERSION=1.7)", GK_TAIL_NONE, nullptr, nullptr},
    {"顧問先コード=", GK_TAIL_NONE, nullptr, nullptr},
    {"顧問先名称=", GK_TAIL_COMPANY, nullptr, nullptr},
    {"", GK_TAIL_CLIENT_KIND, "法人個人区分=法人", "法人個人区分=個人"},
    {"事業年度開始日=", GK_TAIL_PERIOD_START, nullptr, nullptr},
    {"事業年度終了日=", GK_TAIL_PERIOD_END, nullptr, nullptr},
};

// The record of the column-name line: each G_HEAD field holds its text of
// G_HEAD_TEXTS (the line is that record written through a G_HEAD accessor).
inline void GkFillColumnNames(StGHEADREC& rec)
{
    memset(&rec, 0, sizeof rec);
    for (int i = 0; i < G_HEAD_COUNT; ++i)
        GkPutField(rec.abField, G_HEAD[i], G_HEAD_TEXTS[i], strlen(G_HEAD_TEXTS[i]));
}

// A comment block, then ini-style sections; the rows follow the last one.
inline constexpr const char GK_SSC_SEPARATOR_LINE[] =
    ";/////////////////////////////////////////////////////////////////////////////////////////////";
static_assert(sizeof GK_SSC_SEPARATOR_LINE == 95, "a semicolon and 93 slashes");

inline constexpr StGKHEADERLINE GK_SSC_HEADER[GK_SSC_HEADER_COUNT] = {
    {GK_SSC_SEPARATOR_LINE, GK_TAIL_NONE, nullptr, nullptr},
    {";減価償却 資産種類ファイル", GK_TAIL_NONE, nullptr, nullptr},
    {"", GK_TAIL_CLIENT_KIND, ";顧問先\t\t：[0004 法人関与先]", ";顧問先\t\t：[0004 個人関与先]"},
    {";日付\t\t：", GK_TAIL_DATE, nullptr, nullptr},
    {";備考\t\t：", GK_TAIL_NONE, nullptr, nullptr},
    {";", GK_TAIL_NONE, nullptr, nullptr},
    {GK_SSC_SEPARATOR_LINE, GK_TAIL_NONE, nullptr, nullptr},
    {"", GK_TAIL_NONE, nullptr, nullptr},
    {"[Commonlnf]", GK_TAIL_NONE, nullptr, nullptr},
    {"SisanSyuruiCDKetasuu=2", GK_TAIL_NONE, nullptr, nullptr},
    {"", GK_TAIL_CLIENT_KIND, "HoujinKojinKubun=1", "HoujinKojinKubun=2"},
    {"Version=17. 0. 0. 0(FILEVERSION=1.1)", GK_TAIL_NONE, nullptr, nullptr},
    {"", GK_TAIL_NONE, nullptr, nullptr},
    {"[Datalnf]", GK_TAIL_NONE, nullptr, nullptr},
    {"SisanSyurui=1", GK_TAIL_NONE, nullptr, nullptr},
    {"", GK_TAIL_NONE, nullptr, nullptr},
    {"[SisanSyurui]", GK_TAIL_NONE, nullptr, nullptr},
};
