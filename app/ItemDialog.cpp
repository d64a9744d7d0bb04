/*
 * A frameless dialog with three stacked pages: entry of one item row (kind, name, quantity, unit
 * prices, total, remark), a percentage adjustment of many rows, and buttons that insert a subtotal
 * row. RunItemDialog builds it on the stack, fills the item page from the current row or from
 * defaults, and runs it modally. Each OK button hands its work to the row and adjustment
 * functions, reports any exception in a message box, and accepts only when that function returns
 * true. While the dialog is alive, the global InPutf points to it. Closing the bulk or sum page
 * stores the window's position in the ini file.
 */
#include "app/ItemDialog.h"

#include "app/BulkAdjustment.h"
#include "components/Cp949ByteValidator.h"
#include "app/HintHandler.h"
#include "components/BitCheckBox.h"
#include "components/Container.h"
#include "components/CurrencyEdit.h"
#include "components/ScreenParts.h"
#include "components/SpeedButton.h"
#include "components/ToolButton.h"
#include "components/WindowDrag.h"
#include "core/DataModule.h"
#include "core/Environment.h"
#include "core/MessageBoxes.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "core/SiblingLibraries.h"
#include "core/SqlRoutines.h"
#include "core/TextUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <qdrawutil.h>

namespace vek {

// Set by the constructor. FormClose and the destructor reset it only while it still points to that
// dialog, so a newer dialog's pointer survives.
TInPutf *InPutf = nullptr;

namespace {

// resizeEvent places the title, the close button and the pages around this height.
constexpr int TitleHeight = 21;
const QString SubPanelCaption = QStringLiteral("    하위공종");
const QString MoneyPattern = QStringLiteral(",0.;-,0.");
// A quantity shows the decimals it has, up to the four the estimate holds.
const QString QuantityPattern = QStringLiteral(",0.####;-,0.####");
// What the picker leaves on the clipboard when it was cancelled.
const QString NoPick = QStringLiteral("Non");

// Changes one role on a copy of the palette and sets the copy back, so the widget keeps its other
// roles.
void SetColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A radio group of items in columns, in a group box with caption, numbered from 0.
QGroupBox *MakeRadioGroup(QWidget *parent, const QString &caption, const QStringList &items, int columns,
                          QButtonGroup *&group)
{
    auto *box = new QGroupBox(caption, parent);
    if (!caption.isEmpty()) {
        // The caption stands on the frame's top line, as the toolkit's group boxes draw it,
        // not above the frame.
        box->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 7px; }"
                                          "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"));
    }
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(8, caption.isEmpty() ? 4 : 2, 4, 2);
    grid->setVerticalSpacing(2);
    // Button ids equal item indexes. With two columns, item 2 goes to row 1, column 0.
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), box);
        group->addButton(button, i);
        grid->addWidget(button, i / columns, i % columns);
    }
    // The first item starts checked, so checkedId starts at 0. Fields and mOk1Click still clamp -1
    // to 0 with std::max.
    group->button(0)->setChecked(true);
    return box;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top + 4);
    return label;
}

TCurrencyEdit *MakeFigureBox(QWidget *parent, const QRect &place)
{
    auto *box = new TCurrencyEdit(parent);
    box->SetDisplayFormat(MoneyPattern);
    box->setGeometry(place);
    return box;
}

QLineEdit *MakeTextBox(QWidget *parent, int bytes, const QRect &place)
{
    auto *box = new QLineEdit(parent);
    Cp949ByteValidator::Guard(box, bytes);
    box->setGeometry(place);
    return box;
}

TRxSpeedButton *MakeButton(QWidget *parent, const QString &caption, const QRect &place)
{
    auto *button = new TRxSpeedButton(parent);
    button->SetCaption(caption);
    button->setGeometry(place);
    return button;
}

// Puts the caret at the end of a box that has the focus, nothing selected.
void FocusAtEnd(QLineEdit *box)
{
    box->setFocus(Qt::OtherFocusReason);
    // The dialog's own focus handling selects the whole text. Deselecting and moving the caret to
    // the end makes typing append instead.
    box->deselect();
    box->setCursorPosition(int(box->text().size()));
}

} // namespace

TInPutf::TInPutf(int page, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), page_(page)
{
    InPutf = this;
    setObjectName(QStringLiteral("InPutf"));
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(9);
    setFont(font);
    resize(393, 243);

    MakeTitle();
    Pages = new QStackedWidget(this);
    Pages->addWidget(MakeItemPage());
    Pages->addWidget(MakeBulkPage());
    Pages->addWidget(MakeSumPage());
    // page_ picks the page: 0 is the item page, 1 the bulk page, 2 the sum page. FormShow and
    // FormClose also read it.
    Pages->setCurrentIndex(page_);
    // Pages is created after the title and the close button and would cover them, so both are
    // raised above it.
    TopTitle->raise();
    mExit0->raise();
}

TInPutf::~TInPutf()
{
    if (InPutf == this)
        InPutf = nullptr;
}

void TInPutf::MakeTitle()
{
    TopTitle = new QLabel(QStringLiteral("     >>>  기타내용 금액기성  <<<"), this);
    TopTitle->setAutoFillBackground(true);
    SetColour(TopTitle, QPalette::Window, QColor(0x00, 0x6B, 0x9F));
    SetColour(TopTitle, QPalette::WindowText, Qt::yellow);
    QFont bold = font();
    bold.setBold(true);
    TopTitle->setFont(bold);
    new WindowDrag(TopTitle);

    mExit0 = new TdxToolButton(this);
    mExit0->SetToolType(TdxToolType::ttClose);
    SetControlHint(mExit0, QStringLiteral("닫기|현재활성되어 있는 화면을 종료합니다."));
    connect(mExit0, &TdxToolButton::Click, this, &TInPutf::mExit0Click);
}

QWidget *TInPutf::MakeItemPage()
{
    auto *page = new QWidget;
    // The button ids must follow ItemKind's values: LoadFields checks button int(kind), and Fields
    // casts the checked id back to ItemKind.
    dGbun = MakeRadioGroup(page, QString(),
                           {QStringLiteral("공종명등록"), QStringLiteral("기타비율산"), QStringLiteral("비집계항목")}, 3,
                           dGbunItems);
    dGbun->setGeometry(6, 2, 378, 34);
    connect(dGbunItems, &QButtonGroup::idClicked, this, &TInPutf::dGbunClick);

    MakeLabel(page, QStringLiteral("명     칭"), 10, 42);
    EdtName = MakeTextBox(page, NameBytes, {70, 42, 312, 21});
    MakeLabel(page, QStringLiteral("수     량"), 10, 68);
    EdtNo = MakeFigureBox(page, {70, 68, 120, 21});
    EdtNo->SetDisplayFormat(QuantityPattern);
    EdtNo->SetDecimalPlaces(4);
    gJPnel = new TdxContainer(page);
    gJPnel->setGeometry(200, 68, 182, 21);
    gJPnel->SetShowCaption(true);
    gJPnel->SetAlignment(Qt::AlignLeft);
    gJPnel->SetBorderWidth(1);
    gJPnel->SetBoundLines(TdxContainer::blLeft | TdxContainer::blTop | TdxContainer::blRight | TdxContainer::blBottom);
    gJPnel->SetCaption(SubPanelCaption);
    // The caption's leading blanks leave the box its place at the left.
    gJPnel->SetSpacing(9);
    gJChek = new TBitCheckBox(gJPnel);
    gJChek->setGeometry(3, 2, 17, 17);

    MakeLabel(page, QStringLiteral("재 료 비"), 10, 94);
    EdtPCST12 = MakeFigureBox(page, {70, 94, 120, 21});
    MakeLabel(page, QStringLiteral("노 무 비"), 204, 94);
    EdtLCST12 = MakeFigureBox(page, {262, 94, 120, 21});
    MakeLabel(page, QStringLiteral("경     비"), 10, 120);
    EdtSCST12 = MakeFigureBox(page, {70, 120, 120, 21});
    MakeLabel(page, QStringLiteral("    계    "), 204, 120);
    EdtCSTTAL = MakeFigureBox(page, {262, 120, 120, 21});
    // A lump total loaded from a row is its amount over its quantity, to four decimals.
    EdtCSTTAL->SetDecimalPlaces(4);
    MakeLabel(page, QStringLiteral("비     고"), 10, 146);
    EdtEtc = MakeTextBox(page, RemarkBytes, {70, 146, 312, 21});

    // Editing any of the three prices recomputes the total box.
    for (TCurrencyEdit *box : {EdtPCST12, EdtLCST12, EdtSCST12})
        connect(box, &TCurrencyEdit::Change, this, &TInPutf::EdtPCST12Change);
    // Number boxes route keys through FigureKeyPress. Esc closes the dialog, and Enter moves to
    // the next box.
    for (TCurrencyEdit *box : {EdtNo, EdtPCST12, EdtLCST12, EdtSCST12, EdtCSTTAL})
        box->OnKeyPress = [this](TCurrencyEdit &self, QChar &key) { FigureKeyPress(&self, key); };
    // The two text boxes are plain line edits, so eventFilter handles their keys.
    for (QLineEdit *box : {EdtName, EdtEtc})
        box->installEventFilter(this);

    mOk0 = MakeButton(page, QStringLiteral("확인"), {218, 180, 80, 28});
    mVode0 = MakeButton(page, QStringLiteral("취소"), {302, 180, 80, 28});
    connect(mOk0, &TRxSpeedButton::Click, this, &TInPutf::mOk0Click);
    connect(mVode0, &TRxSpeedButton::Click, this, &TInPutf::mExit0Click);
    setTabOrder(EdtName, EdtNo);
    setTabOrder(EdtNo, EdtPCST12);
    setTabOrder(EdtPCST12, EdtLCST12);
    setTabOrder(EdtLCST12, EdtSCST12);
    setTabOrder(EdtSCST12, EdtCSTTAL);
    setTabOrder(EdtCSTTAL, EdtEtc);
    // A quantity of 1 and a total computed from zero prices, which leaves the total box enabled.
    EdtNo->SetValue(1);
    EdtPCST12Change();
    return page;
}

QWidget *TInPutf::MakeBulkPage()
{
    auto *page = new QWidget;
    // Button ids 0 to 3 are cast straight to BulkTarget in mOk1Click, so this order must match the
    // enum.
    BulGrup = MakeRadioGroup(page, QStringLiteral("조정내용"),
                             {QStringLiteral("자재비"), QStringLiteral("노무비"), QStringLiteral("경   비"),
                              QStringLiteral("수   량")},
                             2, BulGrupItems);
    BulGrup->setGeometry(6, 2, 183, 66);
    EdtBiul = MakeFigureBox(page, {42, 76, 96, 21});
    EdtBiul->OnKeyPress = [this](TCurrencyEdit &self, QChar &key) { FigureKeyPress(&self, key); };
    MakeLabel(page, QStringLiteral("%"), 142, 76);
    mOk1 = MakeButton(page, QStringLiteral("확인"), {52, 104, 90, 28});
    connect(mOk1, &TRxSpeedButton::Click, this, &TInPutf::mOk1Click);
    return page;
}

QPushButton *TInPutf::MakeSumButton(QWidget *page, const QString &caption, int number, int top)
{
    auto *button = new QPushButton(caption, page);
    // mOk1Click does not read this; BtnbSum1Click passes it to InsertSubtotalRow as the subtotal
    // kind.
    button->setProperty("kind", number);
    button->setGeometry(10, top, 98, 28);
    connect(button, &QPushButton::clicked, this, [this, button] { BtnbSum1Click(button); });
    return button;
}

QWidget *TInPutf::MakeSumPage()
{
    auto *page = new QWidget;
    BtnbSum1 = MakeSumButton(page, QStringLiteral("소    계"), 1, 4);
    BtnbSum2 = MakeSumButton(page, QStringLiteral("계"), 2, 35);
    BtnbSum3 = MakeSumButton(page, QStringLiteral("합    계"), 3, 66);
    return page;
}

void TInPutf::LoadFields(const ItemRowFields &fields)
{
    // dGbunClick, called next, reads subAllowed_.
    subAllowed_ = fields.subAllowed;
    dGbunItems->button(int(fields.kind))->setChecked(true);
    // setChecked does not emit idClicked, so the check box's visibility is updated here by hand.
    dGbunClick();
    gJChek->SetChecked(fields.sub);
    gJPnel->setEnabled(!fields.locked);
    dGbun->setEnabled(!fields.locked);
    SetColour(gJPnel, QPalette::WindowText, fields.locked ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black));
    EdtName->setText(fields.name);
    EdtNo->SetValue(fields.quantity);
    EdtPCST12->SetValue(fields.material);
    EdtLCST12->SetValue(fields.labour);
    EdtSCST12->SetValue(fields.expense);
    // This sets the total to the price sum and enables the total box only when the sum is zero. It
    // must run before the total is set from the row, or the row's total would be overwritten.
    EdtPCST12Change();
    // A group's unit total can be more than its prices' sum: lump rows below it.
    EdtCSTTAL->SetValue(fields.total);
    EdtEtc->setText(fields.remark);
    // mOk0Click compares the current fields with this snapshot. If the figures are unchanged,
    // ChangeItemRow leaves the stored figure columns untouched.
    loaded_ = Fields();
}

ItemRowFields TInPutf::Fields() const
{
    ItemRowFields fields;
    fields.kind = ItemKind(std::max(0, dGbunItems->checkedId()));
    fields.subAllowed = subAllowed_;
    // A hidden check box counts as unchecked, whatever its checked state.
    fields.sub = !gJChek->isHidden() && gJChek->Checked();
    // LoadFields disables the panel for a row that has rows below it, so the lock is read back
    // from that state.
    fields.locked = !gJPnel->isEnabled();
    fields.name = EdtName->text();
    fields.remark = EdtEtc->text();
    fields.quantity = EdtNo->Value();
    fields.material = EdtPCST12->Value();
    fields.labour = EdtLCST12->Value();
    fields.expense = EdtSCST12->Value();
    fields.total = EdtCSTTAL->Value();
    return fields;
}

void TInPutf::setVisible(bool visible)
{
    // After the dialog's own focus handling, which selects the whole text of the box it
    // gives the focus.
    QDialog::setVisible(visible);
    // shown_ makes FormShow run on the first show only.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
}

void TInPutf::FormShow()
{
    StripCaption(*this);
    switch (page_) {
    case 0: FocusAtEnd(EdtName); break;
    case 1: FocusAtEnd(EdtBiul); break;
    default: BtnbSum1->setFocus(Qt::OtherFocusReason); break;
    }
}

void TInPutf::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    TopTitle->setGeometry(0, 0, width(), TitleHeight);
    // The close button sits 26 pixels from the right edge, centred vertically in the title bar.
    mExit0->move(width() - 26, (TitleHeight - TdxToolButton::Size) / 2);
    Pages->setGeometry(0, TitleHeight + 2, width(), height() - TitleHeight - 2);
}

void TInPutf::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The window has no frame, so a raised panel border is drawn around it.
    qDrawWinPanel(&painter, rect(), palette(), false);
}

void TInPutf::done(int result)
{
    // accept and reject both pass through done, so FormClose runs on every way of closing.
    FormClose();
    QDialog::done(result);
}

void TInPutf::FormClose()
{
    // Only the bulk and sum pages keep their position. The item page stores nothing.
    const DialogPlaceKeys *keys = page_ == 1 ? &BulkAdjustmentPlace : page_ == 2 ? &SumMenuPlace : nullptr;
    if (keys) {
        const QString ini = QStringLiteral("VekFree.ini");
        WriteIniInteger(ini, QStringLiteral("FormTopLft"), keys->top, y());
        WriteIniInteger(ini, QStringLiteral("FormTopLft"), keys->left, x());
    }
    if (InPutf == this)
        InPutf = nullptr;
}

void TInPutf::mExit0Click()
{
    if (isVisible())
        reject();
}

void TInPutf::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        mExit0Click();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The boxes move on with Enter and a focused button clicks itself; there is no
        // default button to press.
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TInPutf::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Only the name and remark boxes are filtered. Other watched objects fall through to QDialog.
    if (event->type() == QEvent::KeyPress && (box == EdtName || box == EdtEtc)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter becomes a carriage return, so text boxes and number boxes share one Enter
            // handler.
            QChar enter(u'\r');
            EdtNameKeyPress(box, enter);
            return true;
        }
        // Returning false lets the box handle every key other than Esc and F11.
        return EdtNameKeyDown(box, key);
    }
    return QDialog::eventFilter(watched, event);
}

void TInPutf::dGbunClick()
{
    // The lower-group box appears only for an ordinary row on a level that allows it.
    const bool shown = subAllowed_ && dGbunItems->checkedId() == int(ItemKind::Ordinary);
    if (!shown)
        gJChek->SetChecked(false);
    gJChek->setVisible(shown);
    gJPnel->SetCaption(shown ? SubPanelCaption : QString());
}

void TInPutf::EdtPCST12Change()
{
    const double sum = UnitPriceSum(EdtPCST12->Value(), EdtLCST12->Value(), EdtSCST12->Value());
    EdtCSTTAL->SetValue(sum);
    // The total is typed by hand only when all prices are zero. Prices of 1,000, 500 and 0 give a
    // fixed total of 1,500.
    EdtCSTTAL->setEnabled(sum == 0);
}

void TInPutf::EdtNameKeyPress(QWidget *box, QChar &key)
{
    if (key != u'\r')
        return;
    // Clearing the key keeps the box from handling Enter itself.
    key = QChar();
    // Any other box, such as the remark box, wraps around to the name.
    QWidget *next = EdtName;
    if (box == EdtName)
        next = EdtNo;
    else if (box == EdtNo)
        next = EdtPCST12;
    else if (box == EdtPCST12)
        next = EdtLCST12;
    else if (box == EdtLCST12)
        next = EdtSCST12;
    else if (box == EdtSCST12)
        next = EdtCSTTAL->isEnabled() ? static_cast<QWidget *>(EdtCSTTAL) : EdtEtc;
    else if (box == EdtCSTTAL)
        next = EdtEtc;
    next->setFocus(Qt::TabFocusReason);
}

void TInPutf::FigureKeyPress(TCurrencyEdit *box, QChar &key)
{
    // Esc closes the dialog from a number box as from everywhere else.
    if (key == QChar(27)) {
        key = QChar();
        mExit0Click();
        return;
    }
    // On the bulk page, Enter goes no further.
    if (box != EdtBiul)
        EdtNameKeyPress(box, key);
}

bool TInPutf::EdtNameKeyDown(QLineEdit *box, int key)
{
    if (key == Qt::Key_Escape) {
        mExit0Click();
        return true;
    }
    if (key != Qt::Key_F11)
        return false;
    // The picker leaves its choice on the clipboard.
    ShowSpecialCharPicker();
    const QString pick = QGuiApplication::clipboard()->text();
    // The box's byte limit holds for a pick as for typed text.
    if (pick != NoPick)
        box->insert(pick);
    return true;
}

void TInPutf::ReportFailure(const std::exception &failure)
{
    PresentMessage({MessageKind::Error, QString(),
                    QStringLiteral("처리실패!!\n") + QString::fromStdString(failure.what())});
}

void TInPutf::mOk0Click()
{
    const int level = OpenListLevel();
    const ItemRowFields fields = Fields();
    try {
        // InputKind 2 changes the current row, writing figures only if they differ from the loaded
        // ones. Any other value adds a new row.
        const bool done = InputKind == 2 ? ChangeItemRow(level, fields, !SameFigures(fields, loaded_))
                                         : AddItemRow(level, fields);
        // When nothing was committed, the dialog stays open for another try.
        if (done)
            accept();
    } catch (const std::exception &failure) {
        ReportFailure(failure);
    }
}

void TInPutf::mOk1Click()
{
    const Currency p = Currency::fromDouble(EdtBiul->Value());
    // A zero percentage closes the dialog and changes nothing.
    if (p.raw() == 0) {
        mExit0Click();
        return;
    }
    const auto target = BulkTarget(std::max(0, BulGrupItems->checkedId()));
    try {
        bool done = false;
        // A whole-estimate adjustment comes first. Otherwise it uses the open breakdown window
        // (not line items), then the open line-item window, then the whole line-item list with no
        // selection.
        if (InputKind == 2)
            done = AdjustWholeEstimate(target, p);
        else if (Sudetaif)
            done = AdjustListRows(Sudetaif->ShownRows(), Sudetaif->SelectedRows(), target, p, false);
        else if (SlstFmHook)
            done = AdjustListRows(SlstFmHook->ShownRows(), SlstFmHook->SelectedRows(), target, p, true);
        else
            done = AdjustListRows(dMf->TSlst, {}, target, p, true);
        if (done)
            accept();
    } catch (const std::exception &failure) {
        ReportFailure(failure);
    }
}

void TInPutf::BtnbSum1Click(QPushButton *button)
{
    // Blanks are stripped from the caption, so FormatSumLabel alone decides the spacing of the
    // stored label.
    const QString label = FormatSumLabel(StripChar(u' ', button->text()));
    try {
        if (InsertSubtotalRow(button->property("kind").toInt(), label))
            accept();
    } catch (const std::exception &failure) {
        ReportFailure(failure);
    }
}

void RunItemDialog(const ItemDialogSetup &setup)
{
    TInPutf dialog(setup.page, setup.owner);
    dialog.TopTitle->setText(setup.title);
    dialog.setGeometry(setup.geometry);
    // Only the item page loads fields. If loading throws, the message is shown and the dialog
    // never opens.
    if (setup.page == 0) {
        try {
            const int level = OpenListLevel();
            dialog.LoadFields(InputKind == 2 ? LoadItemRow(level) : NewItemRowFields(level));
        } catch (const std::exception &failure) {
            PresentMessage({MessageKind::Error, QString(), QString::fromStdString(failure.what())});
            return;
        }
    }
    // The percentage is set whatever the page, but only the bulk page shows it.
    dialog.EdtBiul->SetValue(setup.percentage);
    dialog.exec();
}

void ConnectItemDialog()
{
    // Registers RunItemDialog as the entry point other screens call to open this dialog.
    EntryPoints().ItemDialog = RunItemDialog;
}

} // namespace vek
