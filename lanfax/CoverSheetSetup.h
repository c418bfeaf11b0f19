// The fax cover sheet setup: which sender and recipient information the cover sheet shows,
// its paper, and an optional cover image from the fax cover image store (made and changed
// with the watermark editor). The choices are items of the fax options dictionary that
// the printer side composes the cover sheet from.
#pragma once
#include <cstdint>
#include <string>

#include "lanfax/FaxRecipient.h"
#include "platform/core/Value.h"

namespace ard {
class Bundle;

// Keys of the fax options dictionary written here.
inline constexpr const char* kFaxCoverShowSenderProperty = "ShowSender";
inline constexpr const char* kFaxSenderNameProperty = "SenderName";
inline constexpr const char* kFaxSenderOrganizationProperty = "SenderOrganization";
inline constexpr const char* kFaxSenderEmailAddressProperty = "SenderEmailAddress";
inline constexpr const char* kFaxSenderFaxNumberProperty = "SenderFaxNumber";
inline constexpr const char* kFaxSenderPhoneNumberProperty = "SenderPhoneNumber";
inline constexpr const char* kFaxCoverLocalizedFromLabel = "LocalizedFromLabel";
inline constexpr const char* kFaxCoverLocalizedPhoneLabel = "LocalizedPhoneLabel";
inline constexpr const char* kFaxCoverLocalizedFaxLabel = "LocalizedFaxLabel";
inline constexpr const char* kFaxCoverLocalizedToLabel = "LocalizedToLabel";
inline constexpr const char* kFaxCoverShowRecipientsProperty = "ShowRecipients";
inline constexpr const char* kFaxCoverCustomRecipientTextProperty = "CustomRecipientText";
inline constexpr const char* kFaxCoverShowWatermarkProperty = "ShowWatermark";
inline constexpr const char* kFaxCoverWatermarkNameProperty = "WatermarkName";
inline constexpr const char* kFaxCoverSizeProperty = "Size";

// Runs the dialog (window "Cover" of "LANFAX") on options, edited only on OK. notes is the
// notes text the preview shows; selectedImage (in and out) the image menu item last chosen.
// 1 OK, 2 cancelled, or the status of loading the window.
std::int32_t RunModalCoverSheetSetupDialog(const Bundle* bundle, const FaxRecipientList& recipients,
                                           const DictionaryRef& options, const std::string& notes,
                                           std::int32_t& selectedImage);

// Puts the user's own address card into the sender entries of options (name, organization,
// primary phone and e-mail; never the fax number), each only when the card has it.
void CopySenderInformationFromPhonebook(const DictionaryRef& options);

}  // namespace ard
