// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes that a run of a sweep's rows became, in a buffer handed on whole from
// the thread that fills it to the one that writes it. Room is made without
// clearing it first: a chunk's rows are written at their longest and the buffer
// then grows by what they took, so a byte is touched only to hold a row's text.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace ionetta {

class ByteBuffer {
public:
    // Room for a chunk's rows in one allocation: a page is only taken once a byte
    // is written to it.
    static constexpr std::size_t smallestCapacity = std::size_t{1} << 20;

    ByteBuffer() = default;
    ByteBuffer(ByteBuffer&& other) noexcept
        : m_bytes(std::move(other.m_bytes)),
          m_capacity(std::exchange(other.m_capacity, 0)),
          m_size(std::exchange(other.m_size, 0)) {}
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        m_bytes = std::move(other.m_bytes);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::size_t capacity() const noexcept { return m_capacity; }
    const char* data() const noexcept { return m_bytes.get(); }
    std::string_view view() const noexcept { return {m_bytes.get(), m_size}; }

    // Where up to `most` more bytes go after those held; grow() then counts the
    // ones written.
    char* roomFor(std::size_t most) {
        if (most > m_capacity - m_size) {
            reserve(m_size + most);
        }
        return m_bytes.get() + m_size;
    }
    void grow(std::size_t written) noexcept { m_size += written; }

    void append(std::string_view bytes) {
        if (!bytes.empty()) {
            std::memcpy(roomFor(bytes.size()), bytes.data(), bytes.size());
            grow(bytes.size());
        }
    }

    void clear() noexcept { m_size = 0; }

    void reserve(std::size_t capacity) {
        if (capacity <= m_capacity) {
            return;
        }
        capacity = std::max({capacity, 2 * m_capacity, smallestCapacity});
        auto larger = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0) {
            std::memcpy(larger.get(), m_bytes.get(), m_size);
        }
        m_bytes = std::move(larger);
        m_capacity = capacity;
    }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

}  // namespace ionetta
