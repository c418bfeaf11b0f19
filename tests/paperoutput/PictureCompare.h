// Finishing pictures as drawn into the panel's image controls against the reference
// pictures drawn from the geometry table (references/make_references.py). The GIF palette
// rounds colours, so a pixel counts as different only beyond 24 levels in a channel.
#pragma once
#include <cairo.h>

#include <cstdlib>
#include <string>

namespace ard::test {

inline const std::string kFinishingReferences = std::string(ARD_SOURCE_DIR) + "/tests/paperoutput/references/";

// The share of pixels that differ from the reference by more than 24 in any channel;
// 1 when the sizes differ or the reference is missing.
inline double DifferentShare(cairo_surface_t* drawn, const std::string& reference) {
    cairo_surface_t* ref = cairo_image_surface_create_from_png((kFinishingReferences + reference + ".png").c_str());
    double share = 1;
    if (cairo_surface_status(ref) == CAIRO_STATUS_SUCCESS && drawn) {
        cairo_surface_flush(drawn);
        const int w = cairo_image_surface_get_width(ref), h = cairo_image_surface_get_height(ref);
        if (w == cairo_image_surface_get_width(drawn) && h == cairo_image_surface_get_height(drawn)) {
            int off = 0;
            for (int y = 0; y < h; ++y) {
                const auto* a = cairo_image_surface_get_data(drawn) + y * cairo_image_surface_get_stride(drawn);
                const auto* b = cairo_image_surface_get_data(ref) + y * cairo_image_surface_get_stride(ref);
                for (int x = 0; x < w * 4; x += 4) {
                    bool differs = false;
                    for (int c = 0; c < 4; ++c) differs |= std::abs(int(a[x + c]) - int(b[x + c])) > 24;
                    off += differs;
                }
            }
            share = double(off) / (w * h);
        }
    }
    cairo_surface_destroy(ref);
    return share;
}

}  // namespace ard::test
