#pragma once

// The receiver's firmware version, as its version answer tells it.
struct FirmwareVersion
{
    int Major = 0; // 0 = not known yet
    int Minor = 0;
    bool known() const { return Major != 0; }
};
