/*
 * Base for frameless modal dialogs. Closing the main window rejects an open dialog. FormShow runs
 * once, on the first show, and FormClose runs once, in done, whichever way the dialog ends. Esc
 * closes the dialog only where EscCloses allows it, and Return or Enter never reach QDialog.
 */
#include "app/ModalListScreen.h"

#include "app/MainWindow.h"
#include "components/ScreenParts.h"

#include <QKeyEvent>

namespace vek {

ModalListScreen::ModalListScreen(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // mainf may be null; then no watch is installed and the destructor removes none.
    if (mainf)
        mainf->installEventFilter(this);
}

ModalListScreen::~ModalListScreen()
{
    if (mainf)
        mainf->removeEventFilter(this);
}

void ModalListScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    // A later hide and show skips StripCaption and FormShow.
    shown_ = true;
    StripCaption(*this);
    FormShow();
}

void ModalListScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (EscCloses())
            sCloseClick();
        return;
    }
    // These keys are swallowed so that QDialog's default-button handling never accepts the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

bool ModalListScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainf && event->type() == QEvent::Close && isVisible())
        done(QDialog::Rejected);
    return QDialog::eventFilter(watched, event);
}

void ModalListScreen::done(int result)
{
    // closed_ keeps FormClose to one call when done runs again, as reject after an earlier accept.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

} // namespace vek
