// The recogniser of the export's files after a spreadsheet's save; see GkSavedFile.h.
#include "export/GkSavedFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "binding/SjisText.h"
#include "export/GkFileHeaders.h"
#include "export/GkFormats.h"
#include "export/GkSavedLine.h"

namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kGetaMark[] = "〓";  // stands for a character Shift-JIS lacks

// A text of the layout in both encodings a spreadsheet saves in.
struct Forms {
    std::string sjis, utf8;
};

Forms FormsOf(const char* sjis)
{
    Forms forms = {sjis, std::string()};
    if (!SjisToUtf8(forms.sjis, &forms.utf8))
        forms.utf8 = forms.sjis;
    return forms;
}

const Forms& TextOf(int which)
{
    static const Forms kTexts[] = {
        FormsOf(GK_SSC_SEPARATOR_LINE),     FormsOf(GK_DATA_HEADER[0].pszText), FormsOf(G_HEAD_TEXTS[0]),
        FormsOf(GK_DATA_HEADER[1].pszText), FormsOf(GK_DATA_HEADER[2].pszText),
    };
    return kTexts[which];
}

enum { SEPARATOR, VERSION, COLUMN_NAMES, CLIENT_CODE, COMPANY };

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

struct HeadLine {
    std::string text;  // without its line end: every CR before the LF goes
    bool whole;        // its LF is in the head
};

std::vector<HeadLine> LinesOf(const char* head, size_t length, size_t most)
{
    std::vector<HeadLine> lines;
    size_t start = 0;
    while (lines.size() < most && start < length) {
        const char* lf = static_cast<const char*>(memchr(head + start, '\n', length - start));
        size_t end = lf ? static_cast<size_t>(lf - head) : length;
        size_t cut = end;
        while (cut > start && head[cut - 1] == '\r')
            --cut;
        lines.push_back({std::string(head + start, cut - start), lf != nullptr});
        start = end + 1;
    }
    return lines;
}

// The length of the UTF-8 sequence a byte opens (1 for a byte that opens none).
size_t SequenceLength(unsigned char lead)
{
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
}

// UTF-8 as Shift-JIS; a character Shift-JIS lacks (or a byte that is no
// UTF-8) becomes the geta mark, and *exact false.
std::string SjisOf(const std::string& utf8, bool* exact)
{
    std::string sjis;
    if (Utf8ToSjis(utf8, &sjis))
        return sjis;
    *exact = false;
    sjis.clear();
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string one;
        sjis += Utf8ToSjis(utf8.substr(i, n), &one) ? one : std::string(kGetaMark);
        i += n;
    }
    return sjis;
}

}  // namespace

StGKSAVEDFILE GkRecogniseSaved(const char* head, size_t length)
{
    StGKSAVEDFILE file;
    if (length >= 3 && memcmp(head, kUtf8Mark, 3) == 0) {
        head += 3;
        length -= 3;
    }
    const std::vector<HeadLine> lines = LinesOf(head, length, 3);
    if (lines.empty())
        return file;
    // A line in quotes may be cut by the head before its closing quote.
    std::string first = lines[0].text;
    if (!first.empty() && first[0] == '"')
        first.erase(0, 1);
    if (StartsWith(first, TextOf(SEPARATOR).sjis)) {
        file.nKind = GK_SAVED_TYPES;
        return file;
    }
    for (int text : {VERSION, COLUMN_NAMES}) {
        if (StartsWith(first, TextOf(text).sjis) || StartsWith(first, TextOf(text).utf8)) {
            file.nKind = GK_SAVED_DATA;
            file.bUtf8 = !StartsWith(first, TextOf(text).sjis);
        }
    }
    if (file.nKind != GK_SAVED_DATA || lines.size() < 3 || !lines[2].whole)
        return file;
    std::string plain[3];
    for (int i = 0; i < 3; ++i)
        plain[i] = GkPlainSavedLine(lines[i].text.data(), lines[i].text.size()).strText;
    auto form = [&file](int text) -> const std::string& { return file.bUtf8 ? TextOf(text).utf8 : TextOf(text).sjis; };
    if (plain[0] != form(VERSION) || !StartsWith(plain[1], form(CLIENT_CODE)) || !StartsWith(plain[2], form(COMPANY)))
        return file;
    file.bNamesCompany = true;
    std::string code = plain[1].substr(form(CLIENT_CODE).size());
    std::string company = plain[2].substr(form(COMPANY).size());
    bool codeExact = true;
    file.strDataID = file.bUtf8 ? SjisOf(code, &codeExact) : code;
    file.strCompany = file.bUtf8 ? SjisOf(company, &file.bCompanyExact) : company;
    return file;
}

bool GkRecogniseSavedFile(const std::string& path, StGKSAVEDFILE* out)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    char head[GK_SAVED_HEAD_BYTES];
    const size_t n = fread(head, 1, sizeof head, f);
    fclose(f);
    *out = GkRecogniseSaved(head, n);
    return true;
}
