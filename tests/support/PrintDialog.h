#pragma once
// Answering the printer dialog from a test: pick its "print to file (PDF)"
// destination, name the file and confirm, as a user does, so that what the
// code under test prints lands in a PDF the test reads back (PdfText.h).
//
//   auto watcher = test::whenModal([&](QWidget* m) { test::printToPdf(m, path); });
//   screen.B_Imprime->click();
//
// Qt's dialog names its widgets "printers" (the destination, print to file
// being its last entry) and "filename" (the file's name).

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>

namespace test {

// True when dialog was a printer dialog and was confirmed for path.
inline bool printToPdf(QWidget* dialog, const QString& path)
{
    auto* print = qobject_cast<QPrintDialog*>(dialog);
    auto* printers = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
    auto* file = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
    if (!print || !printers || !file) {
        if (dialog)
            static_cast<QDialog*>(dialog)->reject();
        return false;
    }
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(path);
    print->accept();
    return true;
}

}   // namespace test
