#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ionetta {

// The two-column results table (the window's StringGrid1). Cell texts are stored
// independently of the row count: rows cut off by a smaller count keep their
// texts out of sight and show them again when a larger count brings them back.
//
// A sweep may fill ten million rows, so a cell is a 16-byte slot holding its text
// inline; the rare longer text lives in a side store the slot points to.
class ResultsTable {
public:
    static constexpr int columnCount = 2;
    static constexpr int startupRowCount = 5;
    static constexpr std::size_t bytesPerStoredRow = 2 * 16;

    ResultsTable();

    int rowCount() const noexcept { return m_rowCount; }
    int fixedRowCount() const noexcept { return m_fixedRowCount; }

    // A count of zero or below becomes 1; a count not above the fixed rows lowers
    // them, and nothing ever raises them again.
    void setRowCount(int count);

    // The empty text for a cell never written.
    std::string_view cell(int column, int row) const noexcept;
    void setCell(int column, int row, std::string_view text);

    // How many bytes the table may take for rows it has not stored yet, so that a
    // sweep the machine cannot hold is refused instead of exhausting its memory.
    void setMemoryBudget(std::size_t bytes) noexcept { m_memoryBudget = bytes; }
    // Makes room for `rows` rows without changing what the table shows. Raises
    // SweepTooLargeError, leaving the table as it was, when the rows do not fit.
    void reserveRows(std::int64_t rows);

private:
    struct Slot {
        static constexpr std::uint8_t inlineCapacity = 15;
        static constexpr std::uint8_t spilled = 0xFF;
        char bytes[inlineCapacity];
        std::uint8_t size;  // inlineCapacity or less, or spilled
    };
    struct Row {
        Slot cells[columnCount];
    };
    static_assert(sizeof(Row) == bytesPerStoredRow);

    void storeRows(std::size_t rows);
    bool fitsMemoryBudget(std::size_t rows) const noexcept;
    std::size_t spilledIndex(const Slot& slot) const noexcept;

    int m_rowCount = startupRowCount;
    int m_fixedRowCount = 1;
    std::vector<Row> m_rows;
    std::vector<std::string> m_spilledTexts;
    std::vector<std::size_t> m_freeSpilledTexts;
    std::size_t m_memoryBudget = std::numeric_limits<std::size_t>::max();
};

}  // namespace ionetta
