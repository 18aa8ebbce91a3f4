// Where the tools' UTF-8 lines meet the console: the one place they are
// converted to the encoding of the stream they are printed to.
//
// 1. A stream prints UTF-8 unless Gk13UseConsoleEncoding has set its code
//    page; in-process callers (the tests) hand FILE* streams and read UTF-8.
// 2. Gk13UseConsoleEncoding (each tool's main) sets stdout's and stderr's:
//    on Windows a console's output code page (932: Shift-JIS, 65001: UTF-8),
//    and for a stream redirected to a file or pipe the ANSI code page, as
//    Windows console programs print; natively UTF-8.
// 3. A character the code page cannot show is printed as '?'; Shift-JIS is
//    made by the same converter as the program's texts (binding/SjisText.h),
//    so a log entry printed on a Japanese desk has the log's own bytes.
#pragma once

#include <cstdio>
#include <string>

enum { GK13_CP_SHIFT_JIS = 932, GK13_CP_UTF8 = 65001 };

// The code page the tools print stream in on this system (see 2.).
unsigned Gk13ConsoleCodePage(FILE* stream);
// Sets stdout's and stderr's code pages to their Gk13ConsoleCodePage.
void Gk13UseConsoleEncoding();
// Sets one stream's code page; GK13_CP_UTF8 prints it as it is.
void Gk13SetStreamCodePage(FILE* stream, unsigned codePage);

// utf8 in codePage: UTF-8 as it is, Shift-JIS by our converter, any other
// only on Windows (natively: as it is).
std::string Gk13Encode(const std::string& utf8, unsigned codePage);

// Prints a UTF-8 text on stream in the stream's code page.
void Gk13Put(FILE* stream, const std::string& utf8);
