// The columns of a report-view list; see ListColumns.h.
#include "dialog/ListColumns.h"

#include <commctrl.h>

void GkInsertListColumns(HWND dialog, HWND list, const StLISTCOLUMN* columns, int count)
{
    // Each column is inserted at its own index, so the list shows them in the table's order.
    for (int column = 0; column < count; ++column) {
        // The width rides in the rectangle's right edge so that MapDialogRect turns dialog units
        // into pixels for this dialog's font.
        RECT width = {0, 0, columns[column].nWidth, 0};
        MapDialogRect(dialog, &width);
        LVCOLUMNA lvc = {};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        lvc.fmt = columns[column].nFormat;
        lvc.cx = width.right;
        lvc.pszText = const_cast<char*>(columns[column].pszTitle);
        ::SendMessageA(list, LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&lvc));
    }
}
