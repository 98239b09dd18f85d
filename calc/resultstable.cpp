#include "resultstable.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "errors.h"

namespace ionetta {

namespace {

SweepTooLargeError notEnoughMemory(std::int64_t rows) {
    return SweepTooLargeError("Not enough memory for a table of " + std::to_string(rows) + " rows");
}

}  // namespace

ResultsTable::ResultsTable() {
    storeRows(startupRowCount);
}

void ResultsTable::setRowCount(int count) {
    if (count == m_rowCount) {
        return;
    }
    if (count <= 0) {
        count = 1;
    }
    storeRows(static_cast<std::size_t>(count));
    if (m_fixedRowCount >= count) {
        m_fixedRowCount = count - 1;
    }
    m_rowCount = count;
}

std::string_view ResultsTable::cell(int column, int row) const noexcept {
    if (column < 0 || column >= columnCount || row < 0 ||
        static_cast<std::size_t>(row) >= m_rows.size()) {
        return {};
    }
    const Slot& slot = m_rows[static_cast<std::size_t>(row)].cells[column];
    if (slot.size == Slot::spilled) {
        return m_spilledTexts[spilledIndex(slot)];
    }
    return {slot.bytes, slot.size};
}

void ResultsTable::setCell(int column, int row, std::string_view text) {
    if (column < 0 || column >= columnCount || row < 0) {
        return;
    }
    storeRows(static_cast<std::size_t>(row) + 1);
    Slot& slot = m_rows[static_cast<std::size_t>(row)].cells[column];
    const bool wasSpilled = slot.size == Slot::spilled;
    if (text.size() <= Slot::inlineCapacity) {
        if (wasSpilled) {
            m_freeSpilledTexts.push_back(spilledIndex(slot));
        }
        std::memcpy(slot.bytes, text.data(), text.size());
        slot.size = static_cast<std::uint8_t>(text.size());
        return;
    }
    std::size_t index;
    if (wasSpilled) {
        index = spilledIndex(slot);
    } else if (!m_freeSpilledTexts.empty()) {
        index = m_freeSpilledTexts.back();
        m_freeSpilledTexts.pop_back();
    } else {
        index = m_spilledTexts.size();
        m_spilledTexts.emplace_back();
    }
    m_spilledTexts[index].assign(text);
    std::memcpy(slot.bytes, &index, sizeof index);
    slot.size = Slot::spilled;
}

void ResultsTable::reserveRows(std::int64_t rows) {
    if (rows > std::numeric_limits<int>::max() ||
        !fitsMemoryBudget(static_cast<std::size_t>(std::max<std::int64_t>(rows, 0)))) {
        throw notEnoughMemory(static_cast<std::int64_t>(rows));
    }
    storeRows(static_cast<std::size_t>(std::max<std::int64_t>(rows, 0)));
}

bool ResultsTable::fitsMemoryBudget(std::size_t rows) const noexcept {
    return rows <= m_rows.size() || rows - m_rows.size() <= m_memoryBudget / sizeof(Row);
}

// Rows are stored up to the largest count ever asked for; a smaller count only
// hides them. The storage grows to the exact size, never to a doubled one, since a
// sweep's table may be most of the machine's memory.
void ResultsTable::storeRows(std::size_t rows) {
    if (rows <= m_rows.size()) {
        return;
    }
    try {
        m_rows.reserve(rows);
        m_rows.resize(rows);
    } catch (const std::bad_alloc&) {
        throw notEnoughMemory(static_cast<std::int64_t>(rows));
    }
}

std::size_t ResultsTable::spilledIndex(const Slot& slot) const noexcept {
    std::size_t index;
    std::memcpy(&index, slot.bytes, sizeof index);
    return index;
}

}  // namespace ionetta
