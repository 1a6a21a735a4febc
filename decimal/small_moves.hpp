// Short runs of characters copied, filled and compared with fixed-size moves that may overlap:
// at the lengths of a number or a register field a library call costs more than the work.
// Shared by the decimal library's fast paths and the machine's tape and trace lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dec_detail {

template <typename Word>
inline Word load_word(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Copies n characters between buffers that do not overlap.
inline void copy_small(char* dst, const char* src, std::size_t n) {
    if (n >= 8) {
        for (; n > 16; n -= 16, dst += 16, src += 16) std::memcpy(dst, src, 16);
        if (n > 8) std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(dst, src, 2);
        std::memcpy(dst + n - 2, src + n - 2, 2);
    } else if (n == 1) {
        *dst = *src;
    }
}

// Writes n zeros, at most 16.
inline void zeros_small(char* dst, std::size_t n) {
    if (n >= 8) {
        std::memset(dst, '0', 8);
        std::memset(dst + n - 8, '0', 8);
    } else if (n >= 4) {
        std::memset(dst, '0', 4);
        std::memset(dst + n - 4, '0', 4);
    } else if (n >= 2) {
        std::memset(dst, '0', 2);
        std::memset(dst + n - 2, '0', 2);
    } else if (n == 1) {
        *dst = '0';
    }
}

// Whether n characters at p and q are the same.
inline bool same_small(const char* p, const char* q, std::size_t n) {
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (load_word<std::uint64_t>(p + i) != load_word<std::uint64_t>(q + i)) return false;
        return load_word<std::uint64_t>(p + n - 8) == load_word<std::uint64_t>(q + n - 8);
    }
    if (n >= 4)
        return load_word<std::uint32_t>(p) == load_word<std::uint32_t>(q) &&
               load_word<std::uint32_t>(p + n - 4) == load_word<std::uint32_t>(q + n - 4);
    if (n >= 2)
        return load_word<std::uint16_t>(p) == load_word<std::uint16_t>(q) &&
               load_word<std::uint16_t>(p + n - 2) == load_word<std::uint16_t>(q + n - 2);
    return n == 0 || *p == *q;
}

}  // namespace dec_detail
