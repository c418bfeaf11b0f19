// One deleter for every handle of a C library (cairo, GObject, plist, iconv, http, ppd):
// CDeleter<Free> calls Free on a non-null pointer, so a handle is owned as
//
//   using PpdFile = std::unique_ptr<ppd_file_t, CDeleter<ppdClose>>;
//   CHandle<cairo_t, cairo_destroy> context(cairo_create(surface));
#pragma once
#include <memory>

namespace ard {

template <auto Free>
struct CDeleter {
    template <class T>
    void operator()(T* p) const {
        if (p) Free(p);
    }
};

// A pointer of type T* owned through Free.
template <class T, auto Free>
using CHandle = std::unique_ptr<T, CDeleter<Free>>;

}  // namespace ard
