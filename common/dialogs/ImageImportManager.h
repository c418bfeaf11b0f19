// The image store of a plug-in: the regular files at the top level of its resources
// folder, looked up by file name, decoded on first use and cached.
//
// The index and the caches (decoded images, icon families, drawing importers) are shared
// by every manager of the plug-in; they are built by a manager's construction and released
// when the last manager goes away. DrawImage and InitializeIcon draw from the same store.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Status.h"
#include "platform/graphics/Image.h"

typedef struct _cairo cairo_t;

namespace ard {
namespace ui {
class Control;
}

// The images of one icon file, largest first (an ICNS container holds several sizes;
// any other image file gives a family of one).
struct IconFamily {
    std::vector<graphics::ImageRef> images;
};
using IconFamilyRef = std::shared_ptr<const IconFamily>;

// Draws one image file scaled into an area, keeping its proportions.
class ImageImporter {
public:
    ImageImporter(std::string path, graphics::ImageRef image) : path_(std::move(path)), image_(std::move(image)) {}
    const std::string& path() const { return path_; }
    int naturalWidth() const { return image_->width(); }
    int naturalHeight() const { return image_->height(); }
    // The image scaled to fit width x height at 0,0, centred.
    void drawInto(cairo_t* cr, int width, int height) const;

private:
    std::string path_;
    graphics::ImageRef image_;
};
using ImageImporterRef = std::shared_ptr<const ImageImporter>;

class ImageImportManager {
public:
    // The store of the regular files at the top level of resourcesFolder (folders are
    // skipped), replacing the one an earlier manager made; a name is looked up in the
    // folder when first asked for.
    explicit ImageImportManager(const std::string& resourcesFolder);
    ~ImageImportManager();
    ImageImportManager(const ImageImportManager&) = delete;
    ImageImportManager& operator=(const ImageImportManager&) = delete;

    // The cached first image of the file, loading it on first use; nullptr when the name
    // is not in the index or the file cannot be decoded.
    graphics::ImageRef imageForFilename(const std::string& name) const;
    IconFamilyRef iconForFilename(const std::string& name) const;
    ImageImporterRef componentForFilename(const std::string& name) const;

    // Whether the index holds name.
    bool contains(const std::string& name) const;
};

// Erases the control's drawing unless keepBackground, then draws the image file name at
// its natural size centred in the control's bounds (offsets halved, truncated towards
// zero) and records the name as drawn. An image that is not in the store or cannot be
// decoded is not drawn. Returns noErr in all cases.
OSStatus DrawImage(const std::string& name, ui::Control* control, bool keepBackground);

// The property holding the file name an icon control draws: a std::u16string (a
// std::string in UTF-8 is accepted too).
inline constexpr const char kIconImageCreator[5] = "TPDE";
inline constexpr const char kIconImageTag[5] = "SImg";
// Stores name as the control's icon image.
void SetIconImageName(ui::Control* control, const std::string& name);
// Makes the control draw, whenever it is drawn, the image named by its 'TPDE'/'SImg'
// property (nothing when the property is missing). paramErr without control.
OSStatus InitializeIcon(ui::Control* control);

}  // namespace ard
