// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Copy puts on the clipboard from the results table, in the window and the
// web page alike: a block of cells as lines of TAB-separated texts, exactly as the
// grid shows them, which a spreadsheet pastes as a block of cells.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "calc/number/errors.h"
#include "calc/sweep/resultstable.h"

namespace ionetta {

// A rectangle of cells in table coordinates: row 0 is the header row.
struct CellBlock {
    int firstColumn;
    int lastColumn;
    int firstRow;
    int lastRow;

    bool isEmpty() const { return firstRow > lastRow || firstColumn > lastColumn; }
    bool isOneCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
};

// The longest text a copied block may have, and what takes it, for the message
// that refuses a longer one.
struct CopyBound {
    std::size_t characters;
    std::string_view holder;
};

// Chromium's longest string; other browsers hold longer ones.
inline constexpr CopyBound browserClipboard{(std::size_t{1} << 29) - 24, "a browser's clipboard"};
// The longest text whose length a signed 32-bit count holds, as the desktop's
// clipboard counts it where it is pasted: GTK's selection data, Qt 5's byte array
// and a spreadsheet's string (LibreOffice counts a text so). A sweep's row is some
// 20 characters, so a block of 10^8 rows fits and one of 2 * 10^9 never does.
inline constexpr CopyBound desktopClipboard{(std::size_t{1} << 31) - 1, "a desktop clipboard"};

namespace blocktext_detail {

// Forms the block's rows first to last into `text`; `admit` is told each line's
// length before the line is appended and may refuse it by raising.
template <typename Text, typename Admit>
void appendLines(const ResultsTable& table, const CellBlock& block, int first, int last, Text& text,
                 SweepEngine& engine, Admit&& admit) {
    const bool oneCell = block.isOneCell();
    table.readRows(
        first, last + 1,
        [&](std::string_view column0, std::string_view column1) {
            const std::string_view cells[] = {column0, column1};
            std::size_t length = oneCell ? 0 : 1;
            for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
                length += cells[column].size() + (column != block.firstColumn ? 1 : 0);
            }
            admit(length);
            for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
                if (column != block.firstColumn) {
                    text.push_back('\t');
                }
                text.append(cells[column].data(), cells[column].size());
            }
            if (!oneCell) {
                text.push_back('\n');
            }
        },
        engine);
}

}  // namespace blocktext_detail

// Appends the lines of the block's rows first to last to `text` (a std::string or
// a QByteArray): cells separated by TAB, each row ended by a line feed, except
// that a block of one cell is its text alone, so that it pastes into an edit box
// as it is. Cell texts are numbers and captions, which hold neither TABs nor line
// ends. A sweep's rows are formed by `engine`.
template <typename Text>
void appendBlockText(const ResultsTable& table, const CellBlock& block, int first, int last,
                     Text& text, SweepEngine& engine = inOrderSweepEngine()) {
    blocktext_detail::appendLines(table, block, first, last, text, engine, [](std::size_t) {});
}

// Copy's text of a block, kept within a bound: formed in one go or part after part
// (the rows of each part handed to append() in order), and refused with
// CopyTooLargeError, whose message points to File › Save, as soon as it is known
// to pass the bound.
class BoundedBlockText {
public:
    // Raises CopyTooLargeError here for a block whose TABs and line feeds alone
    // exceed the bound. The first append() raises it, before it forms any row, for a
    // block whose shortest possible text exceeds the bound: the texts set one by one
    // as they are, each sweep's cells at the fewest characters that sweep can write.
    // Any other block is measured as its rows are formed, and refused the moment it
    // exceeds the bound.
    BoundedBlockText(const CellBlock& block, CopyBound bound) : m_block(block), m_bound(bound) {
        if (shortestLength(block) > bound.characters) {
            refuse();
        }
    }

    // The rows first to last of the block, appended to `text`. Raises the moment
    // the text formed so far would pass the bound, before that row is appended.
    template <typename Text>
    void append(const ResultsTable& table, int first, int last, Text& text,
                SweepEngine& engine = inOrderSweepEngine()) {
        if (!m_measured) {
            m_measured = true;
            if (shortestLength(table, m_block) > m_bound.characters) {
                refuse();
            }
        }
        blocktext_detail::appendLines(table, m_block, first, last, text, engine,
                                      [this](std::size_t length) {
                                          if (length > m_bound.characters - m_length) {
                                              refuse();
                                          }
                                          m_length += length;
                                      });
    }

    // The characters formed so far.
    std::size_t length() const noexcept { return m_length; }

    // The block's text when each of its rows holds only its TABs and line feed.
    static std::uint64_t shortestLength(const CellBlock& block) {
        if (block.isEmpty() || block.isOneCell()) {
            return 0;
        }
        const std::uint64_t rows = std::uint64_t(std::int64_t{block.lastRow} - block.firstRow + 1);
        const std::uint64_t columns = std::uint64_t(block.lastColumn - block.firstColumn + 1);
        return rows * columns;
    }

    // No longer than the block's text of `table`: its TABs and line feeds, the texts
    // set one by one as they are, and a sweep's texts at the least their plan allows.
    static std::uint64_t shortestLength(const ResultsTable& table, const CellBlock& block) {
        if (block.isEmpty() || block.isOneCell()) {
            return 0;
        }
        std::uint64_t length = shortestLength(block);
        for (int column = block.firstColumn; column <= block.lastColumn; ++column) {
            length += table.shortestColumnLength(
                column, block.firstRow,
                static_cast<int>(std::min<std::int64_t>(std::int64_t{block.lastRow} + 1,
                                                        std::numeric_limits<int>::max())));
        }
        return length;
    }

private:
    [[noreturn]] void refuse() const {
        throw CopyTooLargeError(m_bound.characters, m_bound.holder);
    }

    CellBlock m_block;
    CopyBound m_bound;
    std::size_t m_length = 0;
    bool m_measured = false;
};

// The whole block's text within `bound`, appended to `text`.
template <typename Text>
void appendBoundedBlockText(const ResultsTable& table, const CellBlock& block, CopyBound bound,
                            Text& text, SweepEngine& engine = inOrderSweepEngine()) {
    if (block.isEmpty()) {
        return;
    }
    BoundedBlockText(block, bound).append(table, block.firstRow, block.lastRow, text, engine);
}

}  // namespace ionetta
