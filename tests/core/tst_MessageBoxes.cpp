/*
 * Tests the message-box layer. A MessageAnswerer installs itself as the presenter, answers first
 * from its queue and then with its default, and records every request; when it is destroyed, the
 * presenter before it is back in place, so answerers can nest. With the presenter set to nullptr,
 * the real QMessageBox is shown, and a zero-delay timer reads its buttons, default, icon and title
 * before clicking one.
 */
#include "core/MessageBoxes.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace vek;

class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void boxesReachTheInstalledPresenter()
    {
        MessageAnswerer answerer;
        answerer.queueAnswer(false);
        ShowInfoMsg("처리실패!!");
        // The queued false answers this question; once the queue is empty, the default answers the
        // next one.
        QVERIFY(!ConfirmYesNo("저장하시겠습니까?")); // the queued answer
        QVERIFY(ConfirmYesNo("종료하시겠습니까?"));  // then the default
        QCOMPARE(answerer.texts(), QStringList({"처리실패!!", "저장하시겠습니까?", "종료하시겠습니까?"}));
        QCOMPARE(answerer.requests()[0].kind, MessageKind::Information);
        QCOMPARE(answerer.requests()[1].kind, MessageKind::Confirmation);
    }

    void answererPutsThePreviousPresenterBack()
    {
        MessageAnswerer outer(false);
        {
            // The inner answerer shadows the outer one only for this scope; the outer one
            // therefore records just "outer".
            MessageAnswerer inner(true);
            QVERIFY(ConfirmYesNo("inner"));
        }
        QVERIFY(!ConfirmYesNo("outer"));
        QCOMPARE(outer.texts(), QStringList({"outer"}));
    }

    void answererTakesQueuedChoicesThenItsDefault()
    {
        MessageAnswerer answerer(false);
        answerer.queueChoice(MessageChoice::Cancel);
        answerer.queueAnswer(true);
        const MessageRequest question{MessageKind::YesNoCancel, "Confirm", "덮어쓸까요?"};
        QCOMPARE(ChooseMessage(question), MessageChoice::Cancel);
        QVERIFY(!PresentMessage(question)); // the default No: a Yes/No/Cancel question takes no plain answer
        // The true still left in the queue answers this OK/Cancel request, and the default false
        // answers the next; all four requests are recorded, the YesNoCancel one included.
        QVERIFY(PresentMessage({MessageKind::OkCancel, "VekWFree", "Insert the disk"}));
        QVERIFY(!PresentMessage({MessageKind::OkCancel, "VekWFree", "Insert the disk"}));
        QCOMPARE(answerer.requests().size(), 4);
        QCOMPARE(answerer.requests()[1].kind, MessageKind::YesNoCancel);
    }

    // The boxes themselves, answered by clicking their buttons once they are up.
    void qtBoxesShowTheirButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("noByDefault");
        QTest::newRow("Yes/No question") << int(MessageKind::Confirmation) << int(QMessageBox::Yes | QMessageBox::No)
                                         << int(QMessageBox::Yes) << int(QMessageBox::Question) << false;
        // The same Yes/No question with noByDefault set must open with No as its default button.
        QTest::newRow("Yes/No question replacing data")
            << int(MessageKind::Confirmation) << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
            << int(QMessageBox::Question) << true;
        QTest::newRow("information") << int(MessageKind::Information) << int(QMessageBox::Ok)
                                     << int(QMessageBox::NoButton) << int(QMessageBox::Information) << false;
        QTest::newRow("Yes/No/Cancel") << int(MessageKind::YesNoCancel)
                                       << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                       << int(QMessageBox::No) << int(QMessageBox::Warning) << false;
        QTest::newRow("OK/Cancel") << int(MessageKind::OkCancel) << int(QMessageBox::Ok | QMessageBox::Cancel)
                                   << int(QMessageBox::Ok) << int(QMessageBox::NoIcon) << false;
        QTest::newRow("plain") << int(MessageKind::Plain) << int(QMessageBox::Ok) << int(QMessageBox::NoButton)
                               << int(QMessageBox::NoIcon) << false;
    }
    void qtBoxesShowTheirButtons()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, icon);
        QFETCH(bool, noByDefault);
        // The returned presenter is kept so that it can be reinstalled after the loop.
        MessagePresenter *previous = SetMessagePresenter(nullptr);
        const MessageRequest request{MessageKind(kind), "Confirm", "Overwrite previous file /tmp/Ba001.Zip",
                                     noByDefault};
        for (QMessageBox::StandardButton click : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes,
                                                  QMessageBox::Ok}) {
            // Each click that the row's button set lacks is skipped, so an information box is
            // answered with Ok alone.
            if (!(buttons & click))
                continue;
            // What the box showed, read just before it is answered.
            int seenButtons = -1;
            int seenDefault = -1;
            int seenIcon = -1;
            QString seenTitle;
            // The timer fires inside the modal box's event loop; when no QMessageBox is active,
            // nothing is read and the -1 values fail the checks below.
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                seenButtons = int(box->standardButtons());
                // A box without a default button maps to NoButton, which is what the information
                // and plain rows expect.
                seenDefault = int(box->standardButton(box->defaultButton()));
                seenIcon = int(box->icon());
                seenTitle = box->windowTitle();
                box->button(click)->click();
            });
            // Only Yes/No/Cancel goes through ChooseMessage, keeping all three answers; the other
            // kinds return a bool, mapped to Yes or No.
            const MessageChoice choice = MessageKind(kind) == MessageKind::YesNoCancel ? ChooseMessage(request)
                                         : PresentMessage(request)                  ? MessageChoice::Yes
                                                                                    : MessageChoice::No;
            QCOMPARE(seenButtons, buttons);
            QCOMPARE(seenDefault, defaultButton);
            QCOMPARE(seenIcon, icon);
            QCOMPARE(seenTitle, QString("Confirm"));
            // Cancel is kept as Cancel only on a Yes/No/Cancel box; on OK/Cancel, PresentMessage
            // returns false, so it compares as No.
            const MessageChoice expected = click == QMessageBox::Yes || click == QMessageBox::Ok ? MessageChoice::Yes
                                           : click == QMessageBox::No                           ? MessageChoice::No
                                           : MessageKind(kind) == MessageKind::YesNoCancel      ? MessageChoice::Cancel
                                                                                                : MessageChoice::No;
            QCOMPARE(choice, expected);
        }
        SetMessagePresenter(previous);
    }
};

VEK_TEST(TestMessageBoxes)
#include "tst_MessageBoxes.moc"
