/*
 * Decides whether a reference standard may stand on a certificate, and runs the form that collects
 * its identity and due date. Both inputs report their changes to one check, which reads the form
 * back, passes it with the current date to the free function and turns the answer into the problem
 * text and the state of OK. The rule takes its date as an argument and touches no widget, so it
 * can also be applied outside the form.
 */
#include "ui/history/ReferenceDialog.h"

#include "history/HistoryRows.h"
#include "texts/HistoryTexts.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

std::optional<QString> ReferenceProblem(const ReferenceStandard& reference, const QDate& today)
{
    if (!HistoryRows::ReferenceAcceptable(reference.identity))
        return HistoryTexts::ReferenceIdentityBad();
    // Has to come before the comparison below: an invalid QDate sorts before every valid one, so
    // it would be reported as overdue with an empty date in the text.
    if (!reference.due.isValid())
        return HistoryTexts::ReferenceDueBad();
    // A standard out of its calibration cannot vouch for anything.
    if (reference.due < today)
        return HistoryTexts::ReferenceOverdue().arg(reference.due.toString(Qt::ISODate));
    // The due date itself still passes: with today at 2024-05-10, a standard due 2024-05-09 is
    // refused and one due 2024-05-10 is accepted.
    return std::nullopt;
}

ReferenceDialog::ReferenceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReference"));
    setWindowTitle(HistoryTexts::ReferenceTitle());
    txtReference_ = new QLineEdit(this);
    txtReference_->setObjectName(QStringLiteral("txtReference"));
    txtReference_->setMaxLength(200);
    dtDue_ = new QDateEdit(QDate::currentDate(), this);
    dtDue_->setObjectName(QStringLiteral("dtReferenceDue"));
    dtDue_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtDue_->setCalendarPopup(true);
    lblProblem_ = new QLabel(this);
    lblProblem_->setObjectName(QStringLiteral("lblReferenceProblem"));
    lblProblem_->setWordWrap(true);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(HistoryTexts::ReportReference(), txtReference_);
    form->addRow(HistoryTexts::ReportReferenceDue(), dtDue_);
    form->addRow(lblProblem_);
    form->addRow(buttons_);
    connect(txtReference_, &QLineEdit::textChanged, this, &ReferenceDialog::Check);
    connect(dtDue_, &QDateEdit::dateChanged, this, &ReferenceDialog::Check);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The connections react only to later changes, so the first state of OK and of the problem
    // text has to be set here.
    Check();
}

ReferenceStandard ReferenceDialog::Entered() const
{
    return {txtReference_->text(), dtDue_->date()};
}

void ReferenceDialog::Check()
{
    const std::optional<QString> problem = ReferenceProblem(Entered(), QDate::currentDate());
    lblProblem_->setText(problem.value_or(QString()));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!problem);
}
