/*
 * Checks WebClient against a LocalHttpServer that the test case fills, before any test runs, with
 * one canned answer per path. Each check builds a fresh client with a 500 ms idle limit and a 1500
 * ms deadline, except the least-progress test, which allows 60 s. Reachability is compared per
 * path, and every download is judged by the folder afterwards: a success leaves exactly the
 * target, and a failure leaves no new file and an existing target unchanged. The trickling and
 * slow paths check that the client's own limits end a request rather than the server.
 */
#include "platform/web/WebClient.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vek;

class TestWebClient : public QObject {
    Q_OBJECT

    static constexpr int TimeoutMs = 500;
    // Trickle checks allow three times this, 4500 ms, before calling the client late.
    static constexpr int DeadlineMs = 1500;
    LocalHttpServer server_;
    // 20 bytes repeated 200 times gives a 4000-byte body, so a one-byte-per-100-ms trickle of it
    // could never finish within the deadline.
    const QByteArray archive = QByteArray::fromRawData("PK\x03\x04 update archive ", 20).repeated(200);

    // A new client per call, so nothing carries over from one check to the next.
    static WebClient client() { return WebClient(TimeoutMs, DeadlineMs); }

    QUrl urlOf(const QString &where) const
    {
        // "refused" stands for a port where nothing listens; any other value is a path on the
        // local server.
        return where == QStringLiteral("refused") ? LocalHttpServer::refusedUrl() : server_.url(where);
    }

private slots:
    void initTestCase()
    {
        server_.setResponse(QStringLiteral("/VekFreeUp.zip"), {200, archive, {}, -1, true});
        server_.setResponse(QStringLiteral("/moved"), {302, {}, "Location: /VekFreeUp.zip\r\n", -1, true});
        server_.setResponse(QStringLiteral("/broken"), {500, "server error", {}, -1, true});
        // Announces the full 4000 bytes but sends only the first 100, so the body ends short.
        server_.setResponse(QStringLiteral("/cut"), {200, archive.left(100), {}, archive.size(), true});
        // Takes the connection but never answers, so only the client's time limit can end the
        // request.
        server_.setResponse(QStringLiteral("/silent"), {200, {}, {}, -1, false});
        // One byte every 100 ms: never idle long enough for the idle limit.
        server_.setResponse(QStringLiteral("/trickle"), {200, archive, {}, -1, true, 100, false});
        // The same trickle, but the head itself comes one byte at a time, so reachability cannot
        // be decided before the deadline.
        server_.setResponse(QStringLiteral("/trickle-head"), {200, archive, {}, -1, true, 100, true});
        // 300 bytes, one every 5 ms: done in time, but far below 1 KB in any 400 ms.
        server_.setResponse(QStringLiteral("/slow"), {200, archive.left(300), {}, -1, true, 5, false});
    }

    void tellsWhetherAnAddressAnswers_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("page") << "/VekFreeUp.zip" << true;
        QTest::newRow("redirect to a page") << "/moved" << true;
        QTest::newRow("not found") << "/nothing" << false;
        QTest::newRow("server error") << "/broken" << false;
        QTest::newRow("refused port") << "refused" << false;
        // The server stays quiet past the 500 ms limit, which counts as no answer.
        QTest::newRow("no answer within the time limit") << "/silent" << false;
    }
    void tellsWhetherAnAddressAnswers()
    {
        QFETCH(QString, where);
        QFETCH(bool, reachable);
        QCOMPARE(client().isReachable(urlOf(where)), reachable);
    }

    void asksPastEveryCache()
    {
        const qsizetype before = server_.requests().size();
        // Exactly one request goes out per check, and it must carry the no-cache header.
        QVERIFY(client().isReachable(server_.url(QStringLiteral("/VekFreeUp.zip"))));
        QCOMPARE(server_.requests().size(), before + 1);
        QVERIFY(server_.requests().last().contains("Cache-Control: no-cache"));
    }

    void downloadsIntoTheFile()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("VekFreeUp.zip"));
        QVERIFY(WriteTestFile(target, "old"));
        // The client has to follow the redirect's Location to reach the archive, and the result
        // replaces the "old" content without leaving a temporary file beside it.
        QVERIFY(client().download(server_.url(QStringLiteral("/moved")), target));
        QCOMPARE(ReadTestFile(target), archive);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VekFreeUp.zip")});
    }

    void failedDownloadLeavesNoPartialFile_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("not found") << "/nothing";
        QTest::newRow("server error") << "/broken";
        QTest::newRow("refused port") << "refused";
        QTest::newRow("connection cut before the end") << "/cut";
        QTest::newRow("no answer within the time limit") << "/silent";
    }
    void failedDownloadLeavesNoPartialFile()
    {
        QFETCH(QString, where);
        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("fresh.zip"));
        const QString kept = dir.filePath(QStringLiteral("kept.zip"));
        QVERIFY(WriteTestFile(kept, "old"));

        QVERIFY(!client().download(urlOf(where), fresh));
        // A failure on an existing target must leave it as it was, not truncated or half written.
        QVERIFY(!client().download(urlOf(where), kept));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.zip")});
        QCOMPARE(ReadTestFile(kept), QByteArray("old"));
    }

    // A server that sends a byte now and then holds nothing up past the deadline: the
    // head decides reachability, and a download that cannot finish in time fails whole.
    void aTricklingServerHoldsNothingUpPastTheDeadline_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("body trickles") << "/trickle" << true;
        QTest::newRow("head trickles") << "/trickle-head" << false;
    }
    void aTricklingServerHoldsNothingUpPastTheDeadline()
    {
        QFETCH(QString, where);
        QFETCH(bool, reachable);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(client().isReachable(server_.url(where)), reachable);
        // The elapsed time is printed when the check fails.
        QVERIFY2(clock.elapsed() < 3 * DeadlineMs, qPrintable(QString::number(clock.elapsed())));

        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("VekFreeUp.zip"));
        clock.restart();
        // Even when the head arrives in time, the 4000-byte body at 100 ms per byte would take
        // about 400 s, so the download must fail at the deadline and leave nothing.
        QVERIFY(!client().download(server_.url(where), target));
        QVERIFY2(clock.elapsed() < 3 * DeadlineMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A download that brings less than the least progress in a window is given up, though
    // it would end well within its deadline, and leaves no file; without the rule it arrives.
    void aDownloadBelowTheLeastProgressIsGivenUp_data()
    {
        QTest::addColumn<qint64>("leastBytes");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("no least progress") << qint64(0) << true;
        QTest::newRow("1 KB in 400 ms") << qint64(1024) << false;
    }
    void aDownloadBelowTheLeastProgressIsGivenUp()
    {
        QFETCH(qint64, leastBytes);
        QFETCH(bool, arrives);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("VekFreeUp.zip"));
        // At 5 ms per byte the 300 bytes take about 1.5 s, well inside 60 s; but a 400 ms window
        // brings about 80 bytes, short of 1024, so that row is given up, while zero sets no floor.
        const WebClient slowAllowed(TimeoutMs, 60000, LeastProgress{leastBytes, 400});
        QCOMPARE(slowAllowed.download(server_.url(QStringLiteral("/slow")), target), arrives);
        const QStringList expected = arrives ? QStringList{QStringLiteral("VekFreeUp.zip")} : QStringList();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
    }

    void downloadIntoAFolderThatCannotBeWrittenFails()
    {
        // There is no such folder, so the target cannot be created.
        QVERIFY(!client().download(server_.url(QStringLiteral("/VekFreeUp.zip")),
                                              QStringLiteral("/nonexistent/folder/VekFreeUp.zip")));
    }
};

VEK_TEST(TestWebClient)
#include "tst_WebClient.moc"
