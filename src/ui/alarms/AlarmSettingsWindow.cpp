/*
 * Lets the operator edit the alarm rules in a table and saves them all at once. The cells are the
 * working copy: the constructor fills them through AddRow, and nothing leaves them until Save.
 * Save turns each row back into a rule with ReadRow, stops at the first problem with a message,
 * then writes the rules and hands them to the callback.
 */
#include "ui/alarms/AlarmSettingsWindow.h"

#include "shared/MessageBoxes.h"
#include "texts/AccessTexts.h"
#include "texts/AlarmTexts.h"
#include "ui/alarms/AlarmCaptions.h"
#include "widgets/ColumnsToContents.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Columns is the number of columns, 5; the header labels follow this order.
enum Column { ChannelColumn, KindColumn, LimitColumn, DeadbandColumn, DelayColumn, Columns };

// A number as the operator typed it, with the locale's decimal point or a dot.
QString WithDot(QString text)
{
    // With a comma as the locale's decimal point, " 12,5 " becomes "12.5"; a dot the operator
    // typed stays as it is.
    return text.trimmed().replace(QLocale::system().decimalPoint(), QStringLiteral("."));
}

// While problem is set, rule is filled only as far as the reading got and must not be used.
struct RowRule {
    AlarmRule rule;
    std::optional<QString> problem;
};

// The kind is read first because it decides how the other cells are understood. The first cell
// that cannot be read ends the row, so the operator is told of one problem at a time.
RowRule ReadRow(QTableWidget* table, int row)
{
    const auto cell = [table, row](int column) {
        // A cell without an item counts as empty text, which toInt then refuses.
        const QTableWidgetItem* item = table->item(row, column);
        return item ? WithDot(item->text()) : QString();
    };
    AlarmRule rule;
    // The list's index is taken as the enum's value, so AddRow must fill the list in the order of
    // AlarmKind.
    rule.kind = AlarmKind(qobject_cast<QComboBox*>(table->cellWidget(row, KindColumn))->currentIndex());
    bool ok = false;
    // toInt accepts only a whole number filling the cell: "3.5" and an empty cell both leave ok
    // false.
    rule.channel = cell(ChannelColumn).toInt(&ok);
    if (!ok)
        return {rule, rule.kind == AlarmKind::Stale ? AlarmTexts::BadStaleChannel() : AlarmTexts::BadChannel()};
    // A stale rule's limit is in whole seconds. Its deadband and delay cells are not read, and
    // those fields stay as AlarmRule starts them.
    if (rule.kind == AlarmKind::Stale) {
        rule.limit = cell(LimitColumn).toInt(&ok);
        if (!ok)
            return {rule, AlarmTexts::BadStaleSeconds(AlarmBounds::StaleSeconds)};
        return {rule, RuleProblem(rule)};
    }
    // Limit and deadband are kept as whole hundredths, so 12.5 becomes 1250. The bounds are in
    // hundredths too, which is why the messages pass them through HundredthsText.
    const std::optional<int> limit = HundredthsOf(cell(LimitColumn), AlarmBounds::Limit);
    if (!limit)
        return {rule, AlarmTexts::BadLimit(HundredthsText(-AlarmBounds::Limit), HundredthsText(AlarmBounds::Limit))};
    const std::optional<int> deadband = HundredthsOf(cell(DeadbandColumn), AlarmBounds::Deadband);
    if (!deadband)
        return {rule, AlarmTexts::BadDeadband(HundredthsText(AlarmBounds::Deadband))};
    rule.limit = *limit;
    rule.deadband = *deadband;
    rule.delaySeconds = cell(DelayColumn).toInt(&ok);
    if (!ok)
        return {rule, AlarmTexts::BadDelay(AlarmBounds::Delay)};
    return {rule, RuleProblem(rule)};
}

} // namespace

// The rules are only copied into cells, so a later change to them elsewhere does not show in an
// open window.
AlarmSettingsWindow::AlarmSettingsWindow(QString appFolder, const QList<AlarmRule>& rules, MessageBoxes& boxes,
                                         Saved saved, QWidget* parent)
    : QWidget(parent, Qt::Window), appFolder_(std::move(appFolder)), boxes_(boxes), saved_(std::move(saved)),
      table_(new QTableWidget(0, Columns, this))
{
    setObjectName(QStringLiteral("AlarmSettingsWindow"));
    // Edits live only in the cells, so closing the window without saving drops them.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(AlarmTexts::SettingsTitle());
    table_->setObjectName(QStringLiteral("tblAlarmRules"));
    table_->setAccessibleName(AccessTexts::AlarmRules());
    table_->setHorizontalHeaderLabels({AlarmTexts::ColumnChannel(), AlarmTexts::ColumnKind(),
                                       AlarmTexts::ColumnLimitOrSeconds(), AlarmTexts::ColumnDeadband(),
                                       AlarmTexts::ColumnDelay()});
    SizeColumnsToContents(table_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const AlarmRule& rule : rules)
        AddRow(rule);

    auto* add = new QPushButton(AlarmTexts::AddButton(), this);
    add->setObjectName(QStringLiteral("cmdAddRule"));
    auto* remove = new QPushButton(AlarmTexts::RemoveButton(), this);
    remove->setObjectName(QStringLiteral("cmdRemoveRule"));
    auto* save = new QPushButton(AlarmTexts::SaveButton(), this);
    save->setObjectName(QStringLiteral("cmdSaveRules"));
    auto* close = new QPushButton(AlarmTexts::CloseButton(), this);
    add->setAccessibleName(AccessTexts::AddAlarmRule());
    remove->setAccessibleName(AccessTexts::RemoveAlarmRule());
    save->setAccessibleName(AccessTexts::SaveAlarmRules());
    close->setAccessibleName(AccessTexts::CloseAlarmSettings());
    // A new row starts as a High rule for channel 1 with zeros. It is checked only on saving, like
    // any other row.
    connect(add, &QPushButton::clicked, this, [this] { AddRow(AlarmRule{1, AlarmKind::High, 0, 0, 0}); });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (table_->currentRow() < 0)
            return;
        // The row's kind list goes with it; the rows below move up and need their spoken row
        // numbers renewed.
        table_->removeRow(table_->currentRow());
        NameRows();
    });
    connect(save, &QPushButton::clicked, this, &AlarmSettingsWindow::Save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(560, 320);
}

// Used for the stored rules and for the add button, so both give rows that ReadRow understands. In
// particular, ReadRow and NameRows rely on a widget in the kind column.
void AlarmSettingsWindow::AddRow(const AlarmRule& rule)
{
    const int row = table_->rowCount();
    table_->insertRow(row);
    const bool stale = rule.kind == AlarmKind::Stale;
    table_->setItem(row, ChannelColumn, new QTableWidgetItem(QString::number(rule.channel)));
    auto* kind = new QComboBox(table_);
    kind->setObjectName(QStringLiteral("cboKind(%1)").arg(row));
    for (const AlarmKind k : {AlarmKind::High, AlarmKind::Low, AlarmKind::Stale})
        kind->addItem(KindCaption(k));
    kind->setCurrentIndex(int(rule.kind));
    kind->setAccessibleName(AccessTexts::AlarmRuleKind(row + 1));
    table_->setCellWidget(row, KindColumn, kind);
    // The reverse of ReadRow: a stale limit of 30 is shown as 30 seconds, while a High limit of
    // 1250 is shown as a number with hundredths.
    table_->setItem(row, LimitColumn,
                    new QTableWidgetItem(stale ? QString::number(rule.limit) : HundredthsText(rule.limit)));
    // Deadband and delay are left empty for a stale rule. If the operator then switches the row to
    // High or Low, it is refused until they are filled in.
    table_->setItem(row, DeadbandColumn, new QTableWidgetItem(stale ? QString() : HundredthsText(rule.deadband)));
    table_->setItem(row, DelayColumn, new QTableWidgetItem(stale ? QString() : QString::number(rule.delaySeconds)));
}

// A rule's kind list says its row: the rows below a removed one move up.
void AlarmSettingsWindow::NameRows()
{
    for (int row = 0; row < table_->rowCount(); ++row)
        table_->cellWidget(row, KindColumn)->setAccessibleName(AccessTexts::AlarmRuleKind(row + 1));
}

void AlarmSettingsWindow::Save()
{
    // Holds the rows accepted so far. Each new row is compared only with these, so a clash is
    // reported at the later of the two rows.
    QList<AlarmRule> rules;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const RowRule read = ReadRow(table_, row);
        // A row's own problem comes before a clash, since a half-read rule cannot be compared.
        // Every earlier row was accepted, so an index in rules is also its row number: if the
        // fourth row clashes with rules[1], the message is for row 4 and refers to rule 2.
        const std::optional<QString> problem =
            read.problem
                ? read.problem
                : ClashProblem(rules, read.rule, [](qsizetype i) { return AlarmTexts::RuleRef(int(i) + 1); });
        if (problem) {
            // Selecting the row shows the operator where the problem is, before the message box
            // takes over.
            table_->selectRow(row);
            boxes_.Show(AlarmTexts::RowProblem(row + 1, *problem), AlarmTexts::SettingsTitle(),
                        MessageIcon::Warning);
            return;
        }
        rules << read.rule;
    }
    // Checked before writing, so a list that is too long leaves the stored rules untouched.
    if (rules.size() > AlarmBounds::Rules) {
        boxes_.Show(AlarmTexts::TooManyRules(AlarmBounds::Rules), AlarmTexts::SettingsTitle(), MessageIcon::Warning);
        return;
    }
    // A returned text means that saving failed. The callback is then skipped, so rules that were
    // not stored are not put into use, and the edits stay in the table for another try.
    if (const std::optional<QString> problem = SaveAlarmRules(appFolder_, rules)) {
        boxes_.Show(AlarmTexts::NotSaved(*problem), AlarmTexts::SettingsTitle(), MessageIcon::Warning);
        return;
    }
    // Reached only after a successful save. The window stays open, and the operator can go on
    // editing.
    saved_(rules);
}
