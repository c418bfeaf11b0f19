// One paper stock: size, type and colour as the printer's PPD names them (as ticket
// values), optional free-text names, and the paper source.
//
// Tab stock: sheets with protruding tabs, sold in sets; modulus is the number of tabs in
// one set. Ordered stock: a repeating sequence of different sheets, named by customType.
// Several fields (weight, punched, sidesCoated, coatingType, finish, grain, description,
// comment) are not edited here; they travel from ticket to ticket unchanged.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Value.h"
#include "common/ticket/SettingMaps.h"

namespace ard {

// Ticket values the stock record itself gives a meaning to.
inline constexpr std::int32_t kStockSizeCustom = 75;        // size given by width and length
inline constexpr std::int32_t kStockTypeStandard = 1;
inline constexpr std::int32_t kStockTypeTransparency = 2;
inline constexpr std::int32_t kStockTypePreCutTab = 4;
inline constexpr std::int32_t kStockTypeFullCutTab = 5;
inline constexpr std::int32_t kStockTypeOrdered = 6;
inline constexpr std::int32_t kStockTypeCustom = 7;
inline constexpr std::int32_t kStockTypeTabStock = 24;
inline constexpr std::int32_t kStockTypeHeavyTabStock = 33;
inline constexpr std::int32_t kStockColorWhite = 1;
inline constexpr std::int32_t kStockColorClear = 6;
inline constexpr std::int32_t kStockColorCustom = 10;
inline constexpr std::int32_t kStockSizeLetter = 1;
inline constexpr std::int32_t kStockSourceInserter = 10;   // the post-process inserter
inline constexpr std::int32_t kStockPrePunched = 2;

// The string fields hold shared immutable strings: copies of a stock share them, and a
// setter given the string already held does nothing. An empty field holds no object, so
// that making, copying and destroying a stock without names touches no reference count.
using SharedString = std::shared_ptr<const std::string>;

class Stock {
public:
    // Every number not set except color White and coatingType 1; strings empty.
    Stock();
    // Reads a stock dictionary (null gives the starting state, in which color is not set).
    // Values go straight into the fields; setter side effects do not apply.
    explicit Stock(const DictionaryRef& dict);
    // Copies every field unchanged.
    Stock(const Stock&) = default;
    // Assigns field by field through the setters, so their side effects apply.
    Stock& operator=(const Stock& other);
    virtual ~Stock() = default;
    // Takes every field of other unchanged, as copy construction does, into this object
    // (for holders whose stock others point at).
    void takeValues(const Stock& other);

    std::int32_t size() const { return size_; }
    std::int32_t width() const { return width_; }
    std::int32_t length() const { return length_; }
    std::int32_t type() const { return type_; }
    const std::string& customType() const { return text(customType_); }
    std::int32_t color() const { return color_; }
    const std::string& customColor() const { return text(customColor_); }
    std::int32_t modulus() const { return modulus_; }
    std::int32_t punched() const { return punched_; }
    std::int32_t weight() const { return weight_; }
    const std::string& description() const { return text(description_); }
    std::int32_t sidesCoated() const { return sidesCoated_; }
    std::int32_t coatingType() const { return coatingType_; }
    std::int32_t finish() const { return finish_; }
    std::int32_t grain() const { return grain_; }
    const std::string& customName() const { return text(customName_); }
    bool customNameOnly() const { return customNameOnly_; }
    const std::string& comment() const { return text(comment_); }
    std::int32_t source() const { return source_; }

    // The shared string objects themselves, for callers that pass them on; null when empty.
    const SharedString& sharedCustomType() const { return customType_; }
    const SharedString& sharedCustomColor() const { return customColor_; }
    const SharedString& sharedDescription() const { return description_; }
    const SharedString& sharedCustomName() const { return customName_; }
    const SharedString& sharedComment() const { return comment_; }

    // A size other than 75 clears width and length.
    void setSize(std::int32_t v);
    // A set width or length makes the size custom (75).
    void setWidth(std::int32_t v);
    void setLength(std::int32_t v);
    // Transparency (2) makes the colour Clear (6).
    void setType(std::int32_t v);
    void setColor(std::int32_t v) { color_ = v; }
    void setModulus(std::int32_t v) { modulus_ = v; }
    void setPunched(std::int32_t v) { punched_ = v; }
    void setWeight(std::int32_t v) { weight_ = v; }
    void setSidesCoated(std::int32_t v) { sidesCoated_ = v; }
    void setCoatingType(std::int32_t v) { coatingType_ = v; }
    void setFinish(std::int32_t v) { finish_ = v; }
    void setGrain(std::int32_t v) { grain_ = v; }
    void setCustomNameOnly(bool v) { customNameOnly_ = v; }
    void setSource(std::int32_t v) { source_ = v; }

    // String setters: a null string stores "" (as does an empty one).
    void setCustomType(SharedString s) { assign(customType_, std::move(s)); }
    void setCustomColor(SharedString s) { assign(customColor_, std::move(s)); }
    void setDescription(SharedString s) { assign(description_, std::move(s)); }
    void setCustomName(SharedString s) { assign(customName_, std::move(s)); }
    void setComment(SharedString s) { assign(comment_, std::move(s)); }
    void setCustomType(std::string_view s) { setCustomType(share(s)); }
    void setCustomColor(std::string_view s) { setCustomColor(share(s)); }
    void setDescription(std::string_view s) { setDescription(share(s)); }
    void setCustomName(std::string_view s) { setCustomName(share(s)); }
    void setComment(std::string_view s) { setComment(share(s)); }

    // The stock's ticket dictionary: a new dictionary owned by the caller.
    DictionaryRef asTicket() const;

    // Numbers identical, the five strings equal without regard to letter case.
    friend bool operator==(const Stock& a, const Stock& b);

private:
    static SharedString share(std::string_view s);
    static const std::string& text(const SharedString& s);
    static void assign(SharedString& field, SharedString s);

    std::int32_t size_ = kValueNotSet;
    std::int32_t width_ = kValueNotSet;
    std::int32_t length_ = kValueNotSet;
    std::int32_t type_ = kValueNotSet;
    SharedString customType_;
    std::int32_t color_ = kStockColorWhite;
    SharedString customColor_;
    std::int32_t modulus_ = kValueNotSet;
    std::int32_t punched_ = kValueNotSet;
    std::int32_t weight_ = kValueNotSet;
    SharedString description_;
    std::int32_t sidesCoated_ = kValueNotSet;
    std::int32_t coatingType_ = 1;
    std::int32_t finish_ = kValueNotSet;
    std::int32_t grain_ = kValueNotSet;
    SharedString customName_;
    bool customNameOnly_ = false;
    SharedString comment_;
    std::int32_t source_ = kValueNotSet;
};

// Resets stock to the defaults of a context: at job level Letter, White, Standard; for a
// special page size, colour and type not set (the page follows the job). Source,
// coatingType, finish, grain and comment are left as they are. Null does nothing.
void DefaultStock(Stock* stock, JobContext context);

}  // namespace ard
