/*
 * Accepts a line edit's text only while every character exists in CP949 and its CP949 width fits
 * maxBytes_, beeping on each refused input; fixup() trims program-set text to fit.
 */
#include "components/Cp949ByteValidator.h"

#include "core/Cp949Text.h"
#include "core/MessageBoxes.h"

#include <QLineEdit>

namespace vek {

Cp949ByteValidator::Cp949ByteValidator(int maxBytes, QObject *parent) : QValidator(parent), maxBytes_(maxBytes) {}

void Cp949ByteValidator::Guard(QLineEdit *box, int maxBytes)
{
    // The validator is parented to the box, so it is deleted along with it.
    box->setValidator(new Cp949ByteValidator(maxBytes, box));
    connect(box, &QLineEdit::inputRejected, box, [] { MessageBeep(); });
}

QValidator::State Cp949ByteValidator::validate(QString &input, int &) const
{
    // Never returns Intermediate, so any edit that fails either test is refused outright.
    return IsCp949Text(input) && Cp949Width(input) <= maxBytes_ ? Acceptable : Invalid;
}

void Cp949ByteValidator::fixup(QString &input) const
{
    input = Cp949Left(Cp949Characters(input), maxBytes_);
}

} // namespace vek
