// The columns of a report-view list in a dialog, from a table: titles, widths
// in dialog units (so the columns grow with the font and the DPI) and formats.
#pragma once

#include <windows.h>

struct StLISTCOLUMN {
    const char* pszTitle;
    int nWidth;  // dialog units
    int nFormat;
};

// Inserts the columns into list, converting each width with dialog's units.
void GkInsertListColumns(HWND dialog, HWND list, const StLISTCOLUMN* columns, int count);
