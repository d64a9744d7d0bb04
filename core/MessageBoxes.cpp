/*
 * Every message box passes through the one installed presenter: the free functions forward to
 * currentPresenter, which starts as a Qt presenter built on QMessageBox and is swapped by
 * SetMessagePresenter. The Qt presenter asks Confirmation with Yes/No and OkCancel with OK/Cancel,
 * shows every other kind with a single OK button, and hands YesNoCancel to choose().
 */
#include "core/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vek {
namespace {

class QtMessagePresenter : public MessagePresenter {
public:
    bool present(const MessageRequest &request) override
    {
        // The three-button question goes through choose(), so only Yes gives true; No and Cancel
        // both give false.
        if (request.kind == MessageKind::YesNoCancel)
            return choose(request) == MessageChoice::Yes;
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        switch (request.kind) {
        case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
        case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
        case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
        // Plain and OkCancel keep the box without an icon.
        default: break;
        }
        if (request.kind == MessageKind::Confirmation) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            // noByDefault, set by ConfirmReplacement, makes Enter answer No.
            box.setDefaultButton(request.noByDefault ? QMessageBox::No : QMessageBox::Yes);
            // In Korean also in a host that loaded no translation of Qt's own texts.
            box.button(QMessageBox::Yes)->setText(QStringLiteral("예(&Y)"));
            box.button(QMessageBox::No)->setText(QStringLiteral("아니요(&N)"));
            return box.exec() == QMessageBox::Yes;
        }
        if (request.kind == MessageKind::OkCancel) {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            return box.exec() == QMessageBox::Ok;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        // Information, Warning, Error and Plain offer only OK, so their answer is always true.
        return true;
    }

    MessageChoice choose(const MessageRequest &request) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::No);
        // Esc answers Cancel, and the default case maps any result other than Yes or No to Cancel.
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return MessageChoice::Yes;
        case QMessageBox::No: return MessageChoice::No;
        default: return MessageChoice::Cancel;
        }
    }
};

// SetMessagePresenter(nullptr) goes back to this presenter, which lives for the whole program.
QtMessagePresenter qtPresenter;
MessagePresenter *currentPresenter = &qtPresenter;

} // namespace

void MessagePresenter::beep()
{
    QApplication::beep();
}

MessagePresenter *SetMessagePresenter(MessagePresenter *presenter)
{
    MessagePresenter *previous = currentPresenter;
    // A null argument is never stored, so the forwarding functions below always have a presenter
    // to call; the returned previous one can be passed back in to restore it.
    currentPresenter = presenter ? presenter : &qtPresenter;
    return previous;
}

bool PresentMessage(const MessageRequest &request)
{
    return currentPresenter->present(request);
}

MessageChoice ChooseMessage(const MessageRequest &request)
{
    return currentPresenter->choose(request);
}

void MessageBeep()
{
    currentPresenter->beep();
}

void ShowInfoMsg(const QString &text)
{
    PresentMessage({MessageKind::Information, QStringLiteral("Information"), text});
}

void ShowErrorMsg(const QString &text)
{
    // An error box has an empty caption.
    PresentMessage({MessageKind::Error, QString(), text});
}

bool ConfirmYesNo(const QString &text)
{
    return PresentMessage({MessageKind::Confirmation, QStringLiteral("Confirm"), text});
}

bool ConfirmReplacement(const QString &text)
{
    return PresentMessage({MessageKind::Confirmation, QStringLiteral("Confirm"), text, true});
}

} // namespace vek
