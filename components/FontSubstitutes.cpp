#include "components/FontSubstitutes.h"

#include <QFont>

namespace vek {

void InstallFontSubstitutes()
{
    const QString gulim = QStringLiteral("LexiGulim");
    QFont::insertSubstitution(QStringLiteral("굴림"), gulim);
    QFont::insertSubstitution(QStringLiteral("바탕"), QStringLiteral("NanumMyeongjo"));
    // The backup dialog's default font; its captions are Korean.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), gulim);
}

} // namespace vek
