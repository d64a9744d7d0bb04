#pragma once

#include <QString>
#include <QStringList>

namespace vek {

// An .xlsx file as LibreOffice prints it, the program our users open the workbooks with:
// rendered headless to PDF (soffice --convert-to pdf, with a profile of its own) and read
// back with poppler's tools.
class PrintedWorkbook {
public:
    // Throws std::runtime_error when the file cannot be rendered or read.
    explicit PrintedWorkbook(const QString &path);

    int pageCount() const { return int(pages_.size()); }
    // The text of page (from 1), every run of blanks made one blank.
    const QString &page(int number) const { return pages_.at(number - 1); }
    // The names of the fonts the PDF embeds, each once, without their subset prefix
    // ("LexiGulim").
    const QStringList &fonts() const { return fonts_; }
    // The smallest size any text is printed at, in points: a sheet shrunk to fit its page
    // prints its 9 point cells smaller.
    double smallestTextPoints() const { return smallestPoints_; }

private:
    QStringList pages_;
    QStringList fonts_;
    double smallestPoints_ = 0;
};

// text with every run of blanks made one blank, as the pages are.
QString OneBlank(const QString &text);

} // namespace vek
