// Staged output files of one export; see GkStaging.h.
#include "export/GkStaging.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "export/GkPaths.h"
#include "export/GkText.h"
#include "fsys/GkFileSys.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

const char GK_LOCK_FILE_NAME[] = "~gk13.lock";

namespace {

const char kTempPrefix[] = "~gk13";
const char kTempLetters[] = "dslm";  // by kind of an export, then a mended copy
const char kOldLetter = 'x';         // an earlier file moved aside
const char kJournalHead[] = "~gk13 journal";
const size_t kTokenLength = 8;
const size_t kJournalLimit = 64 * 1024;  // a journal is a few lines; anything bigger is no journal

static_assert(sizeof "~gk13d-12345678.tmp" - 1 < sizeof "PelkAlderGk13SysErr.txt" - 1,
              "a temporary file fits wherever the error log fits");

// ---- Names ----------------------------------------------------------------------

// Whether name is "~gk13" + a letter of `letters` + "-" + 8 lower-case hex
// digits + "." + suffix: only names of these forms are ever removed.
bool IsOwnName(const std::string& name, const char* letters, const char* suffix)
{
    size_t head = sizeof kTempPrefix - 1;
    if (name.size() != head + 2 + kTokenLength + 1 + strlen(suffix) || name.compare(0, head, kTempPrefix) != 0)
        return false;
    if (!strchr(letters, name[head]) || name[head] == '\0')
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

bool IsTempName(const std::string& name)
{
    return IsOwnName(name, kTempLetters, "tmp");
}

bool IsOldName(const std::string& name)
{
    const char letters[] = {kOldLetter, '\0'};
    return IsOwnName(name, letters, "old");
}

// 8 hex digits that differ between runs; a name taken anyway is skipped by
// the exclusive creation.
std::string NewToken(unsigned salt)
{
#ifdef _WIN32
    const uint64_t pid = GetCurrentProcessId();
#else
    const uint64_t pid = static_cast<uint64_t>(getpid());
#endif
    uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (pid << 32) ^
                 (static_cast<uint64_t>(salt) * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<uintptr_t>(&salt);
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

// ---- The journal ----------------------------------------------------------------
//
//   ~gk13 journal
//   T <temporary file>                       one per file the run creates
//   M <new> <moved aside to> <target> <id>   one per target of an install
//   C                                        every new file is in place
//   U                                        the install failed: only undo it
//
// A name is one word: bytes that would end the word or the line, '%', the
// separators, and a name that is just "-" (the word for "none") are %XX. The
// id is the new file's volume, index and size (hex, '.' between) or "-".

std::string EncodeName(const std::string& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (name == "-")
        return "%2D";
    std::string out;
    for (unsigned char c : name) {
        if (c <= 0x20 || c == '%' || c == 0x7F || c == '/' || c == '\\') {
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

// A name of a file in the folder itself: nothing above or below it.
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
    return !name->empty() && *name != "." && *name != ".." && name->find('\0') == std::string::npos &&
           GkFileNameStart(name->c_str()) == 0 && name->find('/') == std::string::npos;
}

struct JournalMove {
    std::string temp;    // the new file's temporary name; empty when the target only goes
    std::string backup;  // where the earlier target goes; empty when there was none
    std::string target;
    bool bHaveNew = false;  // the new file's identity is known
    StGKFILEID newId;
    uint64_t newSize = 0;
};

struct Journal {
    std::vector<std::string> temps;
    std::vector<JournalMove> moves;
    bool complete = false;  // C: every new file went in
    bool undo = false;      // U: the install failed; what is left of it is only undone

    std::string Text() const;
    // Whether every new file is in place: marked so, or seen so (each move's
    // target is the new file the journal recorded), for an install that was
    // not given up.
    bool Complete(const std::string& folder) const;
};

std::string Word(const std::string& name)
{
    return name.empty() ? std::string("-") : EncodeName(name);
}

std::string Journal::Text() const
{
    std::string text = std::string(kJournalHead) + "\n";
    for (const std::string& temp : temps)
        text += "T " + EncodeName(temp) + "\n";
    for (const JournalMove& m : moves) {
        char id[64] = "-";
        if (m.bHaveNew)
            snprintf(id, sizeof id, "%" PRIx64 ".%" PRIx64 ".%" PRIx64, m.newId.volume, m.newId.index, m.newSize);
        text += "M " + Word(m.temp) + " " + Word(m.backup) + " " + Word(m.target) + " " + id + "\n";
    }
    if (complete)
        text += "C\n";
    if (undo)
        text += "U\n";
    return text;
}

bool ParseId(const std::string& word, JournalMove* move)
{
    if (word == "-")
        return true;
    uint64_t parts[3];
    const char* at = word.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        if (!((*at >= '0' && *at <= '9') || (*at >= 'a' && *at <= 'f')))
            return false;
        parts[i] = strtoull(at, &end, 16);
        if (*end != (i < 2 ? '.' : '\0'))
            return false;
        at = end + 1;
    }
    move->bHaveNew = true;
    move->newId.volume = parts[0];
    move->newId.index = parts[1];
    move->newSize = parts[2];
    return true;
}

// A move's words: its new file (a temporary name), where the earlier file
// went (a name of the .old form) and the target (any name in the folder but
// the module's own). An older journal has no id.
bool ParseMove(const std::vector<std::string>& words, JournalMove* move)
{
    std::string* parts[3] = {&move->temp, &move->backup, &move->target};
    for (int i = 0; i < 3; ++i) {
        if (words[i + 1] == "-")
            parts[i]->clear();
        else if (!DecodeName(words[i + 1], parts[i]))
            return false;
    }
    return (move->temp.empty() || IsTempName(move->temp)) && (move->backup.empty() || IsOldName(move->backup)) &&
           !move->target.empty() && !GkIsStagingName(move->target.c_str()) &&
           (words.size() == 4 || ParseId(words[4], move));
}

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
            if (!DecodeName(words[1], &name) || !IsTempName(name))
                return false;
            journal->temps.push_back(name);
        } else if (words[0] == "M" && (words.size() == 4 || words.size() == 5)) {
            JournalMove move;
            if (!ParseMove(words, &move))
                return false;
            journal->moves.push_back(move);
        } else if (words[0] == "C" && words.size() == 1) {
            journal->complete = true;
        } else if (words[0] == "U" && words.size() == 1) {
            journal->undo = true;
        } else if (!line.empty()) {
            return false;
        }
    }
    return !first;
}

// ---- Settling what a killed run left ----------------------------------------------

// Whether a file of the module's naming form is this user's own regular file.
bool IsOwnFile(const std::string& path)
{
    StGKFILEFACTS facts;
    return GkFileFacts(path, &facts) && facts.nKind == GK_PATH_FILE && facts.bMine;
}

// Whether the target is the new file the move put there: the identity and
// size the journal recorded before the move.
bool IsNewFileOf(const std::string& path, const JournalMove& m)
{
    StGKFILEFACTS facts;
    return m.bHaveNew && GkFileFacts(path, &facts) && facts.nKind == GK_PATH_FILE && facts.id == m.newId &&
           facts.size == m.newSize;
}

bool Journal::Complete(const std::string& folder) const
{
    if (complete)
        return true;
    if (undo)
        return false;
    bool any = false;
    for (const JournalMove& m : moves) {
        if (m.temp.empty())
            continue;
        if (!IsNewFileOf(folder + m.target, m))
            return false;
        any = true;
    }
    return any;
}

// Finishes or undoes what a killed run's journal, held in lock, says of
// folder f (S4). True when the folder is settled; the journal is then
// emptied. Otherwise it is rewritten to name what is left, and *kept says
// where the earlier files are.
bool Settle(ClGkLockFile& lock, const std::string& f, const Journal& journal, std::vector<StGKKEPTFILE>* kept)
{
    if (journal.temps.empty() && journal.moves.empty())
        return true;
    Journal left;
    bool moved = false;
    if (journal.Complete(f)) {
        // Every new file went in: the earlier ones are no longer needed.
        for (const JournalMove& m : journal.moves) {
            if (!m.backup.empty() && IsOwnFile(f + m.backup) && !GkRemoveFile(f + m.backup))
                left.moves.push_back(m);
        }
        left.complete = !left.moves.empty();
    } else {
        left.undo = true;
        // Undone, last move first: an earlier file comes back over a target
        // only when the target is the killed run's own new file.
        for (size_t i = journal.moves.size(); i-- > 0;) {
            const JournalMove& m = journal.moves[i];
            const std::string target = f + m.target, backup = f + m.backup;
            const bool ours = IsNewFileOf(target, m);
            if (!m.backup.empty() && IsOwnFile(backup)) {
                bool back = GkPathKindOf(target.c_str()) == GK_PATH_MISSING ? GkMoveNew(backup, target)
                                                                            : ours && GkMoveReplacing(backup, target);
                moved = moved || back;
                if (!back) {
                    left.moves.insert(left.moves.begin(), m);
                    kept->push_back({target, backup});
                }
            } else if (ours && m.backup.empty() && !GkRemoveFile(target)) {
                left.moves.insert(left.moves.begin(), m);
            }
        }
    }
    std::vector<std::string> temps = journal.temps;
    for (const JournalMove& m : journal.moves)
        temps.push_back(m.temp);
    for (const std::string& temp : temps) {
        if (!temp.empty() && IsOwnFile(f + temp) && !GkRemoveFile(f + temp))
            left.temps.push_back(temp);
    }
    if (moved)
        GkSyncFolder(f);
    const bool settled = left.temps.empty() && left.moves.empty();
    // A journal that no longer describes the folder is never left behind.
    lock.Write(settled ? std::string() : left.Text());
    return settled && kept->empty();
}

}  // namespace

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
    // Names of the temporary forms are all ASCII; on Windows any case of one
    // names the same entry.
    std::string form(name, SignificantLength(name));
#ifdef _WIN32
    for (char& c : form)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
#endif
    return IsTempName(form) || IsOldName(form);
}

int GkFindUnfinishedExport(const std::string& folder, std::vector<StGKKEPTFILE>* aside)
{
    aside->clear();
    std::string text;
    switch (GkPeekLockFile(folder + GK_LOCK_FILE_NAME, kJournalLimit, &text)) {
    case GK_PEEK_NONE:
        return GK_UNFINISHED_NONE;
    case GK_PEEK_HELD:
        return GK_UNFINISHED_RUNNING;
    case GK_PEEK_UNREADABLE:
        return GK_UNFINISHED_UNKNOWN;
    default:
        break;
    }
    Journal journal;
    if (!ParseJournal(text, &journal))
        return GK_UNFINISHED_UNKNOWN;
    // An install marked complete has its new files in place; otherwise an
    // earlier file aside, or a new file in, means the targets are not one
    // export.
    if (journal.Complete(folder))
        return GK_UNFINISHED_WHOLE;
    bool mixed = false;
    for (const JournalMove& m : journal.moves) {
        const std::string backup = folder + m.backup;
        if (!m.backup.empty() && GkPathKindOf(backup.c_str()) == GK_PATH_FILE)
            aside->push_back({folder + m.target, backup});
        mixed = mixed || IsNewFileOf(folder + m.target, m);
    }
    return mixed || !aside->empty() ? GK_UNFINISHED_MIXED : GK_UNFINISHED_WHOLE;
}

ClGkStaging::~ClGkStaging()
{
    Discard();
}

std::string ClGkStaging::LockPath() const
{
    return m_strFolder + GK_LOCK_FILE_NAME;
}

std::string ClGkStaging::TempPath(short kind) const
{
    return m_strFolder + kTempPrefix + m_strKinds[kind] + "-" + m_strToken + ".tmp";
}

std::vector<std::string> ClGkStaging::TempNames() const
{
    std::vector<std::string> names;
    for (short kind = 0; kind < static_cast<short>(m_strKinds.size()); ++kind)
        names.push_back(TempPath(kind).substr(m_strFolder.size()));
    return names;
}

int ClGkStaging::Lock(const std::string& folder)
{
    Discard();
    m_strFolder = folder;
    m_kept.clear();
    static const int kByOpen[] = {
        GK_STAGE_OK,         GK_STAGE_BUSY,         GK_STAGE_NO_FOLDER,   GK_STAGE_LOCK_LINK,
        GK_STAGE_LOCK_OTHER, GK_STAGE_LOCK_FOREIGN, GK_STAGE_LOCK_DENIED, GK_STAGE_NO_LOCKS,
    };
    static_assert(sizeof kByOpen / sizeof kByOpen[0] == GK_LOCKFILE_UNSUPPORTED + 1, "a stage result per open");
    int opened = m_lock.Open(LockPath());
    if (opened != GK_LOCKFILE_TAKEN)
        return kByOpen[opened];
    std::string text;
    Journal journal;
    int refused = GK_STAGE_OK;
    if (!m_lock.Read(kJournalLimit, &text) || !ParseJournal(text, &journal))
        refused = GK_STAGE_LOCK_FOREIGN;  // some other file has the lock's name: neither used nor removed
    else if (!m_lock.Mine())
        refused = GK_STAGE_LOCK_USER;  // whatever it says, it is not this user's to obey
    else if (!m_lock.Writable())
        refused = GK_STAGE_LOCK_DENIED;
    else if (!Settle(m_lock, folder, journal, &m_kept))
        refused = GK_STAGE_UNSETTLED;
    if (refused != GK_STAGE_OK) {
        m_lock.Close(false);
        return refused;
    }
    m_bLocked = true;
    return GK_STAGE_OK;
}

int ClGkStaging::CreateFiles(const char* kinds)
{
    m_strKinds = kinds;
    const size_t count = m_strKinds.size();
    for (unsigned salt = 0; salt < 16 && m_bLocked; ++salt) {
        m_strToken = NewToken(salt);
        // The names go into the journal before the files exist: a run killed
        // in between leaves nothing the next run does not know of.
        Journal journal;
        journal.temps = TempNames();
        // Not flushed: lost in a power cut, it leaves only empty files of
        // the module's own form.
        if (!m_lock.Write(journal.Text(), false))
            break;
        m_present.assign(count, false);
        short made = 0;
        while (made < static_cast<short>(count) && GkCreateNewFile(TempPath(made)))
            m_present[made++] = true;
        m_bActive = true;
        if (made == static_cast<short>(count))
            return GK_STAGE_OK;
        const bool taken = GkPathKindOf(TempPath(made).c_str()) != GK_PATH_MISSING;
        RemoveTemps();
        if (!taken || m_bLeftovers)
            break;  // not a name taken by chance: the folder cannot be written
    }
    Discard();
    return GK_STAGE_NO_FOLDER;
}

int ClGkStaging::Begin(const std::string& folder)
{
    int locked = Lock(folder);
    return locked != GK_STAGE_OK ? locked : CreateFiles("dsl");
}

// One target of an install and what happens to it.
struct ClGkStaging::Move {
    JournalMove names;  // as the journal has them: names in the folder
    std::string temp, backup, target;
    short kind;
    bool movedAside = false;
    bool movedIn = false;
};

int ClGkStaging::Install(const std::string finals[3], bool withLog, const std::vector<std::string>& alsoRemove,
                         short* failedKind, std::string* failedPath)
{
    const std::string& f = m_strFolder;
    std::vector<Move> moves;
    // The asset data file last: once it is new, so are the others.
    for (const std::string& other : alsoRemove) {
        Move m;
        m.kind = GK_FILE_LOG;
        m.target = other;
        moves.push_back(m);
    }
    for (short kind : {GK_FILE_LOG, GK_FILE_SSC, GK_FILE_DATA}) {
        Move m;
        m.kind = kind;
        m.target = finals[kind];
        if (kind != GK_FILE_LOG || withLog)
            m.temp = TempPath(kind);
        moves.push_back(m);
    }
    auto fail = [&](short kind, const std::string& path) {
        *failedKind = kind;
        *failedPath = path;
        Discard();
        return GK_INSTALL_RESTORED;
    };
    // Nothing moves unless every earlier target can go, and every new file
    // is on the disk.
    Journal journal;
    journal.temps = TempNames();
    int n = 0;
    for (Move& m : moves) {
        int kind = GkPathKindOf(m.target.c_str());
        if ((kind != GK_PATH_MISSING && kind != GK_PATH_FILE) || !GkCanReplace(m.target))
            return fail(m.kind, m.target);
        if (kind != GK_PATH_MISSING)
            m.backup = f + kTempPrefix + kOldLetter + "-" + NewToken(100 + n++) + ".old";
        m.names.temp = m.temp.empty() ? "" : m.temp.substr(f.size());
        m.names.backup = m.backup.empty() ? "" : m.backup.substr(f.size());
        m.names.target = m.target.substr(f.size());
        if (!m.temp.empty()) {
            StGKFILEFACTS facts;
            if (!GkSyncFile(m.temp) || !GkFileFacts(m.temp, &facts))
                return fail(m.kind, m.target);
            m.names.bHaveNew = true;
            m.names.newId = facts.id;
            m.names.newSize = facts.size;
        }
        journal.moves.push_back(m.names);
    }
    if (!m_lock.Write(journal.Text()))
        return fail(GK_FILE_DATA, LockPath());

    bool ok = true;
    for (Move& m : moves) {
        if (ok && !m.backup.empty() && !(m.movedAside = GkMoveNew(m.target, m.backup))) {
            *failedKind = m.kind, *failedPath = m.target;
            ok = false;
        }
    }
    for (Move& m : moves) {
        if (ok && !m.temp.empty() && !(m.movedIn = GkMoveNew(m.temp, m.target))) {
            *failedKind = m.kind, *failedPath = m.target;
            ok = false;
        }
        m_present[m.kind] = m_present[m.kind] && !m.movedIn;
    }
    if (ok && !GkSyncFolder(f)) {
        *failedKind = GK_FILE_DATA, *failedPath = f.empty() ? std::string(".") : f;
        ok = false;
    }
    if (ok) {
        // A hint, not flushed: a journal whose every target is its new file
        // reads as complete anyway (Journal::Complete).
        journal.complete = true;
        m_lock.Write(journal.Text(), false);
        for (const Move& m : moves) {
            if (m.movedAside && !GkRemoveFile(m.backup))
                m_bLeftovers = true;  // the complete journal says they may go
        }
        Discard();
        return GK_INSTALL_DONE;
    }

    // Back as it was: the new files out, the earlier ones in. The journal
    // then names only the moves that could not be undone.
    int result = GK_INSTALL_RESTORED;
    journal.complete = false;
    journal.undo = true;
    journal.moves.clear();
    for (size_t i = moves.size(); i-- > 0;) {
        Move& m = moves[i];
        if (m.movedIn && GkMoveNew(m.target, m.temp)) {
            m.movedIn = false;
            m_present[m.kind] = true;
        }
        if (m.movedAside && !m.movedIn && GkMoveNew(m.backup, m.target))
            m.movedAside = false;
        if (m.movedIn || m.movedAside) {
            result = GK_INSTALL_MIXED;
            journal.moves.insert(journal.moves.begin(), m.names);
            if (m.movedAside)
                m_kept.push_back({m.target, m.backup});
        }
    }
    GkSyncFolder(f);
    m_lock.Write(journal.Text());
    m_bLeftovers = result == GK_INSTALL_MIXED;
    Discard();
    return result;
}

bool ClGkStaging::Replace(const std::string& target)
{
    bool ok = m_bActive && GkSyncFile(TempPath(0)) && GkMoveReplacing(TempPath(0), target);
    if (ok) {
        m_present[0] = false;
        GkSyncFolder(m_strFolder);
    }
    Discard();
    return ok;
}

void ClGkStaging::RemoveTemps()
{
    if (m_bActive) {
        for (short kind = 0; kind < static_cast<short>(m_present.size()); ++kind) {
            if (m_present[kind] && !GkRemoveFile(TempPath(kind)))
                m_bLeftovers = true;  // the journal names it: the next run removes it
        }
    }
    m_bActive = false;
}

void ClGkStaging::Discard()
{
    RemoveTemps();
    Unlock();
}

void ClGkStaging::Unlock()
{
    if (m_bLocked)
        m_lock.Close(!m_bLeftovers);
    m_bLocked = false;
    m_bLeftovers = false;
}
