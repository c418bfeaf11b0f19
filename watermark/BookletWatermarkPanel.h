// The Layout/Watermark panel: booklet layout (on/off, page borders, the booklet options
// dialog, a picture of the result) and the watermark of the job (chosen, made, changed
// or deleted through one menu, with its layer, its pages and a preview on the paper).
//
// On each write the panel also stores the font program of a text watermark in the
// watermark store, under the name the ticket then carries in
// "com.tarvo.print.watermark.SubsetFontName": a Type 42 subset of the font holding the
// watermark's glyphs, character code i showing glyph i of the text. Its name carries a
// hash of the glyph list, because the glyphs depend on the text while the font does not.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/ticket/SettingMaps.h"
#include "platform/core/Value.h"
#include "platform/ui/EventTarget.h"
#include "shell/BuiltInPanel.h"
#include "watermark/WatermarkData.h"
#include "watermark/WatermarkPreview.h"

namespace ard {

namespace ui {
class Menu;
}

// Watermark names of the open panel, in menu order; menu items refer to entries by index.
extern ArrayRef listOfWatermarks;
// The "Duplex" ticket value seen when booklet layout forced tumble printing; 0 when none
// is remembered.
extern std::int32_t previousSelection;

struct _BookletWatermarkContext : shell::PanelContext {
    PMPrintSession session = nullptr;
    ui::Control* panelPane = nullptr;      // 6000
    ui::Control* bookletPopup = nullptr;   // 6002
    ui::Control* bordersPopup = nullptr;   // 6003
    ui::Control* bookletPicture = nullptr; // 6004
    ui::Control* optionsButton = nullptr;  // 6005
    ui::Control* watermarkPopup = nullptr; // 6007
    ui::Control* previewControl = nullptr; // 6008
    std::int32_t bookletLayout = 2;        // 1 on, 2 off
    std::int32_t pageBorders = 1;          // 1 none, 2 drawn
    std::int32_t newSize = kValueNotSet;
    std::int32_t gutter = 24;
    std::int32_t creep = 0;
    std::int32_t fold = 1;                 // "TRFold" ticket value
    std::int32_t selectedItem = 1;         // watermark menu item, 1 no watermark
    std::int32_t layer = 2;                // 1 background, 2 blend, 3 foreground
    std::int32_t pages = 4;                // 4 all pages, 5 first page only
    bool foldInstalled = false;
    double pageHeight = 0, pageWidth = 0;  // points, orientation applied
    std::optional<std::string> subsetFontName;
    std::unique_ptr<WatermarkPreview> preview;
    bool previewStale = false;             // a read changed what the preview shows; rendered when drawn
    ui::EventHandlerRef commandHandler, hitHandler, drawHandler;
};

// Fills menu from map (WatermarkMap) with one item per entry of list (command 'TWmW',
// value = the entry's index) after the "no watermark" row, and the Options submenu from
// WatermarkOptionsMap. Returns the number of items.
int PopulateWatermarkMenuFromMapAndHistory(const Bundle* bundle, ui::Menu& menu, const SettingMap* map,
                                           const ArrayRef& list);
// Enables and checks the menu's items for the context's selection, layer and pages.
void MarkWatermarkMenu(_BookletWatermarkContext& ctx);
// Renders the selected watermark into the preview (recording its glyphs in the store).
void renderWatermark(_BookletWatermarkContext& ctx);
// Makes and stores the font program of the selected text watermark; sets or clears the
// context's subset font name.
void convertFont(_BookletWatermarkContext& ctx);
// The booklet picture for a layout, fold and page borders choice.
const char* BookletPictureName(std::int32_t bookletLayout, std::int32_t fold, std::int32_t pageBorders);
// "TR-" + fontName + "-" + 8 hexadecimal digits hashing glyphs + "-TR".
std::string SubsetFontNameFor(std::string_view fontName, const std::vector<std::uint16_t>& glyphs);

}  // namespace ard
