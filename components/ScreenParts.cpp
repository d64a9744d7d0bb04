/*
 * Builds the recurring widgets of the list and breakdown screens (coloured bands, flat tool
 * buttons, the Enter-direction panel with its arrow, the hidden move label), each created with the
 * given parent. RunGuarded runs a command inside an HourGlass, whose constructor and destructor
 * bracket the wait cursor, and shows any error only after the cursor is back. AppendSpecialChar
 * chains, in order, the grid's editor post, the picker, the clipboard and RunGuarded.
 */
#include "components/ScreenParts.h"

#include "components/ArrowButton.h"
#include "components/Container.h"
#include "components/ControlHint.h"
#include "components/DataGridBase.h"
#include "components/EffectLabel.h"
#include "components/SpeedButton.h"
#include "core/MessageBoxes.h"
#include "core/RowList.h"
#include "core/SiblingLibraries.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPalette>

#include <exception>

namespace vek {

void StripCaption(QWidget &screen)
{
    constexpr int CaptionHeight = 19;
    // Example: a screen opened 600 pixels high becomes 581; each further call takes another 19
    // off.
    screen.resize(screen.width(), screen.height() - CaptionHeight);
}

void SetTextColour(QWidget *widget, const QColor &colour)
{
    // The widget's own palette is copied so that only the three text roles change; setting all
    // three lets one call serve labels, buttons and edit boxes alike.
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::ButtonText, colour);
    colours.setColor(QPalette::Text, colour);
    widget->setPalette(colours);
}

TdxContainer *MakeBand(QWidget *parent, const QString &name, const QColor &colour, int height)
{
    auto *band = new TdxContainer(parent);
    band->setObjectName(name);
    band->SetColor(colour);
    band->setFixedHeight(height);
    return band;
}

TRxSpeedButton *MakeToolButton(QWidget *bar, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new TRxSpeedButton(bar);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetFlat(true);
    button->SetTransparent(true);
    SetTextColour(button, QColor(0, 0, 0x80));
    button->setFixedSize(caption.isEmpty() ? 30 : 44, 26);
    SetControlHint(button, hint);
    return button;
}

TdxContainer *MakeDirectionPanel(QWidget *bar, const QColor &colour, int width, TArrowButton *&arrow)
{
    const QColor navy(0, 0, 0x80);
    auto *panel = new TdxContainer(bar);
    panel->setObjectName(QStringLiteral("DrPnl"));
    panel->SetColor(colour);
    panel->SetShowCaption(true);
    panel->SetAlignment(Qt::AlignLeft);
    panel->SetBoundLines(TdxContainer::blLeft | TdxContainer::blTop | TdxContainer::blRight | TdxContainer::blBottom);
    // The arrow placed at (2, 3) and 18 high ends 3 pixels above the bottom of this 24-high panel.
    panel->setGeometry(0, 3, width, 24);
    // In bold 굴림 9 the caption's four leading blanks leave room for the arrow, and the
    // word fits the 60 pixels of the breakdown's tool bar.
    QFont bold(QStringLiteral("굴림"), 9);
    bold.setBold(true);
    panel->setFont(bold);
    panel->SetSpacing(3);
    SetTextColour(panel, navy);
    SetControlHint(panel, QStringLiteral("진행방향|작업 그리드에서 Enter키를 쳤을 때 커서의 진행방향을 설정합니다. "));
    arrow = new TArrowButton(panel);
    arrow->setObjectName(QStringLiteral("ArrowBtn"));
    arrow->SetButtonColor(navy);
    arrow->setGeometry(2, 3, 18, 18);
    return panel;
}

void ShowDirection(TdxContainer *panel, TArrowButton *arrow, int direction)
{
    // Any value other than 1 shows Down.
    panel->SetCaption(direction == 1 ? QStringLiteral("    Right") : QStringLiteral("    Down"));
    arrow->SetDirection(direction == 1 ? arwRIGHT : arwDOWN);
}

// The wait cursor is set only when the application object is a QGuiApplication; a plain
// QCoreApplication, or none at all, leaves shown_ false, so the destructor restores only what this
// constructor set.
HourGlass::HourGlass() : shown_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (shown_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

HourGlass::~HourGlass()
{
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

bool RunGuarded(const std::function<void()> &command)
{
    // failure lives outside the inner block so the block can end first, which destroys busy and
    // restores the cursor before the error box appears.
    QString failure;
    {
        HourGlass busy;
        try {
            command();
            return true;
        } catch (const std::exception &error) {
            // Only std::exception and its subclasses are caught here; any other thrown type passes
            // on to the caller.
            failure = QString::fromStdString(error.what());
        }
    }
    ShowErrorMsg(failure);
    return false;
}

void AppendSpecialChar(DataGridBase *grid, RowList &list, int column)
{
    grid->postEditor();
    ShowSpecialCharPicker();
    const QString pick = QApplication::clipboard()->text();
    if (pick == QStringLiteral("Non"))
        return;
    // pick is captured by reference, which holds because RunGuarded calls the lambda before it
    // returns.
    RunGuarded([grid, &list, column, &pick] { list.AppendToField(grid->fieldAt(column), pick); });
}

TLabelE *MakeMoveLabel(QWidget *bar)
{
    auto *label = new TLabelE(bar);
    label->setObjectName(QStringLiteral("TagLabel"));
    label->SetCaption(QStringLiteral("자료이동"));
    QFont italic(QStringLiteral("굴림"), 10);
    italic.setItalic(true);
    label->setFont(italic);
    label->SetFontColor(Qt::red);
    label->SetTransparent(true);
    label->setFixedSize(70, 22);
    label->hide();
    return label;
}

} // namespace vek
