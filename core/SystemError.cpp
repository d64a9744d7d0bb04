/*
 * Turns a system error number into text for the user. A table gives Korean text for common file
 * errors, and any other number falls back to strerror's words in the local encoding, with the
 * number. The same table, read backwards through strerror, finds a system error that a library
 * message quotes in those words.
 */
#include "core/SystemError.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace vek {

namespace {

struct Cause {
    int error;
    const char16_t *text;
};

constexpr Cause Causes[] = {
    {ENOSPC, u"디스크에 남은 공간이 없습니다"},
    {EDQUOT, u"디스크 사용 한도를 넘었습니다"},
    {EFBIG, u"파일이 너무 큽니다"},
    {EACCES, u"파일이나 폴더에 접근할 권한이 없습니다"},
    {EPERM, u"파일이나 폴더에 접근할 권한이 없습니다"},
    {EROFS, u"읽기 전용 파일 시스템입니다"},
    {ENOENT, u"파일이나 폴더가 없습니다"},
    {ENOTDIR, u"경로의 폴더가 없습니다"},
    {EISDIR, u"같은 이름의 폴더가 있습니다"},
    {ENAMETOOLONG, u"파일 이름이 너무 깁니다"},
    {EIO, u"디스크를 읽거나 쓰는 중에 오류가 났습니다"},
    {ENOMEM, u"메모리가 부족합니다"},
    {EMFILE, u"열린 파일이 너무 많습니다"},
    {ENFILE, u"열린 파일이 너무 많습니다"},
};

QString SystemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString SystemErrorText(int error)
{
    for (const Cause &cause : Causes)
        if (cause.error == error)
            return QString::fromUtf16(cause.text);
    return QStringLiteral("시스템 오류 %1 (%2)").arg(error).arg(SystemWords(error));
}

QString FileErrorText(const QFileDevice &file, int error)
{
    // A failed call on a folder can leave no error number, so a folder path is treated as EISDIR
    // and the user reads the table's text.
    if (error == 0 && QFileInfo(file.fileName()).isDir())
        error = EISDIR;
    return error != 0 ? SystemErrorText(error) : file.errorString();
}

int SystemErrorNumberQuotedIn(const QString &message)
{
    // Only numbers in the table are searched, in table order, and a match needs the message to use
    // the same words as this process's strerror.
    for (const Cause &cause : Causes)
        if (message.contains(SystemWords(cause.error), Qt::CaseInsensitive))
            return cause.error;
    return 0;
}

QString SystemErrorQuotedIn(const QString &message)
{
    const int error = SystemErrorNumberQuotedIn(message);
    return error == 0 ? QString() : SystemErrorText(error);
}

bool IsDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

} // namespace vek
