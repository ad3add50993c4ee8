#include "DialogWatcher.h"
#include "widgets/SaveFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

constexpr int Patience = 20000; // ms

} // namespace

// The save and open dialogs list a folder without reading its files: /proc
// holds files whose read never returns (kmsg, as root), which hung the console
// when the toolkit's dialog guessed their types from their contents.
class TestSaveDialog : public QObject {
    Q_OBJECT

private slots:
    void listsAFolderWithoutReadingItsFiles_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("open") << false;
    }
    void listsAFolderWithoutReadingItsFiles()
    {
        QFETCH(bool, save);
        if (geteuid() != 0)
            qInfo("not root: /proc/kmsg cannot be read here, so the dialog could not hang on it");
        bool listed = false;
        const DialogWatcher watcher([&](QFileDialog& dialog) {
            auto* model = dialog.findChild<QFileSystemModel*>();
            if (!model)
                return;
            const QModelIndex kmsg = model->index(QStringLiteral("/proc/kmsg"));
            // Its type is asked for as the row is laid out.
            if (kmsg.isValid() && !model->type(kmsg).isEmpty()) {
                listed = true;
                dialog.reject();
            }
        });
        QTimer::singleShot(Patience, this, [] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        const QString chosen = save ? AskSaveFileName(nullptr, QStringLiteral("保存"), QStringLiteral("/proc/x.csv"),
                                                      QStringLiteral("所有文件 (*)"))
                                    : AskOpenFileName(nullptr, QStringLiteral("打开"), QStringLiteral("/proc"),
                                                      QStringLiteral("所有文件 (*)"));
        QVERIFY(chosen.isEmpty());
        QVERIFY(listed);
    }
};

QTEST_MAIN(TestSaveDialog)
#include "test_save_dialog.moc"
