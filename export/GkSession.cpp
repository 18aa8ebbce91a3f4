// The connection of one thread and the walk over the data sets; see GkSession.h.
#include "export/GkSession.h"

#include <cstring>

#include "binding/PelkCmn.h"
#include "binding/PelkFileMgr.h"
#include "binding/PelkLink.h"
#include "binding/PelkMsgMgr.h"
#include "export/GkRunTexts.h"

namespace {

const long CONNECT_DATA_USE = 3;

}  // namespace

long ClGkSession::Connect(const StGKEDITION* edition)
{
    ClPelkConnect* connect = ClPelkConnect::Inst();
    connect->m_pszTitle = GK_TITLE;
    // A null edition falls back to GkDefaultEdition(); only its nAppType is used here, cast to the
    // library's application type.
    connect->SetAppType(static_cast<ClSysEnvMgr::_AppType>((edition ? edition : GkDefaultEdition())->nAppType));
    connect->SetUseDataType(CONNECT_DATA_USE);
    return connect->Initiate();
}

long ClGkSession::Link()
{
    return ClPelkConnect::Inst()->ExpSysLink();
}

// Logs out and terminates only an initiated connection, but releases the four library singletons
// in every case, so it is also the cleanup after a failed Connect or Link; the destructor calls
// it.
void ClGkSession::Close()
{
    ClPelkConnect* connect = ClPelkConnect::Inst();
    if (connect->IsInitiated()) {
        connect->LogOut();
        connect->Terminate();
    }
    ClPelkConnect::Release();
    ClFileMgr::Release();
    ClDataMgr::Release();
    ClLinkMgr::Release();
}

ClSetData* GkDataSets()
{
    return static_cast<ClSetData*>(ClDataMgr::Inst()->GetSetObject(PELK_SET_KIND_DATA, PELK_SET_SUB_DATA));
}

bool GkWalkDataSets(const std::function<bool(const StDATAINFO& info, const std::string& unreadable)>& visit,
                    std::string* reason)
{
    ClSetData* set = GkDataSets();
    ClMsgMgr* messages = ClMsgMgr::Inst();
    long cursor = 0;
    // Cleared first so that the text reported for a null set or a failed cursor comes from this
    // call.
    messages->SetLastError(0, nullptr, 0);
    if (set == nullptr || set->GetDatCursor(&cursor) != 0) {
        *reason = messages->GetLastErrorText();
        return false;
    }
    // Any nonzero answer means no record is read; a negative one is a failure (false with a
    // reason), a positive one an empty walk (true).
    long walked = set->ReadyDat(cursor, 0);
    StDATAINFO record;
    while (walked == 0) {
        memset(&record, 0, sizeof record);
        // A record that could not be filled whole is still delivered; only
        // the message manager tells.
        messages->SetLastError(0, nullptr, 0);
        if ((walked = set->WalkDat(&record, cursor)) != 0)
            break;
        std::string unreadable;
        // A negative code marks a partly filled record; the fallback text keeps the reason
        // non-empty, so visit can tell it from a whole record.
        if (messages->GetLastErrorCode() < 0) {
            unreadable = messages->GetLastErrorText();
            if (unreadable.empty())
                unreadable = "(no reason given)";
        }
        // Stopping here leaves walked at 0, so an early stop counts as success.
        if (!visit(record, unreadable))
            break;
    }
    if (walked < 0)
        *reason = messages->GetLastErrorText();
    // Reached on every path once the cursor was obtained, including a failed ReadyDat.
    set->ReleaseDatCursor(cursor);
    return walked >= 0;
}
