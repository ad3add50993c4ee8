/*
 * Asks for a file name to save or open through one shared Qt dialog, which takes its icons and
 * type texts from names and the folder flag instead of file contents, and returns an empty string
 * when nothing is chosen.
 */
#include "widgets/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace {

class NameOnlyIcons final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        // Two stock icons serve for all entries.
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        // MatchExtension goes by the name alone; the default mode may read the file as well.
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }
    using QFileIconProvider::icon;
};

QString AskFileName(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                    QFileDialog::AcceptMode mode)
{
    // Declared before the dialog so that it is destroyed after it: the dialog keeps only a
    // pointer.
    NameOnlyIcons icons;
    QFileDialog dialog(parent, title, path, filter);
    // The desktop's own dialog would not take the provider.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    // Saving has to accept a name that does not exist yet.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& path, const QString& filter)
{
    return AskFileName(parent, title, path, filter, QFileDialog::AcceptSave);
}

QString AskOpenFileName(QWidget* parent, const QString& title, const QString& path, const QString& filter)
{
    return AskFileName(parent, title, path, filter, QFileDialog::AcceptOpen);
}
