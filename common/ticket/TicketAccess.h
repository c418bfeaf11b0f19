// Reaching the ticket from the print session, and the small dictionary helpers every
// panel shares. All helpers are total: missing arguments give false, none or no action.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Value.h"
#include "platform/plugin/PDEInterface.h"
#include "platform/print/PrintSession.h"
#include "platform/print/Ticket.h"

namespace ard {

// Client identifiers that ticket writes name.
inline constexpr const char* kClientPrintingManager = "com.tarvo.printingmanager";
inline constexpr const char* kClientSpecialPages = "com.tarvo.print";
inline constexpr const char* kClientShell = "T";
inline constexpr const char* kClientAccounting = "com.pmvendor.printingmanager";

// The print session remembered by the Initialize hook; nullptr before the first
// Initialize and after Terminate.
print::PrintSession* GetCurrentPrintSession();
void SetCurrentPrintSession(print::PrintSession* session);

// Fetches the session data item key. When the item is present its reference number is
// resolved into ticket; when absent the status is 0 and ticket is left unchanged.
OSStatus GetTicketFromSession(const print::PrintSession* session, const std::string& key, print::TicketRef& ticket);

// Number types for CFDictionarySetNumber / CFDictionaryGetNumber.
enum class NumberType { SInt8, SInt16, SInt32, SInt64, Float32, Float64, Long, Int, Short, Char, Double, Float };

bool GetCFIndexFromCFDictionary(const DictionaryRef& dict, const std::string& key, long& value);
void WriteTicketValue(const DictionaryRef& dict, const std::string& key, long value);
void CFDictionarySetNumber(const DictionaryRef& dict, const std::string& key, const void* valuePointer, NumberType type);
bool CFDictionaryGetNumber(const DictionaryRef& dict, const std::string& key, void* value, NumberType type);
// Text is decoded from encoding ("UTF-8", "ISO-8859-1", "MACINTOSH", ...); text that does
// not decode stores nothing.
void CFDictionarySetCString(const DictionaryRef& dict, const std::string& key, const char* text,
                            const std::string& encoding = "UTF-8");
DictionaryRef CFDictionaryGetDictionaryOrCreate(const DictionaryRef& dict, const std::string& key);

// Clears a reference (the RAII form of releasing and clearing).
template <class Ref>
void CFReleaseAndNULL(Ref* ref) {
    if (ref && *ref) *ref = nullptr;
}

}  // namespace ard
