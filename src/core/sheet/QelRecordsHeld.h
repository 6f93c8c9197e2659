#pragma once

#include <cstddef>

// Which records a settings file held. The n-th record of each kind fills
// slot (or channel) n, so a count per kind says which slots the file spoke
// for; a slot past its count was not in the file at all (a file cut short,
// or written without that part), which is not the same as an empty slot.
struct QelRecordsHeld
{
    std::size_t remotes = 0;
    std::size_t channels = 0;
    std::size_t remoteDescriptions = 0;
    std::size_t channelDescriptions = 0;
    bool identifier = false;

    bool remote(std::size_t slot) const { return slot < remotes; }
    bool channel(std::size_t index) const { return index < channels; }
    bool remoteDescription(std::size_t slot) const { return slot < remoteDescriptions; }
    bool channelDescription(std::size_t index) const { return index < channelDescriptions; }

    // A sheet held whole, as one made in memory is.
    static QelRecordsHeld whole()
    {
        constexpr std::size_t every = ~std::size_t(0);
        return {every, every, every, every, true};
    }
};
