// See Gk13Connection.h.
#include "tools/common/Gk13Connection.h"

#include "binding/LedgerStore.h"
#include "binding/PelkLink.h"
#include "tools/common/Gk13Console.h"
#include "tools/common/Gk13Messages.h"
#include "tools/common/Gk13Report.h"

// Runs on every way out of a command, including after a failed Open. The session is closed first;
// then the message hook and the store path override that Open set are cleared.
Gk13Connection::~Gk13Connection()
{
    m_session.Close();
    ClPelkConnect::SetMessageHook(nullptr);
    ClLedgerStore::SetPathOverride("");
}

bool Gk13Connection::Open(const std::string& store, const StGKEDITION* edition, const char* program, FILE* err)
{
    Gk13SetMessageStream(err);
    // The hook is set before Connect, so whatever the library says while connecting already
    // reaches err. That is why a failed Connect returns without printing anything more.
    ClPelkConnect::SetMessageHook(Gk13MessageToStream);
    if (!store.empty())
        ClLedgerStore::SetPathOverride(store);
    if (m_session.Connect(edition) != 0)
        return false;  // the connection has said why
    if (m_session.Link() != 0) {
        Gk13Put(err, Gk13Text<GK13_MSG_LINK_REFUSED>(program));
        return false;
    }
    return true;
}
