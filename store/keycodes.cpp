/*
 * Translates between the program's one-byte key codes, HID keyboard usages and display names.
 * KeyUsageTable pairs each code with a usage and is scanned linearly in either direction. The name
 * tables are scanned the same way, the French one first when the globals choose it, with the
 * English name used for any key it lacks. KeyComboToName chains these: each entry's usage becomes
 * a key code, modifiers are gathered into left/right pairs, and the names are joined in Shift,
 * Ctrl, Windows, Alt, main-key order.
 */
#include "keycodes.h"

#include <QStringList>

// Starts at -1 so that no language index matches and English names are shown until the device
// description sets a French index.
int g_frenchLangIndex = -1;
// Read on every KeyCodeToName call, so a language change shows on the next name asked for.
int g_langId = 0;

// In HID usage order.
const KeyUsageRow KeyUsageTable[kKeyUsageRows] = {
    // A to Z
    {30, 4}, {48, 5}, {46, 6}, {32, 7}, {18, 8}, {33, 9}, {34, 10}, {35, 11}, {23, 12},
    {36, 13}, {37, 14}, {38, 15}, {50, 16}, {49, 17}, {24, 18}, {25, 19}, {16, 20},
    {19, 21}, {31, 22}, {20, 23}, {22, 24}, {47, 25}, {17, 26}, {45, 27}, {21, 28}, {44, 29},
    // 1 to 9, 0
    {2, 30}, {3, 31}, {4, 32}, {5, 33}, {6, 34}, {7, 35}, {8, 36}, {9, 37}, {10, 38}, {11, 39},
    // Enter, Esc, Backspace, Tab, Space
    {28, 40}, {1, 41}, {14, 42}, {15, 43}, {57, 44},
    // - = [ ] backslash
    {12, 45}, {13, 46}, {26, 47}, {27, 48}, {43, 49},
    // ; ' grave , . / CapsLock
    {39, 51}, {40, 52}, {41, 53}, {51, 54}, {52, 55}, {53, 56}, {58, 57},
    // F1 to F12
    {59, 58}, {60, 59}, {61, 60}, {62, 61}, {63, 62}, {64, 63}, {65, 64}, {66, 65},
    {67, 66}, {68, 67}, {87, 68}, {88, 69},
    // Print Screen, Scroll Lock, Pause Break
    {55, 70}, {70, 71}, {69, 72},
    // Insert, Home, Page Up, Delete, End, Page Down
    {82, 73}, {71, 74}, {73, 75}, {83, 76}, {79, 77}, {81, 78},
    // Right, Left, Down, Up
    {77, 79}, {75, 80}, {80, 81}, {72, 82},
    // Num Lock, keypad / * - + Enter
    {225, 83}, {226, 84}, {227, 85}, {74, 86}, {78, 87}, {229, 88},
    // keypad 1 to 9, 0, Del
    {230, 89}, {231, 90}, {232, 91}, {233, 92}, {76, 93}, {234, 94}, {235, 95}, {236, 96},
    {228, 97}, {237, 98}, {224, 99},
    // the ISO key between left Shift and Z
    {86, 100},
    // menu key
    {93, 101},
    // left Ctrl, Shift, Alt, Windows; right Ctrl, Shift, Alt, Windows
    {29, 224}, {42, 225}, {56, 226}, {91, 227}, {238, 228}, {54, 229}, {239, 230}, {92, 231},
};

namespace {

// One row of a name table; the tables are scanned in order and the first row with the code wins.
struct KeyName {
    int keyCode;
    const char *name;  // UTF-8
};

const KeyName kEnglishNames[] = {
    {1, "Esc"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "4"}, {6, "5"}, {7, "6"}, {8, "7"}, {9, "8"},
    {10, "9"}, {11, "0"}, {12, "-"}, {13, "="}, {14, "Backspace"}, {15, "Tab"},
    {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {20, "T"}, {21, "Y"}, {22, "U"}, {23, "I"},
    {24, "O"}, {25, "P"}, {26, "["}, {27, "]"}, {28, "Enter"}, {29, "LCtr"},
    {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {34, "G"}, {35, "H"}, {36, "J"}, {37, "K"},
    {38, "L"}, {39, ";"}, {40, "'"}, {41, "`"}, {42, "LShift"}, {43, "\\"},
    {44, "Z"}, {45, "X"}, {46, "C"}, {47, "V"}, {48, "B"}, {49, "N"}, {50, "M"},
    {51, ","}, {52, "."}, {53, "/"}, {54, "RShift"}, {55, "Print Screen"}, {56, "LAlt"},
    {57, "Space"}, {58, "CapsLock"},
    {59, "F1"}, {60, "F2"}, {61, "F3"}, {62, "F4"}, {63, "F5"}, {64, "F6"}, {65, "F7"},
    {66, "F8"}, {67, "F9"}, {68, "F10"},
    {69, "Pause Break"}, {70, "Scroll Lock"}, {71, "Home"}, {72, "Up"}, {73, "Page Up"},
    {74, "Num -"}, {75, "Left"}, {76, "Num 5"}, {77, "Right"}, {78, "Num +"}, {79, "End"},
    {80, "Down"}, {81, "Page Down"}, {82, "Insert"}, {83, "Delete"}, {86, "<>"}, {87, "F11"}, {88, "F12"},
    {91, "LWindows"}, {92, "RWindows"}, {93, "App"},
    // "Num De", "LCtr" and "RCtr" are the names the English table has always shown.
    {224, "Num De"}, {225, "Num Lock"}, {226, "Num /"}, {227, "Num *"}, {228, "Num 9"},
    {229, "Num Enter"}, {230, "Num 1"}, {231, "Num 2"}, {232, "Num 3"}, {233, "Num 4"},
    {234, "Num 6"}, {235, "Num 7"}, {236, "Num 8"}, {237, "Num 0"}, {238, "RCtr"}, {239, "RAlt"},
    {240, "Left Button"}, {241, "Right Button"}, {242, "Middle Button"},
};

// Where the French layout differs from the English names.
const KeyName kFrenchNames[] = {
    {1, "Echap"}, {2, "&"}, {3, "é"}, {4, "\""}, {5, "'"}, {6, "("}, {7, "-"}, {8, "è"},
    {9, "_"}, {10, "ç"}, {11, "à"}, {12, ")"}, {14, "Ret.arr"},
    {16, "a"}, {17, "z"}, {18, "e"}, {19, "r"}, {20, "t"}, {21, "y"}, {22, "u"}, {23, "i"},
    {24, "o"}, {25, "p"}, {26, "^"}, {27, "$"}, {28, "Entree"}, {29, "LCtrl"},
    {30, "q"}, {31, "s"}, {32, "d"}, {33, "f"}, {34, "g"}, {35, "h"}, {36, "j"}, {37, "k"},
    {38, "l"}, {39, "m"}, {40, "ù"}, {41, "²"}, {43, "*"},
    {44, "w"}, {45, "x"}, {46, "c"}, {47, "v"}, {48, "b"}, {49, "n"}, {50, ","},
    {51, ";"}, {52, ":"}, {53, "!"}, {57, "espace"}, {58, "Verr.maj"}, {86, "<"},
    {224, "Num Del"}, {238, "RCtrl"},
};

// Templated on the array size so that both tables, of different lengths, share one linear scan;
// nullptr makes KeyCodeToName fall back to English or return an empty name.
template <size_t N>
const char *findName(const KeyName (&names)[N], int keyCode)
{
    for (const KeyName &entry : names) {
        if (entry.keyCode == keyCode)
            return entry.name;
    }
    return nullptr;
}

// The -1 test keeps an unset French index from matching a g_langId that is also -1.
bool frenchNamesChosen() { return g_frenchLangIndex != -1 && g_frenchLangIndex == g_langId; }

// Which keys of a modifier pair occurred in a combination.
struct ModifierGroup {
    int leftCode;
    int rightCode;
    bool left = false;
    bool right = false;

    // Claims the code for this group. False leaves it for the next group or as the main key, which
    // is why KeyComboToName chains the calls with && and stops at the first group that takes it.
    bool take(int keyCode)
    {
        if (keyCode == leftCode)
            left = true;
        else if (keyCode == rightCode)
            right = true;
        else
            return false;
        return true;
    }
    // The left key's name unless only the right key occurred.
    QString name() const
    {
        // A group none of whose keys occurred gives an empty name, which KeyComboToName leaves out
        // of the join.
        if (!left && !right)
            return QString();
        // With both keys pressed the left name is shown: Shift codes 42 and 54 together give
        // "LShift", 54 alone gives "RShift".
        return KeyCodeToName(left ? leftCode : rightCode);
    }
};

} // namespace

bool KeyCodeToHidUsage(int keyCode, int &usage)
{
    // Linear scan of the 105 rows. Codes with no row, such as the mouse buttons 240-242, return
    // false and leave usage as the caller set it.
    for (const KeyUsageRow &row : KeyUsageTable) {
        if (row.keyCode == keyCode) {
            usage = row.usage;
            return true;
        }
    }
    return false;
}

bool HidUsageToKeyCode(int usage, int &keyCode)
{
    // The same scan keyed on usage: usage 4 finds the row for key code 30 (A).
    for (const KeyUsageRow &row : KeyUsageTable) {
        if (row.usage == usage) {
            keyCode = row.keyCode;
            return true;
        }
    }
    return false;
}

QString KeyCodeToName(int keyCode)
{
    // French names only override English ones: a code missing from kFrenchNames, such as 42, still
    // gets its English name "LShift".
    const char *name = frenchNamesChosen() ? findName(kFrenchNames, keyCode) : nullptr;
    if (!name)
        name = findName(kEnglishNames, keyCode);
    return name ? QString::fromUtf8(name) : QString();
}

QString KeyComboToName(const KeyInfo (&entries)[kComboKeyEntries])
{
    // Each group takes its (left, right) pair from kComboModifierCodes; the groups are declared in
    // the order their names are joined.
    ModifierGroup shift{kComboModifierCodes[0][0], kComboModifierCodes[0][1]};
    ModifierGroup ctrl{kComboModifierCodes[1][0], kComboModifierCodes[1][1]};
    ModifierGroup windows{kComboModifierCodes[2][0], kComboModifierCodes[2][1]};
    ModifierGroup alt{kComboModifierCodes[3][0], kComboModifierCodes[3][1]};
    int mainKey = 0;
    // An entry whose map is 0 is empty and is skipped. Every other entry that no group takes
    // replaces mainKey, so the last such entry wins.
    for (const KeyInfo &entry : entries) {
        if (entry.map == 0)
            continue;
        int keyCode = 0;
        HidUsageToKeyCode(entry.map, keyCode);
        if (!shift.take(keyCode) && !ctrl.take(keyCode) && !windows.take(keyCode) && !alt.take(keyCode))
            mainKey = keyCode;
    }
    QStringList parts;
    // Example: usages 225, 224 and 4 become codes 42, 29 and 30, which gives "LShift + LCtr + A".
    // An empty part, from an absent group or a mainKey of 0, is left out.
    for (const QString &part : {shift.name(), ctrl.name(), windows.name(), alt.name(), KeyCodeToName(mainKey)}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" + "));
}
