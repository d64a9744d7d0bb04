/*
 * Tests drive the item dialog TInPutf on a temporary database across its three pages: page 0 adds
 * or edits a work-item row of NDTAIL, page 1 scales one kind of unit price by a percentage over
 * the rows a screen lists, and page 2 inserts a sum row. Each test gets a fresh TempDatabase, and
 * init resets the globals the dialog reads and writes. Some tests build a dialog directly and call
 * LoadFields and the OK handlers. Others go through RunItemDialog or OpenScreen, which run it
 * modally, so their checks are queued with WhileShown before the call. Outcomes are read back from
 * NDTAIL by scalar queries and from DataChanged.
 */
#include "app/BulkAdjustment.h"
#include "app/ItemDialog.h"
#include "components/BitCheckBox.h"
#include "components/Container.h"
#include "components/CurrencyEdit.h"
#include "core/Cp949Text.h"
#include "core/DataModule.h"
#include "core/Environment.h"
#include "core/ProgramState.h"
#include "core/SqlRoutines.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/StandInScreen.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TextEntry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace vek;

namespace {

// Types text key by key, as a keyboard that sends each letter, Korean ones too.
void TypeText(QWidget *widget, const QString &text)
{
    // Iterating QChar sends a character outside the basic plane as two events, one per surrogate
    // half. Key_unknown leaves only the event text for the edit to act on.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void ShowActive(QWidget &window)
{
    // The focus checks and the key clicks sent to QApplication::focusWidget need an active window,
    // so this waits until the window manager has activated it.
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Runs check against the dialog once its modal run has started, then closes it.
void WhileShown(const std::function<void(TInPutf &)> &check)
{
    // A zero-delay timer fires from the event loop, and the dialog's modal run starts its own
    // loop, so the lambda runs only once InPutf points at the running dialog. check is captured by
    // value because the caller's reference is gone by then. mExit0Click ends the run so that
    // RunItemDialog or OpenScreen returns.
    QTimer::singleShot(0, [check] {
        QVERIFY(InPutf);
        check(*InPutf);
        InPutf->mExit0Click();
    });
}

} // namespace

// Each private slot is a Qt test; the ones ending in _data supply the rows for the slot of the
// same name. Each row runs between init and cleanup, so every row starts on an empty database.
class TestItemDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;

    // Gives the datasets of the module owned by the current TempDatabase; it is only valid between
    // init and cleanup.
    TdMf &m() { return db->module(); }

    void openWorkItems()
    {
        // Work-item rows are those with ABFS 'A'. Tests that add, edit or sum rows open this list
        // before the dialog works on it, in ODRF order.
        m().TAlst.setCommandText("select * from NDTAIL where ABFS='A' Order by ODRF");
        m().TAlst.open();
    }

    QVariant workItem(const QString &column, const QString &title)
    {
        // The column name is spliced into the SQL text while the row name is bound as a parameter;
        // the tests use NOADD to tell their rows apart.
        return db->scalar(QStringLiteral("select %1 from NDTAIL where ABFS='A' and NOADD=?").arg(column), {title});
    }

    QLineEdit *textBox(TInPutf &dialog, const QString &name)
    {
        // Any name other than "name" selects the remark box.
        return name == "name" ? dialog.EdtName : dialog.EdtEtc;
    }

private slots:
    void init()
    {
        // A new database per row keeps counts such as "count(*) is 0" independent of earlier rows.
        db = std::make_unique<TempDatabase>();
        // These globals outlive a dialog, so a value left by one test would change the next.
        // InputKind 1 is the default here; the edit tests set 2 themselves.
        InsertMode = false;
        DataChanged = false;
        InputKind = 1;
        // Clears the glyph that the F11 pick reads in the pick tests, so that a later test never
        // inherits one.
        qunsetenv("VEK_TEST_GLYPH");
    }
    void cleanup()
    {
        // Both hooks may point at a StandInScreen that lived on the stack of the finished test;
        // clearing them first leaves no pointer to it.
        Sudetaif = nullptr;
        SlstFmHook = nullptr;
        db.reset();
    }

    // The total box shows material plus labour, for example 1,000 + 500 = 1,500. It stays typeable
    // only while every price is zero, so that a lump total can be typed.
    void theTotalBoxFollowsThePrices_data()
    {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("labour");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no prices: a lump total can be typed") << "" << "" << 0.0 << true;
        QTest::newRow("1,000 and 500") << "1000" << "500" << 1500.0 << false;
        QTest::newRow("labour alone") << "" << "0.5" << 0.5 << false;
    }
    void theTotalBoxFollowsThePrices()
    {
        QFETCH(QString, material);
        QFETCH(QString, labour);
        QFETCH(double, total);
        QFETCH(bool, enabled);
        TInPutf dialog(0);
        dialog.LoadFields(NewItemRowFields(0));
        // A new row's prices are all zero, so the box starts enabled.
        QVERIFY(dialog.EdtCSTTAL->isEnabled());
        QTest::keyClicks(dialog.EdtPCST12, material);
        QTest::keyClicks(dialog.EdtLCST12, labour);
        QCOMPARE(dialog.EdtCSTTAL->Value(), total);
        QCOMPARE(dialog.EdtCSTTAL->isEnabled(), enabled);
    }

    // Return moves focus in a fixed ring from name to remark and back to name. The total box is a
    // stop only while it is enabled, which is why expense leads to remark once a price is set.
    void enterMovesThroughTheBoxes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("lump");
        QTest::addColumn<QString>("to");
        QTest::newRow("name") << "EdtName" << true << "EdtNo";
        QTest::newRow("quantity") << "EdtNo" << true << "EdtPCST12";
        QTest::newRow("material") << "EdtPCST12" << true << "EdtLCST12";
        QTest::newRow("labour") << "EdtLCST12" << true << "EdtSCST12";
        QTest::newRow("expense, total enabled") << "EdtSCST12" << true << "EdtCSTTAL";
        QTest::newRow("expense, total disabled") << "EdtSCST12" << false << "EdtEtc";
        QTest::newRow("total") << "EdtCSTTAL" << true << "EdtEtc";
        QTest::newRow("remark") << "EdtEtc" << true << "EdtName";
    }
    void enterMovesThroughTheBoxes()
    {
        QFETCH(QString, from);
        QFETCH(bool, lump);
        QFETCH(QString, to);
        TInPutf dialog(0);
        ItemRowFields fields = NewItemRowFields(0);
        // An expense of 10 makes one price non-zero, which disables the total box; 0 leaves it
        // typeable.
        fields.expense = lump ? 0 : 10;
        dialog.LoadFields(fields);
        ShowActive(dialog);
        const QMap<QString, QWidget *> boxes = {
            {"EdtName", dialog.EdtName}, {"EdtNo", dialog.EdtNo}, {"EdtPCST12", dialog.EdtPCST12},
            {"EdtLCST12", dialog.EdtLCST12}, {"EdtSCST12", dialog.EdtSCST12}, {"EdtCSTTAL", dialog.EdtCSTTAL},
            {"EdtEtc", dialog.EdtEtc}};
        boxes.value(from)->setFocus();
        QTest::keyClick(boxes.value(from), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), boxes.value(to));
        // Return must only move the focus, never accept the dialog.
        QVERIFY(dialog.isVisible());
    }

    void escClosesWithoutWriting_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::newRow("name") << 0 << "name";
        QTest::newRow("remark") << 0 << "remark";
        QTest::newRow("quantity") << 0 << "quantity";
        QTest::newRow("percentage") << 1 << "percentage";
        QTest::newRow("sum menu") << 2 << "button";
    }
    // Esc must reject from every page, including the focused sum button on page 2, without writing
    // a row or setting DataChanged.
    void escClosesWithoutWriting()
    {
        QFETCH(int, page);
        QFETCH(QString, box);
        openWorkItems();
        TInPutf dialog(page);
        dialog.LoadFields(NewItemRowFields(0));
        ShowActive(dialog);
        QWidget *target = box == "name" ? static_cast<QWidget *>(dialog.EdtName)
                          : box == "remark" ? static_cast<QWidget *>(dialog.EdtEtc)
                          : box == "quantity" ? static_cast<QWidget *>(dialog.EdtNo)
                          : box == "percentage" ? static_cast<QWidget *>(dialog.EdtBiul)
                                                : static_cast<QWidget *>(dialog.BtnbSum1);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The database starts empty, so any row here would have come from the dialog.
        QCOMPARE(db->scalar("select count(*) from NDTAIL").toInt(), 0);
        QVERIFY(!DataChanged);
    }

    // Limits are counted in CP949 bytes, 2 per Hangul syllable and 1 per ASCII letter.
    void textBoxesHoldTheirBytes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("after");

        // 21 syllables make 42 bytes for the name, and 7 make 14 for the remark.
        const QString name42 = QString(21, u'가');
        const QString remark14 = QString(7, u'가');
        // A further '나' would make 44 bytes and is refused; the 'a' after it makes 43 and is kept,
        // so nothing typed later is lost to the refusal.
        QTest::newRow("name, keys: a letter past 43 bytes") << "name" << QString() << "keys" << name42 + "나a"
                                                            << name42 + "a";
        // 14 + 2 = 16 is over the remark's 15, so each of the three syllables is refused in turn.
        QTest::newRow("remark, keys: 15 bytes, not 20") << "remark" << QString() << "keys"
                                                        << remark14 + "나다라" << remark14;
        // 'x' fills the 15th byte and 'y' would be the 16th.
        QTest::newRow("remark, keys: the 15th byte") << "remark" << QString() << "keys" << remark14 + "xy"
                                                     << remark14 + "x";
        // 40 + 2 = 42 bytes fits, so the committed composition stays.
        QTest::newRow("name, composition fits") << "name" << QString(20, u'가') << "ime" << "나"
                                                << QString(20, u'가') + "나";
        QTest::newRow("name, composition past the limit") << "name" << name42 << "ime" << "나" << name42;
        QTest::newRow("remark, composition past the limit") << "remark" << remark14 << "ime" << "나" << remark14;
        QTest::newRow("name, a pick that fits") << "name" << QString(20, u'가') << "pick" << "★"
                                                << QString(20, u'가') + "★";
        QTest::newRow("name, a pick past the limit") << "name" << name42 << "pick" << "★" << name42;
        QTest::newRow("remark, a pick past the limit") << "remark" << remark14 << "pick" << "★" << remark14;
        // The row's title marks this entry as a cancelled pick, and the text stays "ab".
        QTest::newRow("remark, a cancelled pick") << "remark" << "ab" << "pick" << "Non" << "ab";
        // What a document cannot hold never shows: it would be saved as '?'.
        QTest::newRow("name, keys: an en dash and a bullet refused") << "name" << QString() << "keys"
                                                                     << "D10–D13•A" << "D10D13A";
        QTest::newRow("remark, composition of an emoji refused") << "remark" << "ab" << "ime" << "😀" << "ab";
        QTest::newRow("name, a paste with an en dash refused") << "name" << "ab" << "paste" << "D10–D13" << "ab";
        QTest::newRow("name, a paste that fits") << "name" << "ab" << "paste" << "○○공사" << "ab○○공사";
    }
    void textBoxesHoldTheirBytes()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, path);
        QFETCH(QString, entry);
        QFETCH(QString, after);
        TInPutf dialog(0);
        ShowActive(dialog);
        QLineEdit *edit = textBox(dialog, box);
        edit->setFocus();
        edit->setText(before);
        if (path == "keys") {
            TypeText(edit, entry);
        } else if (path == "ime") {
            // A preedit comes first so the edit sees a composition in progress, as with a Korean
            // input method; the commit then carries the text that the byte limit is applied to.
            QInputMethodEvent preedit(entry, {});
            QApplication::sendEvent(edit, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(entry);
            QApplication::sendEvent(edit, &commit);
        } else if (path == "paste") {
            EnterText(edit, TextEntry::Paste, entry);
        } else {
            // F11 opens the pick, and in tests the picked glyph is taken from VEK_TEST_GLYPH.
            qputenv("VEK_TEST_GLYPH", entry.toUtf8());
            QTest::keyClick(edit, Qt::Key_F11);
        }
        QCOMPARE(edit->text(), after);
        // Whatever the path, the final text must fit the box's byte limit.
        QVERIFY(Cp949Width(edit->text()) <= (box == "name" ? TInPutf::NameBytes : TInPutf::RemarkBytes));
        QVERIFY(dialog.isVisible());
    }

    void aPickGoesInAtTheCaret()
    {
        TInPutf dialog(0);
        ShowActive(dialog);
        dialog.EdtName->setFocus();
        dialog.EdtName->setText("가나");
        // Caret between the two syllables: the pick must be inserted there, not appended.
        dialog.EdtName->setCursorPosition(1);
        qputenv("VEK_TEST_GLYPH", "★");
        QTest::keyClick(dialog.EdtName, Qt::Key_F11);
        QCOMPARE(dialog.EdtName->text(), QStringLiteral("가★나"));
    }

    // From the rows: the box is shown for level 0 or 1 with kind 0 only. A rate row, a left-out
    // middle group and any small group hide it.
    void theKindDecidesTheSubLevelBox_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("work item, ordinary") << 0 << 0 << true;
        QTest::newRow("work item, rate row") << 0 << 1 << false;
        QTest::newRow("middle group, left out") << 1 << 2 << false;
        QTest::newRow("middle group, ordinary") << 1 << 0 << true;
        QTest::newRow("small group, ordinary") << 2 << 0 << false;
    }
    void theKindDecidesTheSubLevelBox()
    {
        QFETCH(int, level);
        QFETCH(int, kind);
        QFETCH(bool, shown);
        TInPutf dialog(0);
        dialog.LoadFields(NewItemRowFields(level));
        ShowActive(dialog);
        // Ticking before the kind changes shows that hiding the box also clears the sub flag that
        // Fields reports, even though it was ticked.
        dialog.gJChek->SetChecked(true);
        dialog.dGbunItems->button(kind)->click();
        QCOMPARE(dialog.gJChek->isVisible(), shown);
        // The panel caption is emptied along with the box.
        QCOMPARE(dialog.gJPnel->Caption(), shown ? QStringLiteral("    하위공종") : QString());
        QCOMPARE(dialog.Fields().sub, shown);
        QCOMPARE(int(dialog.Fields().kind), kind);
    }

    // Page 1's group caption "조정내용" stands on the frame's top line: the line runs
    // through the rows of the caption's letters, not below them.
    void theBulkGroupsCaptionStandsOnItsFrame()
    {
        TInPutf dialog(1);
        ShowActive(dialog);
        const QImage box = dialog.BulGrup->grab().toImage();
        // The centre of the group is taken as background, and ink is any pixel more than 30 grey
        // levels darker than it.
        const int ground = qGray(box.pixel(box.width() / 2, box.height() / 2));
        const auto inked = [&](int x, int y) { return qGray(box.pixel(x, y)) < ground - 30; };
        int line = 0;
        // Scanning down a column 6 pixels in from the right edge, beyond the caption, finds the
        // first inked row: the frame's top line.
        while (line < box.height() && !inked(box.width() - 6, line))
            ++line;
        const int captionWidth = QFontMetrics(dialog.BulGrup->font()).horizontalAdvance(dialog.BulGrup->title());
        int captionTop = -1;
        int captionBottom = -1;
        // Caption rows are sought above the first radio button, across the caption's width from x
        // = 12, as pixels darker than 100. The frame row itself is skipped so that it is not taken
        // for lettering.
        for (int y = 0; y < dialog.BulGrupItems->button(0)->y(); ++y)
            for (int x = 12; x < 12 + captionWidth; ++x)
                if (y != line && qGray(box.pixel(x, y)) < 100) {
                    captionBottom = y;
                    if (captionTop < 0)
                        captionTop = y;
                }
        // The frame line must fall strictly between the caption's top and bottom ink rows.
        QVERIFY2(captionTop < line && line < captionBottom,
                 qPrintable(QStringLiteral("caption rows %1-%2, frame line %3").arg(captionTop).arg(captionBottom).arg(line)));
    }

    // A locked row with lower rows keeps its kind and its sub tick. Both controls are disabled and
    // the caption is greyed to 0x808080.
    void aRowWithLowerRowsKeepsItsKind()
    {
        TInPutf dialog(0);
        ItemRowFields fields = NewItemRowFields(0);
        fields.locked = true;
        fields.sub = true;
        dialog.LoadFields(fields);
        QVERIFY(!dialog.gJPnel->isEnabled());
        QVERIFY(!dialog.dGbun->isEnabled());
        QVERIFY(dialog.gJChek->Checked());
        QCOMPARE(dialog.gJPnel->palette().color(QPalette::Active, QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    }

    // Types a new row of quantity 2, material 1,000 and labour 500, and expects the unit and
    // extended columns in NDTAIL.
    void addsTheTypedRow()
    {
        openWorkItems();
        TInPutf dialog(0);
        dialog.LoadFields(NewItemRowFields(0));
        ShowActive(dialog);
        dialog.EdtName->setFocus();
        TypeText(dialog.EdtName, "터파기");
        QTest::keyClick(dialog.EdtName, Qt::Key_Return);
        for (const char *typed : {"2", "1000", "500"}) {
            // Focus is followed rather than named, so the Return order decides where each figure
            // lands. Ctrl+A selects the box's current text so that the typed figure replaces it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(dialog.EdtCSTTAL->Value(), 1500.0);
        QVERIFY(!dialog.EdtCSTTAL->isEnabled());
        dialog.mOk0Click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The 11 columns keep the unit price and the 12 columns price x quantity: 1,000 x 2 =
        // 2,000 and 500 x 2 = 1,000. CSTTAL is (1,000 + 500) x 2 = 3,000.
        const QList<double> stored = {2, 1000, 2000, 500, 1000, 3000};
        const char *const columns[] = {"INO", "PCST11", "PCST12", "LCST11", "LCST12", "CSTTAL"};
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(workItem(columns[i], "터파기").toDouble(), stored.at(i));
        QVERIFY(DataChanged);
    }

    // The total box of an edit shows what one unit of the row comes to, CSTTAL / INO: on a
    // lump row the lump, on a group whose rows below hold lump totals (prices summing to
    // 12,007 under a unit total of 12,708; middle groups 1,000 and 2,000 beside a lump
    // 500) more than its prices' sum. An unchanged OK keeps the amount; a new quantity
    // takes that unit total along, as the close of the group's list would.
    void anEditKeepsTheUnitTotal_data()
    {
        // Rows trace the unit total. For example, 10,000 / 2 = 5,000 is shown, and quantity 3
        // stores 15,000. The group row gives 19,062 / 1.5 = 12,708, and 2 x 12,708 = 25,416.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("shownTotal");
        QTest::addColumn<double>("newQuantity"); // 0: left as it is
        QTest::addColumn<double>("stored");
        const QList<double> none{0, 0, 0};
        QTest::newRow("2 x 5,000 unchanged") << 2.0 << none << 10000.0 << 5000.0 << 0.0 << 10000.0;
        QTest::newRow("2 x 5,000 becomes 3") << 2.0 << none << 10000.0 << 5000.0 << 3.0 << 15000.0;
        // 10,000 / 3 is shown as 3,333.3333. The unchanged OK must still store 10,000, not 3 x
        // 3,333.3333 = 9,999.9999.
        QTest::newRow("3 x 3,333.3333 unchanged") << 3.0 << none << 10000.0 << 3333.3333 << 0.0 << 10000.0;
        // With a quantity of 0 there is no division: the box shows the amount, 700.
        QTest::newRow("no quantity, unchanged") << 0.0 << none << 700.0 << 700.0 << 0.0 << 700.0;
        QTest::newRow("priced 2 x 1,500 becomes 3")
            << 2.0 << QList<double>{1000, 500, 0} << 3000.0 << 1500.0 << 3.0 << 4500.0;
        QTest::newRow("group over lump rows, 1.5 becomes 2")
            << 1.5 << QList<double>{10000, 2000, 7} << 19062.0 << 12708.0 << 2.0 << 25416.0;
        QTest::newRow("group over lower groups and a lump, unchanged")
            << 1.0 << QList<double>{3000, 0, 0} << 3500.0 << 3500.0 << 0.0 << 3500.0;
        QTest::newRow("group over lower groups and a lump, 1 becomes 2")
            << 1.0 << QList<double>{3000, 0, 0} << 3500.0 << 3500.0 << 2.0 << 7000.0;
    }
    void anEditKeepsTheUnitTotal()
    {
        QFETCH(double, quantity);
        QFETCH(QList<double>, prices);
        QFETCH(double, amount);
        QFETCH(double, shownTotal);
        QFETCH(double, newQuantity);
        QFETCH(double, stored);
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "lump"}, {"INO", quantity},
                       {"PCST11", prices[0]}, {"LCST11", prices[1]}, {"SCST11", prices[2]}, {"CSTTAL", amount}});
        openWorkItems();
        // InputKind 2 makes the dialog edit the current TAlst row loaded by LoadItemRow rather
        // than add one.
        InputKind = 2;
        TInPutf dialog(0);
        dialog.LoadFields(LoadItemRow(0));
        QCOMPARE(dialog.EdtCSTTAL->Value(), shownTotal);
        // The total box is typeable exactly when all three prices are zero.
        QCOMPARE(dialog.EdtCSTTAL->isEnabled(), prices == QList<double>(3, 0.0));
        if (newQuantity != 0)
            dialog.EdtNo->SetValue(newQuantity);
        // Changing the remark gives the OK something to write, so the test can check that the
        // amount survives a real save.
        dialog.EdtEtc->setText("고침");
        dialog.mOk0Click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(workItem("CSTTAL", "lump").toDouble(), stored);
        // The unit price is written back unchanged.
        QCOMPARE(workItem("PCST11", "lump").toDouble(), prices[0]);
        QCOMPARE(workItem("ETC", "lump").toString().trimmed(), QStringLiteral("고침"));
    }

    // The quantity box shows and keeps the decimals a quantity has, up to the four the
    // estimate holds: typed, it shows them once it loses the focus; loaded, they survive
    // an edit of another figure.
    void theQuantityBoxKeepsItsDecimals_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2.5") << 2.5 << "2.5";
        QTest::newRow("1.125") << 1.125 << "1.125";
        QTest::newRow("four decimals and thousands") << 1234.5678 << "1,234.5678";
        QTest::newRow("whole") << 3.0 << "3";
    }
    void theQuantityBoxKeepsItsDecimals()
    {
        QFETCH(double, quantity);
        QFETCH(QString, shown);
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "rows"}, {"INO", quantity},
                       {"PCST11", 1000}, {"PCST12", quantity * 1000}, {"CSTTAL", quantity * 1000}});
        openWorkItems();
        InputKind = 2;
        TInPutf dialog(0);
        dialog.LoadFields(LoadItemRow(0));
        ShowActive(dialog);
        QCOMPARE(dialog.EdtNo->DisplayText(), shown);
        // Typed anew, the box shows what was typed when the focus moves on.
        dialog.EdtNo->setFocus();
        dialog.EdtNo->selectAll();
        // Typed with four fixed decimals, for example "2.5000", the box must show "2.5" once focus
        // leaves it.
        QTest::keyClicks(dialog.EdtNo, QString::number(quantity, 'f', 4));
        dialog.EdtLCST12->setFocus();
        QCOMPARE(dialog.EdtNo->DisplayText(), shown);
        // Editing labour to 10 forces a recomputation that must still use the full quantity.
        QTest::keyClicks(dialog.EdtLCST12, "10");
        dialog.mOk0Click();
        QCOMPARE(workItem("INO", "rows").toDouble(), quantity);
        // Expected values pass through Currency::fromDouble as the stored ones do. For 1.125 this
        // gives 11.25 for labour and 1,125 + 11.25 = 1,136.25 for the total.
        QCOMPARE(workItem("LCST12", "rows").toDouble(), Currency::fromDouble(quantity * 10).toDouble());
        QCOMPARE(workItem("CSTTAL", "rows").toDouble(), Currency::fromDouble(quantity * 1010).toDouble());
    }

    void aFailedOkKeepsTheDialogOpen()
    {
        // The row inserted first gives the failed OK a list to work on; the count check below
        // expects exactly this one row.
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "big"}});
        openWorkItems();
        TInPutf dialog(0);
        dialog.LoadFields(NewItemRowFields(0));
        ShowActive(dialog);
        dialog.EdtName->setText("too big");
        // Quantity and material of 900,000,000,000 each make the write fail.
        dialog.EdtNo->SetValue(900000000000);
        dialog.EdtPCST12->SetValue(900000000000);
        // MessageAnswerer records and answers the message box that the failed OK raises, so the
        // test does not block on it.
        MessageAnswerer answerer;
        dialog.mOk0Click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(answerer.requests().size(), 1);
        QVERIFY(answerer.texts().at(0).startsWith("처리실패!!"));
        // Only the row inserted first remains, the typed name stays in its box and DataChanged
        // stays false, so the user can correct and retry.
        QCOMPARE(db->scalar("select count(*) from NDTAIL").toInt(), 1);
        QCOMPARE(dialog.EdtName->text(), QStringLiteral("too big"));
        QVERIFY(!DataChanged);
    }

    // Button n writes a TAG 'T' row with ICD1 = n and the button's padded label as NOADD.
    void theSumMenuInsertsItsButtonsRow_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("label");
        QTest::newRow("소    계") << 1 << QStringLiteral("   소           계");
        QTest::newRow("계") << 2 << QStringLiteral("           계");
        QTest::newRow("합    계") << 3 << QStringLiteral("   합           계");
    }
    void theSumMenuInsertsItsButtonsRow()
    {
        QFETCH(int, button);
        QFETCH(QString, label);
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "A1"}});
        openWorkItems();
        TInPutf dialog(2);
        ShowActive(dialog);
        QPushButton *buttons[] = {dialog.BtnbSum1, dialog.BtnbSum2, dialog.BtnbSum3};
        buttons[button - 1]->setFocus();
        QTest::keyClick(buttons[button - 1], Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(db->scalar("select ICD1 from NDTAIL where TAG='T'").toInt(), button);
        // Trimmed equality checks the words. The prefix check then keeps the label's own leading
        // and inner spaces, whatever padding the stored column adds after them.
        QCOMPARE(db->scalar("select NOADD from NDTAIL where TAG='T'").toString().trimmed(), label.trimmed());
        QCOMPARE(db->scalar("select NOADD from NDTAIL where TAG='T'").toString().left(label.size()), label);
        // The sum row goes after the single existing row, at ODRF 2.
        QCOMPARE(db->scalar("select ODRF from NDTAIL where TAG='T'").toInt(), 2);
        QVERIFY(DataChanged);
    }

    // A 10% labour raise turns 1,000 into 1,100, 200 into 220 and 300 into 330. Rows with no
    // selection use the screen's whole list, and selected rows use only those rows.
    void theBulkPageWorksOnWhatTheScreensShow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("selected");
        // Labour unit prices of the line items L, N, E, the labour row M of L, and the
        // breakdown rows X-N and X-R afterwards.
        QTest::addColumn<QList<double>>("labour");
        // On the whole list E keeps 100, while a selection naming it raises it to 110. M follows L
        // in every items row and is never touched from the breakdown screen.
        QTest::newRow("line-item screen, whole list")
            << "items" << QStringList() << QList<double>{1100, 220, 100, 330, 1000, 1000};
        QTest::newRow("line-item screen, two selected")
            << "items" << QStringList{"L", "E"} << QList<double>{1100, 200, 110, 330, 1000, 1000};
        // The whole breakdown raises X-N only; selecting both raises X-R too.
        QTest::newRow("breakdown screen, whole breakdown")
            << "breakdown" << QStringList() << QList<double>{1000, 200, 100, 300, 1100, 1000};
        QTest::newRow("breakdown screen, two selected")
            << "breakdown" << QStringList{"X-R", "X-N"} << QList<double>{1000, 200, 100, 300, 1100, 1100};
    }
    void theBulkPageWorksOnWhatTheScreensShow()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, selected);
        QFETCH(QList<double>, labour);
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}});
        const QStringList names = {"L", "N", "E", "M", "X-N", "X-R"};
        const QList<QVariantHash> rows = {
            {{"ABFS", "S"}, {"TAG", "L"}, {"ICD3", 4}, {"LCST11", 1000}},
            {{"ABFS", "S"}, {"TAG", "N"}, {"LCST11", 200}},
            {{"ABFS", "S"}, {"TAG", "E"}, {"LCST11", 100}},
            {{"ABFS", "S"}, {"TAG", "M"}, {"NORT", 4}, {"LCST11", 300}},
            {{"ABFS", "X"}, {"TAG", "N"}, {"ICD1", 1}, {"LCST11", 1000}},
            {{"ABFS", "X"}, {"TAG", "R"}, {"ICD1", 1}, {"LCST11", 1000}}};
        for (int i = 0; i < rows.size(); ++i) {
            QVariantHash row = rows.at(i);
            row.insert("NAME", names.at(i));
            // S rows get ACODE 1 so that the TSlst query below lists L, N and E. X rows get ACODE
            // 0, and the query excludes TAG 'M' and so leaves M out. ODRF keeps insertion order.
            row.insert("ACODE", row.value("ABFS") == "S" ? 1 : 0);
            row.insert("ODRF", i + 1);
            db->insertRow(row);
        }
        openWorkItems();
        m().TSlst.setCommandText("select * from NDTAIL where ABFS='S' and TAG<>'M' and ACODE=1 and BCODE=0 and "
                                 "SCODE=0 Order by ODRF");
        m().TSlst.open();
        m().Tdtail.setCommandText("select * from NDTAIL where ABFS='X' and ICD1=1 Order by ODRF");
        m().Tdtail.open();
        Dataset &shown = screen == "items" ? m().TSlst : m().Tdtail;
        QList<Bookmark> bookmarks;
        // Finds each selected name in the chosen dataset and takes its bookmark; an empty list
        // means no selection.
        for (const QString &name : selected)
            for (int recNo = 0; recNo < shown.recordCount(); ++recNo)
                if (shown.valueOf(recNo, shown.fieldIndex("NAME")).toString() == name)
                    bookmarks.append(shown.bookmarkOf(recNo));
        // The StandInScreen presents that dataset with those bookmarks as its selection. It is
        // hung on the hook of the screen the row names, and cleanup clears the hook again.
        StandInScreen standIn(shown, bookmarks);
        (screen == "items" ? SlstFmHook : Sudetaif) = &standIn;

        InputKind = 1;
        TInPutf dialog(1);
        ShowActive(dialog);
        // The radio button's id is the BulkTarget value, so Labour picks the labour price column.
        dialog.BulGrupItems->button(int(BulkTarget::Labour))->click();
        dialog.EdtBiul->SetValue(10);
        dialog.mOk1Click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(db->scalar("select LCST11 from NDTAIL where NAME=?", {names.at(i)}).toDouble(), labour.at(i));
        QVERIFY(DataChanged);
    }

    void aZeroPercentageClosesWithoutChange()
    {
        db->insertRow({{"ABFS", "S"}, {"TAG", "N"}, {"ACODE", 1}, {"LCST11", 1000}});
        openWorkItems();
        TInPutf dialog(1);
        ShowActive(dialog);
        // A percentage this small counts as none: the dialog closes rejected and nothing is marked
        // changed.
        dialog.EdtBiul->SetValue(0.00001);
        dialog.mOk1Click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!DataChanged);
    }

    void showsEachPageWithItsFocus_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("size");
        // Each page fixes its own window size, independent of the rectangle passed to the setup.
        QTest::newRow("item row") << 0 << QSize(390, 251);
        QTest::newRow("bulk adjustment") << 1 << QSize(195, 161);
        QTest::newRow("sum menu") << 2 << QSize(118, 121);
    }
    void showsEachPageWithItsFocus()
    {
        QFETCH(int, page);
        QFETCH(QSize, size);
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "토공사"}});
        openWorkItems();
        bool checked = false;
        WhileShown([&](TInPutf &dialog) {
            checked = true;
            QCOMPARE(dialog.size(), size);
            QWidget *focus = dialog.focusWidget();
            if (page == 2) {
                QCOMPARE(focus, dialog.BtnbSum1);
                return;
            }
            auto *box = page == 0 ? dialog.EdtName : static_cast<QLineEdit *>(dialog.EdtBiul);
            QCOMPARE(focus, box);
            // The box must open with its caret after the text and no selection, so typing appends
            // rather than replaces.
            QVERIFY(!box->hasSelectedText());
            QCOMPARE(box->cursorPosition(), int(box->text().size()));
            // InputKind 2 loads the current work item, the row named "토공사".
            if (page == 0)
                QCOMPARE(box->text(), QStringLiteral("토공사"));
        });
        InputKind = 2;
        RunItemDialog(page == 0   ? ItemRowDialogSetup(nullptr, 2, {100, 100, 390, 270})
                      : page == 1 ? BulkAdjustmentDialogSetup(nullptr)
                                  : SumMenuDialogSetup(nullptr));
        QVERIFY(checked);
        // The global pointer is cleared once the modal run ends, so later code cannot reach a
        // closed dialog.
        QVERIFY(!InPutf);
    }

    void pagesOneAndTwoRememberTheirPlace_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::newRow("bulk adjustment") << 1 << "조정Top" << "조정Lft";
        QTest::newRow("sum menu") << 2 << "합계Top" << "합계Lft";
    }
    void pagesOneAndTwoRememberTheirPlace()
    {
        QFETCH(int, page);
        QFETCH(QString, top);
        QFETCH(QString, left);
        // Page 1 saves its place under the keys 조정Top and 조정Lft, and page 2 under 합계Top and 합계Lft,
        // in section FormTopLft.
        const auto open = [page] { RunItemDialog(page == 1 ? BulkAdjustmentDialogSetup(nullptr) : SumMenuDialogSetup(nullptr)); };
        QPoint shown;
        WhileShown([&](TInPutf &dialog) {
            shown = dialog.pos();
            dialog.move(300, 200);
        });
        open();
        // With nothing saved yet, the dialog opens at (780, 220). Moving it to (300, 200) saves
        // top 200 and left 300 when it closes.
        QCOMPARE(shown, QPoint(780, 220));
        QCOMPARE(ReadIniInteger("VekFree.ini", "FormTopLft", top, -1), 200);
        QCOMPARE(ReadIniInteger("VekFree.ini", "FormTopLft", left, -1), 300);
        WhileShown([&](TInPutf &dialog) { shown = dialog.pos(); });
        open();
        // The second run opens where the first was left.
        QCOMPARE(shown, QPoint(300, 200));
    }

    void theItemPageWritesNoPlace()
    {
        openWorkItems();
        WhileShown([](TInPutf &dialog) { dialog.move(300, 200); });
        RunItemDialog(ItemRowDialogSetup(nullptr, 1, {10, 20, 390, 270}));
        // -1 is returned when a key is absent, so page 0 must leave all four keys unwritten.
        for (const char *key : {"조정Top", "조정Lft", "합계Top", "합계Lft"})
            QCOMPARE(ReadIniInteger("VekFree.ini", "FormTopLft", key, -1), -1);
    }

    void theEntryPointRunsTheDialog()
    {
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}});
        openWorkItems();
        // Registers the dialog on EntryPoints, through which OpenScreen runs it with the given
        // setup.
        ConnectItemDialog();
        QStringList shown;
        const auto record = [&shown](TInPutf &dialog) {
            // Each run records page, InputKind and the trimmed title, showing that the setup's
            // page and the current InputKind reach the dialog.
            shown.append(QStringLiteral("%1 %2 %3").arg(dialog.Page()).arg(InputKind).arg(dialog.TopTitle->text().trimmed()));
        };
        WhileShown(record);
        InputKind = 2;
        OpenScreen(EntryPoints().ItemDialog, BulkAdjustmentDialogSetup(nullptr));
        WhileShown(record);
        InputKind = 1;
        OpenScreen(EntryPoints().ItemDialog, SumMenuDialogSetup(nullptr));
        // Restores the default entry points so the connection does not carry into later tests.
        EntryPoints() = ScreenEntryPoints();
        QCOMPARE(shown, (QStringList{"1 2 금 액 일 괄 조 정", "2 1 집계메뉴"}));
    }

    void pageZeroShowsTheRowItWorksOn_data()
    {
        QTest::addColumn<int>("inputKind");
        QTest::addColumn<QVariantHash>("row");
        QTest::addColumn<bool>("lowerRows");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<double>>("boxes"); // quantity, material, labour, expense, total
        QTest::addColumn<bool>("totalEnabled");
        QTest::addColumn<bool>("panelEnabled");
        QTest::addColumn<bool>("ticked");

        // CSTTAL 3,001 over INO 2 and the prices' sum 1,000 + 500 + 0.5 both give the 1,500.5
        // expected in the total box.
        const QVariantHash priced{{"NOADD", " 2. 토공사"}, {"INO", 2},     {"PCST11", 1000},
                                  {"LCST11", 500},          {"SCST11", 0.5}, {"CSTTAL", 3001}};
        QVariantHash withGroups = priced;
        withGroups.insert("SUB", 1);
        QVariantHash rate = priced;
        rate.insert("TAG", "R");
        // With InputKind 1 a new row is shown: empty name, quantity 1, zero prices and an enabled
        // total box, whatever row is current.
        QTest::newRow("a new row") << 1 << priced << false << 0 << QString() << QList<double>{1, 0, 0, 0, 0} << true
                                   << true << false;
        QTest::newRow("priced row") << 2 << priced << false << 0 << " 2. 토공사" << QList<double>{2, 1000, 500, 0.5, 1500.5}
                                    << false << true << false;
        // A B row under ACODE 2 gives the row lower rows, which locks its kind panel and shows it
        // ticked.
        QTest::newRow("row with middle groups: locked") << 2 << withGroups << true << 0 << " 2. 토공사"
                                                        << QList<double>{2, 1000, 500, 0.5, 1500.5} << false << false
                                                        << true;
        // A lump row of 2 with CSTTAL 10,000 shows 10,000 / 2 = 5,000, and its total box stays
        // typeable because it has no prices.
        QTest::newRow("lump row of two: the unit total")
            << 2 << QVariantHash{{"NOADD", "lump"}, {"INO", 2}, {"CSTTAL", 10000}} << false << 0 << "lump"
            << QList<double>{2, 0, 0, 0, 5000} << true << true << false;
        // TAG 'R' loads as kind 1.
        QTest::newRow("rate row") << 2 << rate << false << 1 << " 2. 토공사" << QList<double>{2, 1000, 500, 0.5, 1500.5}
                                  << false << true << false;
    }
    void pageZeroShowsTheRowItWorksOn()
    {
        QFETCH(int, inputKind);
        QFETCH(QVariantHash, row);
        QFETCH(bool, lowerRows);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QList<double>, boxes);
        QFETCH(bool, totalEnabled);
        QFETCH(bool, panelEnabled);
        QFETCH(bool, ticked);
        db->insertRow({{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", 1}, {"ODRF", 1}, {"NOADD", "first"}});
        row.insert("ABFS", "A");
        row.insert("ACODE", 2);
        row.insert("ODRF", 2);
        if (!row.contains("TAG"))
            row.insert("TAG", "A");
        db->insertRow(row);
        if (lowerRows)
            db->insertRow({{"ACODE", 2}, {"BCODE", 1}, {"ABFS", "B"}, {"TAG", "B"}, {"ODRF", 1}});
        openWorkItems();
        // The dialog works on the current record, so moving to the last one selects the ODRF 2 row
        // rather than "first".
        m().TAlst.last();

        QList<double> shown;
        WhileShown([&](TInPutf &dialog) {
            QCOMPARE(int(dialog.Fields().kind), kind);
            QCOMPARE(dialog.EdtName->text(), name);
            for (TCurrencyEdit *box :
                 {dialog.EdtNo, dialog.EdtPCST12, dialog.EdtLCST12, dialog.EdtSCST12, dialog.EdtCSTTAL})
                shown.append(box->Value());
            QCOMPARE(dialog.EdtCSTTAL->isEnabled(), totalEnabled);
            QCOMPARE(dialog.gJPnel->isEnabled(), panelEnabled);
            QCOMPARE(dialog.dGbun->isEnabled(), panelEnabled);
            QCOMPARE(dialog.gJChek->Checked(), ticked);
        });
        InputKind = inputKind;
        RunItemDialog(ItemRowDialogSetup(nullptr, inputKind, {100, 100, 390, 270}));
        QCOMPARE(shown, boxes);
        // WhileShown closes through the exit handler, so merely showing a row must never mark data
        // as changed.
        QVERIFY(!DataChanged);
    }
};

// Registers the test class with the project's test registry. The moc include that follows is
// needed because Q_OBJECT is declared in this .cpp.
VEK_TEST(TestItemDialog)
#include "tst_ItemDialog.moc"
