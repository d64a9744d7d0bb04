/*
 * Lets the user add or change a rate row (비율산) of a place in NDTAIL and choose the rows it covers.
 * ShowRateDialog checks the place's current rows and sets InputKind. For an edit it fills the
 * dialog from the current rate row and marks the rows that row covered; it then runs TInBsDtf
 * modally. The dialog lists the place's candidate rows on its own connection, and a double click
 * toggles a row's MVE mark. On 적용, WriteRateRow writes the rate row into one of four slots and
 * copies its fraction into that slot's columns of every marked row, in one transaction. Every
 * close goes through done, which clears the marks once and closes the connection.
 */
#include "unitprice/RateDialog.h"

#include "components/ControlHint.h"
#include "components/Cp949ByteValidator.h"
#include "components/CurrencyEdit.h"
#include "components/DataGrid.h"
#include "components/ScreenParts.h"
#include "components/SpeedButton.h"
#include "components/ToolButton.h"
#include "components/WindowDrag.h"
#include "core/Currency.h"
#include "core/DataModule.h"
#include "core/DatabaseError.h"
#include "core/EstimateColumns.h"
#include "core/MessageBoxes.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "core/SqlRoutines.h"
#include "core/WorkDatabase.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <qdrawutil.h>

namespace vek {

// The open dialog. The constructor sets it, and FormClose or the destructor clear it, but only
// while it still points at that dialog.
TInBsDtf *InBsDtf = nullptr;

namespace {

// Height of the title band; the close button is centred in it.
constexpr int TitleHeight = 21;
// The grid starts below the 적용/취소 buttons, which sit at y 77 and are 25 high. They end at 102,
// which leaves a 2-pixel gap.
constexpr int GridTop = 104;
const QColor MarkedColour(0xF9, 0xED, 0xFA);
// Values of the TAG column for a rate row, and of the MVE column for a marked or unmarked
// candidate row.
const QString RateTag = QStringLiteral("R");
const QString Marked = QStringLiteral("T");
const QString NotMarked = QStringLiteral("F");
// The blanks of the percentage label under which the percentage box sits.
const QString RateCaption = QStringLiteral(" 비율:");
const QString RateBlanks = QStringLiteral("           ");

// The grid of the candidate rows: the dialog colours each cell by its row's mark.
class CandidateGrid : public TRxDBGrid {
public:
    // Holds the dialog by reference. The dialog is the grid's parent, so it outlives the grid.
    CandidateGrid(const TInBsDtf &dialog, QWidget *parent) : TRxDBGrid(parent), dialog_(dialog) {}

    // The base styles the cell first, then the dialog may replace the background. A highlighted
    // cell keeps the base colour because detaileRGetCellParams leaves it untouched.
    void cellStyle(QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TRxDBGrid::cellStyle(option, index);
        QColor background = option.backgroundBrush.color();
        dialog_.detaileRGetCellParams(index.row(), background, highlighted(index));
        option.backgroundBrush = background;
    }

private:
    const TInBsDtf &dialog_;
};

// The label goes 4 pixels below top so that its text lines up with a 21-pixel input box placed at
// the same top.
QLabel *MakeLabel(QWidget *parent, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->move(left, top + 4);
    return label;
}

// An editable box that offers items but keeps typed text out of the list. It starts blank (index
// -1, empty edit text), so no item shows until one is chosen or typed.
QComboBox *MakeCombo(QWidget *parent, const QStringList &items, const QRect &place)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // Free text is taken as typed: no completion that turns a letter into a list entry.
    box->setCompleter(nullptr);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    box->setGeometry(place);
    return box;
}

TRxSpeedButton *MakeButton(QWidget *parent, const QString &caption)
{
    auto *button = new TRxSpeedButton(parent);
    button->SetCaption(caption);
    button->resize(80, 25);
    return button;
}

// The candidate rows of the place: its rows but rate, subtotal and labour rows.
QString CandidateSql(const RatePlace &place)
{
    return QStringLiteral("select * from NDTAIL where not( TAG in ('R','T','M')) and ") + place.Where()
           + QStringLiteral(" Order by ODRF");
}

// A rate typed as a percentage, as a fraction with the four decimals that documents and
// the move file keep, so that a row written back from either still matches its rate row.
double RateFraction(double percentage)
{
    // Example: 12.5 typed becomes 0.125.
    return Currency::fromDouble(percentage * 0.01).toDouble();
}

// The target group of a rate row from its twelve rate columns: the first of material,
// labour and expense whose four slot columns do not sum to 0; material when none has one.
int TargetGroupOf(const Dataset &row)
{
    // Example: a slot holding 0.05 only in its labour column sums to 0 for material, then to 0.05
    // for labour, so Labour is returned.
    for (int group : {TInBsDtf::Material, TInBsDtf::Labour, TInBsDtf::Expense}) {
        double sum = 0;
        for (int n = 1; n <= 4; ++n)
            sum += row.asDouble(RateColumnsOf(n).at(group));
        if (sum != 0)
            return group;
    }
    return TInBsDtf::Material;
}

// Sums every rate column of all four slots and turns the fraction back into a percentage: 0.125 in
// one column gives 12.5. WriteRateRow leaves only one column of a rate row non-zero, so the sum is
// that row's rate.
double PercentageOf(const Dataset &row)
{
    double sum = 0;
    for (int n = 1; n <= 4; ++n)
        for (const QString &column : RateColumnsOf(n))
            sum += row.asDouble(column);
    return sum * 100;
}

// Marks the rows of the place that the rate row of slot n covers in group's column.
void MarkCoveredRows(const RatePlace &place, int n, int group)
{
    // A NORT outside 1..4 marks nothing.
    if (n < 1 || n > 4)
        return;
    // Breakdown places mark every non-rate row, subtotal and labour rows included. Other places
    // mark only rows of the kinds the candidate list shows.
    const QString kinds = place.kind == RatePlace::BreakdownRows ? QStringLiteral("TAG<>'R'")
                                                                 : QStringLiteral("TAG not in ('R','T','M')");
    RunTempSql(true,
               QStringLiteral("Update NDTAIL Set MVE='T' where ") + kinds + QStringLiteral(" and ")
                   + RateColumnsOf(n).at(group) + QStringLiteral("<>0 and ") + place.Where(),
               place.Keys());
    CommitWork();
}

// Writes what the dataset's screen changed and not yet sent.
void WritePending(Dataset &rows)
{
    // An open edit or insert is posted first, so applyUpdates also carries it.
    if (rows.state() == DatasetState::Edit || rows.state() == DatasetState::Insert)
        rows.post();
    rows.applyUpdates();
}

// Does nothing when the main window has set no status callback.
void ShowStatusText(int panel, const QString &text)
{
    const MainWindowLink &link = MainWindowLinks();
    if (link.SetStatusText)
        link.SetStatusText(panel, text);
}

} // namespace

// Builds the title band, the input band and the grid, then adds the calculated rOdr field. The
// dataset iTRate runs on the dialog's own connection RateConnection, which FormShow opens on the
// first show.
TInBsDtf::TInBsDtf(const RatePlace &place, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), RateConnection(QStringLiteral("iTRate")),
      iTRate(QStringLiteral("iTRate"), &RateConnection), place_(place)
{
    InBsDtf = this;
    setObjectName(QStringLiteral("InBsDtf"));
    setFont(QFont(QStringLiteral("굴림"), 9));
    resize(403, 420);

    TopTitle = new QLabel(QStringLiteral("  기초자료선택"), this);
    TopTitle->setObjectName(QStringLiteral("TopTitle"));
    TopTitle->setAutoFillBackground(true);
    QPalette band = TopTitle->palette();
    band.setColor(QPalette::Window, QColor(0, 0, 0x80));
    band.setColor(QPalette::WindowText, Qt::white);
    TopTitle->setPalette(band);
    QFont bold = font();
    bold.setBold(true);
    TopTitle->setFont(bold);
    new WindowDrag(TopTitle);

    mExit0 = new TdxToolButton(this);
    mExit0->setObjectName(QStringLiteral("mExit0"));
    mExit0->SetToolType(TdxToolType::ttClose);
    SetControlHint(mExit0, QStringLiteral("닫기|현재활성되어 있는 화면을 종료합니다."));
    connect(mExit0, &TdxToolButton::Click, this, &TInBsDtf::mVode0Click);

    MakeInputBand();
    MakeGrid();

    Help1 = new QAction(this);
    Help1->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(Help1);
    connect(Help1, &QAction::triggered, this, &TInBsDtf::Help1Click);

    // The calculated field is added here, before FormShow opens iTRate, because the grid's first
    // column shows it.
    iTRate.addCalcField(QStringLiteral("rOdr"), QMetaType::QString);
    iTRate.onCalcFields = [this](Dataset &rows) { iTRateCalcFields(rows); };
}

TInBsDtf::~TInBsDtf()
{
    if (InBsDtf == this)
        InBsDtf = nullptr;
}

void TInBsDtf::MakeInputBand()
{
    MakeLabel(this, QStringLiteral("명칭:"), 6, 26);
    EtRname = MakeCombo(this,
                        {QStringLiteral("잡  자  재  비"), QStringLiteral("공  구  손  료"), QStringLiteral("부    자     재"),
                         QStringLiteral("기  구  손  료")},
                        {40, 26, 152, 21});
    EtRname->setObjectName(QStringLiteral("EtRname"));
    MakeLabel(this, QStringLiteral("규격:"), 200, 26);
    EtRstan = MakeCombo(this,
                        {QStringLiteral("인건비의 %"), QStringLiteral("강  관 의 %"), QStringLiteral("재료비의 %"),
                         QStringLiteral("자재비의 %"), QStringLiteral("보온재의 %"), QStringLiteral("주자재비의 %")},
                        {234, 26, 160, 21});
    EtRstan->setObjectName(QStringLiteral("EtRstan"));

    MakeLabel(this, QStringLiteral("적용:"), 6, 52);
    GrupRte = new QGroupBox(this);
    GrupRte->setObjectName(QStringLiteral("GrupRte"));
    GrupRte->setGeometry(40, 49, 152, 27);
    SetControlHint(GrupRte, QStringLiteral("비율산 적용 위치를 결정합니다."));
    auto *columns = new QGridLayout(GrupRte);
    columns->setContentsMargins(6, 2, 2, 2);
    GrupRteItems = new QButtonGroup(GrupRte);
    const QStringList groups{QStringLiteral("자재"), QStringLiteral("노무"), QStringLiteral("경비")};
    for (int i = 0; i < groups.size(); ++i) {
        auto *button = new QRadioButton(groups.at(i), GrupRte);
        GrupRteItems->addButton(button, i);
        columns->addWidget(button, 0, i);
    }
    // Material starts checked, so a group is set before the user makes any choice.
    SetTarget(Material);

    RateLabel = MakeLabel(this, RateCaption + RateBlanks + QStringLiteral("% "), 200, 52);
    EtRate = new TCurrencyEdit(this);
    EtRate->setObjectName(QStringLiteral("EtRate"));
    EtRate->SetDecimalPlaces(1);
    EtRate->SetDisplayFormat(QStringLiteral(",0.0;-,0.0"));
    // The box covers the label's blanks, between "비율:" and "%".
    const QFontMetrics metrics(RateLabel->font());
    // The box starts 2 pixels past the caption's width and is 4 pixels narrower than the blanks,
    // so the label's ':' and '%' stay visible on either side of it.
    EtRate->setGeometry(RateLabel->x() + metrics.horizontalAdvance(RateCaption) + 2, 52,
                        metrics.horizontalAdvance(RateBlanks) - 4, 21);
    // Enter in the percentage box reaches EtRnameKeyPress with the edit itself, which is neither
    // combo box, so focus moves on to the grid.
    EtRate->OnKeyPress = [this](TCurrencyEdit &self, QChar &key) { EtRnameKeyPress(&self, key); };
    // The combo boxes have no key hook; eventFilter routes their Enter presses instead.
    for (QComboBox *box : {EtRname, EtRstan})
        box->installEventFilter(this);
    // The boxes take no more than the rate row's columns hold, so nothing typed is cut unseen.
    Cp949ByteValidator::Guard(EtRname->lineEdit(), TextCapacity(QStringLiteral("NAME")));
    Cp949ByteValidator::Guard(EtRstan->lineEdit(), TextCapacity(QStringLiteral("STAN")));

    mOk0 = MakeButton(this, QStringLiteral("적용"));
    mOk0->setObjectName(QStringLiteral("mOk0"));
    mVode0 = MakeButton(this, QStringLiteral("취소"));
    mVode0->setObjectName(QStringLiteral("mVode0"));
    connect(mOk0, &TRxSpeedButton::Click, this, &TInBsDtf::mOk0Click);
    connect(mVode0, &TRxSpeedButton::Click, this, &TInBsDtf::mVode0Click);
    setTabOrder(EtRname, EtRstan);
    setTabOrder(EtRstan, EtRate);
}

void TInBsDtf::MakeGrid()
{
    auto *grid = new CandidateGrid(*this, this);
    detaileR = grid;
    detaileR->setObjectName(QStringLiteral("detaileR"));
    // Rows are only selected and toggled by double click, never edited in the grid.
    detaileR->SetRowSelect(true);
    detaileR->SetAlwaysShowSelection(true);
    detaileR->SetReadOnly(true);
    detaileR->setDataset(&iTRate);
    const auto column = [](const char *field, const QString &title, int width, Qt::Alignment alignment = {}) {
        DatasetColumn shown;
        shown.field = QString::fromLatin1(field);
        shown.title = title;
        shown.width = width;
        shown.alignment = alignment;
        shown.readOnly = true;
        return shown;
    };
    detaileR->setColumns({column("rOdr", QStringLiteral("No"), 30, Qt::AlignRight | Qt::AlignVCenter),
                          column("NAME", QStringLiteral("자     료     명"), 180),
                          column("STAN", QStringLiteral("규   격   용"), 120), column("UNIT", QStringLiteral("단위"), 32)});
    connect(detaileR, &QAbstractItemView::doubleClicked, this, &TInBsDtf::detaileRDblClick);
    setTabOrder(EtRate, detaileR);
}

int TInBsDtf::Target() const
{
    // checkedId is -1 when no button is checked; that case falls back to group 0.
    return std::max(0, GrupRteItems->checkedId());
}

void TInBsDtf::SetTarget(int group)
{
    // Groups outside 0..2, the ids of the three buttons, are clamped into that range.
    GrupRteItems->button(std::clamp(group, 0, 2))->setChecked(true);
}

// FormShow runs on the first show only; later show calls do nothing more.
void TInBsDtf::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
}

void TInBsDtf::FormShow()
{
    StripCaption(*this);
    try {
        // If the connection or the dataset fails to open, the error is shown and the dialog is
        // rejected. The reject still passes through done, which clears the marks.
        RateConnection.open(WorkDatabasePath());
        iTRate.setCommandText(CandidateSql(place_), place_.Keys());
        iTRate.open();
    } catch (const DatabaseError &error) {
        ShowErrorMsg(error.message());
        reject();
        return;
    }
    // In edit mode (InputKind 2) the fields are already filled, so focus goes to the grid to
    // adjust the marks. Otherwise it goes to the name, with the cursor after the text and nothing
    // selected.
    if (InputKind == 2) {
        detaileR->setFocus(Qt::OtherFocusReason);
        return;
    }
    EtRname->setFocus(Qt::OtherFocusReason);
    EtRname->lineEdit()->deselect();
    EtRname->lineEdit()->setCursorPosition(int(EtRname->currentText().size()));
}

void TInBsDtf::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TInBsDtf::FormResize()
{
    TopTitle->setGeometry(0, 0, width(), TitleHeight);
    // The close button sits 26 pixels from the right edge, centred in the 21-pixel band.
    mExit0->move(width() - 26, (TitleHeight - TdxToolButton::Size) / 2);
    // 적용 and 취소 stay right-aligned at y 77, 4 pixels apart.
    mVode0->move(width() - 6 - mVode0->width(), 77);
    mOk0->move(mVode0->x() - 4 - mOk0->width(), 77);
    // The height is clamped at 0 so that a short dialog never gives the grid a negative height.
    detaileR->setGeometry(4, GridTop, width() - 8, std::max(0, height() - GridTop - 4));
}

void TInBsDtf::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Draws a raised panel frame around the frameless dialog.
    qDrawWinPanel(&painter, rect(), palette(), false);
}

void TInBsDtf::iTRateCalcFields(Dataset &rows)
{
    // Marked rows show ▶ in the No column in place of their ODRF order number.
    rows.setValue(QStringLiteral("rOdr"), rows.asString(QStringLiteral("MVE")) == Marked
                                              ? QStringLiteral("▶")
                                              : rows.value(QStringLiteral("ODRF")).toString());
}

bool TInBsDtf::eventFilter(QObject *watched, QEvent *event)
{
    // The combo box would take Enter itself. Here it becomes '\r' for EtRnameKeyPress and is
    // consumed.
    if (event->type() == QEvent::KeyPress && (watched == EtRname || watched == EtRstan)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QChar enter(u'\r');
            EtRnameKeyPress(static_cast<QWidget *>(watched), enter);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TInBsDtf::EtRnameKeyPress(QWidget *box, QChar &key)
{
    // Keys other than Enter pass through unchanged.
    if (key != u'\r')
        return;
    // The key is cleared so that the edit does not act on it.
    key = QChar();
    // Enter walks from name to spec, to percentage, to grid.
    QWidget *next = box == EtRname ? static_cast<QWidget *>(EtRstan)
                    : box == EtRstan ? static_cast<QWidget *>(EtRate)
                                     : static_cast<QWidget *>(detaileR);
    next->setFocus(Qt::OtherFocusReason);
}

void TInBsDtf::detaileRDblClick()
{
    // There is nothing to toggle while the list is closed or empty.
    if (!iTRate.isActive() || iTRate.isEmpty())
        return;
    try {
        iTRate.edit();
        // Flips the current row's MVE between T and F.
        iTRate.setValue(QStringLiteral("MVE"), iTRate.asString(QStringLiteral("MVE")) == Marked ? NotMarked : Marked);
        iTRate.post();
    } catch (const DatabaseError &error) {
        // On failure the edit is cancelled so that iTRate is not left in edit state.
        if (iTRate.state() == DatasetState::Edit)
            iTRate.cancel();
        ShowErrorMsg(error.message());
    }
}

// Reads MVE by grid row index, not from the current record, so each painted row gets its own
// colour.
void TInBsDtf::detaileRGetCellParams(int row, QColor &background, bool highlight) const
{
    if (highlight)
        return;
    const bool marked = iTRate.valueOf(row, iTRate.fieldIndex(QStringLiteral("MVE"))).toString() == Marked;
    background = marked ? MarkedColour : QColor(Qt::white);
}

// mExit0 and mVode0 both come here. Reject only acts while the dialog is shown.
void TInBsDtf::mVode0Click()
{
    if (isVisible())
        reject();
}

void TInBsDtf::mOk0Click()
{
    try {
        // The marks are counted in the table, within the place. With no marked row there is
        // nothing to apply, and the dialog stays open.
        RunTempSql(false, QStringLiteral("Select count(*) from NDTAIL where MVE='T' and ") + place_.Where(),
                   place_.Keys());
        const int marked = dMf->sQTmp.value(0).toInt();
        dMf->sQTmp.close();
        if (marked == 0) {
            ShowInfoMsg(QStringLiteral("합항목 자료가 선택되지 않았습니다."));
            return;
        }
    } catch (const DatabaseError &error) {
        ShowErrorMsg(error.message());
        return;
    }
    const double percentage = EtRate->Value();
    // A percentage of 0 is reported first, even when the name is also empty. A missing name is
    // reported only when a percentage was given.
    if (EtRname->currentText().isEmpty() || percentage == 0) {
        if (percentage != 0) {
            ShowInfoMsg(QStringLiteral("비율산 명칭이 입력되지 않았습니다"));
            EtRname->setFocus(Qt::OtherFocusReason);
        } else {
            ShowInfoMsg(QStringLiteral("비율산 비율내용이 입력되지 않았습니다"));
            EtRate->setFocus(Qt::OtherFocusReason);
        }
        return;
    }

    // DataChanged is what ShowRateDialog returns; it is set as soon as a write is tried.
    DataChanged = true;
    Dataset &rows = place_.Rows();
    bool written = false;
    try {
        // Any failure, database or other, is shown and leaves written false, so the dialog stays
        // open.
        written = WriteRateRow(RateFraction(percentage));
    } catch (const std::exception &failure) {
        const auto *database = dynamic_cast<const DatabaseError *>(&failure);
        ShowErrorMsg(database ? database->message() : QString::fromUtf8(failure.what()));
    }
    // A failed write can leave the place's rows in edit or insert; that state is dropped before
    // the refresh.
    if (rows.state() == DatasetState::Edit || rows.state() == DatasetState::Insert)
        rows.cancel();
    try {
        // What the table kept, the new rate row or nothing of the failed command.
        rows.refresh();
    } catch (const DatabaseError &error) {
        ShowErrorMsg(error.message());
    }
    // Only a written row closes the dialog. WriteRateRow already cleared the marks, so done does
    // not clear them again.
    if (written) {
        marksCleared_ = true;
        accept();
    }
}

// Runs in one WorkTransaction on the main connection and returns the result of its commit; an
// exception leaves before the commit. For an edit with a NORT in 1..4, the slot's three columns
// are first zeroed in every row of the place, so rows unmarked now lose that rate. The rate row is
// then edited in place. An edit without such a slot, or a new row, takes NextRateSlot, and a new
// row is appended.
bool TInBsDtf::WriteRateRow(double rate)
{
    Dataset &rows = place_.Rows();
    const bool breakdown = place_.kind == RatePlace::BreakdownRows;
    WorkTransaction command(dMf->SQLConect);
    // Unsent screen changes are written first, because the refresh below would drop them.
    WritePending(rows);
    int n = InputKind == 2 ? rows.asInteger(QStringLiteral("NORT")) : 0;
    if (n >= 1 && n <= 4) {
        const QStringList slot = RateColumnsOf(n);
        RunTempSql(true, QStringLiteral("UpDate NDTAIL Set %1=0,%2=0,%3=0 where ").arg(slot.at(0), slot.at(1), slot.at(2)) + place_.Where(),
                   place_.Keys());
        CommitWork();
        // The refresh brings the zeroed columns into the dataset before the rate row is edited.
        rows.refresh();
        rows.edit();
    } else if (InputKind == 2) {
        // A rate row without a slot of its own (none that this dialog made) takes a free one.
        n = NextRateSlot(place_);
        rows.edit();
    } else {
        n = NextRateSlot(place_);
        rows.append();
    }

    // Example: 12.5% on 노무 gives Target 1 and slot rates {0, 0.125, 0}.
    QVariantList slotRates{0.0, 0.0, 0.0};
    slotRates[Target()] = rate;
    rows.setValue(QStringLiteral("NAME"), EtRname->currentText());
    rows.setValue(QStringLiteral("STAN"), EtRstan->currentText());
    rows.setValue(QStringLiteral("UNIT"), QStringLiteral("식"));
    rows.setValue(QStringLiteral("INO"), 1.0);
    for (const char *column : {"PCST11", "LCST11", "SCST11", "PCSTA", "PCSTB", "PCSTC"})
        rows.setValue(QString::fromLatin1(column), 0.0);
    rows.setValue(QStringLiteral("PAGEA"), QString());
    rows.setValue(QStringLiteral("PAGEB"), QString());
    rows.setValue(QStringLiteral("TAG"), RateTag);
    rows.setValue(QStringLiteral("MVE"), NotMarked);
    // A breakdown place's rate row clears its item codes and carries the place's keys in ICD1..3;
    // other places get zeros there.
    if (breakdown) {
        for (const char *column : {"ACODE", "BCODE", "SCODE"})
            rows.setValue(QString::fromLatin1(column), 0);
    }
    const QVariantList rateKeys = breakdown ? place_.Keys() : QVariantList{0, 0, 0};
    for (int i = 0; i < 3; ++i)
        rows.setValue(QStringLiteral("ICD%1").arg(i + 1), rateKeys.at(i));
    // Only slot n of the rate row carries its rate, which PercentageOf and TargetGroupOf later
    // read back.
    for (int slot = 1; slot <= 4; ++slot) {
        const QStringList columns = RateColumnsOf(slot);
        for (int group = 0; group < 3; ++group)
            rows.setValue(columns.at(group), slot == n ? slotRates.at(group) : QVariant(0.0));
    }
    // NORT records the slot, which an edit reads to find the same columns again.
    rows.setValue(QStringLiteral("NORT"), n);
    rows.post();
    rows.applyUpdates();

    const QStringList slot = RateColumnsOf(n);
    // Each marked row of the place gets the slot's three columns set to the slot rates, so it is
    // covered in the chosen group only. The rate row has MVE F and is left alone.
    RunTempSql(true,
               QStringLiteral("Update NDTAIL Set %1=?,%2=?,%3=? where MVE='T' and ").arg(slot.at(0), slot.at(1), slot.at(2))
                   + place_.Where(),
               slotRates + place_.Keys());
    CommitWork();
    // The marks are reset inside the transaction, before the commit.
    ClearMarks();
    return command.commit();
}

void TInBsDtf::ClearMarks()
{
    // Resets MVE on every row of NDTAIL, not only on the place's rows.
    RunTempSql(true, QStringLiteral("Update NDTAIL Set MVE='F'"));
    CommitWork();
}

// Every close, accepted or rejected, passes here. The marks are cleared once unless WriteRateRow
// already cleared them, and then the dataset and connection are closed.
void TInBsDtf::done(int result)
{
    if (!marksCleared_) {
        marksCleared_ = true;
        try {
            ClearMarks();
        } catch (const DatabaseError &error) {
            ShowErrorMsg(error.message());
        }
    }
    FormClose();
    QDialog::done(result);
}

void TInBsDtf::FormClose()
{
    iTRate.close();
    RateConnection.close();
    ShowStatusText(1, QStringLiteral("카브로소프트"));
    if (InBsDtf == this)
        InBsDtf = nullptr;
}

// Returns false without showing the dialog when the place has no rows, when an edit is asked on a
// row that is not a rate row, or when a new row would exceed four rate rows. Otherwise it returns
// DataChanged after the modal run.
bool ShowRateDialog(QWidget *opener, const RatePlace &place, int inputKind)
{
    Dataset &rows = place.Rows();
    try {
        // Pending edits are written first, so the checks and the later refresh see them.
        WritePending(rows);
        if (!rows.isActive() || rows.isEmpty())
            return false;
        if (inputKind == 2 && rows.asString(QStringLiteral("TAG")) != RateTag)
            return false;
        if (inputKind != 2 && CountRateRows(place) >= 4) {
            ShowInfoMsg(QStringLiteral("비율산은 4항목 이상 등록할 수 없습니다."));
            return false;
        }
    } catch (const DatabaseError &error) {
        ShowErrorMsg(error.message());
        return false;
    }

    TInBsDtf dialog(place, opener);
    const QRect screen = opener ? opener->geometry() : QRect();
    // The dialog sits at the opener's right side: 405 pixels in from its right edge, 5 down, 400
    // wide and 3 pixels shorter than the opener.
    dialog.setGeometry(screen.left() + screen.width() - 405, screen.top() + 5, 400, screen.height() - 3);
    // InputKind is set before exec because FormShow and WriteRateRow read it.
    InputKind = inputKind;
    dialog.TopTitle->setText(QStringLiteral("     ") + (inputKind == 2 ? QStringLiteral("비율산 수정") : QStringLiteral("비율산 등록")));
    if (inputKind == 2) {
        // An edit takes name, spec, group and percentage from the current rate row, and marks the
        // rows its slot covers so that the grid shows them with ▶.
        const int target = TargetGroupOf(rows);
        dialog.EtRname->setEditText(rows.asString(QStringLiteral("NAME")));
        dialog.EtRstan->setEditText(rows.asString(QStringLiteral("STAN")));
        dialog.SetTarget(target);
        dialog.EtRate->SetValue(PercentageOf(rows));
        try {
            MarkCoveredRows(place, rows.asInteger(QStringLiteral("NORT")), target);
        } catch (const DatabaseError &error) {
            ShowErrorMsg(error.message());
            return false;
        }
    }
    dialog.exec();
    try {
        // The refresh shows whatever the dialog wrote, or the rows as they were.
        rows.refresh();
    } catch (const DatabaseError &error) {
        ShowErrorMsg(error.message());
    }
    return DataChanged;
}

void ConnectRateDialog()
{
    // The entry point drops ShowRateDialog's result.
    EntryPoints().RateDialog = [](const RateDialogSetup &setup) {
        ShowRateDialog(setup.owner, setup.place, setup.inputKind);
    };
}

} // namespace vek
