// The connection of a command-line tool to the accounting side, for the
// length of one command: the library's message boxes go to the tool's error
// stream, the store named on the command line is the one opened, and every
// way out closes the connection and the libraries' objects again.
#pragma once

#include <cstdio>
#include <string>

#include "export/GkEdition.h"
#include "export/GkSession.h"

class Gk13Connection {
public:
    Gk13Connection() = default;
    ~Gk13Connection();
    Gk13Connection(const Gk13Connection&) = delete;
    Gk13Connection& operator=(const Gk13Connection&) = delete;

    // Connects as edition to store (empty: the default store) and links to
    // the accounting system; false when either failed, said on err after
    // "program: " where the library has not said it already.
    bool Open(const std::string& store, const StGKEDITION* edition, const char* program, FILE* err);

private:
    ClGkSession m_session;
};
