/*
 * Implements TZipMaster's setters that normalise their values, its password questions and the path
 * every report takes. ShowZipMessage wraps an id in an EZipMaster, and ShowExceptMessage records
 * its text and id, shows a box unless Unattended or MessageBoxes is off, then hands the text to
 * OnMessage. ReportFailure sorts a caught exception onto that path and gives -7, -8 or -9.
 * RequestDisk, AskOverwrite and ReportNoSpace ask through OnGetNextDisk or OnStatusDisk when set,
 * else through message boxes. StartOperation clears the counters and the engine failure that
 * ShowEngineFailure shows at an operation's end.
 */
#include "archiver/ZipMaster.h"

#include "archiver/PasswordDialog.h"
#include "archiver/ZipRecords.h"
#include "core/Cp949Text.h"
#include "core/HomeFolder.h"
#include "core/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <new>

namespace vek {

TZipMaster::TZipMaster() = default;
TZipMaster::~TZipMaster() = default;

void TZipMaster::SetZipFileName(const QString &name)
{
    // The directory is read again on every assignment, even when the name is unchanged.
    zipFileName_ = name;
    ReadDirectory();
}

void TZipMaster::SetDLLDirectory(const QString &folder)
{
    dllDirectory_ = folder;
    // Only one separator is removed: "lib//" becomes "lib/".
    if (dllDirectory_.endsWith(QLatin1Char('/')) || dllDirectory_.endsWith(QLatin1Char('\\')))
        dllDirectory_.chop(1);
}

void TZipMaster::SetPassword(const QString &password)
{
    password_ = Cp949Left(password, 255);
}

void TZipMaster::SetRootDir(const QString &folder)
{
    rootDir_ = folder;
    // An empty folder stays empty, so InHomeFolder later resolves it to the home folder itself.
    if (!rootDir_.isEmpty() && !rootDir_.endsWith(QLatin1Char('/')) && !rootDir_.endsWith(QLatin1Char('\\')))
        rootDir_ += QLatin1Char('/');
}

QString TZipMaster::InHomeFolder(const QString &folder)
{
    // QDir::filePath returns an absolute folder unchanged and joins a relative one onto the home
    // folder; cleanPath then folds "." and ".." parts.
    return QDir::cleanPath(QDir(HomeFolder()).filePath(folder));
}

QString TZipMaster::GetAddPassword()
{
    if (unattended_) {
        ShowZipMessage(ZipMsg::PasswordUnattendedAdd);
        return QString();
    }
    const QString first = TPasswordDlg().Ask();
    // An empty first answer counts as cancelled, and the second question is not asked.
    if (first.isEmpty())
        return QString();
    if (TPasswordDlg().Ask() != first) {
        ShowZipMessage(ZipMsg::PasswordsDiffer);
        return QString();
    }
    // While the engine is asking, the answer goes back to it without replacing Password.
    if (!inCallback_)
        SetPassword(first);
    return first;
}

QString TZipMaster::GetExtrPassword()
{
    if (unattended_) {
        ShowZipMessage(ZipMsg::PasswordUnattendedExtract);
        return QString();
    }
    const QString answer = TPasswordDlg().Ask();
    // An empty answer is never stored.
    if (!answer.isEmpty() && !inCallback_)
        SetPassword(answer);
    return answer;
}

void TZipMaster::StartOperation()
{
    successCnt_ = 0;
    totalSize_ = 0;
    errCode_ = 0;
    fullErrCode_ = 0;
    engineFailure_.clear();
}

void TZipMaster::ShowEngineFailure()
{
    // Nothing is shown when no engine failure was recorded during the operation.
    if (!engineFailure_.isEmpty() && !unattended_ && messageBoxes_)
        PresentMessage({MessageKind::Plain, QGuiApplication::applicationDisplayName(), engineFailure_});
}

void TZipMaster::ShowZipMessage(int id, const QString &extra)
{
    ShowExceptMessage(EZipMaster(id, extra));
}

void TZipMaster::ShowExceptMessage(const EZipMaster &error)
{
    // Text and id are recorded before any box, so ErrCode and Message hold them even when
    // Unattended.
    message_ = error.Message();
    errCode_ = error.Id();
    if (!unattended_ && messageBoxes_ && error.Display())
        PresentMessage({MessageKind::Plain, QGuiApplication::applicationDisplayName(), message_});
    if (OnMessage)
        OnMessage(*this, 0, message_);
}

int TZipMaster::ReportFailure(std::exception_ptr failure, int otherId)
{
    try {
        // Rethrowing sorts the failure by type; std::bad_alloc must be caught before
        // std::exception, from which it derives.
        std::rethrow_exception(failure);
    } catch (const EZipMaster &error) {
        ShowExceptMessage(error);
        return -7;
    } catch (const std::bad_alloc &) {
        ShowZipMessage(ZipMsg::OutOfMemory);
        return -8;
    } catch (const std::exception &error) {
        ShowZipMessage(otherId, QLatin1Char('\n') + QString::fromUtf8(error.what()));
        return -9;
    } catch (...) {
        ShowZipMessage(otherId);
        return -9;
    }
}

void TZipMaster::Progress(ProgressType type, const QString &fileName, qint64 size)
{
    if (OnProgress)
        OnProgress(*this, type, fileName, size);
}

void TZipMaster::Report(const QString &text)
{
    if (OnMessage)
        OnMessage(*this, 0, text);
}

void TZipMaster::RequestDisk(int disk, int total, bool lastWanted, const QString &folder)
{
    // Unattended fails before OnGetNextDisk is consulted, so a handler cannot supply a disk then.
    if (unattended_)
        throw EZipMaster(ZipMsg::UnattendedDisk);
    bool abort = false;
    if (OnGetNextDisk) {
        // Disk numbers are 0-based inside and 1-based for the handler: part 0 is asked as 1.
        OnGetNextDisk(*this, disk + 1, total, folder, abort);
    } else {
        // Example: disk 1 of total 3 asks for disk 2 of 3; with total 0 only the number is given.
        QString prompt = lastWanted ? ZipPromptText(ZipMsg::InsertLastDisk)
            : total > 0 ? ZipPromptText(ZipMsg::InsertDiskOf, QString::number(disk + 1), QString::number(total))
                        : ZipPromptText(ZipMsg::InsertDisk, QString::number(disk + 1));
        prompt += ZipPromptText(ZipMsg::InDrive, folder);
        abort = !PresentMessage({MessageKind::OkCancel, QGuiApplication::applicationDisplayName(), prompt});
    }
    if (abort)
        throw EZipMaster(ZipMsg::Aborted);
}

TZipDiskAction TZipMaster::AskOverwrite(int disk, const QString &file, bool previousDisk)
{
    TZipDiskAction action = TZipDiskAction::Reject;
    // The handler's answer is returned as it stands, Reject when it sets none, even while
    // Unattended.
    if (OnStatusDisk) {
        OnStatusDisk(*this, disk + 1, file,
                     previousDisk ? TZipDiskStatus::PreviousDisk : TZipDiskStatus::PreviousFile, action);
        return action;
    }
    if (unattended_)
        throw EZipMaster(ZipMsg::UnattendedDisk);
    const QString question = previousDisk ? ZipPromptText(ZipMsg::OverwriteDisk, QString::number(disk + 1))
                                          : ZipPromptText(ZipMsg::OverwriteFile, file);
    switch (ChooseMessage({MessageKind::YesNoCancel, QStringLiteral("Confirm"), question})) {
    case MessageChoice::Yes: return TZipDiskAction::Ok;
    case MessageChoice::No: return TZipDiskAction::Reject;
    case MessageChoice::Cancel: break;
    }
    // Cancel, and any choice other than Yes or No, stops the operation.
    return TZipDiskAction::Cancel;
}

bool TZipMaster::ReportNoSpace(int disk, const QString &folder)
{
    if (OnStatusDisk) {
        TZipDiskAction action = TZipDiskAction::Reject;
        OnStatusDisk(*this, disk + 1, folder, TZipDiskStatus::NotEnoughSpace, action);
        // Only Cancel from the handler counts as the user stopping; without a handler the message
        // is shown and false is returned.
        return action == TZipDiskAction::Cancel;
    }
    ShowZipMessage(ZipMsg::NotEnoughSpace);
    return false;
}

int TZipMaster::EraseFile(const QString &fileName, DeleteOpts how) const
{
    const QString path = InHomeFolder(fileName);
    // An empty name is rejected here because InHomeFolder would turn it into the home folder
    // itself.
    if (fileName.isEmpty() || !QFileInfo(path).isFile())
        return -1;
    const bool erased = how == htdAllowUndo ? QFile::moveToTrash(path) : QFile::remove(path);
    return erased ? 0 : 1;
}

} // namespace vek
