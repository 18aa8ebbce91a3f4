// Staged output files of one export; see GkStaging.h.
#include "export/GkStaging.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "export/GkPaths.h"
#include "export/GkText.h"
#include "fsys/GkFileSys.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

const char GK_LOCK_FILE_NAME[] = "~gk13.lock";

namespace {

const char kKindLetters[3] = {'d', 's', 'l'};  // by file kind; 'x' marks an old file moved aside
const char kTempPrefix[] = "~gk13";
const char kJournalHead[] = "~gk13 journal";
const size_t kTokenLength = 8;
const size_t kJournalLimit = 64 * 1024;  // a journal is a few lines; anything bigger is no journal

// TakeLock's answer for a lock taken on a file this user may only read.
const int kLockedReadOnly = -1;

static_assert(sizeof "~gk13d-12345678.tmp" - 1 < sizeof "PelkAlderGk13SysErr.txt" - 1,
              "a temporary file fits wherever the error log fits");

// ---- The file-system calls, one set per platform -------------------------------

#ifdef _WIN32

// No access asked for: the identity of a file is read even while another
// program holds it without sharing.
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether a directory entry of that name exists, also while the file is on
// its way out (then it can no longer be opened, but it is still listed).
bool EntryExists(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(path.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

// Moves a file to a name that must not exist yet.
bool MoveTo(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), 0) != 0;
}

bool CreateNew(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

// Whether an existing target can be moved aside now: not read-only, and not
// held open by a program that refuses to share its deletion (a spreadsheet
// does).
bool Replaceable(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return false;
    HANDLE h =
        CreateFileA(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

typedef HANDLE LockHandle;
const LockHandle kNoLock = nullptr;

bool ReadAll(LockHandle h, std::string* text)
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size))
        return false;
    if (size.QuadPart > static_cast<LONGLONG>(kJournalLimit))
        return false;
    text->assign(static_cast<size_t>(size.QuadPart), '\0');
    OVERLAPPED at = {};
    DWORD read = 0;
    return text->empty() ||
           (ReadFile(h, &(*text)[0], static_cast<DWORD>(text->size()), &read, &at) && read == text->size());
}

bool WriteAll(LockHandle h, const std::string& text)
{
    OVERLAPPED at = {};
    DWORD written = 0;
    if (!text.empty() &&
        (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, &at) || written != text.size()))
        return false;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(text.size());
    return SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
}

// Opens and locks the lock file; the journal it holds goes to journal.
int TakeLock(const std::string& path, LockHandle* handle, std::string* journal)
{
    int result = GK_STAGE_BUSY;
    for (int attempt = 0; attempt < 5; ++attempt) {
        int kind = GkPathKindOf(path.c_str());
        if (kind == GK_PATH_LINK)
            return GK_STAGE_LOCK_LINK;
        if (kind == GK_PATH_OTHER)
            return GK_STAGE_LOCK_OTHER;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_ACCESS_DENIED && EntryExists(path)) {
                // Denied while the entry exists: its holder is removing it, or
                // it may not be written at all. Look again.
                result = GK_STAGE_LOCK_DENIED;
                Sleep(20);
                continue;
            }
            return kind == GK_PATH_MISSING ? GK_STAGE_NO_FOLDER : GK_STAGE_LOCK_DENIED;
        }
        OVERLAPPED at = {};
        if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            DWORD error = GetLastError();
            CloseHandle(h);
            if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
                return GK_STAGE_BUSY;
            return GK_STAGE_NO_LOCKS;
        }
        if (!ReadAll(h, journal)) {
            CloseHandle(h);
            return GK_STAGE_LOCK_FOREIGN;
        }
        *handle = h;
        return GK_STAGE_OK;
    }
    return result;
}

void ReleaseLock(const std::string& path, LockHandle h)
{
    // Removed while still held: another run that opens it in between finds
    // it on its way out and looks again.
    RemoveFile(path);
    CloseHandle(h);
}

uint64_t ProcessId()
{
    return GetCurrentProcessId();
}

#else

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool MoveTo(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateNew(const std::string& path)
{
    int f = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (f < 0)
        return false;
    ::close(f);
    return true;
}

bool Replaceable(const std::string& path)
{
    return !Exists(path) || ::access(path.c_str(), W_OK) == 0;
}

typedef int LockHandle;
const LockHandle kNoLock = -1;

bool ReadAll(LockHandle f, std::string* text)
{
    struct stat st;
    if (fstat(f, &st) != 0 || st.st_size > static_cast<off_t>(kJournalLimit))
        return false;
    text->assign(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < text->size()) {
        ssize_t n = pread(f, &(*text)[done], text->size() - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(LockHandle f, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = pwrite(f, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return ftruncate(f, static_cast<off_t>(text.size())) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens and locks the lock file; the journal it holds goes to journal. A
// lock file this user cannot write (another user's, left by a killed run in
// a shared folder) is locked for reading, settled, and then replaced by one
// of this run's own.
int TakeLock(const std::string& path, LockHandle* handle, std::string* journal)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        struct stat named;
        bool exists = ::lstat(path.c_str(), &named) == 0;
        if (exists && S_ISLNK(named.st_mode))
            return GK_STAGE_LOCK_LINK;
        if (exists && !S_ISREG(named.st_mode))
            return GK_STAGE_LOCK_OTHER;
        bool writable = true;
        int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (f < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) && exists) {
            writable = false;
            f = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (f < 0) {
            if (errno == ELOOP)
                return GK_STAGE_LOCK_LINK;
            if (errno == EISDIR)
                return GK_STAGE_LOCK_OTHER;
            if (errno == ENOENT && exists)
                continue;  // removed in between: look again
            return exists ? GK_STAGE_LOCK_DENIED : GK_STAGE_NO_FOLDER;
        }
        struct stat held;
        if (fstat(f, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(f);
            return GK_STAGE_LOCK_OTHER;
        }
        if (flock(f, LOCK_EX | LOCK_NB) != 0) {
            int error = errno;
            ::close(f);
            return error == EWOULDBLOCK ? GK_STAGE_BUSY : GK_STAGE_NO_LOCKS;
        }
        // The last holder removes the file before it lets go: a lock on a file
        // that is no longer the one of that name locks nothing. Take the new one.
        if (::lstat(path.c_str(), &named) != 0 || !SameFile(held, named)) {
            ::close(f);
            continue;
        }
        if (!ReadAll(f, journal)) {
            ::close(f);
            return GK_STAGE_LOCK_FOREIGN;
        }
        *handle = f;
        if (!writable)
            return kLockedReadOnly;
        // Others in a shared folder must be able to lock it after us.
        if (!exists)
            fchmod(f, 0666);
        return GK_STAGE_OK;
    }
    return GK_STAGE_BUSY;
}

void ReleaseLock(const std::string& path, LockHandle f)
{
    // Removed while still held, so that no other run locks a file that is
    // about to disappear (see TakeLock).
    RemoveFile(path);
    ::close(f);
}

uint64_t ProcessId()
{
    return static_cast<uint64_t>(getpid());
}

#endif

// ---- The journal ----------------------------------------------------------------

// A file name as one word of a journal line: bytes that would end the word
// or the line, and '%', as %XX.
std::string EncodeName(const std::string& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        if (c <= 0x20 || c == '%' || c == 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool DecodeName(const std::string& word, std::string* name)
{
    name->clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            *name += word[i];
            continue;
        }
        if (i + 2 >= word.size() || HexValue(word[i + 1]) < 0 || HexValue(word[i + 2]) < 0)
            return false;
        *name += static_cast<char>(HexValue(word[i + 1]) * 16 + HexValue(word[i + 2]));
        i += 2;
    }
    return !name->empty() && name->find('/') == std::string::npos && name->find('\\') == std::string::npos;
}

// Whether name is "~gk13" + a kind letter + "-" + 8 lower-case hex digits +
// "." + suffix: only names of that form are ever removed by a later run.
bool IsOwnName(const std::string& name, const char* suffix)
{
    size_t head = sizeof kTempPrefix - 1;
    if (name.size() != head + 2 + kTokenLength + 1 + strlen(suffix) || name.compare(0, head, kTempPrefix) != 0)
        return false;
    if (!memchr(kKindLetters, name[head], sizeof kKindLetters) && name[head] != 'x')
        return false;
    if (name[head + 1] != '-' || name[head + 2 + kTokenLength] != '.')
        return false;
    for (size_t i = head + 2; i < head + 2 + kTokenLength; ++i) {
        char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return name.compare(head + 3 + kTokenLength, std::string::npos, suffix) == 0;
}

// One move of an install: the new file (its temporary name, or "-" when the
// target only goes), where the old target went ("-" when there was none),
// and the target.
struct JournalMove {
    std::string temp, backup, target;
};

struct Journal {
    std::vector<std::string> temps;
    std::vector<JournalMove> moves;
    bool complete = false;
};

bool ParseJournal(const std::string& text, Journal* journal)
{
    if (text.empty())
        return true;  // a lock made by a run killed before its first line
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            if (line != kJournalHead)
                return false;
            first = false;
            continue;
        }
        std::vector<std::string> words;
        for (size_t w = 0; w <= line.size();) {
            size_t space = line.find(' ', w);
            if (space == std::string::npos)
                space = line.size();
            words.push_back(line.substr(w, space - w));
            w = space + 1;
        }
        if (words[0] == "T" && words.size() == 2) {
            std::string name;
            if (!DecodeName(words[1], &name))
                return false;
            journal->temps.push_back(name);
        } else if (words[0] == "M" && words.size() == 4) {
            JournalMove move;
            std::string* parts[3] = {&move.temp, &move.backup, &move.target};
            for (int i = 0; i < 3; ++i) {
                if (words[i + 1] == "-")
                    parts[i]->clear();
                else if (!DecodeName(words[i + 1], parts[i]))
                    return false;
            }
            journal->moves.push_back(move);
        } else if (words[0] == "C" && words.size() == 1) {
            journal->complete = true;
        } else if (!line.empty()) {
            return false;
        }
    }
    return !first;
}

std::string JournalWord(const std::string& name)
{
    return name.empty() ? std::string("-") : EncodeName(name);
}

// Finishes or undoes what a killed run's journal says, in folder. The names
// it removes are of this module's own form only.
void Recover(const std::string& folder, const Journal& journal)
{
    bool complete = journal.complete;
    if (!complete && !journal.moves.empty()) {
        // Every new file moved in: only dropping the old ones was left.
        complete = true;
        for (const JournalMove& m : journal.moves)
            complete = complete && (m.temp.empty() || !Exists(folder + m.temp));
    }
    if (!journal.moves.empty() && !complete) {
        for (size_t i = journal.moves.size(); i-- > 0;) {
            const JournalMove& m = journal.moves[i];
            if (!m.temp.empty() && !Exists(folder + m.temp) && Exists(folder + m.target))
                RemoveFile(folder + m.target);  // the killed run's new file
            if (!m.backup.empty() && IsOwnName(m.backup, "old") && Exists(folder + m.backup))
                MoveTo(folder + m.backup, folder + m.target);
        }
    }
    for (const JournalMove& m : journal.moves) {
        if (!m.backup.empty() && IsOwnName(m.backup, "old"))
            RemoveFile(folder + m.backup);
    }
    std::vector<std::string> temps = journal.temps;
    for (const JournalMove& m : journal.moves)
        temps.push_back(m.temp);
    for (const std::string& temp : temps) {
        if (IsOwnName(temp, "tmp") && GkPathKindOf((folder + temp).c_str()) == GK_PATH_FILE)
            RemoveFile(folder + temp);
    }
}

// 8 hex digits that differ between runs; a name taken anyway is skipped by
// the exclusive creation.
std::string NewToken(unsigned salt)
{
    uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (ProcessId() << 32) ^ (static_cast<uint64_t>(salt) * 0x9E3779B97F4A7C15ull) ^
                 reinterpret_cast<uintptr_t>(&salt);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    char token[kTokenLength + 1];
    snprintf(token, sizeof token, "%08x", static_cast<unsigned>(x & 0xFFFFFFFFu));
    return token;
}

// Windows drops trailing dots and spaces of a name: "syurui.SSC." is syurui.SSC.
size_t SignificantLength(const char* name)
{
    size_t n = strlen(name);
#ifdef _WIN32
    while (n > 0 && (name[n - 1] == '.' || name[n - 1] == ' '))
        --n;
#endif
    return n;
}

char FoldCase(char c)
{
#ifdef _WIN32
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
#else
    return c;
#endif
}

}  // namespace

bool GkCreateFileBeside(const std::string& target, std::string* temp)
{
    const std::string folder = target.substr(0, GkFileNameStart(target.c_str()));
    for (unsigned salt = 0; salt < 16; ++salt) {
        std::string path = folder + kTempPrefix + "m-" + NewToken(salt) + ".tmp";
        if (CreateNew(path)) {
            *temp = path;
            return true;
        }
    }
    return false;
}

bool GkSameFileName(const char* a, const char* b)
{
    size_t n = SignificantLength(a);
    if (n != SignificantLength(b))
        return false;
    for (size_t i = 0; i < n; ++i) {
        // The second byte of a double-byte character is compared as it is.
        bool pair = GkIsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < n;
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
        if (pair) {
            ++i;
            if (a[i] != b[i])
                return false;
        }
    }
    return true;
}

bool GkIsStagingName(const char* name)
{
    if (GkSameFileName(name, GK_LOCK_FILE_NAME))
        return true;
    // Names of the temporary form are all ASCII; on Windows any case of one
    // names the same entry.
    std::string form(name, SignificantLength(name));
#ifdef _WIN32
    for (char& c : form)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
#endif
    return IsOwnName(form, "tmp") || IsOwnName(form, "old");
}

ClGkStaging::~ClGkStaging()
{
    Discard();
}

std::string ClGkStaging::LockPath() const
{
    return m_strFolder + GK_LOCK_FILE_NAME;
}

int ClGkStaging::Begin(const std::string& folder)
{
    Discard();
    m_strFolder = folder;
    const std::string lockPath = LockPath();
    LockHandle lock = kNoLock;
    std::string text;
    int taken = TakeLock(lockPath, &lock, &text);
    Journal journal;
    if (taken == GK_STAGE_OK || taken == kLockedReadOnly) {
        if (!ParseJournal(text, &journal)) {
            // Some other file has the lock's name: neither used nor removed.
#ifdef _WIN32
            CloseHandle(lock);
#else
            ::close(lock);
#endif
            return GK_STAGE_LOCK_FOREIGN;
        }
        // Whatever a killed run left here; nobody else can be writing it now.
        Recover(folder, journal);
    }
#ifndef _WIN32
    if (taken == kLockedReadOnly) {
        // Another user's lock file: settled, now replaced by one of our own.
        bool replaced = RemoveFile(lockPath);
        ::close(lock);
        if (!replaced)
            return GK_STAGE_LOCK_DENIED;
        std::string none;
        taken = TakeLock(lockPath, &lock, &none);
        if (taken == kLockedReadOnly) {
            ::close(lock);
            return GK_STAGE_LOCK_DENIED;
        }
    }
#endif
    if (taken != GK_STAGE_OK)
        return taken;
#ifdef _WIN32
    m_hLock = lock;
#else
    m_fdLock = lock;
#endif
    // The names go into the journal before the files exist: a run killed in
    // between leaves nothing the next run does not know of.
    for (unsigned salt = 0; salt < 16; ++salt) {
        m_strToken = NewToken(salt);
        std::string journalText = std::string(kJournalHead) + "\n";
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            journalText += "T " + EncodeName(TempPath(kind).substr(folder.size())) + "\n";
        if (!WriteJournal(journalText))
            break;
        bool created = true;
        short made = 0;
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG}) {
            if (!(created = CreateNew(TempPath(kind))))
                break;
            ++made;
        }
        if (created) {
            m_bActive = true;
            return GK_STAGE_OK;
        }
        for (short kind = 0; kind < made; ++kind)
            RemoveFile(TempPath(kind));
        if (Exists(TempPath(made)) == false)
            break;  // not a name taken by chance: the folder cannot be written
    }
    Unlock();
    return GK_STAGE_NO_FOLDER;
}

std::string ClGkStaging::TempPath(short kind) const
{
    return m_strFolder + kTempPrefix + kKindLetters[kind] + "-" + m_strToken + ".tmp";
}

bool ClGkStaging::WriteJournal(const std::string& text)
{
#ifdef _WIN32
    return m_hLock && WriteAll(static_cast<HANDLE>(m_hLock), text);
#else
    return m_fdLock >= 0 && WriteAll(m_fdLock, text);
#endif
}

// One target of an install and what happens to it.
struct ClGkStaging::Move {
    std::string temp;    // the new file; empty when the target only goes
    std::string backup;  // where the old target went; empty when there was none
    std::string target;
    short kind;
    bool movedAside = false;
    bool movedIn = false;
};

int ClGkStaging::Install(const std::string finals[3], bool withLog, const std::vector<std::string>& alsoRemove,
                         short* failedKind, std::string* failedPath)
{
    std::vector<Move> moves;
    // The asset data file last: once it is new, so are the others.
    for (short kind : {GK_FILE_LOG, GK_FILE_SSC, GK_FILE_DATA}) {
        Move m;
        m.kind = kind;
        m.target = finals[kind];
        if (kind != GK_FILE_LOG || withLog)
            m.temp = TempPath(kind);
        moves.push_back(m);
    }
    for (const std::string& other : alsoRemove) {
        Move m;
        m.kind = GK_FILE_LOG;
        m.target = other;
        moves.insert(moves.begin(), m);
    }
    std::string journal = std::string(kJournalHead) + "\n";
    for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
        journal += "T " + EncodeName(TempPath(kind).substr(m_strFolder.size())) + "\n";
    int n = 0;
    for (Move& m : moves) {
        if (GkPathKindOf(m.target.c_str()) != GK_PATH_MISSING)
            m.backup = m_strFolder + kTempPrefix + 'x' + "-" + NewToken(100 + n++) + ".old";
        journal += "M " + JournalWord(m.temp.empty() ? m.temp : m.temp.substr(m_strFolder.size())) + " " +
                   JournalWord(m.backup.empty() ? m.backup : m.backup.substr(m_strFolder.size())) + " " +
                   JournalWord(m.target.substr(m_strFolder.size())) + "\n";
    }
    auto fail = [&](const Move& m) {
        *failedKind = m.kind;
        *failedPath = m.target;
    };

    // Nothing moves unless every old target can go.
    for (const Move& m : moves) {
        int kind = GkPathKindOf(m.target.c_str());
        if ((kind != GK_PATH_MISSING && kind != GK_PATH_FILE) || !Replaceable(m.target)) {
            fail(m);
            Discard();
            return GK_INSTALL_RESTORED;
        }
    }
    bool ok = WriteJournal(journal);
    if (!ok) {
        *failedKind = GK_FILE_DATA;
        *failedPath = LockPath();
    }
    for (Move& m : moves) {
        if (ok && !m.backup.empty() && !(m.movedAside = MoveTo(m.target, m.backup))) {
            fail(m);
            ok = false;
        }
    }
    for (Move& m : moves) {
        if (ok && !m.temp.empty() && !(m.movedIn = MoveTo(m.temp, m.target))) {
            fail(m);
            ok = false;
        }
    }
    int result = GK_INSTALL_DONE;
    if (ok) {
        WriteJournal(journal + "C\n");
        for (const Move& m : moves) {
            if (m.movedAside)
                RemoveFile(m.backup);
        }
    } else {
        // Back as it was: the new files out, the old ones in.
        result = GK_INSTALL_RESTORED;
        for (size_t i = moves.size(); i-- > 0;) {
            Move& m = moves[i];
            if (m.movedIn && !MoveTo(m.target, m.temp))
                result = GK_INSTALL_MIXED;
            if (m.movedAside && !MoveTo(m.backup, m.target))
                result = GK_INSTALL_MIXED;
        }
    }
    Discard();
    return result;
}

void ClGkStaging::Discard()
{
    if (m_bActive) {
        for (short kind : {GK_FILE_DATA, GK_FILE_SSC, GK_FILE_LOG})
            RemoveFile(TempPath(kind));
    }
    m_bActive = false;
    Unlock();
}

void ClGkStaging::Unlock()
{
#ifdef _WIN32
    if (m_hLock) {
        ReleaseLock(LockPath(), static_cast<HANDLE>(m_hLock));
        m_hLock = nullptr;
    }
#else
    if (m_fdLock >= 0) {
        ReleaseLock(LockPath(), m_fdLock);
        m_fdLock = -1;
    }
#endif
}
