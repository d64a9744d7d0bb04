/*
 * Builds the setups that openers give the item dialog, and places its pages 1 and 2 from positions
 * kept in VekFree.ini. ScreenRun counts running screens through a file-level counter. The entry
 * points and the main-window link are function-local statics, made on first use and shared by
 * every caller.
 */
#include "core/ScreenEntryPoints.h"

#include "core/Environment.h"
#include "core/TextUtils.h"

namespace vek {

const DialogPlaceKeys BulkAdjustmentPlace{QStringLiteral("조정Top"), QStringLiteral("조정Lft")};
const DialogPlaceKeys SumMenuPlace{QStringLiteral("합계Top"), QStringLiteral("합계Lft")};

QRect RememberedDialogPlacement(const DialogPlaceKeys &keys, QSize size)
{
    const QString ini = QStringLiteral("VekFree.ini");
    const QString section = QStringLiteral("FormTopLft");
    // The stored left value is x and the stored top value is y. With nothing stored, the
    // bulk-adjustment page gets QRect(780, 220, 195, 180).
    return QRect(QPoint(ReadIniInteger(ini, section, keys.left, 780), ReadIniInteger(ini, section, keys.top, 220)), size);
}

ItemDialogSetup ItemRowDialogSetup(QWidget *owner, int inputKind, const QRect &geometry)
{
    // Only inputKind 2 gets the change title; 1 or any other value gets the add title.
    const QString title = inputKind == 2 ? QStringLiteral("내  역  서  공  종  명  수  정")
                                         : QStringLiteral("내  역  서  공  종  명  등  록");
    return {owner, 0, geometry, CenterText(title, 80), 0};
}

ItemDialogSetup BulkAdjustmentDialogSetup(QWidget *owner)
{
    return {owner, 1, RememberedDialogPlacement(BulkAdjustmentPlace, {195, 180}),
            CenterText(QStringLiteral("금 액 일 괄 조 정"), 40), 0};
}

ItemDialogSetup SumMenuDialogSetup(QWidget *owner)
{
    return {owner, 2, RememberedDialogPlacement(SumMenuPlace, {118, 140}), CenterText(QStringLiteral("집계메뉴"), 24), 0};
}

namespace {
// Changed only by ScreenRun's constructor and destructor, so the count falls back even when an
// entry throws.
int runningScreens = 0;
} // namespace

int RunningScreenCount()
{
    return runningScreens;
}

detail::ScreenRun::ScreenRun()
{
    ++runningScreens;
}

detail::ScreenRun::~ScreenRun()
{
    --runningScreens;
}

ScreenEntryPoints &EntryPoints()
{
    static ScreenEntryPoints entryPoints;
    return entryPoints;
}

MainWindowLink &MainWindowLinks()
{
    static MainWindowLink link;
    return link;
}

} // namespace vek
