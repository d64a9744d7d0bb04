/*
 * Starts the program. A second instance is refused, and the one already running is raised instead.
 * Otherwise it installs resources, font substitutes, translations and the export and screen hooks,
 * builds the main window and data module, and runs the event loop. The hooks filled by
 * ConnectExports read the data module through the global dMf when they are called. They therefore
 * work only while RunProgram holds dMf set, from before the loop starts until it returns.
 */
#include "app/Program.h"

#include "app/GroupListScreen.h"
#include "app/ItemDialog.h"
#include "app/LineItemScreen.h"
#include "app/MainWindow.h"
#include "app/ProgramBlock.h"
#include "app/QtTranslations.h"
#include "app/TerminationSignals.h"
#include "components/FontSubstitutes.h"
#include "components/InputComposition.h"
#include "core/DataModule.h"
#include "core/MessageBoxes.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "export/BreakdownOverviewWorkbook.h"
#include "export/BreakdownSheet.h"
#include "export/CostStatementSheet.h"
#include "export/WholeEstimateExport.h"
#include "unitprice/BreakdownOverview.h"
#include "unitprice/BreakdownScreen.h"
#include "unitprice/CostSheetPage.h"
#include "unitprice/RateDialog.h"

#include <QApplication>
#include <QIcon>

static void InitProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace vek {

const QString ApplicationTitle = QStringLiteral("카브로공사견적");

int RunProgram()
{
    QApplication::setOrganizationName(QStringLiteral("KavroSft"));
    QApplication::setApplicationName(QStringLiteral("VekWFree"));

    ProgramBlock block(ApplicationTitle);
    // Claim fails when another instance holds the block for this title; this one then shows a
    // notice, asks that instance to come forward and exits with 0.
    if (!block.Claim()) {
        PresentMessage({MessageKind::Information, QStringLiteral(" 확인!!"),
                        QStringLiteral(" 프로그램이 이미 실행중입니다.")});
        block.ActivateRunningInstance();
        return 0;
    }

    InitProgramResources();
    InstallFontSubstitutes();
    InstallQtTranslations();
    InputComposition::Watch();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vekwfree.png")));
    ConnectExports();
    ConnectBreakdownScreens();
    ConnectRateDialog();

    EntryPoints().MiddleGroupScreen = ShowMiddleGroupScreen;
    Tmainf window;
    TdMf dataModule;
    // dMf points at a local object, so it is set to null again before dataModule is destroyed at
    // return.
    dMf = &dataModule;
    ConnectItemDialog();
    InstallLineItemScreen();
    // A second instance's activation request restores or raises this window.
    QObject::connect(&block, &ProgramBlock::activationRequested, &window, &Tmainf::RestoreOrRaise);
    TerminationSignals termination;
    // A termination signal ends the program through the window's own Terminate, not by leaving the
    // loop directly.
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &window, &Tmainf::Terminate);
    window.show();
    // Closed while it started up: the shut-down has run before the loop could see it.
    const int code = window.isVisible() ? QApplication::exec() : 0;
    // Cleared after the loop so that no hook reaches the data module once it is gone.
    dMf = nullptr;
    return code;
}

void ConnectExports()
{
    const auto projectName = [] {
        const MainWindowLink &link = MainWindowLinks();
        // Without a ProjectName link the exports get an empty project name.
        return link.ProjectName ? link.ProjectName() : QString();
    };
    // Each hook is a function slot assigned by reference; its lambda reads dMf only when an export
    // runs.
    BreakdownSheetExport() = [](const RollupSums &footer) {
        ExportBreakdownSheet(dMf->Tdtail, BreakdownItemOf(dMf->qDList), footer);
    };
    CostSheetExport() = [projectName](const CostSheetCells &cells) {
        CostStatementRows rows;
        // Sheet rows are numbered from 1 and the array from 0, so k = 1 fills rows[0] and k =
        // CostSheet::Rows fills the last slot.
        for (int k = 1; k <= CostSheet::Rows; ++k)
            rows[size_t(k - 1)] = {cells.Cells(CostSheet::NameCol, k), cells.Cells(CostSheet::AmountCol, k),
                                   cells.Cells(CostSheet::BasisCol, k), cells.Cells(CostSheet::RemarkCol, k)};
        ExportCostStatementSheet(rows, projectName());
    };
    BreakdownOverviewExport() = [projectName](TTreVewf &screen) {
        ExportBreakdownOverview(dMf->qDList, screen.Tdtail, projectName());
    };
    EntryPoints().WholeEstimateExport = [](const WholeEstimateExportSetup &setup) {
        // Only the setup's project name is used; the file comes from CurrentFileName.
        ExportWholeEstimate(setup.projectName, CurrentFileName);
    };
}

} // namespace vek
