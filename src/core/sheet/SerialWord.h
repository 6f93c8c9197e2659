#pragma once

#include <QString>

#include <cstdint>

// A remote's serial word: serial number in bits 0..27, the Multi flag in bit 30.
// A word of 0 marks an empty slot.
namespace SerialWord {

constexpr std::uint32_t SerialMask = 0x0FFFFFFFu;
constexpr std::uint32_t MultiFlag = 0x40000000u;

constexpr bool isEmpty(std::uint32_t word)
{
    return word == 0;
}
constexpr std::uint32_t serial(std::uint32_t word)
{
    return word & SerialMask;
}
constexpr bool isMulti(std::uint32_t word)
{
    return (word & MultiFlag) != 0;
}
constexpr std::uint32_t withMulti(std::uint32_t word)
{
    return word | MultiFlag;
}
constexpr std::uint32_t withoutMulti(std::uint32_t word)
{
    return word & SerialMask;
}
constexpr std::uint32_t make(std::uint32_t serialNumber, bool multi)
{
    return (serialNumber & SerialMask) | (multi ? MultiFlag : 0u);
}

} // namespace SerialWord

// "(M) " before the serial number of a Multi remote, then the low 28 bits in decimal.
QString FormatSerial(std::uint32_t serialWord);
