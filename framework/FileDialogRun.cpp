// The programs' file dialog; see FileDialog.h. Alone in its file, so that a
// test program's own definition takes its place.
#include "framework/FileDialog.h"

BOOL GkRunFileDialog(OPENFILENAMEA* ofn, BOOL openFileDialog)
{
    return openFileDialog ? GetOpenFileNameA(ofn) : GetSaveFileNameA(ofn);
}
