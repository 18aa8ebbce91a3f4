// dpi_probe EXPECTED_DPI: looks at the export-conditions dialog that a
// running program shows (found by its caption) from outside, as a user's
// screen would, and answers 0 when
//   1. the dialog runs per-monitor DPI aware, so the system never stretches
//      it as a bitmap, and its DPI is EXPECTED_DPI;
//   2. every control lies inside the dialog's client area;
//   3. no two controls overlap, except controls inside the group box that
//      frames them;
//   4. every label's and button's text fits its control in the dialog's font
//      (the template's font at EXPECTED_DPI).
// It prints the client size and every control's rectangle (for the test's
// log and its comparison of scales), and one line per fault; answers 1 with
// faults, 2 when there is no dialog.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kCaption[] = "減価償却 - 集計条件";
const char kFontFace[] = "ＭＳ Ｐゴシック";
const int kFontPoints = 9;

struct Control {
    HWND hwnd;
    int id;
    std::string className;
    std::string text;  // without the '&' of mnemonics
    LONG style;
    RECT rect;  // screen coordinates
};

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT common;
    return IntersectRect(&common, &a, &b) != 0;
}

bool IsGroupBox(const Control& c)
{
    return c.className == "Button" && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM param)
{
    auto* controls = reinterpret_cast<std::vector<Control>*>(param);
    Control c{};
    c.hwnd = hwnd;
    c.id = GetDlgCtrlID(hwnd);
    char buffer[256] = {};
    GetClassNameA(hwnd, buffer, sizeof buffer);
    c.className = buffer;
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    // No Shift-JIS byte of a two-byte character is '&' (trail bytes start at 0x40).
    for (const char* p = buffer; *p; ++p) {
        if (*p == '&' && p[1] != '\0')
            ++p;
        c.text.push_back(*p);
    }
    c.style = GetWindowLongA(hwnd, GWL_STYLE);
    GetWindowRect(hwnd, &c.rect);
    controls->push_back(c);
    return TRUE;
}

// The room a control leaves its text: a button's frame and the box's edges.
int TextRoom(const Control& c, int dpi)
{
    int width = c.rect.right - c.rect.left;
    if (c.className == "Button")
        return width - MulDiv(IsGroupBox(c) ? 16 : 6, dpi, 96);
    return width;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const int dpi = std::atoi(argv[1]);
    // Physical pixels, as the dialog itself sees them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

    HWND dialog = FindWindowA("#32770", kCaption);
    if (!dialog) {
        std::printf("no dialog\n");
        return 2;
    }
    int faults = 0;
    auto fault = [&faults](const std::string& what) {
        std::printf("FAULT: %s\n", what.c_str());
        ++faults;
    };

    // Wine tells per-monitor awareness, not its version; the manifest test
    // checks that version 2 is the one declared.
    DPI_AWARENESS awareness = GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(dialog));
    std::printf("awareness %d\n", static_cast<int>(awareness));
    if (awareness != DPI_AWARENESS_PER_MONITOR_AWARE)
        fault("the dialog is not per-monitor DPI aware");
    UINT windowDpi = GetDpiForWindow(dialog);
    std::printf("window dpi %u\n", windowDpi);
    if (static_cast<int>(windowDpi) != dpi)
        fault("the dialog runs at " + std::to_string(windowDpi) + " DPI");

    RECT client;
    GetClientRect(dialog, &client);
    MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::printf("client %ldx%ld\n", client.right - client.left, client.bottom - client.top);

    std::vector<Control> controls;
    EnumChildWindows(dialog, Collect, reinterpret_cast<LPARAM>(&controls));
    if (controls.size() < 2)
        fault("the dialog has no controls");

    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(kFontPoints, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, kFontFace);
    HGDIOBJ old = SelectObject(dc, font);

    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        std::string name = c.className + " " + std::to_string(c.id);
        std::printf("%s at %ld,%ld size %ldx%ld\n", name.c_str(), c.rect.left - client.left, c.rect.top - client.top,
                    c.rect.right - c.rect.left, c.rect.bottom - c.rect.top);
        if (!Inside(c.rect, client))
            fault(name + " reaches outside the client area");
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Control& d = controls[j];
            bool framed = (IsGroupBox(c) && Inside(d.rect, c.rect)) || (IsGroupBox(d) && Inside(c.rect, d.rect));
            if (!framed && Overlap(c.rect, d.rect))
                fault(name + " overlaps " + d.className + " " + std::to_string(d.id));
        }
        if ((c.className == "Static" || c.className == "Button") && !c.text.empty()) {
            SIZE extent{};
            GetTextExtentPoint32A(dc, c.text.data(), static_cast<int>(c.text.size()), &extent);
            if (extent.cx > TextRoom(c, dpi) || extent.cy > c.rect.bottom - c.rect.top)
                fault(name + " clips its text (" + std::to_string(extent.cx) + "x" + std::to_string(extent.cy) +
                      " pixels)");
        }
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return faults ? 1 : 0;
}
