// Every built program and command-line tool carries its application
// manifest, read back the way the system reads it when the program starts:
// as an activation context made from resource 1 of the file. The programs
// declare the version 6 common controls, asInvoker, Windows 10/11 and
// per-monitor (version 2) DPI awareness with the system-wide fallback; the
// tools asInvoker and Windows 10/11 only, and no process code page, so that
// the bytes they print stay theirs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Built {
    const char* path;  // as the build tree names it
    bool program;      // an edition's program, not a tool
};

void PrintTo(const Built& built, std::ostream* out)
{
    *out << built.path;
}

const Built kBuilt[] = {
    {GK_EXE_ALDER, true},        {GK_EXE_BIRCH, true},        {GK_EXE_CEDAR, true},
    {GK_EXE_PELK_LEDGER, false}, {GK_EXE_GK13_EXPORT, false}, {GK_EXE_GK13_VERIFY, false},
};

const wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
const wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
const wchar_t kSettings2019[] = L"http://schemas.microsoft.com/SMI/2019/WindowsSettings";
// supportedOS of Windows 10 and 11.
const GUID kWindows10 = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};

// A Unix path of the build tree as Wine's drive Z: shows it.
std::wstring WindowsPath(const char* path)
{
    std::wstring result = L"Z:";
    for (const char* p = path; *p; ++p)
        result.push_back(*p == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return result;
}

class Manifest {
public:
    explicit Manifest(const char* path) : m_path(WindowsPath(path))
    {
        ACTCTXW request = {};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = m_path.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        m_context = CreateActCtxW(&request);
    }
    ~Manifest()
    {
        if (valid())
            ReleaseActCtx(m_context);
    }
    bool valid() const { return m_context != INVALID_HANDLE_VALUE; }

    // A windowsSettings value; "(none)" when the manifest has none.
    std::wstring Setting(const wchar_t* ns, const wchar_t* name) const
    {
        wchar_t buffer[256] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, m_context, ns, name, buffer, 255, &written))
            return L"(none)";
        return buffer;
    }

    std::vector<unsigned char> Query(ULONG what, void* subject = nullptr) const
    {
        SIZE_T needed = 0;
        QueryActCtxW(0, m_context, subject, what, nullptr, 0, &needed);
        std::vector<unsigned char> buffer(needed);
        if (needed == 0 || !QueryActCtxW(0, m_context, subject, what, buffer.data(), needed, &needed))
            buffer.clear();
        return buffer;
    }

    ACTCTX_REQUESTED_RUN_LEVEL RunLevel() const
    {
        std::vector<unsigned char> info = Query(RunlevelInformationInActivationContext);
        if (info.size() < sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION))
            return ACTCTX_RUN_LEVEL_UNSPECIFIED;
        return reinterpret_cast<const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION*>(info.data())->RunLevel;
    }

    // The supportedOS ids, as raw bytes: the element's layout differs between
    // header versions, the GUID's bytes do not.
    bool SupportsOs(const GUID& id) const
    {
        std::vector<unsigned char> info = Query(CompatibilityInformationInActivationContext);
        for (size_t at = 0; at + sizeof id <= info.size(); ++at)
            if (std::memcmp(info.data() + at, &id, sizeof id) == 0)
                return true;
        return false;
    }

    // The names of the assemblies the manifest depends on (index 1 is the
    // program itself).
    std::vector<std::wstring> Dependencies() const
    {
        std::vector<std::wstring> names;
        std::vector<unsigned char> detail = Query(ActivationContextDetailedInformation);
        if (detail.size() < sizeof(ACTIVATION_CONTEXT_DETAILED_INFORMATION))
            return names;
        DWORD count = reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(detail.data())->ulAssemblyCount;
        for (DWORD index = 2; index <= count; ++index) {
            std::vector<unsigned char> assembly = Query(AssemblyDetailedInformationInActivationContext, &index);
            if (assembly.size() < sizeof(ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION))
                continue;
            auto* info = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(assembly.data());
            names.push_back(info->lpAssemblyEncodedAssemblyIdentity ? info->lpAssemblyEncodedAssemblyIdentity : L"");
        }
        return names;
    }

private:
    std::wstring m_path;
    HANDLE m_context = INVALID_HANDLE_VALUE;
};

bool NamesCommonControls6(const std::vector<std::wstring>& names)
{
    for (const std::wstring& name : names)
        if (name.find(L"Microsoft.Windows.Common-Controls") != std::wstring::npos &&
            name.find(L"version=\"6.") != std::wstring::npos)
            return true;
    return false;
}

class BuiltManifest : public testing::TestWithParam<Built> {};

TEST_P(BuiltManifest, DeclaresWhatItsKindNeeds)
{
    const Built& built = GetParam();
    Manifest manifest(built.path);
    ASSERT_TRUE(manifest.valid()) << built.path << ": no manifest in resource 1 (error " << GetLastError() << ")";

    EXPECT_EQ(ACTCTX_RUN_LEVEL_AS_INVOKER, manifest.RunLevel());
    EXPECT_TRUE(manifest.SupportsOs(kWindows10));
    EXPECT_EQ(L"(none)", manifest.Setting(kSettings2019, L"activeCodePage"));
    if (built.program) {
        EXPECT_EQ(L"PerMonitorV2, System", manifest.Setting(kSettings2016, L"dpiAwareness"));
        EXPECT_EQ(L"true", manifest.Setting(kSettings2005, L"dpiAware"));
        EXPECT_TRUE(NamesCommonControls6(manifest.Dependencies()));
    } else {
        EXPECT_EQ(L"(none)", manifest.Setting(kSettings2016, L"dpiAwareness"));
        EXPECT_TRUE(manifest.Dependencies().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramsAndTools, BuiltManifest, testing::ValuesIn(kBuilt),
                         [](const testing::TestParamInfo<Built>& info) {
                             std::string name = info.param.path;
                             name = name.substr(name.find_last_of('/') + 1);
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

}  // namespace
