// Inputs by name, so that a changed binding can be stored and read back as text.
#include "prompt/ControlInput.h"

#include "platform/Keys.h"

#include <QStringList>
#include <array>

namespace prompt {

namespace {

// Turns a key, MIDI note or control change into a text name and back, so that the name can serve
// as a key in a map or in the settings store. inputName writes the kind first, then a MIDI number
// or the modifiers and the key; parseInputName splits at the slashes and undoes each step, giving
// nothing for text it does not recognise. Both directions read the same two tables, so a key added
// there works both ways, but the ranges for letters, digits, F-keys and the number pad are written
// out in keyName and keyCode and must be changed together. Altering a spelling makes names already
// stored unreadable.
struct KeyName {
    int code;
    const char* name;
};

// The named keys beyond letters, digits and F-keys (virtual-key codes).
constexpr std::array keyNames = {
    KeyName{8, "Backspace"},     KeyName{9, "Tab"},
    KeyName{13, "Return"},       KeyName{19, "Pause"},
    KeyName{27, "Escape"},       KeyName{32, "Space"},
    KeyName{33, "PageUp"},       KeyName{34, "PageDown"},
    KeyName{35, "End"},          KeyName{36, "Home"},
    KeyName{37, "Left"},         KeyName{38, "Up"},
    KeyName{39, "Right"},        KeyName{40, "Down"},
    KeyName{45, "Insert"},       KeyName{46, "Delete"},
    KeyName{106, "NumMultiply"}, KeyName{107, "NumPlus"},
    KeyName{109, "NumMinus"},    KeyName{110, "NumPeriod"},
    KeyName{111, "NumSlash"},    KeyName{173, "VolumeMute"},
    KeyName{174, "VolumeDown"},  KeyName{175, "VolumeUp"},
    KeyName{176, "MediaNext"},   KeyName{177, "MediaPrevious"},
    KeyName{178, "MediaStop"},   KeyName{179, "MediaPlay"},
    KeyName{186, "Semicolon"},   KeyName{187, "Equal"},
    KeyName{188, "Comma"},       KeyName{189, "Minus"},
    KeyName{190, "Period"},      KeyName{191, "Slash"},
    KeyName{192, "QuoteLeft"},   KeyName{219, "BracketLeft"},
    KeyName{220, "Backslash"},   KeyName{221, "BracketRight"},
    KeyName{222, "Apostrophe"},
};

// The order of the table below is part of the stored format: parseInputName walks it forwards
// only, so reordering it would make stored names with two modifiers unreadable.
struct ModifierName {
    int mask;
    const char* name;
};
// In the order a name writes them.
constexpr std::array modifierNames = {ModifierName{platform::vbCtrlMask, "Ctrl"}, ModifierName{platform::vbShiftMask, "Shift"},
                                      ModifierName{platform::vbAltMask, "Alt"}};

QString keyName(int code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return QString(QChar(code));
    // Code 116 gives "F5" (116 - 111), and in the next range 101 gives "Num5" (101 - 96).
    if (code >= 112 && code <= 135)
        return QStringLiteral("F%1").arg(code - 111);
    if (code >= 96 && code <= 105)
        return QStringLiteral("Num%1").arg(code - 96);
    for (const KeyName& k : keyNames)
        if (k.code == code)
            return QString::fromLatin1(k.name);
    // Any other key by its number, so that every key the prompt sees can be bound.
    return QStringLiteral("#%1").arg(code);
}

std::optional<int> keyCode(const QString& name)
{
    // Settled before the prefixes are looked at, so that "F" alone is the letter and not an
    // unfinished F-key. Lower case is refused.
    if (name.size() == 1) {
        const QChar c = name.at(0);
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return c.unicode();
        return std::nullopt;
    }
    bool ok = false;
    if (name.startsWith(QLatin1Char('F'))) {
        const int n = name.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 24 && name.mid(1) == QString::number(n))
            return 111 + n;
    }
    // A name that is not a digit key must fall through and not return: "NumPlus" and its like
    // share the prefix and are found in the table at the end.
    if (name.startsWith(QLatin1String("Num"))) {
        const int n = name.mid(3).toInt(&ok);
        // The length test keeps one spelling: "Num05" and "Num+5" both read as 5 but have five
        // characters.
        if (ok && n >= 0 && n <= 9 && name.size() == 4)
            return 96 + n;
    }
    if (name.startsWith(QLatin1Char('#'))) {
        const int n = name.mid(1).toInt(&ok);
        // A key with a name of its own is accepted by number too: "#65" gives 65, which inputName
        // writes as "A".
        if (ok && n >= 1 && n <= 255 && name.mid(1) == QString::number(n))
            return n;
        return std::nullopt;
    }
    for (const KeyName& k : keyNames)
        if (name == QLatin1String(k.name))
            return k.code;
    return std::nullopt;
}

// "60" but not "+60", "060" or "60 ": a name has one spelling.
std::optional<int> midiNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // 0 to 127 is the range of a MIDI data byte, which carries note and controller numbers.
    if (!ok || n < 0 || n > 127 || text != QString::number(n))
        return std::nullopt;
    return n;
}

} // namespace

QString inputName(const ControlInput& input)
{
    switch (input.kind) {
    case InputKind::MidiNote:
        return QStringLiteral("MIDI/Note/%1").arg(input.code);
    case InputKind::MidiControl:
        return QStringLiteral("MIDI/CC/%1").arg(input.code);
    case InputKind::Key:
        break;
    }
    QString name = QStringLiteral("Key/");
    // With Ctrl as 2 and Shift as 1, mask 3 and code 34 give "Key/Ctrl+Shift+PageDown", whatever
    // order the keys were pressed in.
    for (const ModifierName& m : modifierNames)
        if (input.modifiers & m.mask)
            name += QString::fromLatin1(m.name) + QLatin1Char('+');
    return name + keyName(input.code);
}

std::optional<ControlInput> parseInputName(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('/'));
    if (parts.size() == 3 && parts[0] == QLatin1String("MIDI")) {
        const std::optional<int> n = midiNumber(parts[2]);
        if (!n)
            return std::nullopt;
        if (parts[1] == QLatin1String("Note"))
            return ControlInput::note(*n);
        if (parts[1] == QLatin1String("CC"))
            return ControlInput::control(*n);
        return std::nullopt;
    }
    if (parts.size() != 2 || parts[0] != QLatin1String("Key"))
        return std::nullopt;
    // The key's own name may be "+" free only: every "+" but the last separates a modifier.
    QStringList words = parts[1].split(QLatin1Char('+'));
    // split returns at least one word, so there is one to take. For "Key/" it is empty, and
    // keyCode refuses it.
    const QString key = words.takeLast();
    int modifiers = 0;
    std::size_t next = 0; // modifiers come in one order, each once
    for (const QString& word : words) {
        // "Shift+Ctrl+A" fails here: Shift matches at 1, the search for Ctrl starts at 2 and runs
        // off the end.
        while (next < modifierNames.size() && word != QLatin1String(modifierNames[next].name))
            ++next;
        if (next == modifierNames.size())
            return std::nullopt;
        // Stepping past the match is what refuses a repeat such as "Ctrl+Ctrl+A".
        modifiers |= modifierNames[next++].mask;
    }
    const std::optional<int> code = keyCode(key);
    if (!code)
        return std::nullopt;
    return ControlInput::key(*code, modifiers);
}

} // namespace prompt
