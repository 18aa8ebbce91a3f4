// The code registry's slot table; see GkSlotTable.h.
#include "export/GkSlotTable.h"

#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>

namespace {

const size_t kHugePage = size_t{2} << 20;
const size_t kHugeTable = size_t{4} << 20;  // tables from this size on are mapped for huge pages

}  // namespace
#endif

ClGkSlotTable::ClGkSlotTable(size_t count) : m_nCount(count)
{
#ifdef __linux__
    const size_t bytes = count * sizeof(uint64_t);
    if (bytes >= kHugeTable) {
        // Over by one huge page, so that the table can start on a boundary of one.
        const size_t mapped = bytes + kHugePage;
        void* base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED) {
            const uintptr_t start = (reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1);
            madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);  // a hint: 4 KB pages otherwise
            m_pMapped = base;
            m_nMapped = mapped;
            m_pSlots = reinterpret_cast<uint64_t*>(start);
            return;
        }
    }
#endif
    m_pSlots = static_cast<uint64_t*>(std::calloc(count, sizeof(uint64_t)));
    if (!m_pSlots)
        throw std::bad_alloc();
}

ClGkSlotTable::~ClGkSlotTable()
{
#ifdef __linux__
    if (m_pMapped) {
        munmap(m_pMapped, m_nMapped);
        return;
    }
#endif
    std::free(m_pSlots);
}

void ClGkSlotTable::swap(ClGkSlotTable& other)
{
    std::swap(m_pSlots, other.m_pSlots);
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_pMapped, other.m_pMapped);
    std::swap(m_nMapped, other.m_nMapped);
}
