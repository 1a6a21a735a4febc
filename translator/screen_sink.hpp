// Where the translator's screen goes: the 80 x 25 screen of a Platform, or plain lines on a
// stream when lumobas runs in a script. The flow (lumobas_flow) talks only to this.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "platform/platform.hpp"

namespace lumo {

class ScreenSink {
  public:
    virtual ~ScreenSink() = default;
    // Title bar, frame and message bar.
    virtual void draw_screen() = 0;
    // The question at row 4, column 3, followed by "? "; the typed answer ("" ends), as a
    // name of a file of this system.
    virtual std::string ask(const std::string& question) = 0;
    // A text in light grey on blue at a cell inside the frame.
    virtual void show(int row, int col, const std::string& text) = 0;
    // Blanks the cells of a row from first_col to last_col (light grey on blue).
    virtual void blank(int row, int first_col, int last_col) = 0;
    // "File non trovato !" on the message bar, with a beep.
    virtual void file_not_found() = 0;
    // The other kind of failure: a beep and the screen cleared.
    virtual void fail() = 0;
    // The screen cleared in light grey on blue (an empty answer).
    virtual void clear() = 0;
};

class PlatformSink : public ScreenSink {
  public:
    explicit PlatformSink(Platform& platform) : p_(platform) {}
    void draw_screen() override;
    std::string ask(const std::string& question) override;
    void show(int row, int col, const std::string& text) override;
    void blank(int row, int first_col, int last_col) override;
    void file_not_found() override;
    void fail() override;
    void clear() override;

  private:
    Platform& p_;
};

// Answers are lines of `in`; screen texts are lines of `out`; the drawing, beeps and
// clearing show nothing.
class PlainSink : public ScreenSink {
  public:
    PlainSink(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
    void draw_screen() override {}
    std::string ask(const std::string& question) override;
    void show(int row, int col, const std::string& text) override;
    void blank(int, int, int) override {}
    void file_not_found() override;
    void fail() override {}
    void clear() override {}

  private:
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace lumo
