#pragma once

#include <QString>

class QWidget;

namespace vek {

// How text reaches a box or a grid.
enum class TextEntry {
    Keys,        // one key event per character, as a keyboard layout sends it
    InputMethod, // one committed input-method event per character
    Paste,       // the whole text from the clipboard, with Ctrl+V
};

// Sends text to target the given way; an emoji, two UTF-16 units, goes as one character.
void EnterText(QWidget *target, TextEntry way, const QString &text);

} // namespace vek
