// Arbitrary bytes in the source records: the conversion never crashes, never
// reads or writes beyond a record (checked by the sanitizers in a
// -DGK_SANITIZE=ON build), and every row it writes is one line of exactly 143
// fields (an asset-type row: 16), whatever the texts hold. Arbitrary bytes in
// a file to verify: the same for gk13-verify's reading of it.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <random>

#include "tests/export/gk_test_support.h"
#include "tools/gk13-verify/Gk13VerifyFile.h"
#include "tools/gk13-verify/Gk13VerifyLines.h"
#include "tools/gk13-verify/Gk13VerifyReport.h"

namespace {

template <class T>
void Scramble(T& record, std::mt19937& random)
{
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(random());
}

// Makes some fields likely values, so the branches behind them are reached.
void Steer(StKOTEISHISANINFO& a, std::mt19937& random)
{
    switch (random() % 4) {
    case 0:
        a.deprMethod = static_cast<int16_t>(random() % 10);
        break;
    case 1:
        a.deprMethod = 4;
        break;
    default:
        break;
    }
    if (random() % 2)
        a.assetTypeCode = static_cast<int32_t>(random() % 14) - 1;
    if (random() % 2)
        a.disposalKind = static_cast<int16_t>(4 + random() % 2);
    if (random() % 3 == 0)
        a.deprMonthsEntered = 1;
    if (random() % 3 == 0) {
        const char* quantities[] = {"1e300", "nan", "-inf", "0x1p99", "1,2,3", "99.995", "  7", "1e-300"};
        strcpy(a.quantityText, quantities[random() % 8]);
    }
}

std::vector<std::string> Lines(const std::string& bytes, size_t skip)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, at - start));
        start = at + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "the file ends in CR LF";
    if (lines.size() < skip)
        return {};
    return std::vector<std::string>(lines.begin() + static_cast<long>(skip), lines.end());
}

void ExpectFields(const std::vector<std::string>& rows, size_t fields)
{
    for (const std::string& row : rows) {
        ASSERT_EQ(static_cast<size_t>(std::count(row.begin(), row.end(), ',')), fields - 1) << row;
        ASSERT_EQ(row.find_first_of("\r\n"), std::string::npos) << row;
    }
}

TEST(RandomInput, RowsStayWithinTheirRecordsAndTheirColumns)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        ScratchDir dir;
        std::string path = dir.File("assets.csv");
        long rows = 0;
        {
            ClGkWriter writer;
            writer.OpenFile(GK_FILE_LOG, path.c_str());
            writer.OpenFile(GK_FILE_DATA, path.c_str());
            StDATAINFO info;
            Scramble(info, random);
            writer.WriteDataFileHeader(&info);
            for (int i = 0; i < 2500; ++i) {
                StKOTEISHISANINFO asset;
                StKOTEINENINFO year;
                StKOTEITSUKIINFO months;
                StIKKATSUINFO item;
                Scramble(asset, random);
                Scramble(year, random);
                Scramble(months, random);
                Scramble(item, random);
                Steer(asset, random);
                if (random() % 2)
                    snprintf(item.subNumber, sizeof item.subNumber, "%u", static_cast<unsigned>(random() % 120));
                writer.WriteAssetRow(&asset, &year, &months, &item);
            }
            writer.CloseFile(GK_FILE_DATA);
            writer.CloseFile(GK_FILE_LOG);
            writer.OpenFile(GK_FILE_SSC, path.c_str());
            writer.WriteAssetTypeHeader(&info, 20240101);
            for (int i = 0; i < 500; ++i) {
                StSHISANKUBUNINFO type;
                Scramble(type, random);
                if (random() % 2)
                    type.lTypeCode = static_cast<int32_t>(random() % 13);
                writer.WriteAssetTypeRow(&type);
            }
            writer.CloseFile(GK_FILE_SSC);
            writer.CloseFile(GK_FILE_LOG);
            EXPECT_FALSE(writer.HasFailure());
            rows = writer.GetSummary().lAssetRows + writer.GetSummary().lSubItemRows;
        }
        // The header block may hold stray line breaks from the company name;
        // the rows are counted from the end.
        std::vector<std::string> data = Lines(ReadBytes(path), 0);
        ASSERT_GE(data.size(), static_cast<size_t>(rows));
        ExpectFields(std::vector<std::string>(data.end() - rows, data.end()), 143);
        std::vector<std::string> types = Lines(ReadBytes(dir.File("syurui.SSC")), 17);
        ASSERT_EQ(types.size(), 500u);
        ExpectFields(types, 16);
    }
}

}  // namespace

// The verifier's reading over what the export writes and over damaged bytes:
// it never reads or writes beyond its buffers, a sound file stays sound, a
// NUL is said once, and it never counts more rows than the file has lines.
namespace {

struct VerifyOutcome {
    long rows;
    long total;
    long binary;
};

VerifyOutcome VerifyBytes(const std::string& bytes, int kind, size_t chunk, FILE* out)
{
    ClGk13Report report(out, "f");
    ClGk13FileCheck check(report, kind);
    ClGk13MemorySource source(bytes.data(), bytes.size());
    ClGk13Lines lines(source, chunk, GK13_KEEP);
    check.Run(lines);
    return {check.Rows(), report.Total(), report.Count(GK13_P_BINARY)};
}

TEST(RandomInput, TheVerifierTakesAnyBytes)
{
    std::mt19937 random(29);
    ScratchDir dir;
    FILE* out = fopen(dir.File("report.txt").c_str(), "wb");
    ASSERT_NE(out, nullptr);

    // A sound export of a few assets, written the export's way.
    FixtureRule rule;
    for (int i = 0; i < 12; ++i) {
        FixtureAsset a = NewAsset(std::to_string(100 + i), 1 + i % 8);
        a.asset.assetTypeCode = 1 + i % 11;
        a.asset.acquisitionDate = 20200101 + i;
        a.asset.acquisitionCost = Yen(1000 * (i + 1));
        if (a.asset.deprMethod == 4)
            a.items.push_back(NewItem("item", 500, 100));
        rule.assets.push_back(a);
    }
    rule.types.push_back(NewType(5, "備品", 5, 0));
    const std::string path = dir.File("assets.csv");
    {
        ClGkWriter writer;
        RunSteps(writer, rule, NewDataInfo("社", 0), path, 20240101);
    }
    const std::string files[2] = {ReadBytes(path), ReadBytes(dir.File("syurui.SSC"))};
    const int kinds[2] = {GK13_FILE_ASSETS, GK13_FILE_TYPES};
    for (int k = 0; k < 2; ++k) {
        VerifyOutcome sound = VerifyBytes(files[k], kinds[k], GK13_KEEP + 1, out);
        EXPECT_EQ(sound.total, 0) << k;
        EXPECT_EQ(sound.rows, k == 0 ? 12 : 1);
    }

    const char pieces[] = {',', '"', '\'', '\r', '\n', '\0', '\x81', '\xFF', '-', '.', '0', 'E', ' ', ';'};
    for (int round = 0; round < 3000; ++round) {
        const int k = static_cast<int>(random() % 2);
        std::string bytes = files[k];
        const int damage = static_cast<int>(random() % 4);
        if (damage == 0) {
            bytes.insert(random() % (bytes.size() + 1), 1, '\0');
        } else if (damage == 1) {
            for (int n = static_cast<int>(random() % 30); n >= 0; --n)
                bytes[random() % bytes.size()] = pieces[random() % sizeof pieces];
        } else if (damage == 2) {
            bytes.erase(random() % bytes.size(), random() % 400);
        } else {
            bytes.assign(random() % 3000, '\0');
            for (char& c : bytes)
                c = random() % 3 ? pieces[random() % sizeof pieces] : static_cast<char>(random());
        }
        const int kind = random() % 8 ? kinds[k] : kinds[1 - k];
        VerifyOutcome outcome = VerifyBytes(bytes, kind, GK13_KEEP + 1 + random() % 5000, out);
        const long lines = static_cast<long>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        ASSERT_LE(outcome.rows, lines) << round;
        ASSERT_LE(outcome.binary, 1) << round;
        // (Read as the other kind, the file may be refused before the NUL.)
        if (damage == 0 && kind == kinds[k]) {
            ASSERT_EQ(outcome.binary, 1) << round;
        }
    }
    fclose(out);
}

}  // namespace
