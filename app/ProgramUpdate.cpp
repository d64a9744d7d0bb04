/*
 * Fetches a program update. DownloadUpdate records the archive, program and ini names in the
 * machine registry and in an ini file in the home folder. It then downloads the archive into that
 * same folder while a wait message shows. StartUpdater launches the separate UpDate program from
 * the program's folder. The settings are written before the download, so they stay in place even
 * when the download fails.
 */
#include "app/ProgramUpdate.h"

#include "app/TerminationSignals.h"
#include "core/Environment.h"
#include "core/TextUtils.h"
#include "core/HomeFolder.h"
#include "core/WaitWindow.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace vek {

const QString ZipListKey = QStringLiteral("\\SOFTWARE\\KavroSft\\ZipList");

namespace {

const QString IniName = QStringLiteral("VekFree.ini");
const QString ArchiveName = QStringLiteral("VekFreeUp.zip");

} // namespace

QString MakerHomePage()
{
    return MakerWebAddress(QString());
}

QString MakerDownloadPage()
{
    return MakerWebAddress(QStringLiteral("Download.htm"));
}

QString UpdateArchiveAddress()
{
    return MakerWebAddress(QStringLiteral("DTZIP/") + ArchiveName);
}

bool DownloadUpdate()
{
    RegistryStore registry = LocalMachineRegistry();
    // The key is created first so that the writes below have somewhere to go.
    registry.createKey(ZipListKey);
    registry.writeString(ZipListKey, QStringLiteral("fInifile"), IniName);

    const QDir home(HomeFolder());
    // The ini is written in the home folder, the same folder the archive is downloaded into.
    IniFile ini(home.filePath(IniName));
    ini.writeString(QStringLiteral("ZipList"), QStringLiteral("ZipName"), ArchiveName);
    // The updater replaces the program by this name; here it carries no ".exe".
    ini.writeString(QStringLiteral("ZipList"), QStringLiteral("ExeName"),
                    QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // Records the current date in short form beside the names.
    ini.writeString(QStringLiteral("ZipList"), QStringLiteral("Tempday"),
                    ShortDateText(QDate::currentDate()));
    ini.save();
    // The full program path goes to the registry, while the ini carries only the file name.
    registry.writeString(ZipListKey, QStringLiteral("exefile"), QCoreApplication::applicationFilePath());

    ShowWaitMessage(Qt::black, QStringLiteral("업그레이드 파일을 다운받고 있습니다. 잠시만..."));
    WaitWindowHider hider;
    return DownloadUrlToFile(UpdateArchiveAddress(), home.filePath(ArchiveName));
}

bool StartUpdater()
{
    // Launches UpDate without arguments and does not wait; the result only tells whether it
    // started.
    return StartDetachedProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("UpDate")), {});
}

} // namespace vek
