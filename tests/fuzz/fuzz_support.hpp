// Pieces every fuzz target shares: taking typed choices from the input bytes, a check that
// stops the run with a message (libFuzzer then keeps the input), and a private folder made
// once per process for the targets that need files.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace lumo::fuzz {
// What the input is doing now (an operation and its operands), shown when a check fails.
inline std::string& context() {
    static std::string text;
    return text;
}
}  // namespace lumo::fuzz

// A failed property is a finding like a crash: abort, so that the input is saved.
#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            if (!lumo::fuzz::context().empty())                                                 \
                std::fprintf(stderr, "while: %s\n", lumo::fuzz::context().c_str());             \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace lumo::fuzz {

// Choices taken from the front of the input; past its end every choice is 0.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::size_t left() const { return size_ - pos_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A number from lo to hi (inclusive) from one or two bytes.
    int range(int lo, int hi) {
        unsigned span = static_cast<unsigned>(hi - lo) + 1;
        unsigned v = byte();
        if (span > 256) v = (v << 8) | byte();  // high byte first, in this order
        return lo + static_cast<int>(v % span);
    }
    bool flag() { return (byte() & 1) != 0; }
    std::string take(std::size_t n) {
        if (n > left()) n = left();
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    std::string rest() { return take(left()); }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A fresh folder under the system's temporary folder, made on first use and removed when the
// process ends normally (a crashed run leaves it for the post-mortem). The clean-up is
// registered once the folder's path is complete, so that it runs before the path is destroyed.
inline const std::filesystem::path& work_folder(const char* prefix) {
    static const std::filesystem::path folder = [prefix] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    static const bool cleanup_registered = [] {
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)cleanup_registered;
    return folder;
}

inline void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    FUZZ_CHECK(std::fclose(f) == 0);
}

}  // namespace lumo::fuzz
