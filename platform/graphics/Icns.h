// ICNS icon containers: the magic "icns", a big-endian 32-bit total length, then
// elements of a four-character type, a big-endian 32-bit length (including its 8-byte
// header) and data. Modern element types (ic07 to ic14, icp4 to icp6 and others) hold a
// complete PNG file; those are the elements read here.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ard::graphics {

struct IcnsElement {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;  // points into the container's bytes
};

// Splits a container into its elements, checking every length against the data. False
// (and error filled) for anything that is not a well-formed container.
bool parseIcns(std::span<const std::uint8_t> bytes, std::vector<IcnsElement>& elements, std::string* error = nullptr);
bool isIcns(std::span<const std::uint8_t> bytes);
// Elements whose data is a PNG file, largest data first.
std::vector<IcnsElement> pngElements(const std::vector<IcnsElement>& elements);

}  // namespace ard::graphics
