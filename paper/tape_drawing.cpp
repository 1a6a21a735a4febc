/*
 * Draws tape lines with cairo as a grey strip of monospaced text, either on A4 pages of a PDF or
 * as one PNG or SVG picture. Fontconfig picks the face once, and its measured character width sets
 * the strip's width for each kind of output. The PDF gathers lines and draws a page when it is
 * full, while a picture is drawn in one go. Cairo's output bytes pass through a callback to the
 * caller's sink, and a sink that fails comes back as a cairo status and then as a problem text.
 */
#include "paper/tape_drawing.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

#include "paper/tape_text.hpp"
#include "platform/vga_palette.hpp"

namespace lumo {

namespace {

// The machine's characters that a face must hold besides ASCII: ♦ ↑ ↓ ↨ ÷ √.
constexpr char32_t machine_glyphs[] = {0x2666, 0x2191, 0x2193, 0x21A8, 0xF7, 0x221A};

// Either a usable face with its metrics, or a problem text with a null face and zero metrics. The
// drawing code does not look at the problem, so callers ask tape_face_problem() first.
struct Face {
    cairo_font_face_t* face = nullptr;
    std::string problem;
    double advance = 0, ascent = 0, descent = 0;
};

std::string family_of(FcPattern* match) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch) return "a face";
    // The pattern owns the family name; the copy into a string lets a message outlive the pattern.
    return reinterpret_cast<const char*>(family);
}

// What fontconfig gives for DejaVu Sans Mono, or else the system's monospace face; a face
// that is not monospaced or lacks the machine's characters is refused.
FcPattern* matched_face(std::string& problem) {
    FcPattern* wanted =
        FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono,monospace:spacing=mono"));
    // Both substitutions must come before the match: they apply the user's configuration and fill
    // in what the request leaves unset.
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    FcPatternDestroy(wanted);
    if (!match) {
        problem = "fontconfig finds no face at all";
        return nullptr;
    }
    int spacing = 0;
    FcCharSet* chars = nullptr;
    if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) != FcResultMatch ||
        spacing != FC_MONO) {
        problem = "fontconfig finds no monospaced face (" + family_of(match) + " is not)";
    } else if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch) {
        for (char32_t cp : machine_glyphs)
            if (!FcCharSetHasChar(chars, cp)) problem = family_of(match) + " lacks ♦ ↑ ↓ ↨ ÷ √";
    }
    if (!problem.empty()) {
        FcPatternDestroy(match);
        return nullptr;
    }
    // The caller owns the returned pattern and must destroy it.
    return match;
}

// The face at the font size, its metrics unhinted: a character is the same width on every
// surface and at every scale, so the strip's width holds the tape's 28 characters exactly.
void use_face(cairo_t* c, cairo_font_face_t* face) {
    cairo_set_font_face(c, face);
    cairo_set_font_size(c, TapeGeometry::font_size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(c, options);
    cairo_font_options_destroy(options);
}

// The face and its metrics at the font size, found once for the run.
const Face& tape_face() {
    static const Face found = [] {
        Face f;
        FcPattern* match = matched_face(f.problem);
        if (!match) {
            f.problem += ": install fonts-dejavu-core";
            return f;
        }
        f.face = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
        // Metrics can be asked only of a drawing context, so a one-pixel surface serves for
        // measuring.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        cairo_t* c = cairo_create(s);
        use_face(c, f.face);
        cairo_font_extents_t font{};
        cairo_font_extents(c, &font);
        cairo_text_extents_t zero{};
        // In a monospaced face the advance of "0" holds for the other characters of the tape too.
        cairo_text_extents(c, "0", &zero);
        f.advance = zero.x_advance, f.ascent = font.ascent, f.descent = font.descent;
        cairo_destroy(c);
        cairo_surface_destroy(s);
        return f;
    }();
    return found;
}

// The closure is a pointer to a ByteSink, which must stay alive and in place until the surface is
// finished.
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
    const auto& sink = *static_cast<const ByteSink*>(closure);
    return sink(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void set_colour(cairo_t* c, const Rgb& rgb) {
    cairo_set_source_rgb(c, rgb.r / 255.0, rgb.g / 255.0, rgb.b / 255.0);
}

// The strip at (x, y) with its lines, in points.
void draw_strip(cairo_t* c, double x, double y, const std::string* lines, std::size_t count) {
    const Face& f = tape_face();
    set_colour(c, vga_palette[7]);
    cairo_rectangle(
        c, x, y, tape_strip_width(),
        2 * TapeGeometry::margin + static_cast<double>(count) * TapeGeometry::line_height);
    cairo_fill(c);
    set_colour(c, vga_palette[0]);
    use_face(c, f.face);
    // Each line's text in the middle of its height.
    const double drop = (TapeGeometry::line_height - f.ascent - f.descent) / 2 + f.ascent;
    for (std::size_t i = 0; i < count; ++i) {
        // Cairo places text by its baseline, hence the ascent in the drop. With a line height of
        // 12, an ascent of 8 and a descent of 2, the drop is (12 - 8 - 2) / 2 + 8 = 9.
        cairo_move_to(
            c, x + TapeGeometry::margin,
            y + TapeGeometry::margin + static_cast<double>(i) * TapeGeometry::line_height + drop);
        cairo_show_text(c, lines[i].c_str());
    }
}

std::string cairo_problem(cairo_status_t status) {
    return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

}  // namespace

// The strip has its own margin at top and bottom inside the page margins, so both are taken off.
// Rounding down leaves out a line that would fit only in part: room for 50.7 lines gives 50.
std::size_t TapeGeometry::lines_per_page() {
    return static_cast<std::size_t>(
        std::floor((a4_height - 2 * page_margin - 2 * margin) / line_height));
}

std::string tape_face_problem() {
    return tape_face().problem;
}

double tape_character_width() {
    return tape_face().advance;
}

double tape_strip_width() {
    return static_cast<double>(tape_columns) * tape_character_width() + 2 * TapeGeometry::margin;
}

// Held on the heap by TapePdf, so the sink's address given to cairo does not change.
struct TapePdf::Drawing {
    ByteSink sink;
    cairo_surface_t* surface = nullptr;
    cairo_t* c = nullptr;
    std::vector<std::string> page;  // the lines of the page being filled
    bool any_page = false;

    void show_page() {
        draw_strip(c, (TapeGeometry::a4_width - tape_strip_width()) / 2, TapeGeometry::page_margin,
                   page.data(), page.size());
        cairo_show_page(c);
        page.clear();
        any_page = true;
    }
};

TapePdf::TapePdf(ByteSink sink) : d_(std::make_unique<Drawing>()) {
    // The sink is stored before the surface is made, because cairo is handed the address of this
    // stored one.
    d_->sink = std::move(sink);
    d_->surface = cairo_pdf_surface_create_for_stream(
        write_to_sink, &d_->sink, TapeGeometry::a4_width, TapeGeometry::a4_height);
    cairo_pdf_surface_set_metadata(d_->surface, CAIRO_PDF_METADATA_TITLE, "lumo.prn");
    cairo_pdf_surface_set_metadata(d_->surface, CAIRO_PDF_METADATA_CREATOR, "lumotape");
    d_->c = cairo_create(d_->surface);
}

// If finish() was never called, destroying the surface finishes it and may still write, so the
// sink must be valid here; it is, as d_ goes after this body.
TapePdf::~TapePdf() {
    cairo_destroy(d_->c);
    cairo_surface_destroy(d_->surface);
}

void TapePdf::add_line(const std::string& utf8) {
    d_->page.push_back(utf8);
    if (d_->page.size() == TapeGeometry::lines_per_page()) d_->show_page();
}

std::string TapePdf::finish() {
    // A last page that was exactly filled has already been shown by add_line, so the page is empty
    // and any_page is true, and no blank page follows.
    if (!d_->page.empty() || !d_->any_page) d_->show_page();  // an empty tape: an empty strip
    // Finishing writes out the rest of the PDF, so the status is read after it to catch a failure
    // in those last bytes.
    cairo_surface_finish(d_->surface);
    return cairo_problem(cairo_surface_status(d_->surface));
}

std::string draw_tape_picture(TapeFormat format, const std::vector<std::string>& lines,
                              const ByteSink& sink) {
    const double width = tape_strip_width();
    const double height =
        2 * TapeGeometry::margin + static_cast<double>(lines.size()) * TapeGeometry::line_height;
    cairo_surface_t* surface = nullptr;
    if (format == TapeFormat::svg) {
        // The cast only fits cairo's untyped closure; write_to_sink reads the sink as const again.
        surface = cairo_svg_surface_create_for_stream(write_to_sink, const_cast<ByteSink*>(&sink),
                                                      width, height);
    } else {
        // Rounded up so that no edge is cut off: a scaled width of 200.4 becomes 201 pixels.
        surface = cairo_image_surface_create(
            CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(width * TapeGeometry::png_scale)),
            static_cast<int>(std::ceil(height * TapeGeometry::png_scale)));
    }
    cairo_t* c = cairo_create(surface);
    if (format == TapeFormat::png) {
        // The picture is whole pixels: the paper reaches into the last one too.
        set_colour(c, vga_palette[7]);
        cairo_paint(c);
        // From here on the drawing is in points, as for the PDF and SVG, and cairo enlarges it to
        // pixels.
        cairo_scale(c, TapeGeometry::png_scale, TapeGeometry::png_scale);
    }
    draw_strip(c, 0, 0, lines.data(), lines.size());
    cairo_destroy(c);
    std::string problem;
    if (format == TapeFormat::png) {
        // A picture that failed to be made or drawn is reported before any PNG bytes reach the
        // sink.
        problem = cairo_problem(cairo_surface_status(surface));
        if (problem.empty())
            problem = cairo_problem(cairo_surface_write_to_png_stream(
                surface, write_to_sink, const_cast<ByteSink*>(&sink)));
    } else {
        // An SVG is complete only once its surface is finished, so this comes before the status is
        // read.
        cairo_surface_finish(surface);
        problem = cairo_problem(cairo_surface_status(surface));
    }
    cairo_surface_destroy(surface);
    return problem;
}

}  // namespace lumo
