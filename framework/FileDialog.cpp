/*
 * Prepares the OPENFILENAMEA that GkRunFileDialog shows. m_ofn points into the object's own
 * filter, extension and name buffers, so these must stay unchanged until DoModal returns.
 */
#include "framework/FileDialog.h"

#include <commdlg.h>

#include <cstring>

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog)
{
    std::memset(&m_ofn, 0, sizeof m_ofn);
    std::memset(m_szFileName, 0, sizeof m_szFileName);
    if (fileName) {
        // At most MAX_PATH-1 bytes are copied, so the zeroing above keeps a terminator.
        std::strncpy(m_szFileName, fileName, sizeof m_szFileName - 1);
    }
    if (defaultExt)
        m_strDefExt = defaultExt;
    if (filter) {
        m_strFilter = filter;
        for (char& c : m_strFilter)
            if (c == '|')
                c = '\0';
        // The list must end in two NULs: "Text|*.x||" becomes Text, NUL, *.x, NUL, NUL, and then
        // gets this one added.
        m_strFilter.push_back('\0');
    }
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.lpstrFile = m_szFileName;
    // For the ANSI structure this size counts bytes.
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrDefExt = defaultExt ? m_strDefExt.c_str() : nullptr;
    m_ofn.lpstrFilter = filter ? m_strFilter.c_str() : nullptr;
    m_ofn.Flags = flags;
}

INT_PTR CFileDialog::DoModal()
{
    return GkRunFileDialog(&m_ofn, m_bOpenFileDialog) ? IDOK : IDCANCEL;
}
