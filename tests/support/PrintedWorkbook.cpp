#include "tests/support/PrintedWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <limits>
#include <stdexcept>

namespace vek {
namespace {

constexpr int RenderTimeoutMs = 180000;
constexpr int ReadTimeoutMs = 60000;
// A4's long side, in points: the width of a landscape page.
constexpr double A4LongSide = 841.89;

QByteArray Run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((program + ' ' + arguments.join(' ') + " failed: ").toStdString()
                                 + process.readAllStandardError().toStdString());
    return process.readAllStandardOutput();
}

// The PDF's pages and the printed size of its texts, from pdftohtml's XML: font specs give
// sizes in its own units, page widths tell how many of them make a point.
double SmallestTextPoints(const QString &pdf)
{
    QXmlStreamReader xml(Run(QStringLiteral("pdftohtml"), {"-xml", "-i", "-stdout", pdf}, ReadTimeoutMs));
    double unitsPerPoint = 0;
    double smallest = std::numeric_limits<double>::max();
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            const double width = xml.attributes().value("width").toDouble();
            const double height = xml.attributes().value("height").toDouble();
            unitsPerPoint = std::max(width, height) / A4LongSide;
        } else if (xml.name() == QLatin1String("fontspec") && unitsPerPoint > 0) {
            smallest = std::min(smallest, xml.attributes().value("size").toDouble() / unitsPerPoint);
        }
    }
    if (xml.hasError())
        throw std::runtime_error("pdftohtml's XML: " + xml.errorString().toStdString());
    return smallest;
}

} // namespace

QString OneBlank(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

PrintedWorkbook::PrintedWorkbook(const QString &path)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("no temporary folder for the printout");
    // A profile of its own, so that runs side by side never share one.
    Run(QStringLiteral("soffice"),
        {"-env:UserInstallation=" + QUrl::fromLocalFile(work.filePath("profile")).toString(), "--headless",
         "--convert-to", "pdf", "--outdir", work.path(), path},
        RenderTimeoutMs);
    const QString pdf = work.filePath(QFileInfo(path).completeBaseName() + ".pdf");
    if (!QFileInfo::exists(pdf))
        throw std::runtime_error("LibreOffice printed nothing for " + path.toStdString());

    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    const int count = pages.match(QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {pdf}, ReadTimeoutMs))).captured(1).toInt();
    for (int page = 1; page <= count; ++page)
        pages_.append(OneBlank(QString::fromUtf8(Run(
            QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"},
            ReadTimeoutMs))));

    const QStringList fontLines = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {pdf}, ReadTimeoutMs)).split('\n');
    // Two heading lines, then one font a line, its name first ("BAAAAA+LexiGulim").
    for (const QString &line : fontLines.mid(2)) {
        const QString name = line.section(' ', 0, 0).section('+', -1);
        if (!name.isEmpty() && !fonts_.contains(name))
            fonts_.append(name);
    }
    smallestPoints_ = SmallestTextPoints(pdf);
}

} // namespace vek
