#pragma once

#include "core/ProgramState.h"
#include "platform/spreadsheet/ExcelApplication.h"

#include <functional>
#include <memory>

namespace vek {

class Dataset;

// Where every export gets its spreadsheet application: one place, so that tests can put
// their own in. Returns the one it replaces; an empty function puts the program's own back
// (a new recording workbook).
using ExcelApplicationFactory = std::function<std::unique_ptr<ExcelApplication>()>;
ExcelApplicationFactory SetExcelApplicationFactory(ExcelApplicationFactory factory);

// A printed sheet shrunk to one page across, as many pages down as it takes: a sheet that
// fits prints at its own size.
void FitOnePageWide(ExcelPageSetup setup);

// One run of an export, the same for every export. Execute():
//  1. returns at once when the list the export starts from is empty;
//  2. starts the application, makes a workbook and runs start, if given (it may name sheet 1);
//     when any of it fails it shows "Excel 프로그램을 실행할 수 없습니다." and returns, having
//     touched nothing else;
//  3. checks that the work folder takes a file; when it does not it says which folder and
//     why (no space, no permission, a file in the way) and returns, having touched nothing
//     else;
//  4. shows the wait message;
//  5. bookmarks the list, disables its controls and goes to its first record;
// then runs body, which writes the sheets, and at the end, whatever happened in body:
// makes sheet 1 the active sheet, returns the list to its bookmark, enables its controls,
// saves the workbook once it was made visible (under "<document name> <sheet 1 name>.xlsx"
// in the work folder, never over another file, the document name without its folder and
// ".Vek"), closes the wait message and opens the file with the desktop's program for it.
// When the desktop has no program for the file, or opening it fails, it says
// "엑셀파일로 저장했습니다." and where the file is; under VEK_NO_OPEN=1 it neither opens nor
// announces it. A failure after the start is reported as "엑셀 전송 중 오류가 발생했습니다."
// with its own text; it is never taken for success. Returns the saved file's path, or an
// empty text when nothing was saved.
class ExcelRun {
public:
    using Start = std::function<void(ExcelApplication &)>;
    using Body = std::function<void(ExcelRun &)>;

    static QString Execute(Dataset &list, const Start &start, const Body &body,
                           const QString &documentName = CurrentFileName);
    // The same for an export that lists no dataset: the caller has checked that there is
    // something to write, and steps 1 and 5 fall away.
    static QString Execute(const Start &start, const Body &body, const QString &documentName = CurrentFileName);

    ExcelApplication &app() const { return *app_; }
    // Sheet k gets paper A4, landscape, top margin 60 and bottom margin 47 points, in that
    // order, and prints one page wide. A written workbook needs no printer for it.
    void SetUpPage(int k);
    // A sheet after the first: from k = 3 on a new sheet is added after the active one;
    // then sheet k gets its page set-up and name and becomes the active sheet. Names of
    // different groups can come out alike (order numbers run together: 11 and 203, 112 and
    // 3): a name that another sheet holds gets " (2)", " (3)", ..., and every name is cut
    // to fit the 31 characters a sheet name may have.
    void OpenSheet(int k, const QString &name);

private:
    explicit ExcelRun(std::unique_ptr<ExcelApplication> app);
    static QString Run(Dataset *list, const Start &start, const Body &body, const QString &documentName);

    std::unique_ptr<ExcelApplication> app_;
};

} // namespace vek
