// The one application object of the program, constructed before the entry,
// and where the library's own message boxes go.
#include <windows.h>

#include <string>

#include "app/ExportApp.h"
#include "binding/PelkLink.h"
#include "export/GkReasonText.h"
#include "framework/MessageBox.h"

CExportApp theApp;

namespace {

// The library's message boxes end in its reason, plain English ("the file
// does not exist"); the program shows that line in Japanese, as it does the
// reasons in its own failure messages. Its other lines stay as they are.
int ShowLibraryMessage(void* owner, const char* text, const char* caption, unsigned int flags)
{
    const std::string original = text ? text : "";
    std::string shown;
    size_t start = 0;
    for (;;) {
        size_t end = original.find('\n', start);
        shown += GkReasonText(original.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        shown += '\n';
        start = end + 1;
    }
    return GkMessageBox(static_cast<HWND>(owner), shown.c_str(), caption, flags);
}

const bool kLibraryMessagesShown = (ClPelkConnect::SetMessageHook(ShowLibraryMessage), true);

}  // namespace
