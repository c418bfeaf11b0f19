// A page range (startPage to endPage, inclusive) printed with its own paper, two-sided
// setting, image shift (the tab margin shift of tab stock) and lightness.
#pragma once
#include "imageoptions/ImageShift.h"
#include "specialpages/SpecialPage.h"

namespace ard {

class ExceptionPage : public SpecialPage {
public:
    ExceptionPage();
    explicit ExceptionPage(const DictionaryRef& dict);
    ExceptionPage(const ExceptionPage&) = default;
    ExceptionPage& operator=(const ExceptionPage&) = default;

    // Adds "EndPage" always; the image shift dictionary when a shift is chosen; plex
    // (under "SidesImaged") and "LightenDarken" when set.
    DictionaryRef asTicket() const override;
    std::unique_ptr<SpecialPage> clone() const override { return std::make_unique<ExceptionPage>(*this); }

    std::int32_t endPage() const { return endPage_; }
    void setEndPage(std::int32_t v) { endPage_ = v; }
    // Plex value: 1 Simplex, 2 Duplex, 3 DuplexShort; not set follows the job.
    std::int32_t plex() const { return plex_; }
    void setPlex(std::int32_t v) { plex_ = v; }
    _IS_Options& imageShift() { return imageShift_; }
    const _IS_Options& imageShift() const { return imageShift_; }
    // Lightness step -5 to 5; not set follows the job.
    std::int32_t lightenDarken() const { return lightenDarken_; }
    void setLightenDarken(std::int32_t v) { lightenDarken_ = v; }

private:
    std::int32_t endPage_ = 0;
    std::int32_t plex_ = kValueNotSet;
    _IS_Options imageShift_;
    std::int32_t lightenDarken_ = kValueNotSet;
};

}  // namespace ard
