// The byte-level judgements of the verifier: the encoding of a line, its
// fields as the reader's comma scanner finds them, and the strict forms of a
// number and of a date. Nothing here knows the file layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Offset of the first byte that is not part of a Shift-JIS (code page 932)
// character: a byte 0x80, 0xA0 or 0xFD to 0xFF, or a lead byte without a
// valid second byte. n when every byte is.
size_t Gk13SjisInvalidAt(const char* text, size_t n);

// Valid UTF-8 holding at least one character beyond ASCII: a text saved as
// UTF-8 rather than in Shift-JIS.
bool Gk13LooksLikeUtf8(const char* text, size_t n);

// Whether any byte is beyond ASCII.
bool Gk13HasHighByte(const char* text, size_t n);

// How a line's bytes were saved, and the Shift-JIS they stand for.
enum Gk13Coding {
    GK13_CODING_SJIS = 0,        // Shift-JIS (or ASCII): the bytes are the text
    GK13_CODING_UTF8,            // UTF-8, every character with its Shift-JIS form
    GK13_CODING_LATIN1,          // Shift-JIS read as Latin-1 and saved as UTF-8, given back exactly
    GK13_CODING_NO_SJIS_FORM,    // UTF-8 holding a character Shift-JIS does not have
    GK13_CODING_LATIN1_INEXACT,  // read as Latin-1 and saved as UTF-8, but no exact Shift-JIS behind it
    GK13_CODING_NOT_SJIS,        // bytes that are neither Shift-JIS nor UTF-8
};

struct StGk13Decoded {
    int coding = GK13_CODING_SJIS;
    std::string sjis;        // UTF8, LATIN1: the line in Shift-JIS
    size_t at = 0;           // NOT_SJIS: the first byte that is not part of a character
    uint32_t character = 0;  // NO_SJIS_FORM: the first character Shift-JIS does not have
};

// The lines of one file, judged in their order. A spreadsheet that opens a
// Shift-JIS file as Windows-1252 (Latin-1) and saves it as UTF-8 turns each
// byte beyond ASCII into a character of its own; the bytes come back exactly
// when each character stands for one Windows-1252 or Latin-1 byte and those
// bytes are valid Shift-JIS. A line of Latin-1 letters could be either
// save, so the file's first line in UTF-8 (a header line: Japanese in every
// export) decides: the file was read as Latin-1 when each of that line's
// characters stands for a byte, or marks one the reader could not read.
// Later lines are taken the same way.
class ClGk13Coding {
public:
    // One line, after a byte-order mark.
    void Decode(const char* text, size_t n, StGk13Decoded* out);

private:
    int m_nFile = -1;  // GK13_CODING_UTF8 or GK13_CODING_LATIN1 once a line in UTF-8 was seen
};

// "U+20BB7": a character's code for a message.
std::string Gk13CharacterCode(uint32_t character);

// One field of a line. A field that opens with a double quote or an
// apostrophe is quoted, as the reader takes it: it runs to the same quote
// again (a doubled one inside is taken as one quote character, as a
// spreadsheet writes it), and text is its content between the quotes.
struct StGk13Field {
    const char* text;
    uint32_t length;
    bool quoted;
    bool unclosed;  // quoted, and the line ends before the closing quote
    bool trailing;  // quoted, and more than blanks follow the closing quote
};

// A field's text shown in quotes for a message (Gk13Shown).
std::string Gk13Quoted(const StGk13Field& f);
// Whether two fields hold the same bytes.
bool Gk13SameText(const StGk13Field& a, const StGk13Field& b);

// Splits a line at its commas; stores at most `room` fields and answers how
// many the line has (and, when asked, how many of them are quoted).
size_t Gk13SplitFields(const char* line, size_t length, StGk13Field* fields, size_t room, size_t* quoted = nullptr);

enum Gk13NumberForm {
    GK13_NUMBER_OK = 0,
    GK13_NUMBER_MALFORMED = 1,  // not: an optional minus, digits, an optional point and digits
    GK13_NUMBER_DECIMALS = 2,   // more decimals than allowed
    GK13_NUMBER_RANGE = 3,      // beyond what ten-thousandths in 64 bits hold
};

// Reads the strict form of a number with at most `decimals` decimals (0: no
// point at all) into ten-thousandths.
int Gk13ParseNumber(const char* text, size_t n, int decimals, int64_t* tenThousandths);

// A number of ten-thousandths in the form the writer gives a number item:
// an optional minus, the whole digits without leading zeros, and, when
// `decimals` is above 0, a point and exactly that many decimals (those
// beyond are dropped, as the writer drops them).
std::string Gk13FormatNumber(int64_t tenThousandths, int decimals);

// Shift-JIS bytes as UTF-8 for a message: cut after `room` bytes at a
// character boundary (with "…"), control characters as \t, \r or \xHH, and
// a byte that is not part of a valid character as \xHH.
std::string Gk13Shown(const char* text, size_t n, size_t room = 60);
