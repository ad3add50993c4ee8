#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The reference standard a certificate is made against, as the operator
// names it before the report is made: its identity and calibration due date.
struct ReferenceStandard {
    QString identity;
    QDate due;
};

// Why an entry cannot stand on a certificate made on today; none when it can.
std::optional<QString> ReferenceProblem(const ReferenceStandard& reference, const QDate& today);

// Asks for the reference standard; OK only once the entry can be used.
class ReferenceDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReferenceDialog(QWidget* parent = nullptr);

    ReferenceStandard Entered() const;

private:
    void Check();

    QLineEdit* txtReference_;
    QDateEdit* dtDue_;
    QLabel* lblProblem_;
    QDialogButtonBox* buttons_;
};
