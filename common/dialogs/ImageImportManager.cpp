/*
 * Finds image files by name in one folder, decodes them on demand and draws them into controls. A
 * request goes through cached(), which answers from one of three maps or asks pathOf for the file
 * and runs a loader, so a file wanted as image, icon and importer is decoded once for each. The
 * maps belong to one store that constructing a manager resets, so DrawImage finds no image until a
 * manager has named a folder. They are changed without a lock, which keeps callers to one thread.
 */
#include "common/dialogs/ImageImportManager.h"

#include <cairo.h>
#include <sys/stat.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <optional>
#include <span>

#include "platform/core/AtomicFile.h"
#include "platform/core/FileOpener.h"
#include "platform/core/IcuText.h"
#include "platform/graphics/Icns.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

namespace ard {

namespace {

// The store shared by every manager of this plug-in.
struct ImageStore {
    int managers = 0;
    std::string folder;                                       // the resources folder
    std::map<std::string, std::optional<std::string>> paths;  // file name -> path, or none
    std::map<std::string, graphics::ImageRef> images;
    std::map<std::string, IconFamilyRef> icons;
    std::map<std::string, ImageImporterRef> importers;

    // Leaves managers alone, because the constructor calls this after it has counted itself.
    void clear() {
        folder.clear();
        paths.clear();
        images.clear();
        icons.clear();
        importers.clear();
    }
};

ImageStore& store() {
    static ImageStore s;
    return s;
}

// The path of name when it is a regular file at the top level of the folder, looked up
// when first asked for: a dialog uses a few of the folder's many files, so listing it
// all at Open would cost more than the lookups.
const std::string* pathOf(const std::string& name) {
    ImageStore& s = store();
    auto it = s.paths.find(name);
    if (it == s.paths.end()) {
        std::optional<std::string> path;
        // Without a folder the candidate would be "/name" at the root of the disk. A slash or a
        // dot name would lead out of the top level, and a NUL would cut the path short in c_str();
        // the length 2 makes the NUL part of the searched set.
        if (!s.folder.empty() && !name.empty() && name != "." && name != ".." &&
            name.find_first_of(std::string_view("/\0", 2)) == std::string::npos) {
            std::string candidate = s.folder + "/" + name;
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) path = std::move(candidate);
        }
        // A failed lookup is stored as well, so a file added later stays unknown until the store
        // is cleared.
        it = s.paths.emplace(name, std::move(path)).first;
    }
    // Points into a map node, which stays put while other names are added but goes with clear().
    return it->second ? &*it->second : nullptr;
}

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Looks name up in cache, else loads it from the folder's file with load(path) and keeps
// what it gave (a failure too, so that a bad file is read once).
template <class Ref, class Load>
Ref cached(std::map<std::string, Ref>& cache, const std::string& name, Load load) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string* path = pathOf(name);
    if (!path) return nullptr;
    Ref loaded = load(*path);
    cache.emplace(name, loaded);
    return loaded;
}

graphics::ImageRef storeImage(const std::string& name) {
    return cached(store().images, name, [](const std::string& path) { return graphics::loadImageFile(path); });
}

IconFamilyRef loadIconFamily(const std::string& path) {
    auto bytes = file::readFile(path, file::FileKind::picture);
    if (!bytes) return nullptr;
    auto family = std::make_shared<IconFamily>();
    std::vector<graphics::IcnsElement> elements;
    if (graphics::isIcns(bytesOf(*bytes))) {
        if (!graphics::parseIcns(bytesOf(*bytes), elements)) return nullptr;
        for (const auto& e : graphics::pngElements(elements))
            if (auto image = graphics::decodeImage(e.data)) family->images.push_back(std::move(image));
    } else if (auto image = graphics::decodeImage(bytesOf(*bytes))) {
        family->images.push_back(std::move(image));
    }
    // Elements that failed to decode were left out above, so a family handed out has at least one
    // image.
    if (family->images.empty()) return nullptr;
    return family;
}

}  // namespace

void ImageImporter::drawInto(cairo_t* cr, int width, int height) const {
    if (!cr || width <= 0 || height <= 0 || image_->width() <= 0 || image_->height() <= 0) return;
    // The smaller ratio makes the whole image fit, enlarging it if need be: 200 x 100 in 100 x 100
    // gives min(0.5, 1) = 0.5 and, below, offsets 0 and 25.
    double scale = std::min(double(width) / image_->width(), double(height) / image_->height());
    cairo_save(cr);
    // Comes before cairo_scale so that the offsets count in units of the area, not of the image.
    cairo_translate(cr, (width - image_->width() * scale) / 2, (height - image_->height() * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image_->surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

ImageImportManager::ImageImportManager(const std::string& resourcesFolder) {
    ImageStore& s = store();
    ++s.managers;
    // clear() also empties folder, so the new one is set after it. Managers still alive then look
    // names up in the new folder too.
    s.clear();
    s.folder = resourcesFolder;
}

ImageImportManager::~ImageImportManager() {
    ImageStore& s = store();
    if (--s.managers == 0) s.clear();
}

graphics::ImageRef ImageImportManager::imageForFilename(const std::string& name) const { return storeImage(name); }

IconFamilyRef ImageImportManager::iconForFilename(const std::string& name) const {
    return cached(store().icons, name, loadIconFamily);
}

ImageImporterRef ImageImportManager::componentForFilename(const std::string& name) const {
    return cached(store().importers, name, [](const std::string& path) -> ImageImporterRef {
        auto image = graphics::loadImageFile(path);
        return image ? std::make_shared<ImageImporter>(path, std::move(image)) : nullptr;
    });
}

bool ImageImportManager::contains(const std::string& name) const { return pathOf(name) != nullptr; }

OSStatus DrawImage(const std::string& name, ui::Control* control, bool keepBackground) {
    if (!control) return noErr;
    // Erased before the lookup, so an unknown name leaves the control blank instead of showing its
    // former picture.
    if (!keepBackground) control->eraseDrawing();
    // On a screen of density 2 the image's twice-as-large form ("NAME@2x.gif") fills the
    // same points with every pixel it has; the drawing still records NAME.
    const int scale = ui::Application::shared().scale();
    graphics::ImageRef image;
    if (scale == 2) {
        const std::size_t dot = name.rfind('.');
        const std::string dense = dot == std::string::npos ? name + "@2x" : name.substr(0, dot) + "@2x" + name.substr(dot);
        image = storeImage(dense);
    }
    const bool dense = image != nullptr;
    if (!image) image = storeImage(name);
    if (!image) return noErr;
    ui::Rect f = control->frame();
    cairo_t* cr = control->drawingContext();
    if (dense) {
        // In device pixels: the centring offsets of the large image in the doubled area.
        cairo_save(cr);
        // A 31-point-wide control and a 40-pixel image give (62 - 40) / 2 = 11 half points;
        // centring in whole points would lose the half of 5.5.
        cairo_scale(cr, 0.5, 0.5);
        graphics::drawImageCentred(cr, *image, f.width() * 2, f.height() * 2);
        cairo_restore(cr);
    } else {
        graphics::drawImageCentred(cr, *image, f.width(), f.height());
    }
    control->recordDrawnImage(name);
    return noErr;
}

// Neither redraws the control nor installs the handler of InitializeIcon.
void SetIconImageName(ui::Control* control, const std::string& name) {
    if (!control) return;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    control->setProperty(FourCC(kIconImageCreator), FourCC(kIconImageTag),
                         std::u16string(text.getBuffer(), std::size_t(text.length())));
}

namespace {

std::optional<std::string> iconImageName(ui::Control& control) {
    FourCC creator(kIconImageCreator), tag(kIconImageTag);
    if (auto* u16 = control.property<std::u16string>(creator, tag)) {
        return icutext::toUtf8(icu::UnicodeString(u16->data(), std::int32_t(u16->size())));
    }
    if (auto* u8 = control.property<std::string>(creator, tag)) return *u8;
    return std::nullopt;
}

}  // namespace

OSStatus InitializeIcon(ui::Control* control) {
    if (!control) return paramErr;
    constexpr FourCC kInstalledTag("SIcn");
    // The marker keeps a second call from installing a second handler, which would draw the image
    // twice.
    if (control->hasProperty(FourCC(kIconImageCreator), kInstalledTag)) return noErr;
    ui::Control* c = control;
    control
        ->installHandler({ui::kEventControlDraw},
                         [c](ui::Event& e) -> OSStatus {
                             if (e.control != c) return eventNotHandledErr;
                             // The name is read at each draw, so one set later shows at the next
                             // draw. Without a name the old drawing is not erased either.
                             if (auto name = iconImageName(*c)) DrawImage(*name, c, false);
                             return noErr;
                         })
        .release();
    control->setProperty(FourCC(kIconImageCreator), kInstalledTag, true);
    return noErr;
}

}  // namespace ard
