#include "components/FontSubstitutes.h"

#include <QFont>

namespace vek {

const QString GulimSubstitute = QStringLiteral("LexiGulim");
const QString BatangSubstitute = QStringLiteral("NanumMyeongjo");

void InstallFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("굴림"), GulimSubstitute);
    QFont::insertSubstitution(QStringLiteral("바탕"), BatangSubstitute);
    // The backup dialog's default font; its captions are Korean.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), GulimSubstitute);
}

} // namespace vek
