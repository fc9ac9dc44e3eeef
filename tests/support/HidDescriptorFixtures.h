// Report descriptors of the interfaces a mouse like the Ostrix has, byte for byte as a device
// sends them: its boot-protocol pointer, its vendor interface (input report 3 with the button
// events, feature reports 4, 5, 6 of the command channel) and a keyboard interface.
#pragma once

#include <QByteArray>

namespace HidDescriptorFixtures {

// Boot mouse: three buttons, X and Y; unnumbered reports (the first byte is the button mask).
inline QByteArray bootMouse()
{
    return QByteArray::fromHex("05010902a1010901a100050919012903150025019503750181029501750581"
                               "010501093009311581257f750895028106c0c0");
}

// Consumer keys as report 2, the vendor page with input report 3 (8 bytes after the ID) and
// feature reports 4 (macro blocks, 2052 bytes), 5 (153 bytes) and 6 (69 bytes).
inline QByteArray vendorInterface()
{
    return QByteArray::fromHex("050c0901a101850215002603ff19002a03ff751095018100c0"
                               "0600ff0901a10185031500 26ff00 7508 9508 0901 8102"
                               "8504 9604 08 0902 b102 8505 9599 0903 b102 8506 9545 0904 b102 c0");
}

// Boot keyboard: modifiers, reserved byte, LED output report, six key codes; unnumbered.
inline QByteArray keyboard()
{
    return QByteArray::fromHex("05010906a101050719e029e715002501750195088102950175088101950575"
                               "01050819012905910295017503910195067508150025650507190029658100c0");
}

// A keyboard interface whose report 3 is a feature (its LED settings), never an input.
inline QByteArray keyboardWithFeatureThree()
{
    return QByteArray::fromHex("05010906a10185010507 19e0 29e7 1500 2501 7501 9508 8102"
                               "8503 0508 1901 2905 9105 b102 c0");
}

} // namespace HidDescriptorFixtures
