/*
 * Delivers text to a widget in one of three ways: through the clipboard with Ctrl+V, or one
 * character at a time as synthetic key events or as input-method commits, each sent synchronously.
 */
#include "tests/support/TextEntry.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

namespace vek {

void EnterText(QWidget *target, TextEntry way, const QString &text)
{
    // Paste replaces whatever the clipboard held.
    if (way == TextEntry::Paste) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate and the unit after it make one character; for "a😀", i goes 0, 1, 3.
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (way == TextEntry::Keys) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QCoreApplication::sendEvent(target, &key);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(character);
            QCoreApplication::sendEvent(target, &commit);
        }
    }
}

} // namespace vek
