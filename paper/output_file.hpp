// Where lumotape writes: standard output, or a file made whole beside its place and renamed
// over it once complete, so that a run that fails (a full disk, a killed program) leaves an
// earlier file of that name as it was, and a link planted there is replaced, never followed.
#pragma once

#include <cstddef>
#include <string>

namespace lumo {

class OutputFile {
  public:
    // "" for standard output. Check `problem()` before writing.
    explicit OutputFile(const std::string& path);
    ~OutputFile();  // a file never completed is taken away
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool write(const void* bytes, std::size_t size);
    // Puts the file in place (on disk first); "" when done, else why not.
    std::string complete();
    const std::string& problem() const { return problem_; }

  private:
    std::string path_, temp_;
    int fd_ = -1;
    std::string problem_;
};

}  // namespace lumo
