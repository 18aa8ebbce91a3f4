// The four text accessors of the export: each is a ClTextAccessor over one of
// the format tables of GkFormats.h and owns that table's record, right behind
// the base, so writing a line means filling Record() and calling Write(). The
// data-row accessor also keeps the masks it has set.
#pragma once

#include <cstdint>
#include <cstring>

#include "export/GkFormats.h"
#include "textaccessor/textaccessor.h"

class ClGInfoAccessor : public ClTextAccessor {
public:
    ClGInfoAccessor() : ClTextAccessor("G_INFO", G_INFO, G_INFO_COUNT, &m_rec), m_rec() {}
    ~ClGInfoAccessor() override = default;
    StGINFOREC& Record() { return m_rec; }

    // Masks each column whose flag is true and unmasks the others (set the
    // masks only this way). Rows of one kind mask the same columns, so only
    // the changes are passed on; they are compared eight at a time.
    void SetMasks(const bool* masks)
    {
        for (int first = 0; first < G_INFO_COUNT; first += 8) {
            const int last = first + 8 < G_INFO_COUNT ? first + 8 : G_INFO_COUNT;
            if (last - first == 8) {
                uint64_t now, held;
                memcpy(&now, masks + first, sizeof now);
                memcpy(&held, m_abHeld + first, sizeof held);
                if (now == held)
                    continue;
            }
            for (int column = first; column < last; ++column) {
                if (masks[column] != m_abHeld[column]) {
                    SetMask(column, masks[column] ? TA_MASK_EMPTY : TA_MASK_WRITE);
                    m_abHeld[column] = masks[column];
                }
            }
        }
    }

private:
    StGINFOREC m_rec;
    bool m_abHeld[G_INFO_COUNT] = {};  // the masks set so far
};

class ClGHeadAccessor : public ClTextAccessor {
public:
    ClGHeadAccessor() : ClTextAccessor("G_HEAD", G_HEAD, G_HEAD_COUNT, &m_rec), m_rec() {}
    ~ClGHeadAccessor() override = default;
    StGHEADREC& Record() { return m_rec; }

private:
    StGHEADREC m_rec;
};

class ClGHeaderAccessor : public ClTextAccessor {
public:
    ClGHeaderAccessor() : ClTextAccessor("G_HEADER", G_HEADER, G_HEADER_COUNT, &m_rec), m_rec() {}
    ~ClGHeaderAccessor() override = default;
    StGHEADERREC& Record() { return m_rec; }

private:
    StGHEADERREC m_rec;
};

class ClGSscAccessor : public ClTextAccessor {
public:
    ClGSscAccessor() : ClTextAccessor("G_SSC", G_SSC, G_SSC_COUNT, &m_rec), m_rec() {}
    ~ClGSscAccessor() override = default;
    StGSSCREC& Record() { return m_rec; }

private:
    StGSSCREC m_rec;
};
