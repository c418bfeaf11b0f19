// A front or back cover.
#pragma once
#include "specialpages/SpecialPage.h"

namespace ard {

// What is printed on a cover.
enum CoverSidesImaged : std::int32_t {
    kCoverBlank = 1,      // blank or pre-printed
    kCoverFrontSide = 2,
    kCoverBackSide = 3,
    kCoverBothSides = 4,
};

class Cover : public SpecialPage {
public:
    Cover() = default;
    explicit Cover(const DictionaryRef& dict);
    Cover(const Cover&) = default;
    Cover& operator=(const Cover&) = default;

    DictionaryRef asTicket() const override;  // adds "SidesImaged"
    std::unique_ptr<SpecialPage> clone() const override { return std::make_unique<Cover>(*this); }
    std::unique_ptr<Cover> cloneCover() const { return std::make_unique<Cover>(*this); }

    std::int32_t sidesImaged() const { return sidesImaged_; }
    void setSidesImaged(std::int32_t v) { sidesImaged_ = v; }

    // Equal sidesImaged and equal stocks.
    friend bool operator==(const Cover& a, const Cover& b) {
        return a.sidesImaged_ == b.sidesImaged_ && a.stock() == b.stock();
    }

private:
    std::int32_t sidesImaged_ = kCoverBlank;
};

}  // namespace ard
