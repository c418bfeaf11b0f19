// Writes a multi-page document for the cases that print one: PAGES pages, each showing
// its number large; page 3 is a landscape page. Made with Cairo at build time.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Draws framed, numbered pages onto one PDF surface and turns its final status into the exit code:
// 0 written, 1 failed, 2 for bad arguments.
int main(int argc, char** argv) {
    // A wrong argument count gives 0, as atoi does for text without a number, so both end in the
    // usage message.
    const int pages = argc == 3 ? std::atoi(argv[2]) : 0;
    if (pages < 1) {
        std::fprintf(stderr, "usage: make-test-document OUT.pdf PAGES\n");
        return 2;
    }
    cairo_surface_t* surface = cairo_pdf_surface_create(argv[1], 612, 792);
    cairo_t* cr = cairo_create(surface);
    for (int page = 1; page <= pages; ++page) {
        const double width = page == 3 ? 792 : 612, height = page == 3 ? 612 : 792;
        // Cairo wants the size set before anything is drawn on the page.
        cairo_pdf_surface_set_size(surface, width, height);
        cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
        cairo_set_line_width(cr, 8);
        cairo_rectangle(cr, 36, 36, width - 72, height - 72);
        cairo_stroke(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 260);
        const std::string text = std::to_string(page);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        // Subtracting the bearings centres the visible ink, not the text origin.
        cairo_move_to(cr, (width - extents.width) / 2 - extents.x_bearing, (height - extents.height) / 2 - extents.y_bearing);
        cairo_show_text(cr, text.c_str());
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the remaining data, so the status is read afterwards to catch late
    // write errors.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}
