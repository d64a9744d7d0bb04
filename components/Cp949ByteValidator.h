#pragma once

#include <QValidator>

#include <limits>

class QLineEdit;

namespace vek {

// Keeps an edit box's text to what a document or record can hold: characters CP949 has,
// within a number of CP949 bytes (a Korean letter counts 2). A key, paste or composition
// that would bring in another character or pass the limit is refused; fixup() makes a text
// set by the program fit (such characters dropped, the end cut on a letter boundary).
class Cp949ByteValidator : public QValidator {
    Q_OBJECT
public:
    static constexpr int NoLimit = std::numeric_limits<int>::max();

    Cp949ByteValidator(int maxBytes, QObject *parent = nullptr);

    // Sets a validator of maxBytes on box, which beeps at each refused key, paste or
    // composition, as number boxes do at a letter.
    static void Guard(QLineEdit *box, int maxBytes = NoLimit);

    int maxBytes() const { return maxBytes_; }
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    int maxBytes_;
};

} // namespace vek
