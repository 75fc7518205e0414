#pragma once
// The file dialog of a Save command (a listing saved as PDF, a grid exported
// to a spreadsheet): Qt's own dialog, in save mode, offering one kind of file
// and "Todos os arquivos (*)", the document's name as the file's, and the
// folder of the last file saved through it (the user's home folder at first).
//
//   const QString path = ui::askSaveFileName(this, {QStringLiteral("SaveAsPdfDialog"),
//       QStringLiteral("Salvar como PDF"), QStringLiteral("Documento PDF (*.pdf)"),
//       QStringLiteral("pdf"), report.documentName, QStringLiteral("relatorio")});
//   if (path.isEmpty()) return;   // cancelled
//
// The name typed without the suffix gets it. The dialog carries the request's
// objectName, so tests find it as the active modal widget.

#include <QString>

class QWidget;

namespace ui {

struct SaveFileRequest {
    QString objectName;   // the dialog's
    QString caption;
    QString filter;         // "Documento PDF (*.pdf)"
    QString suffix;         // "pdf", without the dot
    QString documentName;   // offered as the file's name
    QString fallbackName;   // when the document's name leaves nothing
};

// The path chosen, or an empty text when the dialog was cancelled.
QString askSaveFileName(QWidget* parent, const SaveFileRequest& request);

// A file name from a document's name: characters a file system refuses
// become blanks, blanks are simplified; "Listagem: a/b" -> "Listagem a b.pdf".
QString fileNameFor(const QString& documentName, const QString& fallbackName, const QString& suffix);

}   // namespace ui
