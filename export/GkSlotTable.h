// ClGkSlotTable: the code registry's table of 64-bit slots (see
// GkAssetCodes.h), zero when made.
//
// The slots are taken zeroed from the system rather than cleared: making a
// table of megabytes does not stop the export. A large table on Linux is
// mapped in huge pages where the system allows them: keys land all over it,
// and in 4 KB pages a million codes cost four thousand page faults at the
// start of the export while the walk waits for the writer.
#pragma once

#include <cstddef>
#include <cstdint>

class ClGkSlotTable {
public:
    explicit ClGkSlotTable(size_t count);
    ~ClGkSlotTable();
    ClGkSlotTable(const ClGkSlotTable&) = delete;
    ClGkSlotTable& operator=(const ClGkSlotTable&) = delete;

    size_t size() const { return m_nCount; }
    uint64_t& operator[](size_t i) { return m_pSlots[i]; }
    uint64_t operator[](size_t i) const { return m_pSlots[i]; }
    void swap(ClGkSlotTable& other);

private:
    uint64_t* m_pSlots = nullptr;
    size_t m_nCount = 0;
    void* m_pMapped = nullptr;  // a mapping of its own (m_nMapped bytes), else calloc's block
    size_t m_nMapped = 0;
};
