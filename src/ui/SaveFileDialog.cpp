/*
 * Runs Qt's save dialog modally, turning the document's name into a suggested file name beforehand
 * and keeping the accepted path's folder in a static that seeds the next call.
 */
#include "SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>

namespace ui {

namespace {

// Returned by reference so that askSaveFileName can assign to it; the value lasts only as long as
// the process.
QString& lastFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

}   // namespace

QString fileNameFor(const QString& documentName, const QString& fallbackName, const QString& suffix)
{
    QString name = documentName.trimmed();
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (refused.contains(c) || c.unicode() < 32)
            c = QLatin1Char(' ');
    name = name.simplified();
    return (name.isEmpty() ? fallbackName : name) + QLatin1Char('.') + suffix;
}

QString askSaveFileName(QWidget* parent, const SaveFileRequest& request)
{
    QFileDialog dialog(parent, request.caption, lastFolder());
    dialog.setObjectName(request.objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({request.filter, QStringLiteral("Todos os arquivos (*)")});
    dialog.setDefaultSuffix(request.suffix);
    dialog.selectFile(fileNameFor(request.documentName, request.fallbackName, request.suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().first();
    // Reached only after acceptance: cancelling leaves the remembered folder as it was.
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

}   // namespace ui
