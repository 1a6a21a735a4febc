#include "platform/platform.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace lumo {

double local_time_of_day() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           static_cast<double>(ts.tv_nsec) / 1e9;
}

void Platform::put_cell(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) return;
    video[offset(row, col)] = ch;
    video[offset(row, col) + 1] = attr;
}

void Platform::print(const std::string& cp437) {
    for (char c : cp437) {
        if (print_row > screen_rows) return;
        put_cell(print_row, print_col, static_cast<std::uint8_t>(c), current_attr());
        // Wraps right after column 80; past row 25 print_row stays at 26, so printing does nothing
        // until locate or cls.
        if (++print_col > screen_cols) print_col = 1, ++print_row;
    }
}

void Platform::cls() {
    for (int r = 1; r <= screen_rows; ++r)
        for (int c = 1; c <= screen_cols; ++c) put_cell(r, c, ' ', current_attr());
    locate(1, 1);
}

void Platform::refuse_wait_in_hot_code(const char* wait) const {
    if (hot_depth <= 0) return;
    std::fprintf(stderr, "lumo: %s reached in code that must never wait\n", wait);
    std::abort();
}

}  // namespace lumo
